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
    ID3DXRenderToSurface(Device* device, const D3DXRTS_DESC& desc) : m_device(device), m_desc(desc) {}

    HRESULT GetDesc(D3DXRTS_DESC* desc) const;
    // The surface must have this object's size; viewport null means the whole surface.
    HRESULT BeginScene(TextureSurface* surface, const D3DVIEWPORT9* viewport);
    // Fills the texture's lower levels unless mipFilter is D3DX_FILTER_NONE.
    HRESULT EndScene(DWORD mipFilter);
    HRESULT OnLostDevice();
    HRESULT OnResetDevice() { return S_OK; }

private:
    ~ID3DXRenderToSurface() override;

    Device* m_device;
    D3DXRTS_DESC m_desc;
    uint32_t m_framebuffer = 0;
    uint32_t m_depth = 0;
    TextureSurface* m_surface = nullptr;
    int m_savedFramebuffer = 0;
    D3DVIEWPORT9 m_savedViewport;
};

HRESULT D3DXCreateRenderToSurface(Device* device, UINT width, UINT height, D3DFORMAT format, BOOL depthStencil,
                                  D3DFORMAT depthStencilFormat, ID3DXRenderToSurface** renderToSurface);

}  // namespace gfx
