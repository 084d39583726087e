// SDL keys as the programs see keys: virtual-key code, PC scan code and the extended-key flag.
#pragma once

#include <cstdint>

namespace win {

struct KeyCode {
    uint32_t virtualKey = 0;  // 0: a key the programs do not know
    uint8_t scanCode = 0;
    bool extended = false;
};

class KeyTranslator {
public:
    // scancode is an SDL_Scancode.
    static KeyCode Translate(int scancode);
    // Between PC scan codes (without the extended flag) and virtual-key codes; 0 when unknown. A scan
    // code shared by an extended key maps to the key without the flag.
    static uint32_t VirtualKeyOfScanCode(uint8_t scanCode);
    static uint8_t ScanCodeOfVirtualKey(uint32_t virtualKey);
};

}  // namespace win
