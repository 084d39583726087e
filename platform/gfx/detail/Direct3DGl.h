// The Direct3D object over OpenGL: one adapter (the primary display, or a virtual one without display),
// one device type (HAL), the formats of FormatsGl.
#pragma once

#include "platform/gfx/Direct3D.h"

namespace gfx {

class Direct3DGl : public Direct3D {
public:
    Direct3DGl();
    ~Direct3DGl() override;

    UINT GetAdapterCount() override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                   D3DFORMAT depthStencilFormat) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, win::HWND focusWindow, DWORD behaviourFlags,
                         D3DPRESENT_PARAMETERS* params, std::shared_ptr<Device>* device) override;

private:
    bool Usable(UINT adapter, D3DDEVTYPE type);
    bool m_video = false;
};

}  // namespace gfx
