// Opens the 3D module's window with its device and clears it every frame, cycling the colour,
// until the window is closed (Alt+Enter switches between window and full screen).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine3d/render/GlobalTimer.h"
#include "engine3d/render/RenderContext.h"

namespace {

// Holds no device resources, so creating and resetting always succeed and losing or destroying the
// device has nothing to release; only the timer and the clear do work.
class ClearingApplication : public IRenderApplication {
public:
    bool OnCreateDevice() override { return true; }
    bool OnResetDevice() override { return true; }
    void OnLostDevice() override {}
    void OnDestroyDevice() override {}
    // The timer advances once per frame, and FrameRender reads its time.
    void FrameMove(bool) override { GlobalTimer::Instance().Update(); }
    void FrameRender() override {
        gfx::Device* device = RenderContext::GetDevice();
        // Frames before a device exists draw nothing.
        if (!device)
            return;
        double t = GlobalTimer::Instance().time;
        // Each channel is a sine of the time mapped onto 0..255, with phases about a third of a
        // turn apart so the colour cycles through hues; at t = 0 red is 127, green 127.5 +
        // 127.5·sin 2.1 ≈ 237 and blue 127.5 + 127.5·sin 4.2 ≈ 16.
        auto channel = [t](double phase) { return static_cast<uint32_t>(127.5 + 127.5 * std::sin(t + phase)); };
        // Clears both the colour target and the depth buffer, depth to 1.0 and stencil to 0.
        device->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER,
                      gfx::D3DCOLOR_XRGB(channel(0.0), channel(2.1), channel(4.2)), 1.0f, 0);
        // An empty scene: the frame shows only the clear colour.
        device->BeginScene();
        device->EndScene();
    }
    void MsgProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM) override {}
};

}  // namespace

int main(int argc, char** argv) {
    // "window" starts windowed; "frames=N" ends after N frames (for a quick check).
    bool windowed = false;
    // -1 means no frame limit.
    long frameLimit = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "window") == 0)
            windowed = true;
        else if (std::strncmp(argv[i], "frames=", 7) == 0)
            frameLimit = std::strtol(argv[i] + 7, nullptr, 10);
    }
    // Static, so the object the context keeps a pointer to lives for the whole program, not only
    // for main's frame.
    static ClearingApplication application;
    RenderContext& context = RenderContext::Instance();
    context.SetApplication(&application);
    // The first failing step ends the program with -1; later steps are not tried.
    if (!context.CreateDirect3D() ||
        !context.CreateMainWindow("PellowVuva Billiards", win::CW_USEDEFAULT, win::CW_USEDEFAULT, 800, 600) ||
        !context.CreateDevice(windowed)) {
        std::fprintf(stderr, "render-demo: no window or device\n");
        return -1;
    }
    win::MSG msg;
    for (long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        // All waiting messages are handled before each frame; WM_QUIT ends the program at once
        // with its exit code.
        while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            if (msg.message == win::WM_QUIT)
                return static_cast<int>(msg.wParam);
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
        context.RenderFrame();
    }
    // Reached only when the frame limit ends the loop.
    context.Close();
    return 0;
}
