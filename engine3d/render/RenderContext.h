// The 3D module's main window, Direct3D object and device with its whole life cycle: creation with the
// settings DeviceHardware finds, window and full-screen modes, loss and reset, pausing, and one pass of
// the render loop. The application is reached only through IRenderApplication.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/Singleton.h"
#include "engine3d/render/DeviceSettings.h"
#include "engine3d/render/IRenderApplication.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/Math.h"
#include "platform/win/MessageWindow.h"
#include "platform/win/Paint.h"
#include "platform/win/Win.h"

class RenderContext : public Singleton<RenderContext> {
public:
    using Direct3DFactory = std::function<std::unique_ptr<gfx::Direct3D>(gfx::UINT sdkVersion)>;

    // The limiter of Alt+Enter bursts: quick presses raise a count, slow ones lower it; 10 blocks.
    struct AltEnterBurst {
        uint32_t previousTime = 0;
        int count = 0;
        // Counts a press at this time (ms); true when it may toggle.
        bool Accept(uint32_t now);
    };

    ~RenderContext() override;

    static gfx::Direct3D* GetDirect3D();
    static gfx::Device* GetDevice();

    void SetApplication(IRenderApplication* application) { m_application = application; }
    // How the Direct3D object is made (gfx::Direct3DCreate9 unless a test replaces it).
    void SetDirect3DFactory(Direct3DFactory factory) { m_factory = std::move(factory); }

    bool CreateDirect3D();
    bool CreateMainWindow(const std::string& title, int32_t x, int32_t y, int32_t width, int32_t height);
    bool CreateDevice(bool windowed);
    bool ChangeDevice(const DeviceSettings& settings, std::shared_ptr<gfx::Device> externalDevice, bool forceRecreate,
                      bool closeOnFailure);
    bool ToggleFullScreen();
    gfx::HRESULT ResetDevice();
    gfx::HRESULT InitDevice(std::shared_ptr<gfx::Device> externalDevice);
    void ReleaseDevice(bool freeSettings);
    bool RenderFrame();
    void Pause(bool pauseTime, bool pauseRendering);
    void Close();

    win::HWND GetWindow() const { return m_window; }
    static win::HWND FindRunningWindow();
    // Another running copy of the module, found across processes by the window class: its window comes to
    // the front (restored when hidden or minimised). False when no other copy answers.
    static bool ActivateRunningCopy();
    // The own main window to the front: restored when hidden or minimised, raised, made foreground and active.
    void BringWindowToFront();
    bool IsWindowed() const;
    gfx::D3DFORMAT GetBackBufferFormat();
    gfx::D3DFORMAT FindDepthStencilFormat(gfx::D3DFORMAT renderTargetFormat);
    void SetCursorVisible(bool show);
    static void ApplyCursor(bool show);
    // Black client area with the text in grey, centred in the bottom strip: shown while no frame can be.
    void DrawStatusText(win::HDC dc, const std::string& text);

    static win::LRESULT StaticWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    win::LRESULT WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    void DragWindow();
    void SetWindowStyle(bool windowed);
    void CentreWindow();

    bool IsActive() const { return m_active; }
    bool IsDeviceLost() const { return m_deviceLost; }
    int RenderPauseCount() const { return m_renderPauseCount; }
    int TimePauseCount() const { return m_timePauseCount; }
    const DeviceSettings* GetSettings() const { return m_settings.get(); }
    const gfx::D3DSURFACE_DESC& GetBackBufferDesc() const { return m_backBufferDesc; }
    const gfx::D3DCAPS9& GetCaps() const { return m_caps; }
    const gfx::D3DXMATRIX& GetWorldMatrix() const { return m_world; }

    static constexpr const char* kWindowClass = "KestrineDirect3DRenderWindowClass";

protected:
    RenderContext();

private:
    bool CanReset(const DeviceSettings* old, const std::shared_ptr<gfx::Device>& externalDevice) const;
    void ReadDescriptions();
    bool RecoverLostDevice();
    void FollowDisplayFormat();
    void RecreateAfterFailedReset();
    bool RecoverWithoutDevice();
    void EndOnDeviceFailure();
    void OnAltEnter();
    void OnActivateApp(bool active);
    void OnPaint(win::HWND window);
    intptr_t RunningCopyProcedure(uint32_t message, uint64_t wParam, const win::CopyData* data);

    Direct3DFactory m_factory;
    IRenderApplication* m_application = nullptr;
    std::unique_ptr<gfx::Direct3D> m_direct3D;
    std::shared_ptr<gfx::Device> m_device;
    std::unique_ptr<DeviceSettings> m_settings;
    gfx::D3DSURFACE_DESC m_backBufferDesc;
    gfx::D3DCAPS9 m_caps;
    win::HWND m_window = nullptr;
    win::WINDOWPLACEMENT m_windowedPlacement;
    bool m_pausedByDeactivation = false;
    bool m_deviceLost = false;
    int m_renderPauseCount = 0;
    bool m_active = true;
    int m_timePauseCount = 0;
    bool m_objectsCreated = false;
    bool m_objectsRestored = false;
    bool m_cursorShown = false;
    gfx::D3DXMATRIX m_world;
    // Stands for the main window toward other processes, which cannot reach a window of this one.
    win::MessageWindow m_runningCopyWindow;
};
