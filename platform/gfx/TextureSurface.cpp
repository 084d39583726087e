/*
 * Wraps one mip level of a 2D texture for render-to-surface use, holding a texture reference for
 * its own lifetime and asking that texture to describe the level.
 */
#include "platform/gfx/TextureSurface.h"

#include "platform/gfx/Texture.h"

namespace gfx {

TextureSurface::TextureSurface(IDirect3DTexture9* texture, UINT level) : m_texture(texture), m_level(level) {
    m_texture->AddRef();
}

// Drops the reference taken in the constructor, so the texture can outlive the surface but never
// the other way round.
TextureSurface::~TextureSurface() { m_texture->Release(); }

HRESULT TextureSurface::GetDesc(D3DSURFACE_DESC* desc) const { return m_texture->GetLevelDesc(m_level, desc); }

}  // namespace gfx
