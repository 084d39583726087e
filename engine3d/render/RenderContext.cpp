// Device life cycle, render loop pass and window procedure of the 3D module.
#include "engine3d/render/RenderContext.h"

#include "engine3d/render/DeviceHardware.h"
#include "engine3d/render/GlobalTimer.h"
#include "engine3d/resources/ResourceDevice.h"
#include "platform/sys/Clock.h"

using namespace gfx;

namespace {

constexpr int kCursorResource = 130;
constexpr UINT kSdkVersion = 32;
constexpr UINT kOlderSdkVersion = 31;
// Windowed mode uses a captioned window without a sizing border; full screen uses a borderless
// popup.
constexpr win::DWORD kWindowedStyle = win::WS_OVERLAPPED | win::WS_CAPTION;
constexpr win::DWORD kFullScreenStyle = win::WS_POPUP;
// Height in pixels of the strip at the bottom of the client area that DrawStatusText writes into.
constexpr int32_t kStatusStripHeight = 40;
const char* const kStartUpText = "PellowVuva Billiards\r\nInitialization. Please wait...";
const char* const kPausedText = "Paused...";
// What one copy of the module asks of another's window: come to the front.
constexpr uint32_t kBringToFrontMessage = win::WM_USER + 1;
// How long ActivateRunningCopy waits for each other copy to answer.
constexpr uint32_t kRunningCopyTimeoutMs = 1000;

// Stands in until the application registers itself: every callback succeeds and does nothing.
class NoApplication : public IRenderApplication {
public:
    bool OnCreateDevice() override { return true; }
    bool OnResetDevice() override { return true; }
    void OnLostDevice() override {}
    void OnDestroyDevice() override {}
    void FrameMove(bool) override {}
    void FrameRender() override {}
    void MsgProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM) override {}
};

// Callers always get an application to call, so no callback site tests for null.
IRenderApplication& Application(IRenderApplication* application) {
    static NoApplication none;
    return application ? *application : none;
}

RenderContext::AltEnterBurst g_altEnter;

}  // namespace

// A press less than 1000 ms after the previous one raises the count, up to 10. A gap over 2000 ms
// lowers it by one, and gaps in between leave it. Presses are refused while the count is 10.
// Unsigned subtraction keeps the gap right across a wrap of the millisecond clock. Example: at 9,
// a quick press makes 10 and is refused; a press three seconds later brings it back to 9 and is
// accepted.
bool RenderContext::AltEnterBurst::Accept(uint32_t now) {
    uint32_t elapsed = now - previousTime;
    previousTime = now;
    if (elapsed < 1000 && count < 10)
        ++count;
    if (elapsed > 2000 && count > 0)
        --count;
    return count < 10;
}

RenderContext::RenderContext() : m_factory(&gfx::Direct3DCreate9) {
    // The window layer must outlive this object, whose destructor still closes the window.
    win::IsWindow(nullptr);
    D3DXMatrixIdentity(&m_world);
}

RenderContext::~RenderContext() { Close(); }

Direct3D* RenderContext::GetDirect3D() { return Instance().m_direct3D.get(); }

Device* RenderContext::GetDevice() { return Instance().m_device.get(); }

// The newer SDK version is asked for first and the older one only if that yields nothing; an
// existing object is kept. The frame clock is reset on every call.
bool RenderContext::CreateDirect3D() {
    if (!m_direct3D)
        m_direct3D = m_factory(kSdkVersion);
    if (!m_direct3D)
        m_direct3D = m_factory(kOlderSdkVersion);
    GlobalTimer::Instance().Reset();
    return m_direct3D != nullptr;
}

