// Cube textures over OpenGL cube maps. Our cube-texture files are ordinary image files holding the six
// faces as a vertical strip of squares, in the order +X, -X, +Y, -Y, +Z, -Z.
#pragma once

#include "platform/gfx/Texture.h"

namespace gfx {

class IDirect3DCubeTexture9 : public IDirect3DBaseTexture9 {
public:
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const;

    // Makes the cube from a strip of six faces of edge × edge RGBA pixels.
    static bool FromStrip(const uint8_t* rgba, UINT edge, UINT levels, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DCubeTexture9** out);

private:
    IDirect3DCubeTexture9(UINT edge, DWORD levels, D3DFORMAT format, D3DPOOL pool);

    UINT m_edge;
    D3DFORMAT m_format;
    D3DPOOL m_pool;
};

HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(Device* device, const void* data, size_t size, UINT edge,
                                                UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                                IDirect3DCubeTexture9** texture);
HRESULT D3DXCreateCubeTextureFromFileEx(Device* device, const std::string& path, UINT edge, UINT mipLevels, DWORD usage,
                                        D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                        D3DCOLOR colorKey, IDirect3DCubeTexture9** texture);

}  // namespace gfx
