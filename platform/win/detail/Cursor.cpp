// The programs' cursors are the desktop's arrow.
#include "platform/win/detail/Cursor.h"

#include <SDL.h>

namespace win {

Cursor::Cursor() : m_sdl(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)) {}

Cursor::~Cursor() {
    if (m_sdl)
        SDL_FreeCursor(m_sdl);
}

void Cursor::Apply() const {
    if (m_sdl)
        SDL_SetCursor(m_sdl);
}

}  // namespace win
