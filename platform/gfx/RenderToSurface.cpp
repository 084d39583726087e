#include "platform/gfx/RenderToSurface.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/GlContext.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureSurface.h"

#include <epoxy/gl.h>

namespace gfx {

ID3DXRenderToSurface::~ID3DXRenderToSurface() {
    if (surface_) EndScene(D3DX_FILTER_NONE);
    OnLostDevice();
}

HRESULT ID3DXRenderToSurface::GetDesc(D3DXRTS_DESC* desc) const {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return S_OK;
}

HRESULT ID3DXRenderToSurface::OnLostDevice() {
    if (GlContextCurrent()) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &depth_);
    }
    framebuffer_ = depth_ = 0;
    return S_OK;
}

HRESULT ID3DXRenderToSurface::BeginScene(TextureSurface* surface, const D3DVIEWPORT9* viewport) {
    D3DSURFACE_DESC target;
    if (!surface || surface_ || !GlContextCurrent() || surface->GetDesc(&target) != S_OK) return D3DERR_INVALIDCALL;
    if (target.Width != desc_.Width || target.Height != desc_.Height) return D3DERR_INVALIDCALL;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer_);
    device_->GetViewport(&savedViewport_);
    if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->Texture()->GlName(), GLint(surface->Level()));
    if (desc_.DepthStencil && !depth_) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(desc_.Width), GLsizei(desc_.Height));
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(savedFramebuffer_));
        return E_FAIL;
    }
    // The device's viewport is what its users (fonts, for one) map their pixels through.
    D3DVIEWPORT9 whole;
    whole.Width = desc_.Width;
    whole.Height = desc_.Height;
    device_->SetViewport(viewport ? viewport : &whole);
    surface->AddRef();
    surface_ = surface;
    return S_OK;
}

HRESULT ID3DXRenderToSurface::EndScene(DWORD mipFilter) {
    if (!surface_) return D3DERR_INVALIDCALL;
    IDirect3DTexture9* texture = surface_->Texture();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(savedFramebuffer_));
    device_->SetViewport(&savedViewport_);
    if (mipFilter != D3DX_FILTER_NONE && texture->GetLevelCount() > 1) {
        glBindTexture(GL_TEXTURE_2D, texture->GlName());
        glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    surface_->Release();
    surface_ = nullptr;
    return S_OK;
}

HRESULT D3DXCreateRenderToSurface(Device* device, UINT width, UINT height, D3DFORMAT format, BOOL depthStencil,
                                  D3DFORMAT depthStencilFormat, ID3DXRenderToSurface** renderToSurface) {
    if (!device || !renderToSurface || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    D3DXRTS_DESC desc;
    desc.Width = width;
    desc.Height = height;
    desc.Format = format;
    desc.DepthStencil = depthStencil;
    desc.DepthStencilFormat = depthStencilFormat;
    *renderToSurface = new ID3DXRenderToSurface(device, desc);
    return S_OK;
}

} // namespace gfx