// Registration may fail only because the class exists already. The window is centred before its
// placement is saved, since ChangeDevice restores that placement when leaving full screen.
bool RenderContext::CreateMainWindow(const std::string& title, int32_t x, int32_t y, int32_t width, int32_t height) {
    win::WNDCLASS windowClass;
    // CS_OWNDC: the window carries the OpenGL device.
    windowClass.style = win::CS_OWNDC;
    windowClass.lpfnWndProc = &RenderContext::StaticWindowProc;
    windowClass.lpszClassName = kWindowClass;
    if (!win::RegisterClass(windowClass) && !win::IsClassRegistered(kWindowClass))
        return false;
    m_window = win::CreateWindowEx(0, kWindowClass, title, kWindowedStyle, x, y, width, height, nullptr);
    if (!m_window)
        return false;
    CentreWindow();
    win::GetWindowPlacement(m_window, &m_windowedPlacement);
    // Without it a second copy cannot find this one; the module itself runs on.
    m_runningCopyWindow.Create(kWindowClass, [this](uint32_t message, uint64_t wParam, const win::CopyData* data) {
        return RunningCopyProcedure(message, wParam, data);
    });
    return true;
}

// Starts from the window and mode alone. FPU_PRESERVE is the only behaviour flag asked for;
// FindSettings adds the vertex-processing one.
bool RenderContext::CreateDevice(bool windowed) {
    DeviceSettings settings;
    settings.presentParameters.hDeviceWindow = m_window;
    settings.presentParameters.Windowed = windowed ? 1 : 0;
    settings.behaviourFlags = D3DCREATE_FPU_PRESERVE;
    if (!DeviceHardware::Instance().FindSettings(settings))
        return false;
    return ChangeDevice(settings, nullptr, false, true);
}

// Reset keeps the device. It is chosen only when a device exists, no different external device is
// offered, and adapter, device type and behaviour flags are unchanged. Formats, size or windowed
// mode can still change through Reset.
bool RenderContext::CanReset(const DeviceSettings* old, const std::shared_ptr<Device>& externalDevice) const {
    return m_device && (!externalDevice || externalDevice == m_device) && old && old->adapter == m_settings->adapter &&
           old->deviceType == m_settings->deviceType && old->behaviourFlags == m_settings->behaviourFlags;
}

// Applies new settings by resetting the device where CanReset allows and recreating it otherwise,
// with time and rendering paused throughout. Each way out matches the Pause(true, true) with a
// Pause(false, false). A lost device on reset or creation is not a failure: the device stays,
// m_deviceLost is set, and RenderFrame recovers it.
bool RenderContext::ChangeDevice(const DeviceSettings& settings, std::shared_ptr<Device> externalDevice,
                                 bool forceRecreate, bool closeOnFailure) {
    if (!m_direct3D)
        return false;
    std::unique_ptr<DeviceSettings> old = std::move(m_settings);
    m_settings = std::make_unique<DeviceSettings>(settings);
    Pause(true, true);
    m_deviceLost = false;
    bool windowed = settings.presentParameters.Windowed != 0;
    // The window is hidden first. Going full screen saves the windowed placement before the style
    // changes, so it still holds the framed window. Going back restores that placement hidden, and
    // the window is shown at the end.
    if (old && (old->presentParameters.Windowed != 0) != windowed) {
        win::ShowWindow(m_window, win::SW_HIDE);
        if (windowed) {
            SetWindowStyle(true);
            win::WINDOWPLACEMENT placement = m_windowedPlacement;
            placement.showCmd = win::SW_HIDE;
            win::SetWindowPlacement(m_window, &placement);
        } else {
            win::GetWindowPlacement(m_window, &m_windowedPlacement);
            SetWindowStyle(false);
        }
    }
    if (!forceRecreate && CanReset(old.get(), externalDevice)) {
        HRESULT result = ResetDevice();
        if (result == D3DERR_DEVICELOST) {
            m_deviceLost = true;
        } else if (Failed(result)) {
            m_settings = std::move(old);
            bool recreated = ChangeDevice(settings, externalDevice, true, false);
            Pause(false, false);
            if (!recreated && closeOnFailure)
                Close();
            return recreated;
        }
    } else {
        if (old)
            ReleaseDevice(false);
        // Before creation, a full-screen size is fitted to the display mode, and a windowed size
        // that differs from the client area becomes 0 x 0.
        DeviceHardware::Instance().CheckBackBufferSize(*m_settings, true);
        HRESULT result = InitDevice(externalDevice);
        if (result == D3DERR_DEVICELOST) {
            m_deviceLost = true;
        } else if (Failed(result)) {
            // The settings are dropped along with any half-made device, and a window hidden for a
            // mode switch stays hidden.
            old.reset();
            ReleaseDevice(true);
            Pause(false, false);
            return false;
        }
    }
    if (!win::IsWindowVisible(m_window))
        win::ShowWindow(m_window, win::SW_SHOW);
    ApplyCursor(m_cursorShown);
    Pause(false, false);
    return true;
}

