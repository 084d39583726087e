// The settings a device is created and reset with: found by DeviceHardware, applied by RenderContext.
#pragma once

#include "platform/gfx/Direct3DTypes.h"

struct DeviceSettings {
    gfx::UINT adapter = 0;
    gfx::D3DDEVTYPE deviceType = static_cast<gfx::D3DDEVTYPE>(0);
    gfx::D3DFORMAT adapterFormat = gfx::D3DFMT_UNKNOWN;
    gfx::DWORD behaviourFlags = 0;
    gfx::D3DPRESENT_PARAMETERS presentParameters;
};
