// A program's icon: the picture the window manager and the task bar show for its windows.
#pragma once

#include <string>

struct SDL_Surface;
struct SDL_Window;

namespace win {

class Icon {
public:
    // Reads a PNG, JPEG or TIFF picture; a missing or unreadable file gives an empty icon.
    explicit Icon(const std::string& path);
    ~Icon();
    Icon(const Icon&) = delete;
    Icon& operator=(const Icon&) = delete;

    bool IsEmpty() const { return m_surface == nullptr; }
    // An empty icon leaves the window's as it is.
    void ApplyTo(SDL_Window* window) const;

private:
    SDL_Surface* m_surface = nullptr;
};

}  // namespace win
