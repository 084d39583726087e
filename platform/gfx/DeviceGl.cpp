// Device over OpenGL. Clip control makes OpenGL use Direct3D's top-left origin and 0..1 depth, so that
// render targets and textures keep their top row first and no shader has to flip anything.
#include "platform/gfx/DeviceGl.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/gfx/detail/FormatsGl.h"
#include "platform/win/Win.h"

namespace gfx {

// Each step needs the one before: GL calls need the context current, the back buffer must exist
// before the default state binds it, and m_params must be stored before SetDefaultState reads its
// depth-stencil flag. A device dropped on a failed step is destroyed by the shared pointer.
std::shared_ptr<DeviceGl> DeviceGl::Create(std::unique_ptr<DeviceGlContext> context,
                                           const D3DPRESENT_PARAMETERS& params, const D3DDISPLAYMODE& displayMode,
                                           const D3DCAPS9& caps) {
    if (!context || !context->MakeCurrent())
        return nullptr;
    // Without clip control the conventions above cannot hold.
    if (epoxy_gl_version() < 45 && !epoxy_has_gl_extension("GL_ARB_clip_control"))
        return nullptr;
    std::shared_ptr<DeviceGl> device(new DeviceGl(std::move(context), displayMode, caps));
    if (!device->BuildBackBuffer(params))
        return nullptr;
    device->m_params = params;
    device->ApplyWindowMode(params.Windowed != 0);
    device->SetDefaultState();
    return device;
}

DeviceGl::DeviceGl(std::unique_ptr<DeviceGlContext> context, const D3DDISPLAYMODE& displayMode, const D3DCAPS9& caps)
    : m_context(std::move(context)), m_displayMode(displayMode), m_caps(caps) {}

// OpenGL objects can be deleted only with their context current; OpenGL ignores the name 0, so
// stream buffers that no draw made cause no harm here.
DeviceGl::~DeviceGl() {
    if (m_context->MakeCurrent()) {
        FreeBackBuffer();
        const GLuint buffers[2] = {m_streams.vertices, m_streams.indices};
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &m_streams.vertexArray);
    }
    // A full-screen device returns the window to windowed mode when it goes away.
    if (m_context->Window() && !m_params.Windowed)
        SDL_SetWindowFullscreen(m_context->Window(), 0);
}

// Formats and size are checked before anything is freed, so an unoffered format or a zero size
// leaves the current back buffer in place.
bool DeviceGl::BuildBackBuffer(const D3DPRESENT_PARAMETERS& params) {
    unsigned colourStorage = FormatsGl::ColourStorage(params.BackBufferFormat);
    unsigned depthStorage = params.EnableAutoDepthStencil ? FormatsGl::DepthStorage(params.AutoDepthStencilFormat) : 0;
    if (colourStorage == 0 || (params.EnableAutoDepthStencil && depthStorage == 0))
        return false;
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0)
        return false;
    FreeBackBuffer();
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glGenRenderbuffers(1, &m_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, colourStorage, static_cast<GLsizei>(params.BackBufferWidth),
                          static_cast<GLsizei>(params.BackBufferHeight));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    if (depthStorage != 0) {
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthStorage, static_cast<GLsizei>(params.BackBufferWidth),
                              static_cast<GLsizei>(params.BackBufferHeight));
        // A format with stencil attaches to the combined depth-stencil point, so stencil tests and
        // clears reach it.
        GLenum attachment =
            FormatsGl::HasStencil(params.AutoDepthStencilFormat) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, m_depth);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete)
        FreeBackBuffer();
    // The viewport goes back to the whole buffer: 800 x 600 gives {0, 0, 800, 600, 0, 1}.
    m_viewport = D3DVIEWPORT9{0, 0, params.BackBufferWidth, params.BackBufferHeight, 0.0f, 1.0f};
    return complete;
}

void DeviceGl::FreeBackBuffer() {
    if (m_framebuffer)
        glDeleteFramebuffers(1, &m_framebuffer);
    if (m_colour)
        glDeleteRenderbuffers(1, &m_colour);
    if (m_depth)
        glDeleteRenderbuffers(1, &m_depth);
    // Zeroed names make a second call do nothing and let Clear see that there is no depth buffer.
    m_framebuffer = m_colour = m_depth = 0;
}

