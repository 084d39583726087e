/*
 * Sends drawing into one level of a texture. BeginScene saves the current framebuffer binding and
 * the device viewport, then attaches the surface's texture level and a depth-stencil renderbuffer
 * to this object's framebuffer object. EndScene puts both back and releases the surface.
 * BeginScene must be followed by EndScene, and a second BeginScene before that is refused.
 * OnLostDevice drops the GL objects, and the next BeginScene makes them again.
 */
#include "platform/gfx/RenderToSurface.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/detail/GlContext.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureSurface.h"

#include <epoxy/gl.h>

namespace gfx {

ID3DXRenderToSurface::~ID3DXRenderToSurface() {
    // Destroying the object during a scene still restores the saved binding and viewport and
    // releases the held surface.
    if (m_surface)
        EndScene(D3DX_FILTER_NONE);
    OnLostDevice();
}

HRESULT ID3DXRenderToSurface::GetDesc(D3DXRTS_DESC* desc) const {
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = m_desc;
    return S_OK;
}

HRESULT ID3DXRenderToSurface::OnLostDevice() {
    // GL names can only be deleted while a context is current; either way they are zeroed, so
    // BeginScene generates fresh ones.
    if (GlContextCurrent()) {
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(1, &m_depth);
    }
    m_framebuffer = m_depth = 0;
    return S_OK;
}

HRESULT ID3DXRenderToSurface::BeginScene(TextureSurface* surface, const D3DVIEWPORT9* viewport) {
    D3DSURFACE_DESC target;
    if (!surface || m_surface || !GlContextCurrent() || surface->GetDesc(&target) != S_OK)
        return D3DERR_INVALIDCALL;
    if (target.Width != m_desc.Width || target.Height != m_desc.Height)
        return D3DERR_INVALIDCALL;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_savedFramebuffer);
    m_device->GetViewport(&m_savedViewport);
    if (!m_framebuffer)
        glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->Texture()->GlName(),
                           GLint(surface->Level()));
    // The renderbuffer is sized once from the description and always uses a combined 24/8
    // depth-stencil format, whatever DepthStencilFormat holds.
    if (m_desc.DepthStencil && !m_depth) {
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(m_desc.Width), GLsizei(m_desc.Height));
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    // When DepthStencil is false, m_depth stays 0, and attaching 0 leaves the framebuffer with no
    // depth-stencil attachment.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_savedFramebuffer));
        return E_FAIL;
    }
    // The device's viewport is what its users (fonts, for one) map their pixels through.
    D3DVIEWPORT9 whole;
    whole.Width = m_desc.Width;
    whole.Height = m_desc.Height;
    m_device->SetViewport(viewport ? viewport : &whole);
    // The reference taken here is dropped in EndScene, which also clears m_surface so that a later
    // BeginScene is accepted.
    surface->AddRef();
    m_surface = surface;
    return S_OK;
}

HRESULT ID3DXRenderToSurface::EndScene(DWORD mipFilter) {
    if (!m_surface)
        return D3DERR_INVALIDCALL;
    IDirect3DTexture9* texture = m_surface->Texture();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_savedFramebuffer));
    m_device->SetViewport(&m_savedViewport);
    // glGenerateMipmap rebuilds the lower levels from the texture's base level, whichever level
    // was drawn into.
    if (mipFilter != D3DX_FILTER_NONE && texture->GetLevelCount() > 1) {
        glBindTexture(GL_TEXTURE_2D, texture->GlName());
        glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    m_surface->Release();
    m_surface = nullptr;
    return S_OK;
}

HRESULT D3DXCreateRenderToSurface(Device* device, UINT width, UINT height, D3DFORMAT format, BOOL depthStencil,
                                  D3DFORMAT depthStencilFormat, ID3DXRenderToSurface** renderToSurface) {
    if (!device || !renderToSurface || width == 0 || height == 0)
        return D3DERR_INVALIDCALL;
    D3DXRTS_DESC desc;
    desc.Width = width;
    desc.Height = height;
    desc.Format = format;
    desc.DepthStencil = depthStencil;
    desc.DepthStencilFormat = depthStencilFormat;
    *renderToSurface = new ID3DXRenderToSurface(device, desc);
    return S_OK;
}

}  // namespace gfx