// Clears the cached descriptions first, so failed queries leave zeros. It then hands the device,
// its back-buffer format and a depth-format finder to ResourceDevice.
void RenderContext::ReadDescriptions() {
    m_backBufferDesc = D3DSURFACE_DESC{};
    m_caps = D3DCAPS9{};
    if (!m_device) {
        ResourceDevice::Detach();
        return;
    }
    m_device->GetBackBufferDesc(0, &m_backBufferDesc);
    m_device->GetDeviceCaps(&m_caps);
    ResourceDevice::Attach(m_device.get(), GetBackBufferFormat(),
                           [this](D3DFORMAT renderTargetFormat) { return FindDepthStencilFormat(renderTargetFormat); });
}

// An external device is adopted as it is; otherwise one is created from m_settings. Without
// settings nothing is created, yet S_OK is returned. OnCreateDevice and OnResetDevice then run in
// that order, and the two flags record which ran, so later calls undo only what ran.
HRESULT RenderContext::InitDevice(std::shared_ptr<Device> externalDevice) {
    m_caps = D3DCAPS9{};
    if (!m_direct3D)
        return E_FAIL;
    if (externalDevice) {
        m_device = std::move(externalDevice);
    } else {
        if (!m_settings)
            return S_OK;
        std::shared_ptr<Device> made;
        HRESULT result = m_direct3D->CreateDevice(m_settings->adapter, m_settings->deviceType,
                                                  m_settings->presentParameters.hDeviceWindow,
                                                  m_settings->behaviourFlags, &m_settings->presentParameters, &made);
        if (Failed(result))
            return result;
        m_device = std::move(made);
    }
    if (win::IsWindowVisible(m_window)) {
        win::HDC dc = win::GetDC(m_window);
        DrawStatusText(dc, kStartUpText);
        win::ReleaseDC(m_window, dc);
    }
    ReadDescriptions();
    IRenderApplication& application = Application(m_application);
    if (!application.OnCreateDevice())
        return E_FAIL;
    m_objectsCreated = true;
    // A refused reset is undone with OnLostDevice and reported as a lost device, so ChangeDevice
    // keeps the device and RenderFrame retries the reset.
    if (!application.OnResetDevice()) {
        application.OnLostDevice();
        return D3DERR_DEVICELOST;
    }
    m_objectsRestored = true;
    return S_OK;
}

// The lost-device callback runs before Reset, and only if objects were restored. After a
// successful Reset the descriptions are read again and OnResetDevice restores the objects.
HRESULT RenderContext::ResetDevice() {
    if (!m_device)
        return E_FAIL;
    IRenderApplication& application = Application(m_application);
    if (m_objectsRestored) {
        application.OnLostDevice();
        m_objectsRestored = false;
    }
    if (!m_settings)
        return E_FAIL;
    HRESULT result = m_device->Reset(&m_settings->presentParameters);
    if (Failed(result))
        return result;
    ReadDescriptions();
    if (!application.OnResetDevice()) {
        application.OnLostDevice();
        return D3DERR_DEVICELOST;
    }
    m_objectsRestored = true;
    return S_OK;
}

// Undoes InitDevice in reverse order: lost, then destroy, each only if its counterpart ran. With
// freeSettings false, m_settings stays for the recreation that follows in ChangeDevice.
void RenderContext::ReleaseDevice(bool freeSettings) {
    if (!m_device)
        return;
    IRenderApplication& application = Application(m_application);
    if (m_objectsRestored) {
        application.OnLostDevice();
        m_objectsRestored = false;
    }
    if (m_objectsCreated) {
        application.OnDestroyDevice();
        m_objectsCreated = false;
    }
    m_device.reset();
    ResourceDevice::Detach();
    if (freeSettings)
        m_settings.reset();
    m_backBufferDesc = D3DSURFACE_DESC{};
    m_caps = D3DCAPS9{};
}

