// The application as the render context sees it: the seven callbacks. Implemented by the game's
// RenderSystem; called only by RenderContext.
#pragma once

#include "platform/win/Types.h"

class IRenderApplication {
public:
    virtual ~IRenderApplication() = default;

    // False fails the device creation.
    virtual bool OnCreateDevice() = 0;
    // After every creation and successful reset; false counts as a lost device.
    virtual bool OnResetDevice() = 0;
    virtual void OnLostDevice() = 0;
    virtual void OnDestroyDevice() = 0;
    virtual void FrameMove(bool windowActive) = 0;
    virtual void FrameRender() = 0;
    // Sees every message of the main window before the render context handles it.
    virtual void MsgProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) = 0;
};
