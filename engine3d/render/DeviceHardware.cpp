// The settings search: display and back-buffer formats from the table, the depth format with the most
// depth bits, device types from hardware down to software, the immediate presentation interval.
#include "engine3d/render/DeviceHardware.h"

#include "engine3d/render/RenderContext.h"
#include "platform/gfx/Direct3D.h"
#include "platform/win/Win.h"

using namespace gfx;

// Table order is preference order. The flags are full-screen display, windowed display and back
// buffer. Only the first three rows can be a windowed desktop format, A2R10G10B10 adds a
// full-screen one, and the two alpha formats serve only as back buffers.
DeviceHardware::DeviceHardware()
    : m_formats{{D3DFMT_X8R8G8B8, true, true, true},   {D3DFMT_R5G6B5, true, true, true},
                {D3DFMT_X1R5G5B5, true, true, true},   {D3DFMT_A8R8G8B8, false, false, true},
                {D3DFMT_A1R5G5B5, false, false, true}, {D3DFMT_A2R10G10B10, true, false, true}},
      m_depthFormats{{D3DFMT_D32, 32, 0},    {D3DFMT_D24X8, 24, 0}, {D3DFMT_D24X4S4, 24, 4}, {D3DFMT_D24S8, 24, 8},
                     {D3DFMT_D24FS8, 24, 8}, {D3DFMT_D16, 16, 0},   {D3DFMT_D15S1, 15, 1}} {}

// Returns the width of the narrowest colour channel: R5G6B5 gives 5, A8R3G3B2 gives 2, and
// unlisted formats, depth formats among them, give 0. Callers only compare the result with 8.
int DeviceHardware::GetChannelBits(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_R8G8B8:
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8B8G8R8:
            return 8;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            return 5;
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4:
            return 4;
        case D3DFMT_R3G3B2:
        case D3DFMT_A8R3G3B2:
            return 2;
        case D3DFMT_A2B10G10R10:
        case D3DFMT_A2R10G10B10:
            return 10;
        case D3DFMT_A16B16G16R16:
            return 16;
        default:
            return 0;
    }
}

// The checks run only when defaults could be built.
bool DeviceHardware::FindSettings(DeviceSettings& settings) {
    return BuildDefaultSettings(settings) && CompleteSettings(settings);
}

// Fails without touching settings when adapter 0's display mode cannot be read. The windowed flag
// and device window are saved before the parameters are cleared. Behaviour flags keep every bit
// except the vertex-processing pair.
bool DeviceHardware::BuildDefaultSettings(DeviceSettings& settings) {
    Direct3D* direct3D = RenderContext::GetDirect3D();
    D3DDISPLAYMODE mode;
    if (!direct3D || Failed(direct3D->GetAdapterDisplayMode(0, &mode)))
        return false;
    bool windowed = settings.presentParameters.Windowed != 0;
    win::HWND window = settings.presentParameters.hDeviceWindow;
    settings.adapter = 0;
    settings.deviceType = D3DDEVTYPE_HAL;
    // Full screen needs a true-colour mode, so an R5G6B5 desktop (5 bits) becomes X8R8G8B8. A
    // windowed device keeps the desktop format as it is.
    settings.adapterFormat = (windowed || GetChannelBits(mode.Format) >= 8) ? mode.Format : D3DFMT_X8R8G8B8;
    settings.behaviourFlags =
        (settings.behaviourFlags | D3DCREATE_HARDWARE_VERTEXPROCESSING) & ~D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    D3DPRESENT_PARAMETERS& pp = settings.presentParameters;
    pp = D3DPRESENT_PARAMETERS{};
    pp.BackBufferWidth = windowed ? 0 : mode.Width;
    pp.BackBufferHeight = windowed ? 0 : mode.Height;
    pp.BackBufferFormat = settings.adapterFormat;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = windowed ? 1 : 0;
    pp.EnableAutoDepthStencil = 1;
    // An R5G6B5 back buffer asks for D16 and an X8R8G8B8 one for D32; CheckDepthFormats replaces a
    // choice the adapter refuses.
    pp.AutoDepthStencilFormat = GetChannelBits(pp.BackBufferFormat) < 8 ? D3DFMT_D16 : D3DFMT_D32;
    pp.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    pp.FullScreen_RefreshRateInHz = windowed ? 0 : mode.RefreshRate;
    // CheckPresentInterval later switches to immediate in either mode whenever the capabilities
    // list it.
    pp.PresentationInterval = windowed ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_DEFAULT;
    return true;
}

// The order matters. Format queries name the adapter and device type settled first, and depth
// formats are matched against the back buffer chosen before them. Size and interval read the final
// adapter's mode and the final device type's capabilities.
bool DeviceHardware::CompleteSettings(DeviceSettings& settings) {
    return CheckAdapter(settings, true) && CheckFormats(settings, true) && CheckDepthFormats(settings, true) &&
           CheckBackBufferSize(settings, true) && CheckMultiSample(settings, true) &&
           CheckPresentInterval(settings, true);
}