void DeviceGl::ApplyWindowMode(bool windowed) {
    SDL_Window* window = m_context->Window();
    if (!window)
        return;
    // Only desktop full screen counts; a window already in the wanted mode is left alone.
    bool fullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (fullScreen == !windowed)
        return;
    // The windowed size is saved on the way into full screen, so leaving it can restore, for
    // example, a 1024 x 768 window.
    if (!windowed)
        SDL_GetWindowSize(window, &m_windowedWidth, &m_windowedHeight);
    SDL_SetWindowFullscreen(window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Not every video driver gives the window its size back when it leaves full screen.
    if (windowed && m_windowedWidth > 0 && m_windowedHeight > 0)
        SDL_SetWindowSize(window, m_windowedWidth, m_windowedHeight);
}

// The state a fresh Direct3D device starts with: depth test when there is a depth buffer, clockwise
// triangles in front with counter-clockwise ones culled, no blending, the whole back buffer as viewport.
void DeviceGl::SetDefaultState() {
    // Makes clip-space y point down and depth run 0..1, the conventions the rest of the layer
    // relies on.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (m_params.EnableAutoDepthStencil)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    SetViewport(&m_viewport);
}

HRESULT DeviceGl::Reset(D3DPRESENT_PARAMETERS* params) {
    if (!params)
        return D3DERR_INVALIDCALL;
    // While the loss countdown runs, no reset is tried and nothing changes.
    if (!ResetAllowed())
        return D3DERR_DEVICELOST;
    if (!m_context->MakeCurrent())
        return E_FAIL;
    D3DPRESENT_PARAMETERS wanted = *params;
    // Leaving full screen first gives the window back its windowed size, which a 0 x 0 back buffer takes.
    ApplyWindowMode(wanted.Windowed != 0);
    // A windowed 0 x 0 request takes the client size of the given window, or of the current one
    // when none is given: a 1280 x 720 client gives 1280 x 720, and an empty client gives at least
    // 1 x 1.
    if (wanted.Windowed && (wanted.BackBufferWidth == 0 || wanted.BackBufferHeight == 0)) {
        win::RECT client;
        win::GetClientRect(wanted.hDeviceWindow ? wanted.hDeviceWindow : m_params.hDeviceWindow, &client);
        wanted.BackBufferWidth = static_cast<UINT>(std::max(client.right, 1));
        wanted.BackBufferHeight = static_cast<UINT>(std::max(client.bottom, 1));
    }
    // On failure the old window mode and back buffer are rebuilt from m_params, and the caller's
    // params are left untouched.
    if (!BuildBackBuffer(wanted)) {
        ApplyWindowMode(m_params.Windowed != 0);
        BuildBackBuffer(m_params);
        return D3DERR_INVALIDCALL;
    }
    *params = wanted;
    m_params = wanted;
    SetDefaultState();
    // A reset also ends any open scene and the simulated loss.
    m_inScene = false;
    EndLoss();
    return S_OK;
}

HRESULT DeviceGl::Present() {
    // IsLost covers the NotReset phase too, so Present fails until a reset succeeds.
    if (IsLost())
        return D3DERR_DEVICELOST;
    if (!m_context->MakeCurrent())
        return D3DERR_DEVICELOST;
    int width = 0, height = 0;
    m_context->DrawableSize(&width, &height);
    // A drawable of zero size skips the copy, but the buffers are still swapped.
    if (width > 0 && height > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The window's framebuffer has its bottom row first: the copy turns the image upright. Pixel for
        // pixel, the nearest texel is the exact one and the filter has nothing to blend.
        const bool scaled = static_cast<UINT>(width) != m_params.BackBufferWidth ||
                            static_cast<UINT>(height) != m_params.BackBufferHeight;
        // Destination y runs from height to 0, which flips the image. A 640 x 480 buffer in a 1280
        // x 960 drawable is stretched with linear filtering; an equal size copies with nearest.
        glBlitFramebuffer(0, 0, static_cast<GLint>(m_params.BackBufferWidth),
                          static_cast<GLint>(m_params.BackBufferHeight), 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                          scaled ? GL_LINEAR : GL_NEAREST);
    }
    m_context->Swap();
    // The copy left the window's framebuffer bound for drawing, so the back buffer is bound again
    // for later draws.
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    return S_OK;
}

HRESULT DeviceGl::GetBackBufferDesc(UINT index, D3DSURFACE_DESC* desc) {
    // A BackBufferCount of 0 counts as one buffer, so index 0 is accepted even then.
    if (!desc || index >= std::max<UINT>(m_params.BackBufferCount, 1))
        return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{};
    desc->Format = m_params.BackBufferFormat;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = D3DUSAGE_RENDERTARGET;
    desc->Width = m_params.BackBufferWidth;
    desc->Height = m_params.BackBufferHeight;
    return S_OK;
}

HRESULT DeviceGl::GetRenderTargetDesc(DWORD index, D3DSURFACE_DESC* desc) {
    // Index 0 describes the back buffer; every other index is rejected.
    return index == 0 ? GetBackBufferDesc(0, desc) : D3DERR_INVALIDCALL;
}

HRESULT DeviceGl::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) {
    if (!mode || swapChain != 0)
        return D3DERR_INVALIDCALL;
    *mode = m_displayMode;
    return S_OK;
}