// Tries the opposite mode with freshly found settings. If that fails, the flag flips back and the
// current mode is searched and applied again, so false means neither mode could be set.
bool RenderContext::ToggleFullScreen() {
    if (!m_direct3D || !m_device || !m_settings)
        return false;
    DeviceSettings copy = *m_settings;
    copy.presentParameters.Windowed = copy.presentParameters.Windowed ? 0 : 1;
    DeviceHardware& hardware = DeviceHardware::Instance();
    if (hardware.FindSettings(copy) && ChangeDevice(copy, nullptr, false, false))
        return true;
    copy.presentParameters.Windowed = copy.presentParameters.Windowed ? 0 : 1;
    return hardware.FindSettings(copy) && ChangeDevice(copy, nullptr, false, false);
}

// A window whose desktop changed its format needs settings for the new format.
void RenderContext::FollowDisplayFormat() {
    // Tries, in this order, a reset or recreate with fresh settings, a forced recreate, the other
    // windowed mode, and last closing.
    DeviceSettings copy = *m_settings;
    if (DeviceHardware::Instance().FindSettings(copy) &&
        (ChangeDevice(copy, nullptr, false, false) || ChangeDevice(copy, nullptr, true, false)))
        return;
    if (!ToggleFullScreen())
        Close();
}

// Tries the same settings recreated, then defaults found for the same windowed mode, then the
// other mode; if all of these fail, the module ends.
void RenderContext::RecreateAfterFailedReset() {
    DeviceSettings copy = *m_settings;
    if (ChangeDevice(copy, nullptr, true, false))
        return;
    DeviceSettings defaults;
    defaults.presentParameters.hDeviceWindow = m_window;
    defaults.presentParameters.Windowed = copy.presentParameters.Windowed;
    defaults.behaviourFlags = D3DCREATE_FPU_PRESERVE;
    if (DeviceHardware::Instance().FindSettings(defaults) && ChangeDevice(defaults, nullptr, true, false))
        return;
    if (!ToggleFullScreen())
        EndOnDeviceFailure();
}

// True when the device was reset and the frame can go on.
bool RenderContext::RecoverLostDevice() {
    // A device that is lost and cannot be reset yet is polled again next frame after 50 ms.
    // D3DERR_DEVICENOTRESET means Reset can be tried now.
    HRESULT level = m_device->TestCooperativeLevel();
    if (Failed(level) && level != D3DERR_DEVICENOTRESET) {
        sys::SleepMs(50);
        return false;
    }
    // While windowed, a desktop format that no longer matches the adapter format sends recovery to
    // FollowDisplayFormat instead of Reset.
    if (m_settings && m_settings->presentParameters.Windowed) {
        UINT adapter = m_settings->adapter < m_direct3D->GetAdapterCount() ? m_settings->adapter : 0;
        D3DDISPLAYMODE mode;
        if (Succeeded(m_direct3D->GetAdapterDisplayMode(adapter, &mode)) && mode.Format != m_settings->adapterFormat) {
            FollowDisplayFormat();
            return false;
        }
    }
    HRESULT result = ResetDevice();
    if (result == D3DERR_DEVICELOST) {
        sys::SleepMs(50);
        return false;
    }
    if (Failed(result)) {
        RecreateAfterFailedReset();
        return false;
    }
    m_deviceLost = false;
    return true;
}

// Without a device only a lost one is made again; a device that failed for good ends the module.
bool RenderContext::RecoverWithoutDevice() {
    // Always returns false, so the frame is skipped; a device made here is used from the next pass
    // on.
    sys::SleepMs(100);
    if (!m_direct3D)
        return false;
    if (!m_deviceLost) {
        EndOnDeviceFailure();
        return false;
    }
    if (!m_settings)
        return false;
    DeviceSettings copy = *m_settings;
    if (ChangeDevice(copy, nullptr, false, false))
        return false;
    // If reapplying the stored settings fails, settings found afresh are tried once.
    if (DeviceHardware::Instance().FindSettings(copy))
        ChangeDevice(copy, nullptr, false, false);
    return false;
}

void RenderContext::EndOnDeviceFailure() {
    Close();
    // After WM_DESTROY's quit request: the module ends with the code of a device that cannot be made.
    win::PostQuitMessage(-1);
}