// Exactly one of the two vertex-processing bits is left set, which can undo the hardware default
// BuildDefaultSettings chose.
void DeviceHardware::ChooseVertexProcessing(DeviceSettings& settings, const D3DCAPS9& caps) {
    if (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)
        settings.behaviourFlags =
            (settings.behaviourFlags | D3DCREATE_HARDWARE_VERTEXPROCESSING) & ~D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    else
        settings.behaviourFlags =
            (settings.behaviourFlags | D3DCREATE_SOFTWARE_VERTEXPROCESSING) & ~D3DCREATE_HARDWARE_VERTEXPROCESSING;
}

bool DeviceHardware::CheckDeviceType(const DeviceSettings& settings, D3DCAPS9* caps) {
    Direct3D* direct3D = RenderContext::GetDirect3D();
    return direct3D && Succeeded(direct3D->GetDeviceCaps(settings.adapter, settings.deviceType, caps));
}

// An adapter index past the adapter count becomes 0 when fixing. If the current device type
// answers no capabilities, HAL, REF and SW are tried in that order, skipping it, until one
// answers; without fix there is no search. The capabilities of the type that answered then choose
// vertex processing.
bool DeviceHardware::CheckAdapter(DeviceSettings& settings, bool fix) {
    Direct3D* direct3D = RenderContext::GetDirect3D();
    if (!direct3D)
        return false;
    if (settings.adapter >= direct3D->GetAdapterCount()) {
        if (!fix)
            return false;
        settings.adapter = 0;
    }
    D3DCAPS9 caps;
    bool readable = CheckDeviceType(settings, &caps);
    for (D3DDEVTYPE type : {D3DDEVTYPE_HAL, D3DDEVTYPE_REF, D3DDEVTYPE_SW}) {
        if (readable || !fix)
            break;
        if (type == settings.deviceType)
            continue;
        DeviceSettings trial = settings;
        trial.deviceType = type;
        if (CheckDeviceType(trial, &caps)) {
            settings.deviceType = type;
            readable = true;
        }
    }
    if (!readable)
        return false;
    ChooseVertexProcessing(settings, caps);
    return true;
}

bool DeviceHardware::PairPasses(const DeviceSettings& settings) {
    Direct3D* direct3D = RenderContext::GetDirect3D();
    return direct3D && Succeeded(direct3D->CheckDeviceType(
                           settings.adapter, settings.deviceType, settings.adapterFormat,
                           settings.presentParameters.BackBufferFormat, settings.presentParameters.Windowed));
}

// Tries back-buffer formats in table order against the current adapter format and stops at the
// first pair that passes; on failure the last format tried is left in settings.
bool DeviceHardware::FindBackBufferFormat(DeviceSettings& settings) {
    for (const FormatEntry& entry : m_formats) {
        if (!entry.backBuffer)
            continue;
        settings.presentParameters.BackBufferFormat = entry.format;
        if (PairPasses(settings))
            return true;
    }
    return false;
}

// Each stage runs only when the previous one fails. First the formats as given, then any back
// buffer with the current adapter format. Last, each display format allowed in the current mode,
// first as its own back buffer and then with any back buffer. Windowed, only X8R8G8B8, R5G6B5 and
// X1R5G5B5 are tried as display formats.
bool DeviceHardware::FormatsPass(DeviceSettings& settings) {
    if (PairPasses(settings))
        return true;
    D3DFORMAT keptBackBuffer = settings.presentParameters.BackBufferFormat;
    if (FindBackBufferFormat(settings))
        return true;
    settings.presentParameters.BackBufferFormat = keptBackBuffer;
    bool windowed = settings.presentParameters.Windowed != 0;
    for (const FormatEntry& entry : m_formats) {
        if (!(windowed ? entry.windowedDisplay : entry.fullScreenDisplay))
            continue;
        settings.adapterFormat = entry.format;
        if (entry.backBuffer) {
            settings.presentParameters.BackBufferFormat = entry.format;
            if (PairPasses(settings))
                return true;
        }
        if (FindBackBufferFormat(settings))
            return true;
    }
    return false;
}

// With fix, a device type without working formats gives way to the next one down. The search then
// repeats from the formats the last try left behind. It fails after SW, or when a type answers no
// capabilities.
bool DeviceHardware::CheckFormats(DeviceSettings& settings, bool fix) {
    if (!fix)
        return PairPasses(settings);
    while (!FormatsPass(settings))
        if (!NextDeviceType(settings))
            return false;
    return true;
}

bool DeviceHardware::NextDeviceType(DeviceSettings& settings) {
    if (settings.deviceType == D3DDEVTYPE_HAL)
        settings.deviceType = D3DDEVTYPE_REF;
    else if (settings.deviceType == D3DDEVTYPE_REF)
        settings.deviceType = D3DDEVTYPE_SW;
    else
        return false;
    D3DCAPS9 caps;
    if (!CheckDeviceType(settings, &caps))
        return false;
    ChooseVertexProcessing(settings, caps);
    return true;
}