HRESULT DeviceGl::GetDeviceCaps(D3DCAPS9* caps) {
    if (!caps)
        return D3DERR_INVALIDCALL;
    *caps = m_caps;
    return S_OK;
}

void DeviceGl::ClearRect(const D3DRECT& rect, DWORD flags) {
    // Clips the rectangle to the viewport: with a viewport of 0, 0, 800 x 600, the rect (-10, -10,
    // 100, 50) clears (0, 0) to (100, 50), and a rect wholly outside clears nothing.
    int32_t left = std::max<int32_t>(rect.x1, static_cast<int32_t>(m_viewport.X));
    int32_t top = std::max<int32_t>(rect.y1, static_cast<int32_t>(m_viewport.Y));
    int32_t right = std::min<int32_t>(rect.x2, static_cast<int32_t>(m_viewport.X + m_viewport.Width));
    int32_t bottom = std::min<int32_t>(rect.y2, static_cast<int32_t>(m_viewport.Y + m_viewport.Height));
    if (right <= left || bottom <= top)
        return;
    glScissor(left, top, right - left, bottom - top);
    GLbitfield mask = 0;
    mask |= (flags & D3DCLEAR_TARGET) ? GL_COLOR_BUFFER_BIT : 0;
    mask |= (flags & D3DCLEAR_ZBUFFER) ? GL_DEPTH_BUFFER_BIT : 0;
    mask |= (flags & D3DCLEAR_STENCIL) ? GL_STENCIL_BUFFER_BIT : 0;
    glClear(mask);
}

HRESULT DeviceGl::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    // A clear must name target, depth or stencil, and rects may be null only when count is 0.
    if ((count > 0 && !rects) || (flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) == 0)
        return D3DERR_INVALIDCALL;
    // A stencil clear also needs the auto depth-stencil format to carry stencil.
    if (((flags & D3DCLEAR_ZBUFFER) && !m_depth) ||
        ((flags & D3DCLEAR_STENCIL) && !FormatsGl::HasStencil(m_params.AutoDepthStencilFormat)))
        return D3DERR_INVALIDCALL;
    // D3DCOLOR is ARGB: 0xFF336699 gives red 0.2, green 0.4, blue 0.6 and alpha 1.
    glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>((color >> 24) & 0xFF) / 255.0f);
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    glClearStencil(static_cast<GLint>(stencil));
    // glClear obeys the depth write mask, so depth writing is switched on for the clear and the
    // caller's setting is restored afterwards.
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    // No rects means the whole back buffer, which ClearRect still cuts to the viewport.
    if (count == 0) {
        D3DRECT whole{0, 0, static_cast<int32_t>(m_params.BackBufferWidth),
                      static_cast<int32_t>(m_params.BackBufferHeight)};
        ClearRect(whole, flags);
    }
    for (DWORD i = 0; i < count; ++i)
        ClearRect(rects[i], flags);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(depthMask);
    return S_OK;
}

HRESULT DeviceGl::BeginScene() {
    // Scenes only pair up: a second BeginScene before EndScene fails.
    if (m_inScene)
        return D3DERR_INVALIDCALL;
    m_inScene = true;
    return S_OK;
}

HRESULT DeviceGl::EndScene() {
    if (!m_inScene)
        return D3DERR_INVALIDCALL;
    m_inScene = false;
    return S_OK;
}

HRESULT DeviceGl::SetViewport(const D3DVIEWPORT9* viewport) {
    if (!viewport)
        return D3DERR_INVALIDCALL;
    m_viewport = *viewport;
    // With the upper-left clip origin, framebuffer row 0 is the top row, so Y passes to OpenGL
    // unchanged.
    glViewport(static_cast<GLint>(viewport->X), static_cast<GLint>(viewport->Y), static_cast<GLsizei>(viewport->Width),
               static_cast<GLsizei>(viewport->Height));
    // MinZ and MaxZ map the 0..1 clip depth into the depth buffer; 0 and 0.5 use only its nearer
    // half.
    glDepthRange(viewport->MinZ, viewport->MaxZ);
    return S_OK;
}

HRESULT DeviceGl::ReadBackBuffer(std::vector<D3DCOLOR>* pixels) {
    if (!pixels || !m_context->MakeCurrent())
        return D3DERR_INVALIDCALL;
    // Sized to width x height before reading: 640 x 480 gives 307200 values.
    pixels->assign(static_cast<size_t>(m_params.BackBufferWidth) * m_params.BackBufferHeight, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Read as packed 32-bit values, these are D3DCOLOR (ARGB) whatever the byte order.
    glReadPixels(0, 0, static_cast<GLsizei>(m_params.BackBufferWidth), static_cast<GLsizei>(m_params.BackBufferHeight),
                 GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels->data());
    // An error left over from earlier GL calls also turns into E_FAIL here.
    return glGetError() == GL_NO_ERROR ? S_OK : E_FAIL;
}

}  // namespace gfx
