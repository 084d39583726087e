// The application of a test's or benchmark's real device: its device callbacks drive the resource
// controller as the game's do, and it draws nothing unless a benchmark gives it a frame to draw.
#pragma once

#include "engine3d/render/IRenderApplication.h"
#include "engine3d/resources/ResourceController.h"

class ResourceApplication : public IRenderApplication {
public:
    bool OnCreateDevice() override { return ResourceController::Instance().CreateAll(); }
    bool OnResetDevice() override { return ResourceController::Instance().RestoreAll(); }
    void OnLostDevice() override { ResourceController::Instance().InvalidateAll(); }
    void OnDestroyDevice() override { ResourceController::Instance().ReleaseAll(); }
    void FrameMove(bool) override {}
    void FrameRender() override {}
    void MsgProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM) override {}
};
