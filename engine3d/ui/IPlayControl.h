// The game input as the interface framework sees it: which keys the game keeps for itself, and its
// mouse look. Implemented by the game's input bindings; called by UIFrameWork and UITextEdit.
#pragma once

#include <cstdint>

class IPlayControl {
public:
    virtual bool IsGameKey(uint32_t virtualKey) const = 0;
    // True turns mouse look on (the cursor is held by the game), false off.
    virtual void LockCursor(bool lock) = 0;

protected:
    ~IPlayControl() = default;
};