// Returns false when the frame was skipped for recovery. Paused or lost, each pass sleeps 100 ms,
// and inactive, 20 ms; recovery waits until rendering is unpaused. FrameMove runs even while
// paused, but FrameRender does not. Any failed Present marks the device lost.
bool RenderContext::RenderFrame() {
    if (!m_direct3D || !m_device)
        return RecoverWithoutDevice();
    if (m_deviceLost || m_renderPauseCount > 0)
        sys::SleepMs(100);
    else if (!m_active)
        sys::SleepMs(20);
    if (m_deviceLost && m_renderPauseCount == 0 && !RecoverLostDevice())
        return false;
    IRenderApplication& application = Application(m_application);
    application.FrameMove(m_active);
    if (m_renderPauseCount > 0 || !m_device)
        return true;
    application.FrameRender();
    if (Failed(m_device->Present()))
        m_deviceLost = true;
    return true;
}

// Each true raises its counter and each false lowers it, clamped at zero, and the clock runs only
// while the time counter is zero. Example: from 0, 0, Pause(true, true) gives 1, 1 and stops the
// clock, and Pause(false, false) gives 0, 0 and starts it. Pause(false, true) pauses rendering
// while lowering the time count.
void RenderContext::Pause(bool pauseTime, bool pauseRendering) {
    m_renderPauseCount = std::max(0, m_renderPauseCount + (pauseRendering ? 1 : -1));
    m_timePauseCount = std::max(0, m_timePauseCount + (pauseTime ? 1 : -1));
    if (m_timePauseCount == 0)
        GlobalTimer::Instance().Start();
    else
        GlobalTimer::Instance().Stop();
}

// WM_CLOSE is sent, not posted, so WindowProc destroys the window before the device is released,
// and WM_DESTROY asks to quit. Without a window, the quit request is posted directly.
void RenderContext::Close() {
    if (m_window && win::IsWindow(m_window))
        win::SendMessage(m_window, win::WM_CLOSE, 0, 0);
    else
        win::PostQuitMessage(0);
    ReleaseDevice(true);
    m_direct3D.reset();
}

win::HWND RenderContext::FindRunningWindow() { return win::FindWindow(kWindowClass); }

// Walks every message window of this class except this copy's own, and stops at the first that
// answers 1 within the timeout.
bool RenderContext::ActivateRunningCopy() {
    const win::MessageWindow::Handle own = Instance().m_runningCopyWindow.GetHandle();
    win::MessageWindow::Handle other = win::MessageWindow::Find(kWindowClass, {});
    for (; !other.IsNull(); other = win::MessageWindow::Find(kWindowClass, other)) {
        intptr_t answer = 0;
        if (!(other == own) &&
            win::MessageWindow::SendTimeout(other, kBringToFrontMessage, 0, nullptr, kRunningCopyTimeoutMs, &answer) &&
            answer == 1)
            return true;
    }
    return false;
}

// Answers 1 only while a main window exists.
intptr_t RenderContext::RunningCopyProcedure(uint32_t message, uint64_t wParam, const win::CopyData* data) {
    if (message != kBringToFrontMessage)
        return win::MessageWindow::DefaultProcedure(message, wParam, data);
    if (!m_window || !win::IsWindow(m_window))
        return 0;
    BringWindowToFront();
    return 1;
}

// Restores the window if it is hidden or minimised, then raises it and asks for foreground and
// activation only where they are not already held.
void RenderContext::BringWindowToFront() {
    if (!win::IsWindowVisible(m_window) || win::IsIconic(m_window))
        win::ShowWindow(m_window, win::SW_RESTORE);
    win::BringWindowToTop(m_window);
    if (win::GetForegroundWindow() != m_window)
        win::SetForegroundWindow(m_window);
    if (win::GetActiveWindow() != m_window)
        win::SetActiveWindow(m_window);
}

bool RenderContext::IsWindowed() const { return m_settings && m_settings->presentParameters.Windowed; }

