// OpenGL sized formats behind the device's surface formats.
#include "platform/gfx/detail/FormatsGl.h"

#include <epoxy/gl.h>

namespace gfx {

bool FormatsGl::IsDisplayFormat(D3DFORMAT format, bool windowed) {
    switch (format) {
        case D3DFMT_X8R8G8B8:
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
            return true;
        case D3DFMT_A2R10G10B10:
            // A 10-bit display is offered only in full screen.
            return !windowed;
        default:
            return false;
    }
}

bool FormatsGl::FitsDisplay(D3DFORMAT backBuffer, D3DFORMAT display) {
    switch (display) {
        case D3DFMT_X8R8G8B8:
            // The back buffer must match the display's channel depths; the display's unused bits
            // may carry alpha in the back buffer, as A8R8G8B8 on an X8R8G8B8 display.
            return backBuffer == D3DFMT_X8R8G8B8 || backBuffer == D3DFMT_A8R8G8B8;
        case D3DFMT_R5G6B5:
            return backBuffer == D3DFMT_R5G6B5;
        case D3DFMT_X1R5G5B5:
            return backBuffer == D3DFMT_X1R5G5B5 || backBuffer == D3DFMT_A1R5G5B5;
        case D3DFMT_A2R10G10B10:
            return backBuffer == D3DFMT_A2R10G10B10;
        default:
            return false;
    }
}

unsigned FormatsGl::ColourStorage(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8R8G8B8:
            // Each X format shares storage with its alpha form, its unused bits stored as alpha.
            return GL_RGBA8;
        case D3DFMT_R5G6B5:
            return GL_RGB565;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            return GL_RGB5_A1;
        case D3DFMT_A2R10G10B10:
            return GL_RGB10_A2;
        default:
            return 0;
    }
}

unsigned FormatsGl::DepthStorage(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_D16:
            return GL_DEPTH_COMPONENT16;
        case D3DFMT_D24X8:
            // D24X8 has no stencil, so it takes plain 24-bit depth; D24S8 takes the packed
            // depth-stencil storage.
            return GL_DEPTH_COMPONENT24;
        case D3DFMT_D24S8:
            return GL_DEPTH24_STENCIL8;
        default:
            return 0;
    }
}

// Agrees with DepthStorage, whose only format with stencil bits is D24S8.
bool FormatsGl::HasStencil(D3DFORMAT format) { return format == D3DFMT_D24S8; }

}  // namespace gfx
