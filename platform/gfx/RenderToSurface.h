// Drawing into a level of a texture through an OpenGL framebuffer object with its own depth buffer.
#pragma once

#include "platform/gfx/Direct3DTypes.h"
#include "platform/gfx/RefCounted.h"

namespace gfx {

class Device;
class TextureSurface;

struct D3DXRTS_DESC {
    UINT Width = 0;
    UINT Height = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    BOOL DepthStencil = 0;
    D3DFORMAT DepthStencilFormat = D3DFMT_UNKNOWN;
};

class ID3DXRenderToSurface : public RefCounted {
public:
    ID3DXRenderToSurface(Device* device, const D3DXRTS_DESC& desc) : device_(device), desc_(desc) {}

    HRESULT GetDesc(D3DXRTS_DESC* desc) const;
    // The surface must have this object's size; viewport null means the whole surface.
    HRESULT BeginScene(TextureSurface* surface, const D3DVIEWPORT9* viewport);
    // Fills the texture's lower levels unless mipFilter is D3DX_FILTER_NONE.
    HRESULT EndScene(DWORD mipFilter);
    HRESULT OnLostDevice();
    HRESULT OnResetDevice() { return S_OK; }

private:
    ~ID3DXRenderToSurface() override;

    Device* device_;
    D3DXRTS_DESC desc_;
    uint32_t framebuffer_ = 0;
    uint32_t depth_ = 0;
    TextureSurface* surface_ = nullptr;
    int savedFramebuffer_ = 0;
    D3DVIEWPORT9 savedViewport_;
};

HRESULT D3DXCreateRenderToSurface(Device* device, UINT width, UINT height, D3DFORMAT format, BOOL depthStencil,
                                  D3DFORMAT depthStencilFormat, ID3DXRenderToSurface** renderToSurface);

} // namespace gfx
