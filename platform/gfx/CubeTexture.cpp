/*
 * Builds cube textures from images that stack the six faces vertically. The file loader reads the
 * bytes and passes them to the in-memory loader. That loader decodes them, requires the height to
 * be six times the width, picks a format when none is given, and hands the pixels to FromStrip.
 * FromStrip needs a current OpenGL context; it uploads each face, sets the mip range and filters,
 * lets OpenGL build the smaller levels, and hands out the cube only if OpenGL reports no error.
 */
#include "platform/gfx/CubeTexture.h"

#include "platform/gfx/detail/GlContext.h"
#include "platform/sys/File.h"

#include "platform/image/ImageDecoder.h"

#include <epoxy/gl.h>

namespace gfx {
namespace {

constexpr int kFaces = 6;

// Counts the levels of a full mip chain by halving the edge down to 1: an edge of 256 gives 9
// levels (256, 128 … 2, 1), an edge of 1 gives 1, and an odd edge rounds down, so 5 gives 3 (5, 2,
// 1).
DWORD FullChain(UINT edge) {
    DWORD levels = 1;
    for (UINT size = edge; size > 1; size /= 2)
        ++levels;
    return levels;
}

}  // namespace

IDirect3DCubeTexture9::IDirect3DCubeTexture9(UINT edge, DWORD levels, D3DFORMAT format, D3DPOOL pool)
    : IDirect3DBaseTexture9(true, levels), m_edge(edge), m_format(format), m_pool(pool) {}

bool IDirect3DCubeTexture9::FromStrip(const uint8_t* rgba, UINT edge, UINT levels, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DCubeTexture9** out) {
    *out = nullptr;
    if (!GlContextCurrent() || edge == 0 || edge > 8192)
        return false;
    DWORD full = FullChain(edge);
    // Zero, D3DX_DEFAULT or more levels than the full chain all mean the full chain; with edge 64,
    // a request for 20 gives 7.
    DWORD count = (levels == 0 || levels == D3DX_DEFAULT || levels > full) ? full : levels;
    auto* cube = new IDirect3DCubeTexture9(edge, count, format, pool);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube->m_name);
    // Makes OpenGL read each face's rows exactly as packed, with no padding between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    size_t faceBytes = size_t(edge) * edge * 4;
    for (int face = 0; face < kFaces; ++face)
        glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_RGBA8, GLsizei(edge), GLsizei(edge), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, rgba + face * faceBytes);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, GLint(count - 1));
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, count > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (count > 1)
        glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    if (glGetError() == GL_NO_ERROR) {
        *out = cube;
        return true;
    }
    cube->Release();
    return false;
}

HRESULT IDirect3DCubeTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const {
    if (!desc || level >= m_levels)
        return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC();
    desc->Format = m_format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Pool = m_pool;
    // Each level halves the edge, floored at 1: edge 256 at level 3 is 32, and edge 4 at level 5
    // is 1.
    desc->Width = desc->Height = (m_edge >> level) ? (m_edge >> level) : 1;
    return S_OK;
}

HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(Device* device, const void* data, size_t size, UINT, UINT mipLevels,
                                                DWORD, D3DFORMAT format, D3DPOOL pool, DWORD, DWORD, D3DCOLOR,
                                                IDirect3DCubeTexture9** texture) {
    if (!device || !data || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    image::DecodedImage decoded;
    // The edge, usage, filters and colour key passed in are not used; the edge comes from the
    // image width, so a 128 x 768 image gives six 128 x 128 faces.
    if (!image::DecodeImage(data, size, decoded) || decoded.height != decoded.width * kFaces)
        return E_FAIL;
    if (format == D3DFMT_UNKNOWN)
        format = decoded.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    return IDirect3DCubeTexture9::FromStrip(decoded.rgba.data(), decoded.width, mipLevels, format, pool, texture)
               ? S_OK
               : E_FAIL;
}

HRESULT D3DXCreateCubeTextureFromFileEx(Device* device, const std::string& path, UINT edge, UINT mipLevels, DWORD usage,
                                        D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                        D3DCOLOR colorKey, IDirect3DCubeTexture9** texture) {
    std::vector<uint8_t> bytes;
    if (!sys::ReadFile(path, bytes) || bytes.empty())
        return E_FAIL;
    return D3DXCreateCubeTextureFromFileInMemoryEx(device, bytes.data(), bytes.size(), edge, mipLevels, usage, format,
                                                   pool, filter, mipFilter, colorKey, texture);
}

}  // namespace gfx
