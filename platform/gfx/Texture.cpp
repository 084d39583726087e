// Every texture keeps RGBA8 storage; the Direct3D format it was asked for is only reported back.
#include "platform/gfx/Texture.h"

#include "platform/gfx/DrawState.h"
#include "platform/gfx/detail/GlContext.h"
#include "platform/gfx/TextureSurface.h"
#include "platform/sys/File.h"

#include "platform/image/ImageDecoder.h"

#include <epoxy/gl.h>

namespace gfx {
namespace {

// Counts halvings of the larger side down to 1; 640x480 runs 640, 320, 160, 80, 40, 20, 10, 5, 2,
// 1, giving 10 levels.
DWORD FullChain(UINT width, UINT height) {
    DWORD levels = 1;
    for (UINT size = width > height ? width : height; size > 1; size /= 2)
        ++levels;
    return levels;
}

// A level's side is never below 1, and levels of 32 or more would shift past UINT's width, so they
// give 1; width 5 gives 1 at level 2 and 1 again at level 3.
UINT LevelSize(UINT size, UINT level) {
    UINT shifted = level < 32 ? size >> level : 0;
    return shifted ? shifted : 1;
}

}  // namespace

IDirect3DBaseTexture9::IDirect3DBaseTexture9(bool cube, DWORD levels) : m_cube(cube), m_levels(levels) {
    // The GL name is made at construction, so Make checks for a current context before
    // constructing.
    glGenTextures(1, &m_name);
}

IDirect3DBaseTexture9::~IDirect3DBaseTexture9() {
    // Forget runs whether or not a context is current; the GL name is deleted only when one is.
    DrawState::Instance().Forget(this);
    if (GlContextCurrent())
        glDeleteTextures(1, &m_name);
}

IDirect3DTexture9::IDirect3DTexture9(UINT width, UINT height, DWORD levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : IDirect3DBaseTexture9(false, levels),
      m_width(width),
      m_height(height),
      m_usage(usage),
      m_format(format),
      m_pool(pool) {}

bool IDirect3DTexture9::Make(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                             IDirect3DTexture9** out) {
    *out = nullptr;
    if (!GlContextCurrent() || width == 0 || height == 0 || width > 16384 || height > 16384)
        return false;
    DWORD full = FullChain(width, height);
    // Zero, D3DX_DEFAULT and any count above the full chain all select the full chain, so 640x480
    // with 20 levels asked gets 10.
    DWORD count = (levels == 0 || levels == D3DX_DEFAULT || levels > full) ? full : levels;
    auto* texture = new IDirect3DTexture9(width, height, count, usage, format, pool);
    glBindTexture(GL_TEXTURE_2D, texture->m_name);
    // Each level is allocated with no contents, at LevelSize of both sides.
    for (DWORD level = 0; level < count; ++level)
        glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, GLsizei(LevelSize(width, level)),
                     GLsizei(LevelSize(height, level)), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Capping MAX_LEVEL at the last allocated level keeps a shorter chain complete for mipmapped
    // sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(count - 1));
    // Until a draw's sampler states say otherwise, the nearer of two levels: the large room and table
    // surfaces are all seen shrunk, and blending two levels doubles the software rasteriser's cost of
    // every such texel for no difference the eye can see.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, count > 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    // glGetError returns any pending error flag, so an error set during these calls fails creation
    // and the new texture is released.
    if (glGetError() == GL_NO_ERROR) {
        *out = texture;
        return true;
    }
    texture->Release();
    return false;
}

void IDirect3DTexture9::UploadLevel0(const uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, m_name);
    // Alignment 1 reads the rows as tightly packed, width times four bytes each.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(m_width), GLsizei(m_height), GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // When the texture has a chain, the lower levels are rebuilt from the new level 0.
    if (m_levels > 1)
        glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const {
    if (!desc || level >= m_levels)
        return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC();
    desc->Format = m_format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = m_usage;
    desc->Pool = m_pool;
    // Sizes follow LevelSize, so a 640x480 texture reports 80x60 at level 3.
    desc->Width = LevelSize(m_width, level);
    desc->Height = LevelSize(m_height, level);
    return S_OK;
}

HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT level, TextureSurface** surface) {
    if (!surface || level >= m_levels)
        return D3DERR_INVALIDCALL;
    *surface = new TextureSurface(this, level);
    return S_OK;
}

HRESULT D3DXCreateTexture(Device* device, UINT width, UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture9** texture) {
    if (!device || !texture)
        return D3DERR_INVALIDCALL;
    // An unknown format is reported back as A8R8G8B8.
    if (format == D3DFMT_UNKNOWN)
        format = D3DFMT_A8R8G8B8;
    return IDirect3DTexture9::Make(width, height, mipLevels, usage, format, pool, texture) ? S_OK : E_FAIL;
}

// The unnamed width, height, filter, mip filter and colour key arguments are ignored, and the
// decoded image's own size is used.
HRESULT D3DXCreateTextureFromFileInMemoryEx(Device* device, const void* data, size_t size, UINT, UINT, UINT mipLevels,
                                            DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD, DWORD, D3DCOLOR,
                                            IDirect3DTexture9** texture) {
    if (!device || !data || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    image::DecodedImage decoded;
    if (!image::DecodeImage(data, size, decoded))
        return E_FAIL;
    // An unknown format becomes A8R8G8B8 or X8R8G8B8, depending on whether the decoded image has
    // alpha.
    if (format == D3DFMT_UNKNOWN)
        format = decoded.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    if (!IDirect3DTexture9::Make(decoded.width, decoded.height, mipLevels, usage, format, pool, texture))
        return E_FAIL;
    (*texture)->UploadLevel0(decoded.rgba.data());
    return S_OK;
}

HRESULT D3DXCreateTextureFromFileEx(Device* device, const std::string& path, UINT width, UINT height, UINT mipLevels,
                                    DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                    D3DCOLOR colorKey, IDirect3DTexture9** texture) {
    std::vector<uint8_t> bytes;
    // An unreadable or empty file fails with E_FAIL before any decoding.
    if (!sys::ReadFile(path, bytes) || bytes.empty())
        return E_FAIL;
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), bytes.size(), width, height, mipLevels, usage,
                                               format, pool, filter, mipFilter, colorKey, texture);
}

}  // namespace gfx
