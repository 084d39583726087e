#include "platform/gfx/TextureSurface.h"

#include "platform/gfx/Texture.h"

namespace gfx {

TextureSurface::TextureSurface(IDirect3DTexture9* texture, UINT level) : texture_(texture), level_(level) { texture_->AddRef(); }

TextureSurface::~TextureSurface() { texture_->Release(); }

HRESULT TextureSurface::GetDesc(D3DSURFACE_DESC* desc) const { return texture_->GetLevelDesc(level_, desc); }

} // namespace gfx
