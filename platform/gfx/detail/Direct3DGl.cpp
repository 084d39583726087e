// Adapter answers of the OpenGL device layer.
#include "platform/gfx/detail/Direct3DGl.h"

#include <SDL.h>

#include "platform/gfx/DeviceGl.h"
#include "platform/gfx/detail/FormatsGl.h"
#include "platform/win/SdlBackEnd.h"
#include "platform/win/Win.h"

namespace gfx {

namespace {

// Without any display (a surfaceless run) the adapter shows this mode.
constexpr D3DDISPLAYMODE kVirtualDisplay{1024, 768, 60, D3DFMT_X8R8G8B8};

// Only the bit count is used; 32, 24 and any other depth report X8R8G8B8.
D3DFORMAT DisplayFormat(Uint32 sdlFormat) {
    switch (SDL_BITSPERPIXEL(sdlFormat)) {
        case 15:
            return D3DFMT_X1R5G5B5;
        case 16:
            return D3DFMT_R5G6B5;
        case 30:
            return D3DFMT_A2R10G10B10;
        default:
            return D3DFMT_X8R8G8B8;
    }
}

// One fixed set of capabilities for the single hardware adapter; CreateDevice passes the same set
// to the device.
D3DCAPS9 HardwareCaps() {
    D3DCAPS9 caps;
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.AdapterOrdinal = 0;
    caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    caps.TextureCaps =
        D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_MIPCUBEMAP;
    DWORD filters = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                    D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    caps.TextureFilterCaps = filters;
    caps.CubeTextureFilterCaps = filters;
    // The limits OpenGL 3.3 guarantees.
    caps.MaxTextureWidth = 4096;
    caps.MaxTextureHeight = 4096;
    caps.MaxAnisotropy = 16;
    caps.MaxSimultaneousTextures = 8;
    caps.MaxPrimitiveCount = 0xFFFFFF;
    caps.MaxVertexIndex = 0xFFFFFF;
    caps.MaxStreams = 16;
    caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
    caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    return caps;
}

}  // namespace

// Any other SDK version yields no object at all.
std::unique_ptr<Direct3D> Direct3DCreate9(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    return std::make_unique<Direct3DGl>();
}

// Records whether the video subsystem started, so the destructor quits only a subsystem this
// object actually started.
Direct3DGl::Direct3DGl() : m_video(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}

Direct3DGl::~Direct3DGl() {
    if (m_video)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The one adapter, ordinal 0, is only usable as a hardware (HAL) device; every check below rejects
// any other pairing.
bool Direct3DGl::Usable(UINT adapter, D3DDEVTYPE type) { return adapter == 0 && type == D3DDEVTYPE_HAL; }

UINT Direct3DGl::GetAdapterCount() { return 1; }

// Without video, or when the desktop mode cannot be read, the call still succeeds, reporting 1024
// x 768 at 60 Hz in X8R8G8B8.
HRESULT Direct3DGl::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    if (!mode || adapter != 0)
        return D3DERR_INVALIDCALL;
    SDL_DisplayMode desktop;
    if (!m_video || SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        *mode = kVirtualDisplay;
        return S_OK;
    }
    *mode = D3DDISPLAYMODE{static_cast<UINT>(desktop.w), static_cast<UINT>(desktop.h),
                           static_cast<UINT>(desktop.refresh_rate), DisplayFormat(desktop.format)};
    return S_OK;
}

HRESULT Direct3DGl::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
    if (!caps)
        return D3DERR_INVALIDCALL;
    if (!Usable(adapter, type))
        return D3DERR_NOTAVAILABLE;
    *caps = HardwareCaps();
    return S_OK;
}

// In windowed mode, the display format must also equal the current desktop format; the back buffer
// format must then suit the display format.
HRESULT Direct3DGl::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                                    BOOL windowed) {
    if (!Usable(adapter, type))
        return D3DERR_NOTAVAILABLE;
    D3DDISPLAYMODE mode;
    GetAdapterDisplayMode(adapter, &mode);
    if (!FormatsGl::IsDisplayFormat(displayFormat, windowed != 0) || (windowed && displayFormat != mode.Format))
        return D3DERR_NOTAVAILABLE;
    return FormatsGl::FitsDisplay(backBufferFormat, displayFormat) ? S_OK : D3DERR_NOTAVAILABLE;
}

// The resource type is ignored: depth-stencil usage tests depth storage, and every other usage
// tests colour storage.
HRESULT Direct3DGl::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                      D3DRESOURCETYPE, D3DFORMAT checkFormat) {
    if (!Usable(adapter, type) || !FormatsGl::IsDisplayFormat(adapterFormat, false))
        return D3DERR_NOTAVAILABLE;
    if (usage & D3DUSAGE_DEPTHSTENCIL)
        return FormatsGl::DepthStorage(checkFormat) ? S_OK : D3DERR_NOTAVAILABLE;
    return FormatsGl::ColourStorage(checkFormat) ? S_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3DGl::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                           D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) {
    if (!Usable(adapter, type) || !FormatsGl::IsDisplayFormat(adapterFormat, false))
        return D3DERR_NOTAVAILABLE;
    bool match = FormatsGl::ColourStorage(renderTargetFormat) && FormatsGl::DepthStorage(depthStencilFormat);
    return match ? S_OK : D3DERR_NOTAVAILABLE;
}

// The device window overrides the focus window; with neither, the device gets a surfaceless
// context.
HRESULT Direct3DGl::CreateDevice(UINT adapter, D3DDEVTYPE type, win::HWND focusWindow, DWORD,
                                 D3DPRESENT_PARAMETERS* params, std::shared_ptr<Device>* device) {
    if (!params || !device)
        return D3DERR_INVALIDCALL;
    if (!Usable(adapter, type))
        return D3DERR_NOTAVAILABLE;
    win::HWND window = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
    SDL_Window* sdlWindow = nullptr;
    if (window) {
        sdlWindow = win::SdlWindowOf(window);
        if (!sdlWindow)
            return D3DERR_INVALIDCALL;
    }
    D3DPRESENT_PARAMETERS wanted = *params;
    // A windowed device with a zero back buffer width or height takes the window's client size,
    // and never less than 1: a 0 x 0 client area gives a 1 x 1 back buffer.
    if (wanted.Windowed && (wanted.BackBufferWidth == 0 || wanted.BackBufferHeight == 0)) {
        win::RECT client;
        if (!win::GetClientRect(window, &client))
            return D3DERR_INVALIDCALL;
        wanted.BackBufferWidth = static_cast<UINT>(client.right > 0 ? client.right : 1);
        wanted.BackBufferHeight = static_cast<UINT>(client.bottom > 0 ? client.bottom : 1);
    }
    D3DDISPLAYMODE mode;
    GetAdapterDisplayMode(adapter, &mode);
    // A null result means no device could be made, and it is reported as not available.
    std::shared_ptr<DeviceGl> made = DeviceGl::Create(DeviceGlContext::Create(sdlWindow), wanted, mode, HardwareCaps());
    if (!made)
        return D3DERR_NOTAVAILABLE;
    *params = wanted;
    *device = made;
    return S_OK;
}

}  // namespace gfx
