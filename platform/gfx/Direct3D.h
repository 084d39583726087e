// The Direct3D object: the adapter's display mode, capabilities and format checks, and device creation.
// Implemented over OpenGL by Direct3DGl; the render context and the settings search call it.
#pragma once

#include <memory>

#include "platform/gfx/Caps.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Direct3DTypes.h"

namespace gfx {

class Direct3D {
public:
    virtual ~Direct3D() = default;

    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
    virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) = 0;
    virtual HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                                    BOOL windowed) = 0;
    virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                      D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) = 0;
    virtual HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                           D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) = 0;
    // A windowed back buffer of 0 x 0 takes the device window's client size, written back into params.
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, win::HWND focusWindow, DWORD behaviourFlags,
                                 D3DPRESENT_PARAMETERS* params, std::shared_ptr<Device>* device) = 0;
};

// Null for an SDK version other than D3D_SDK_VERSION.
std::unique_ptr<Direct3D> Direct3DCreate9(UINT sdkVersion);

}  // namespace gfx
