// The device over OpenGL 3.3 core. The back buffer is a framebuffer object of exactly the requested size
// (full screen takes the display's size whatever the window is); Present copies it into the window.
#pragma once

#include <memory>

#include "platform/gfx/Device.h"
#include "platform/gfx/detail/DeviceGlContext.h"

namespace gfx {

class DeviceGl : public Device {
public:
    // Null when the context cannot be made or the parameters cannot be met.
    static std::shared_ptr<DeviceGl> Create(std::unique_ptr<DeviceGlContext> context,
                                            const D3DPRESENT_PARAMETERS& params, const D3DDISPLAYMODE& displayMode,
                                            const D3DCAPS9& caps);
    ~DeviceGl() override;

    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT Present() override;
    HRESULT GetBackBufferDesc(UINT index, D3DSURFACE_DESC* desc) override;
    HRESULT GetRenderTargetDesc(DWORD index, D3DSURFACE_DESC* desc) override;
    HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) override;
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT ReadBackBuffer(std::vector<D3DCOLOR>* pixels) override;

    // The framebuffer object that stands for the back buffer, for render-target switches.
    unsigned BackBufferFramebuffer() const { return m_framebuffer; }

private:
    DeviceGl(std::unique_ptr<DeviceGlContext> context, const D3DDISPLAYMODE& displayMode, const D3DCAPS9& caps);
    // Makes the back buffer and depth buffer for the parameters; false when a format is not offered.
    bool BuildBackBuffer(const D3DPRESENT_PARAMETERS& params);
    void FreeBackBuffer();
    void ApplyWindowMode(bool windowed);
    void SetDefaultState();
    void ClearRect(const D3DRECT& rect, DWORD flags);

    std::unique_ptr<DeviceGlContext> m_context;
    D3DDISPLAYMODE m_displayMode;
    D3DCAPS9 m_caps;
    D3DPRESENT_PARAMETERS m_params;
    unsigned m_framebuffer = 0;
    unsigned m_colour = 0;
    unsigned m_depth = 0;
    bool m_inScene = false;
    int m_windowedWidth = 0;
    int m_windowedHeight = 0;
};

}  // namespace gfx