// Prefers the cached back-buffer description, then the render target's description, then the
// display mode, and returns D3DFMT_UNKNOWN when all of these fail.
D3DFORMAT RenderContext::GetBackBufferFormat() {
    if (m_backBufferDesc.Format != D3DFMT_UNKNOWN)
        return m_backBufferDesc.Format;
    if (!m_device)
        return D3DFMT_UNKNOWN;
    D3DSURFACE_DESC target;
    if (Succeeded(m_device->GetRenderTargetDesc(0, &target)) && target.Format != D3DFMT_UNKNOWN)
        return target.Format;
    D3DDISPLAYMODE mode;
    return Succeeded(m_device->GetDisplayMode(0, &mode)) ? mode.Format : D3DFMT_UNKNOWN;
}

// Adapter, device type and adapter format come from the settings, or from the device's
// capabilities and display mode when there are none. Candidates go D16 first, then the settings'
// automatic depth format when set, then the rest; the first accepted wins, so D16 is returned
// whenever it works with the target.
D3DFORMAT RenderContext::FindDepthStencilFormat(D3DFORMAT renderTargetFormat) {
    UINT adapter = 0;
    D3DDEVTYPE type = D3DDEVTYPE_HAL;
    D3DFORMAT adapterFormat = D3DFMT_UNKNOWN;
    if (m_settings) {
        adapter = m_settings->adapter;
        type = m_settings->deviceType;
        adapterFormat = m_settings->adapterFormat;
    } else if (m_device) {
        D3DCAPS9 caps = m_caps;
        // A zero device type means m_caps has not been filled, so the capabilities are read here.
        if (caps.DeviceType == 0)
            m_device->GetDeviceCaps(&caps);
        adapter = caps.AdapterOrdinal;
        type = caps.DeviceType;
        D3DDISPLAYMODE mode;
        if (Succeeded(m_device->GetDisplayMode(0, &mode)))
            adapterFormat = mode.Format;
    }
    D3DFORMAT target = renderTargetFormat != D3DFMT_UNKNOWN ? renderTargetFormat : GetBackBufferFormat();
    std::vector<D3DFORMAT> candidates{D3DFMT_D16};
    if (m_settings && m_settings->presentParameters.EnableAutoDepthStencil &&
        m_settings->presentParameters.AutoDepthStencilFormat != D3DFMT_UNKNOWN)
        candidates.push_back(m_settings->presentParameters.AutoDepthStencilFormat);
    for (D3DFORMAT format : {D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D24X4S4, D3DFMT_D24S8, D3DFMT_D24FS8, D3DFMT_D15S1})
        candidates.push_back(format);
    for (D3DFORMAT candidate : candidates)
        if (DeviceHardware::Instance().CheckDepthFormat(adapter, type, adapterFormat, target, candidate))
            return candidate;
    return D3DFMT_UNKNOWN;
}

void RenderContext::SetCursorVisible(bool show) {
    if (m_cursorShown == show)
        return;
    m_cursorShown = show;
    ApplyCursor(show);
}

// The cursor is loaded once and kept. Hiding happens only while a cursor is set. Showing calls
// ShowCursor until its display counter is no longer negative, since earlier hides stack up in that
// counter.
void RenderContext::ApplyCursor(bool show) {
    static win::HCURSOR cursor = nullptr;
    if (!show) {
        if (win::GetCursor()) {
            win::SetCursor(nullptr);
            win::ShowCursor(false);
        }
        return;
    }
    if (!cursor)
        cursor = win::LoadCursorResource(kCursorResource);
    if (win::GetCursor() == cursor)
        return;
    win::SetCursor(cursor);
    while (win::ShowCursor(true) < 0) {}
}

// Blacks out the whole client area and writes grey text, centred and word-wrapped, in the bottom
// strip.
void RenderContext::DrawStatusText(win::HDC dc, const std::string& text) {
    win::RECT client;
    if (!win::GetClientRect(m_window, &client))
        return;
    win::FillRect(dc, &client, win::RGB(0, 0, 0));
    win::SetTextColor(dc, win::RGB(155, 155, 155));
    win::RECT strip{client.left, client.bottom - kStatusStripHeight, client.right, client.bottom};
    win::DrawText(dc, text, &strip, win::DT_CENTER | win::DT_WORDBREAK);
}

