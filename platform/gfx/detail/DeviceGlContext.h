// The OpenGL 3.3 core context of a device: on the device window through SDL, or without any window
// through EGL's surfaceless platform.
#pragma once

#include <memory>

struct SDL_Window;

namespace gfx {

class DeviceGlContext {
public:
    // Window null: a surfaceless context. Null when no context can be made.
    static std::unique_ptr<DeviceGlContext> Create(SDL_Window* window);
    ~DeviceGlContext();
    DeviceGlContext(const DeviceGlContext&) = delete;
    DeviceGlContext& operator=(const DeviceGlContext&) = delete;

    bool MakeCurrent();
    SDL_Window* Window() const { return m_window; }
    // Size of the window's drawable, 0 x 0 without a window.
    void DrawableSize(int* width, int* height) const;
    void Swap();

private:
    DeviceGlContext() = default;
    bool CreateOnWindow(SDL_Window* window);
    bool CreateSurfaceless();

    SDL_Window* m_window = nullptr;
    void* m_sdlContext = nullptr;
    void* m_eglDisplay = nullptr;
    void* m_eglContext = nullptr;
};

}  // namespace gfx
