// Which surface formats the OpenGL device offers, and their OpenGL storage.
#pragma once

#include "platform/gfx/Formats.h"

namespace gfx {

class FormatsGl {
public:
    // Formats the adapter can show: X8R8G8B8, R5G6B5, X1R5G5B5 (A2R10G10B10 in full screen only).
    static bool IsDisplayFormat(D3DFORMAT format, bool windowed);
    // A back buffer of this format fits a display of that format (same channel depths, alpha allowed).
    static bool FitsDisplay(D3DFORMAT backBuffer, D3DFORMAT display);
    // Colour formats that can be rendered into; 0 when the format is not offered.
    static unsigned ColourStorage(D3DFORMAT format);
    // Depth-stencil formats the device offers (D16, D24X8, D24S8); 0 when not offered.
    static unsigned DepthStorage(D3DFORMAT format);
    static bool HasStencil(D3DFORMAT format);
};

}  // namespace gfx