// SWP_FRAMECHANGED applies the new style and leaves the window hidden. In windowed mode, a topmost
// window is also made non-topmost.
void RenderContext::SetWindowStyle(bool windowed) {
    win::DWORD style = windowed ? kWindowedStyle : kFullScreenStyle;
    if (win::GetWindowLong(m_window, win::GWL_STYLE) != style) {
        win::SetWindowLong(m_window, win::GWL_STYLE, style);
        win::SetWindowPos(m_window, nullptr, 0, 0, 0, 0,
                          win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_FRAMECHANGED |
                              win::SWP_HIDEWINDOW | win::SWP_DEFERERASE);
    }
    if (windowed && (win::GetWindowLong(m_window, win::GWL_EXSTYLE) & win::WS_EX_TOPMOST))
        win::SetWindowPos(m_window, win::HWND_NOTOPMOST, 0, 0, 0, 0,
                          win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_HIDEWINDOW | win::SWP_DEFERERASE);
}

// Centres the window on the work area. A window larger than the work area is shrunk to fit with
// one pixel to spare on each side. Example: with a work area from 0 to 1920 and a window 2000
// wide, x is -40, so the width becomes 2000 - 82 = 1918 at x = 1.
void RenderContext::CentreWindow() {
    win::RECT work, window;
    if (!win::SystemParametersInfo(win::SPI_GETWORKAREA, &work) || !win::GetWindowRect(m_window, &window))
        return;
    int32_t width = window.right - window.left, height = window.bottom - window.top;
    int32_t x = (work.left + work.right - width) / 2;
    int32_t y = (work.top + work.bottom - height) / 2;
    win::UINT moveFlags = win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_NOCOPYBITS;
    if (x > work.left && y > work.top) {
        win::SetWindowPos(m_window, nullptr, x, y, 0, 0, moveFlags);
        return;
    }
    if (x < work.left) {
        width += 2 * (x - work.left) - 2;
        x = work.left + 1;
    }
    if (y < work.top) {
        height += 2 * (y - work.top) - 2;
        y = work.top + 1;
    }
    win::SetWindowPos(m_window, nullptr, x, y, width, height, moveFlags & ~win::SWP_NOSIZE);
}

// Routes every message of the window class to the singleton.
win::LRESULT RenderContext::StaticWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                             win::LPARAM lParam) {
    RenderContext& context = Instance();
    Application(context.m_application).MsgProc(window, message, wParam, lParam);
    return context.WindowProc(window, message, wParam, lParam);
}

// Does nothing while rendering runs, since RenderFrame draws then. While paused, a healthy device
// still renders and presents a frame; otherwise the client area shows the paused text.
void RenderContext::OnPaint(win::HWND window) {
    if (m_renderPauseCount == 0)
        return;
    if (m_device && m_objectsCreated && m_objectsRestored && !m_deviceLost) {
        Application(m_application).FrameRender();
        if (Failed(m_device->Present()))
            m_deviceLost = true;
        return;
    }
    win::PAINTSTRUCT paint;
    win::HDC dc = win::BeginPaint(window, &paint);
    DrawStatusText(dc, kPausedText);
    win::EndPaint(window, &paint);
}

// Only a full-screen device pauses rendering on deactivation, and only a pause made here is lifted
// on reactivation. Windowed, an inactive module only sleeps longer in RenderFrame.
void RenderContext::OnActivateApp(bool active) {
    bool changed = active != m_active;
    m_active = active;
    if (changed && !active && m_settings && !m_settings->presentParameters.Windowed) {
        Pause(false, true);
        m_pausedByDeactivation = true;
    } else if (changed && active && m_pausedByDeactivation) {
        Pause(false, false);
        m_pausedByDeactivation = false;
    }
    if (m_active)
        ApplyCursor(m_cursorShown);
}

// Alt+Enter presses in a burst are dropped; the toggle runs with time and rendering paused.
void RenderContext::OnAltEnter() {
    if (!g_altEnter.Accept(sys::TimeGetTime()))
        return;
    Pause(true, true);
    ToggleFullScreen();
    Pause(false, false);
}

