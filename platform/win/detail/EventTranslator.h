// SDL events into window messages: keys with scan code and Alt bit, typed characters in Windows-1252,
// mouse moves, buttons and wheel (after the hit test and WM_SETCURSOR), activation, paint, size, close.
#pragma once

union SDL_Event;

namespace win {

class EventTranslator {
public:
    // Takes every waiting SDL event; main thread only.
    static void PumpEvents();
    static void Translate(const SDL_Event& event);
};

}  // namespace win
