/*
 * Copies a client-area picture into an SDL window by one of two paths. When the current OpenGL
 * context is bound to that window, the pixels are uploaded as a texture, blitted to the default
 * framebuffer and swapped, and SavedCopyState restores every binding and setting the copy touches.
 * Otherwise the pixels are stretched onto SDL's window surface and that surface is updated.
 * PresentPixels checks the arguments and picks the path.
 */
#include "platform/win/detail/WindowPixels.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace win {

namespace {

// The OpenGL state the copy below changes, saved and put back so that the device never notices.
class SavedCopyState {
public:
    SavedCopyState() {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_readFramebuffer);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_drawFramebuffer);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture);
        glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &m_unpackBuffer);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_alignment);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &m_rowLength);
        glGetIntegerv(GL_UNPACK_SKIP_ROWS, &m_skipRows);
        glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &m_skipPixels);
        // Only two capabilities are saved because the copy disables the scissor test and sRGB
        // conversion and enables nothing.
        m_scissor = glIsEnabled(GL_SCISSOR_TEST);
        m_srgb = glIsEnabled(GL_FRAMEBUFFER_SRGB);
    }
    ~SavedCopyState() {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_readFramebuffer));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_drawFramebuffer));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture));
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(m_unpackBuffer));
        glPixelStorei(GL_UNPACK_ALIGNMENT, m_alignment);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, m_rowLength);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, m_skipRows);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, m_skipPixels);
        Enable(GL_SCISSOR_TEST, m_scissor);
        Enable(GL_FRAMEBUFFER_SRGB, m_srgb);
    }
    SavedCopyState(const SavedCopyState&) = delete;
    SavedCopyState& operator=(const SavedCopyState&) = delete;

private:
    static void Enable(GLenum capability, GLboolean on) {
        if (on)
            glEnable(capability);
        else
            glDisable(capability);
    }

    GLint m_readFramebuffer = 0, m_drawFramebuffer = 0, m_texture = 0, m_unpackBuffer = 0;
    GLint m_alignment = 4, m_rowLength = 0, m_skipRows = 0, m_skipPixels = 0;
    GLboolean m_scissor = GL_FALSE, m_srgb = GL_FALSE;
};

bool PresentThroughContext(SDL_Window* window, const uint8_t* pixels, int width, int height, int stride) {
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    if (drawableWidth <= 0 || drawableHeight <= 0)
        return false;
    {
        SavedCopyState saved;
        GLuint texture = 0, framebuffer = 0;
        // With no unpack buffer bound, the last argument of glTexImage2D is read as a client
        // pointer. The row length in pixels lets padded rows be stepped over: a stride of 2576
        // gives 644.
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, stride / 4);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // GL_BGRA with GL_UNSIGNED_INT_8_8_8_8_REV reads each pixel as one native 32-bit ARGB
        // word, matching the picture's layout.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        // Without these, the copy could be clipped to an old scissor box or colour-converted on
        // its way into the framebuffer.
        glDisable(GL_FRAMEBUFFER_SRGB);
        // The window's framebuffer has its bottom row first: the copy turns the picture upright.
        glBlitFramebuffer(0, 0, width, height, 0, drawableHeight, drawableWidth, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // The temporary objects are deleted inside the scope, before SavedCopyState rebinds the
        // saved names.
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
    }
    SDL_GL_SwapWindow(window);
    return true;
}

bool PresentThroughSurface(SDL_Window* window, const uint8_t* pixels, int width, int height, int stride) {
    // SDL would otherwise keep the window surface in a texture of an OpenGL renderer of its own, whose
    // context would then compete with the device's on the same window.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface)
        return false;
    // The surface wraps the caller's pixels without copying them, and it is freed before
    // returning.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), width, height, 32, stride,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!picture)
        return false;
    // With blending off, every pixel, alpha included, is copied instead of being mixed with what
    // the surface held.
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    bool copied = SDL_BlitScaled(picture, nullptr, surface, nullptr) == 0;
    SDL_FreeSurface(picture);
    return copied && SDL_UpdateWindowSurface(window) == 0;
}

}  // namespace

bool PresentPixels(SDL_Window* window, const uint8_t* pixels, int width, int height, int stride) {
    // Stride is in bytes and must hold a full row: a width of 640 needs at least 2560.
    if (!window || !pixels || width <= 0 || height <= 0 || stride < width * 4)
        return false;
    // The context path is taken only when the current context is bound to this very window. Any
    // other window goes through its surface, even when some context is current.
    if (SDL_GL_GetCurrentContext() && SDL_GL_GetCurrentWindow() == window)
        return PresentThroughContext(window, pixels, width, height, stride);
    return PresentThroughSurface(window, pixels, width, height, stride);
}

}  // namespace win
