// The device: presentation, reset, the cooperative-level test, descriptions, clearing and scenes.
// Implemented over OpenGL by DeviceGl. Conventions: row-vector matrices, clip depth 0..1, clockwise
// front faces, D3DCOLOR as ARGB (BGRA bytes), render targets and textures with their top row first.
#pragma once

#include <vector>

#include "platform/gfx/Caps.h"
#include "platform/gfx/Direct3DTypes.h"
#include "platform/gfx/Math.h"

namespace gfx {

class Device {
public:
    virtual ~Device() = default;

    // S_OK; D3DERR_DEVICELOST while lost; D3DERR_DEVICENOTRESET once a reset would succeed.
    HRESULT TestCooperativeLevel();
    // Fails with D3DERR_DEVICELOST while the device cannot be reset yet.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* params) = 0;
    // Shows the back buffer without waiting for the display; D3DERR_DEVICELOST while lost.
    virtual HRESULT Present() = 0;

    virtual HRESULT GetBackBufferDesc(UINT index, D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT GetRenderTargetDesc(DWORD index, D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9* caps) = 0;

    virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) const;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DXMATRIX* matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DXMATRIX* matrix) const;

    // The back buffer's pixels as D3DCOLOR values, top row first.
    virtual HRESULT ReadBackBuffer(std::vector<D3DCOLOR>* pixels) = 0;

    // Test switch: OpenGL never loses a device, so tests make it lost. The device then answers
    // D3DERR_DEVICELOST to lostChecks cooperative-level tests (and to resets and presents meanwhile),
    // then D3DERR_DEVICENOTRESET until it is reset.
    void SimulateLoss(int lostChecks);
    bool IsLost() const { return m_loss != Loss::None; }

    // The vertex array and buffers that the user-pointer draws stream their data through: made by the
    // first such draw and kept with the device, whose context owns them, instead of made and freed per draw.
    struct StreamBuffers {
        unsigned vertexArray = 0;
        unsigned vertices = 0;
        unsigned indices = 0;
    };
    StreamBuffers& Streams() { return m_streams; }

protected:
    Device();
    // For Reset: false while the device cannot be reset yet; a reset that goes on ends the loss.
    bool ResetAllowed() const { return m_loss != Loss::Lost; }
    void EndLoss() { m_loss = Loss::None; }
    D3DVIEWPORT9 m_viewport;
    StreamBuffers m_streams;

private:
    enum class Loss { None, Lost, NotReset };
    Loss m_loss = Loss::None;
    int m_lostChecksLeft = 0;
    D3DXMATRIX m_world, m_view, m_projection;
};

}  // namespace gfx
