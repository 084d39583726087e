// Textures of the device over OpenGL: 2D textures with mip chains (from image files or memory through
// the image decoder, or empty as render targets), and the base that cube textures share.
#pragma once

#include "platform/gfx/Direct3DTypes.h"
#include "platform/gfx/RefCounted.h"

#include <cstddef>
#include <string>

namespace gfx {

class Device;
class TextureSurface;

constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr DWORD D3DX_FILTER_NONE = 1;
constexpr DWORD D3DX_FILTER_POINT = 2;
constexpr DWORD D3DX_FILTER_LINEAR = 3;
constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
constexpr DWORD D3DX_FILTER_BOX = 5;

class IDirect3DBaseTexture9 : public RefCounted {
public:
    DWORD GetLevelCount() const { return m_levels; }
    uint32_t GlName() const { return m_name; }
    bool IsCube() const { return m_cube; }

protected:
    IDirect3DBaseTexture9(bool cube, DWORD levels);
    ~IDirect3DBaseTexture9() override;

    uint32_t m_name = 0;
    bool m_cube = false;
    DWORD m_levels = 1;
};

class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
public:
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const;
    HRESULT GetSurfaceLevel(UINT level, TextureSurface** surface);

    // An empty texture with storage for every level; false (and no object) when OpenGL refuses it.
    static bool Make(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                     IDirect3DTexture9** out);
    // Uploads tightly packed RGBA rows of level 0, top row first, and fills the rest of the chain from it.
    void UploadLevel0(const uint8_t* rgba);

private:
    IDirect3DTexture9(UINT width, UINT height, DWORD levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);

    UINT m_width;
    UINT m_height;
    DWORD m_usage;
    D3DFORMAT m_format;
    D3DPOOL m_pool;
};

HRESULT D3DXCreateTexture(Device* device, UINT width, UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture9** texture);

// Image files (PNG, JPEG, TGA) decoded by the image layer; size is the image's own size, levels 0 or
// D3DX_DEFAULT make the full chain; the filters and colour key of the original call are accepted and ignored.
HRESULT D3DXCreateTextureFromFileInMemoryEx(Device* device, const void* data, size_t size, UINT width, UINT height,
                                            UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                            DWORD mipFilter, D3DCOLOR colorKey, IDirect3DTexture9** texture);
HRESULT D3DXCreateTextureFromFileEx(Device* device, const std::string& path, UINT width, UINT height, UINT mipLevels,
                                    DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                    D3DCOLOR colorKey, IDirect3DTexture9** texture);

}  // namespace gfx
