// A mouse pointer shape.
#pragma once

struct SDL_Cursor;

namespace win {

class Cursor {
public:
    Cursor();
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Makes the shape the pointer's image.
    void Apply() const;

private:
    SDL_Cursor* m_sdl = nullptr;
};

}  // namespace win
