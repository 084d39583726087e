// Context creation. The surfaceless display lets devices exist in tests and tools without any window.
#include "platform/gfx/detail/DeviceGlContext.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace gfx {

// Chooses the window path or the surfaceless path. On failure, the unique_ptr destroys the partly
// made context, and the destructor frees whatever had been created.
std::unique_ptr<DeviceGlContext> DeviceGlContext::Create(SDL_Window* window) {
    std::unique_ptr<DeviceGlContext> context(new DeviceGlContext());
    bool made = window ? context->CreateOnWindow(window) : context->CreateSurfaceless();
    if (!made)
        return nullptr;
    return context;
}

// An EGL context is released from the current thread before it is destroyed; an SDL context is
// deleted directly.
DeviceGlContext::~DeviceGlContext() {
    if (m_sdlContext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_sdlContext));
    if (m_eglContext) {
        eglMakeCurrent(static_cast<EGLDisplay>(m_eglDisplay), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(static_cast<EGLDisplay>(m_eglDisplay), static_cast<EGLContext>(m_eglContext));
    }
}

// The window must have been created with OpenGL support. The attributes are set before creation
// because SDL applies them to contexts made afterwards; depth and stencil sizes are 0 for the
// window's own framebuffer.
bool DeviceGlContext::CreateOnWindow(SDL_Window* window) {
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
        return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    m_sdlContext = SDL_GL_CreateContext(window);
    if (!m_sdlContext)
        return false;
    m_window = window;
    // Frames are never tied to the display refresh.
    SDL_GL_SetSwapInterval(0);
    return true;
}

// The surfaceless extension is a client extension, so it is queried on EGL_NO_DISPLAY. With
// EGL_NO_CONFIG_KHR, the context is made without a config and then made current with no surfaces
// at all.
bool DeviceGlContext::CreateSurfaceless() {
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        return false;
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return false;
    m_eglDisplay = display;
    if (!eglBindAPI(EGL_OPENGL_API))
        return false;
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
        return false;
    m_eglContext = context;
    return MakeCurrent();
}

// Whichever context exists decides the path; a surfaceless context has no window to bind.
bool DeviceGlContext::MakeCurrent() {
    if (m_sdlContext)
        return SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_sdlContext)) == 0;
    return eglMakeCurrent(static_cast<EGLDisplay>(m_eglDisplay), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(m_eglContext)) == EGL_TRUE;
}

void DeviceGlContext::DrawableSize(int* width, int* height) const {
    *width = 0;
    *height = 0;
    if (m_window)
        SDL_GL_GetDrawableSize(m_window, width, height);
}

// Without a window there is nothing to present, so glFlush only pushes the queued commands.
void DeviceGlContext::Swap() {
    if (m_window)
        SDL_GL_SwapWindow(m_window);
    else
        glFlush();
}

}  // namespace gfx
