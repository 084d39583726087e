// The device the resources create their objects on, with the two formats their render targets need.
// The render context fills it whenever it makes, resets or releases its device, so the resources never
// reach up to the render context; while no device exists it is empty.
#pragma once

#include <functional>

#include "platform/gfx/Device.h"

class ResourceDevice {
public:
    // The depth-stencil format that suits a render target of the given format (D3DFMT_UNKNOWN: the back buffer's).
    using DepthFormatFinder = std::function<gfx::D3DFORMAT(gfx::D3DFORMAT renderTargetFormat)>;

    static gfx::Device* Get();
    static gfx::D3DFORMAT BackBufferFormat();
    static gfx::D3DFORMAT DepthStencilFormat(gfx::D3DFORMAT renderTargetFormat);

    static void Attach(gfx::Device* device, gfx::D3DFORMAT backBufferFormat, DepthFormatFinder findDepthFormat);
    static void Detach();
};
