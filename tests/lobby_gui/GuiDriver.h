// Drives the GUI manager as the window procedure does, with points given on the virtual surface.
#pragma once

#include "lobby/gui/FrameItem.h"
#include "platform/win/Types.h"

namespace gui_test {

// The window point that maps back to the surface point.
win::POINT ToWindow(int x, int y);
win::POINT CentreOf(const lobby::FrameItem& item);
void Mouse(win::UINT message, win::POINT at);
void Click(const lobby::FrameItem& item);
void Key(int key);
void Type(const char* text);
// Dispatches every waiting message of the main window, paints included.
void Pump();

}  // namespace gui_test
