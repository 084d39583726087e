// The 3D module's application as the render context sees it: the device callbacks, the frame's updates
// in their fixed order, the frame's drawing, the render states every device starts with, and the
// window, message loop, quit and activation that the start-up and the game use.
#pragma once

#include "common/Singleton.h"
#include "engine3d/render/IRenderApplication.h"
#include "platform/gfx/Caps.h"
#include "platform/gfx/DrawState.h"

#include <cstdint>

struct CameraRoom;

class RenderSystem : public Singleton<RenderSystem>, public IRenderApplication {
public:
    // The clear colour of every frame (red 0x5F, green 0x55, blue 0x4B).
    static constexpr uint32_t kClearColour = 0x005F554B;
    // Message loop: at most this many messages before a frame, and the failure points that close it.
    static constexpr int kMessageBudget = 50;
    static constexpr int kFailureLimit = 100;

    // Direct3D, the main window and a full-screen device, then the game camera's set-up.
    bool Create(const CameraRoom& room);
    int Run() { return MessageLoop(); }
    int MessageLoop();
    // One turn's messages: at most kMessageBudget - 1 queued ones are dispatched. True when WM_QUIT was
    // taken, with its code in exitCode.
    static bool DispatchMessages(int* exitCode);
    void Quit();
    // own: the module's main window; otherwise another running copy's.
    void Activate(bool own);

    bool OnCreateDevice() override;
    bool OnResetDevice() override;
    void OnLostDevice() override;
    void OnDestroyDevice() override;
    void FrameMove(bool windowActive) override;
    // The frame's updates for a given stretch of game time: the clock's or, for pictures that must come
    // out the same every run, a fixed one.
    void FrameStep(double elapsed, bool windowActive);
    void FrameRender() override;
    void MsgProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) override;
    bool SetDefaultStates();

    // The filters that the capability bits allow: linear before point before none.
    static gfx::D3DTEXTUREFILTERTYPE MagFilter(gfx::DWORD caps);
    static gfx::D3DTEXTUREFILTERTYPE MinFilter(gfx::DWORD caps);
    static gfx::D3DTEXTUREFILTERTYPE MipFilter(gfx::DWORD caps);

    // The failure points after one pass of the loop: a failed pass adds 2, a good one takes 1 off, and a
    // device that came back from a loss clears them, so short losses never add up to a close.
    static int CountFailures(int failures, bool passSucceeded, bool deviceRecovered);

protected:
    RenderSystem() = default;
};
