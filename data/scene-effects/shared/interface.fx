// The user-interface toolkit's techniques and the fonts of the interface and head-up display.
