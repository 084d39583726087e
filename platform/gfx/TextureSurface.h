// One level of a 2D texture, the surface that render-to-surface draws into. Holds a reference to its texture.
#pragma once

#include "platform/gfx/Direct3DTypes.h"
#include "platform/gfx/RefCounted.h"

namespace gfx {

class IDirect3DTexture9;

class TextureSurface : public RefCounted {
public:
    TextureSurface(IDirect3DTexture9* texture, UINT level);
    HRESULT GetDesc(D3DSURFACE_DESC* desc) const;
    IDirect3DTexture9* Texture() const { return m_texture; }
    UINT Level() const { return m_level; }

private:
    ~TextureSurface() override;

    IDirect3DTexture9* m_texture;
    UINT m_level;
};

}  // namespace gfx