bool DeviceHardware::CheckDepthStencil(const DeviceSettings& settings, D3DFORMAT depthFormat) {
    Direct3D* direct3D = RenderContext::GetDirect3D();
    return direct3D &&
           Succeeded(direct3D->CheckDeviceFormat(settings.adapter, settings.deviceType, settings.adapterFormat,
                                                 D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, depthFormat)) &&
           Succeeded(direct3D->CheckDepthStencilMatch(settings.adapter, settings.deviceType, settings.adapterFormat,
                                                      settings.presentParameters.BackBufferFormat, depthFormat));
}

// Unlike CheckDepthStencil, it takes every value as an argument and also requires the target
// format to be usable as a render target.
bool DeviceHardware::CheckDepthFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                      D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) {
    Direct3D* direct3D = RenderContext::GetDirect3D();
    return direct3D &&
           Succeeded(direct3D->CheckDeviceFormat(adapter, type, adapterFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                                 depthFormat)) &&
           Succeeded(direct3D->CheckDeviceFormat(adapter, type, adapterFormat, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE,
                                                 renderTargetFormat)) &&
           Succeeded(direct3D->CheckDepthStencilMatch(adapter, type, adapterFormat, renderTargetFormat, depthFormat));
}

// A requested format that passes is kept. Otherwise the entry with the most depth bits wins, equal
// depth prefers fewer stencil bits, and a full tie keeps the earlier row. Example: with only D32
// refused, D24X8 (24, 0) wins; D24X4S4 and D24S8 lose on stencil, and D16 loses on depth.
bool DeviceHardware::CheckDepthFormats(DeviceSettings& settings, bool fix) {
    if (CheckDepthStencil(settings, settings.presentParameters.AutoDepthStencilFormat))
        return true;
    if (!fix)
        return false;
    const DepthEntry* best = nullptr;
    for (const DepthEntry& entry : m_depthFormats) {
        if (!CheckDepthStencil(settings, entry.format))
            continue;
        bool better = !best || entry.depthBits > best->depthBits ||
                      (entry.depthBits == best->depthBits && entry.stencilBits < best->stencilBits);
        if (better)
            best = &entry;
    }
    if (!best)
        return false;
    settings.presentParameters.AutoDepthStencilFormat = best->format;
    return true;
}

// Windowed, 0 x 0 and an exact match with the client area pass. Any other size is fixed to 0 x 0,
// which Direct3D 9 takes as the client area. Full screen, the size must equal the chosen adapter's
// display mode, which fixing copies in; an unreadable mode fails even with fix.
bool DeviceHardware::CheckBackBufferSize(DeviceSettings& settings, bool fix) {
    D3DPRESENT_PARAMETERS& pp = settings.presentParameters;
    UINT width = 0, height = 0;
    if (pp.Windowed) {
        if (pp.BackBufferWidth == 0 && pp.BackBufferHeight == 0)
            return true;
        win::RECT client;
        if (win::GetClientRect(pp.hDeviceWindow, &client)) {
            width = static_cast<UINT>(client.right);
            height = static_cast<UINT>(client.bottom);
        }
        if (pp.BackBufferWidth == width && pp.BackBufferHeight == height)
            return true;
        width = height = 0;
    } else {
        Direct3D* direct3D = RenderContext::GetDirect3D();
        D3DDISPLAYMODE mode;
        if (!direct3D || Failed(direct3D->GetAdapterDisplayMode(settings.adapter, &mode)))
            return false;
        if (pp.BackBufferWidth == mode.Width && pp.BackBufferHeight == mode.Height)
            return true;
        width = mode.Width;
        height = mode.Height;
    }
    if (!fix)
        return false;
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    return true;
}

// Always turns multisampling off and passes; the fix argument is not used.
bool DeviceHardware::CheckMultiSample(DeviceSettings& settings, bool) {
    settings.presentParameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    settings.presentParameters.MultiSampleQuality = 0;
    return true;
}

// With fix, the interval becomes immediate where the capabilities list it and default otherwise.
// Without fix, default always passes, and any other interval needs all its bits in the capability
// mask.
bool DeviceHardware::CheckPresentInterval(DeviceSettings& settings, bool fix) {
    D3DCAPS9 caps;
    bool immediate = CheckDeviceType(settings, &caps) && (caps.PresentationIntervals & D3DPRESENT_INTERVAL_IMMEDIATE);
    UINT& interval = settings.presentParameters.PresentationInterval;
    if (fix) {
        interval = immediate ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_DEFAULT;
        return true;
    }
    return interval == D3DPRESENT_INTERVAL_DEFAULT || (caps.PresentationIntervals & interval) == interval;
}
