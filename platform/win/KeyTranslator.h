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
};

}  // namespace win