// WM_CLOSE tears down the window, the class and the message window, and skips DefWindowProc. Keys,
// size-move and non-client mouse messages are swallowed. Every hit test reports the client area,
// and in windowed mode a held left button starts DragWindow instead of the system move.
win::LRESULT RenderContext::WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    switch (message) {
        case win::WM_DESTROY:
            win::PostQuitMessage(0);
            break;
        case win::WM_PAINT:
            OnPaint(window);
            break;
        case win::WM_CLOSE:
            Pause(true, true);
            win::DestroyWindow(window);
            win::UnregisterClass(kWindowClass);
            m_window = nullptr;
            m_runningCopyWindow.Destroy();
            return 0;
        case win::WM_ACTIVATEAPP:
            OnActivateApp(wParam == 1);
            break;
        case win::WM_SETCURSOR:
            ApplyCursor(m_active ? m_cursorShown : true);
            return win::TRUE;
        case win::WM_NCHITTEST:
            if (IsWindowed() && (win::GetAsyncKeyState(win::VK_LBUTTON) & 0x8000))
                DragWindow();
            return win::HTCLIENT;
        case win::WM_KEYDOWN:
        case win::WM_KEYUP:
        case win::WM_CHAR:
        case win::WM_ENTERSIZEMOVE:
        case win::WM_EXITSIZEMOVE:
            return 0;
        case win::WM_SYSKEYDOWN:
            // Only Enter with the Alt bit set toggles; every system key is swallowed.
            if (wParam == win::VK_RETURN && (lParam & win::KF_ALTDOWN_BIT))
                OnAltEnter();
            return 0;
        default:
            if (message >= win::WM_NCMOUSEMOVE && message <= win::WM_NCMBUTTONDBLCLK)
                return 0;
            break;
    }
    return win::DefWindowProc(window, message, wParam, lParam);
}

// Drags the window in its own message loop while the left button is held and the capture stays
// here. It starts only when the grab is inside a caption-height strip at the top and no other
// window holds the capture. Rendering is paused while FrameMove keeps running. Example: grabbed at
// (110, 15) on a window at (100, 0), a move to (150, 20) puts the window at (140, 5).
void RenderContext::DragWindow() {
    win::RECT start;
    win::POINT grab;
    if (!win::GetWindowRect(m_window, &start) || !win::GetCursorPos(&grab))
        return;
    bool inCaption = grab.x >= start.left && grab.x < start.right && grab.y >= start.top &&
                     grab.y < start.top + win::GetSystemMetrics(win::SM_CYCAPTION);
    if (!inCaption || win::GetCapture())
        return;
    win::SetCapture(m_window);
    if (win::GetCapture() != m_window)
        return;
    Pause(false, true);
    // Messages the drag does not handle wait for the message loop instead of being lost; a quit
    // request ends the drag.
    std::vector<win::MSG> kept;
    bool quit = false;
    int quitCode = 0;
    const win::UINT noResize = win::SWP_NOSIZE | win::SWP_NOZORDER;
    while ((win::GetAsyncKeyState(win::VK_LBUTTON) & 0x8000) && win::GetCapture() == m_window) {
        win::MSG msg;
        if (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            // Escape puts the window back where the drag began.
            if (msg.message == win::WM_KEYDOWN && msg.wParam == win::VK_ESCAPE) {
                win::SetWindowPos(m_window, nullptr, start.left, start.top, 0, 0, noResize);
                break;
            }
            if (msg.message == win::WM_LBUTTONUP)
                break;
            if (msg.message == win::WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(msg.wParam);
                break;
            }
            if (msg.message == win::WM_MOUSEMOVE) {
                win::POINT now;
                if (!win::GetCursorPos(&now))
                    break;
                win::SetWindowPos(m_window, nullptr, start.left + now.x - grab.x, start.top + now.y - grab.y, 0, 0,
                                  noResize);
            } else if (msg.message != win::WM_PAINT && msg.message != win::WM_TIMER) {
                kept.push_back(msg);
            }
        }
        Application(m_application).FrameMove(false);
    }
    win::ReleaseCapture();
    Pause(false, false);
    // Kept messages are reposted only after the capture is released, and a quit request comes
    // last, after them.
    for (const win::MSG& msg : kept)
        win::PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    if (quit)
        win::PostQuitMessage(quitCode);
}
