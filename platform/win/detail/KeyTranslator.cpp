// Key table by SDL scan code (the US layout's key positions).
#include "platform/win/detail/KeyTranslator.h"

#include <SDL.h>

#include <initializer_list>

#include "platform/win/VirtualKeys.h"

namespace win {

namespace {

// One row of the key table: an SDL scancode with the virtual key and scan code that key messages
// carry. Several rows may share a virtual key; for example, left and right Ctrl are both
// VK_CONTROL and differ only in the extended flag.
struct KeyEntry {
    SDL_Scancode scancode;
    uint32_t virtualKey;
    // The 8-bit scan code that OnKey shifts into bits 16 to 23 of the key message's lParam.
    uint8_t scanCode;
    // Becomes KF_EXTENDED_BIT in lParam. It separates keys that share a scan code, such as Return
    // and keypad Enter, which are both 0x1C.
    bool extended;
};

// Searched in order, so the first matching row wins. Letters and digits are not listed, because
// Translate and the reverse lookups compute them from their ranges.
constexpr KeyEntry kKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
    {SDL_SCANCODE_F1, VK_F1, 0x3B, false},
    {SDL_SCANCODE_F2, VK_F2, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F3, 0x3D, false},
    {SDL_SCANCODE_F4, VK_F4, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F5, 0x3F, false},
    {SDL_SCANCODE_F6, VK_F6, 0x40, false},
    {SDL_SCANCODE_F7, VK_F7, 0x41, false},
    {SDL_SCANCODE_F8, VK_F8, 0x42, false},
    {SDL_SCANCODE_F9, VK_F9, 0x43, false},
    {SDL_SCANCODE_F10, VK_F10, 0x44, false},
    {SDL_SCANCODE_F11, VK_F11, 0x57, false},
    {SDL_SCANCODE_F12, VK_F12, 0x58, false},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
    {SDL_SCANCODE_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
    {SDL_SCANCODE_UP, VK_UP, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
    {SDL_SCANCODE_KP_1, VK_NUMPAD1, 0x4F, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2, 0x50, false},
    {SDL_SCANCODE_KP_3, VK_NUMPAD3, 0x51, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4, 0x4B, false},
    {SDL_SCANCODE_KP_5, VK_NUMPAD5, 0x4C, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6, 0x4D, false},
    {SDL_SCANCODE_KP_7, VK_NUMPAD7, 0x47, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8, 0x48, false},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9, 0x49, false},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53, false},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D, false},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A, false},
    {SDL_SCANCODE_LALT, VK_MENU, 0x38, false},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36, false},
    {SDL_SCANCODE_RALT, VK_MENU, 0x38, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
};

// Scan codes of the letters A..Z and of the digits 1..9, 0 in keyboard order.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                     0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace

// Letters and digits come from SDL's contiguous scancode ranges and everything else comes from
// kKeys. An unknown scancode yields an empty KeyCode.
KeyCode KeyTranslator::Translate(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        int index = scancode - SDL_SCANCODE_A;
        // A letter's virtual key is its uppercase ASCII code. For example, SDL_SCANCODE_C is index
        // 2, giving virtual key 'C' and scan code kLetterScan[2].
        return KeyCode{static_cast<uint32_t>('A' + index), kLetterScan[index], false};
    }
    // SDL orders the digit keys 1 to 9 and then 0, so 0 is last. SDL_SCANCODE_3 is index 2, giving
    // '3' and 0x04; SDL_SCANCODE_0 is index 9, giving '0' and 0x0B.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        int index = scancode - SDL_SCANCODE_1;  // 1..9 then 0, scan codes 0x02..0x0B
        uint32_t digit = index == 9 ? '0' : static_cast<uint32_t>('1' + index);
        return KeyCode{digit, static_cast<uint8_t>(0x02 + index), false};
    }
    // Linear search; rows that share a scancode never occur, so the first match is the only one.
    for (const KeyEntry& entry : kKeys)
        if (entry.scancode == scancode)
            return KeyCode{entry.virtualKey, entry.scanCode, entry.extended};
    return KeyCode{};
}

// Scan code 0 is treated as unknown and yields 0. Letters are tried first, then digits, then the
// table.
uint32_t KeyTranslator::VirtualKeyOfScanCode(uint8_t scanCode) {
    if (scanCode == 0)
        return 0;
    for (int i = 0; i < 26; ++i)
        if (kLetterScan[i] == scanCode)
            return static_cast<uint32_t>('A' + i);
    // 0x0B maps to '0'; otherwise the code counts up from '1', so 0x05 gives '4'.
    if (scanCode >= 0x02 && scanCode <= 0x0B)
        return scanCode == 0x0B ? '0' : static_cast<uint32_t>('1' + scanCode - 0x02);
    // Non-extended rows are tried before extended ones because scan codes repeat across the table.
    // 0x4F is both End (extended) and keypad 1, so it yields VK_NUMPAD1; 0x1D yields VK_CONTROL
    // either way.
    for (bool extended : {false, true})
        for (const KeyEntry& entry : kKeys)
            if (entry.scanCode == scanCode && entry.extended == extended)
                return entry.virtualKey;
    return 0;
}

// The extended flag is not returned. Where a virtual key has several rows, the first row's scan
// code wins: VK_SHIFT gives left Shift's 0x2A, not right Shift's 0x36. Unknown keys give 0.
uint8_t KeyTranslator::ScanCodeOfVirtualKey(uint32_t virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return kLetterScan[virtualKey - 'A'];
    if (virtualKey >= '1' && virtualKey <= '9')
        return static_cast<uint8_t>(0x02 + virtualKey - '1');
    if (virtualKey == '0')
        return 0x0B;
    for (const KeyEntry& entry : kKeys)
        if (entry.virtualKey == virtualKey)
            return entry.scanCode;
    return 0;
}

}  // namespace win
