/*
 * Runs the 3D module as the render context's application. Create brings up Direct3D, the window,
 * the device and the camera, and MessageLoop then alternates message handling, a test-driver step
 * and one rendered frame. The context calls back FrameMove, FrameRender and the device handlers.
 * FrameMove feeds FrameStep a scaled clock, and FrameRender tells the test driver after each drawn
 * scene. Failure points carry across passes, and the loop ends only on WM_QUIT.
 */
#include "game3d/module/RenderSystem.h"

#include "engine3d/render/GlobalTimer.h"
#include "engine3d/render/RenderContext.h"
#include "engine3d/render/SceneController.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/ui/UIFrameWork.h"
#include "game3d/balls/Balls.h"
#include "game3d/cue/Cue.h"
#include "game3d/hud/UserInterface.h"
#include "game3d/link/NetPlay.h"
#include "game3d/module/ModuleTestDriver.h"
#include "game3d/play/Game.h"
#include "game3d/view/Cinematograph.h"
#include "game3d/view/PlayControl.h"
#include "game3d/view/PlayerPersonCamera.h"
#include "platform/win/MessageWindow.h"
#include "platform/win/Win.h"

using namespace gfx;

bool RenderSystem::Create(const CameraRoom& room) {
    RenderContext& context = RenderContext::Instance();
    context.SetApplication(this);
    // The steps run in order and stop at the first failure; the camera is set up only after all
    // three succeed, and its result is Create's result.
    if (!context.CreateDirect3D() ||
        !context.CreateMainWindow("PellowVuva Billiards", win::CW_USEDEFAULT, win::CW_USEDEFAULT, 800, 600) ||
        !context.CreateDevice(false))
        return false;
    return PlayerPersonCamera::Instance().Setup(room);
}

int RenderSystem::CountFailures(int failures, bool passSucceeded, bool deviceRecovered) {
    // A failed pass adds 2 even if the device came back in it. From 3 points a failure gives 5, a
    // good pass 2 and a recovery 0; from 0 the 51st failure in a row gives 102, the first count
    // above kFailureLimit.
    if (!passSucceeded)
        return failures + 2;
    if (deviceRecovered)
        return 0;
    return failures > 0 ? failures - 1 : 0;
}

bool RenderSystem::DispatchMessages(int* exitCode) {
    win::MSG msg{};
    // budget starts at 1 and must stay below kMessageBudget, so at most 49 messages are taken per
    // pass; the rest wait in the queue until after the frame.
    for (int budget = 1; budget < kMessageBudget && win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE); ++budget) {
        // Messages queued behind WM_QUIT are not dispatched.
        if (msg.message == win::WM_QUIT) {
            *exitCode = static_cast<int>(msg.wParam);
            return true;
        }
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    return false;
}

int RenderSystem::MessageLoop() {
    RenderContext& context = RenderContext::Instance();
    int failures = 0;
    for (;;) {
        // The link to the lobby client and the running-copy window are served between frames too.
        win::MessageWindow::PumpAll(0);
        int exitCode = 0;
        if (DispatchMessages(&exitCode))
            return exitCode;
        // Runs before the frame, so what the script changes is updated and drawn in this same
        // pass.
        ModuleTestDriver::Instance().Step();
        // Read before and after RenderFrame: lost before and not lost after counts as a recovery,
        // which clears the points.
        const bool wasLost = context.IsDeviceLost();
        const bool succeeded = context.RenderFrame();
        failures = CountFailures(failures, succeeded, wasLost && !context.IsDeviceLost());
        // After Close the points start over and the loop goes on.
        if (failures > kFailureLimit) {
            context.Close();
            failures = 0;
        }
    }
}

void RenderSystem::Quit() {
    RenderContext& context = RenderContext::Instance();
    context.Pause(true, true);
    // With no window yet the quit message is posted directly; otherwise WM_CLOSE is sent and
    // handled before SendMessage returns. A handle that no longer names a window gets neither.
    const win::HWND window = context.GetWindow();
    if (!window)
        win::PostQuitMessage(0);
    else if (win::IsWindow(window))
        win::SendMessage(window, win::WM_CLOSE, 0, 0);
}

void RenderSystem::Activate(bool own) {
    if (!own) {
        RenderContext::ActivateRunningCopy();
        return;
    }
    RenderContext& context = RenderContext::Instance();
    if (context.GetWindow() && win::IsWindow(context.GetWindow()))
        context.BringWindowToFront();
}

void RenderSystem::FrameMove(bool windowActive) {
    GlobalTimer& timer = GlobalTimer::Instance();
    timer.Update();
    // With a factor of 4, a 0.016 s frame advances the game by 0.064 s.
    FrameStep(timer.elapsedTime * ModuleTestDriver::Instance().ClockScale(), windowActive);
}

void RenderSystem::FrameStep(double elapsed, bool windowActive) {
    NetPlay::Instance().Update(elapsed);
    // A time-up that the shot clock's thread handed over is handled here, on the game's thread.
    Game::Instance().ProcessTimeUp();
    PlayControl& input = PlayControl::Instance();
    if (windowActive)
        input.Update(static_cast<float>(elapsed));
    // The key state is passed on inactive frames too, when input was not updated above.
    Cinematograph::Instance().Update(elapsed, input.KeyState() != 0);
    PlayerPersonCamera::Instance().Update(elapsed);
    Cue::Instance().Update(elapsed);
    Balls::Instance().Update(elapsed);
    UserInterface::Instance().Update();
}

void RenderSystem::FrameRender() {
    Device* device = RenderContext::GetDevice();
    // No device means no drawing and no OnFrameDrawn.
    if (!device)
        return;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f, 0);
    // A failed BeginScene ends the frame without EndScene or OnFrameDrawn.
    if (Failed(device->BeginScene()))
        return;
    const PlayerPersonCamera& camera = PlayerPersonCamera::Instance();
    device->SetTransform(D3DTS_WORLD, &RenderContext::Instance().GetWorldMatrix());
    device->SetTransform(D3DTS_VIEW, &camera.View());
    device->SetTransform(D3DTS_PROJECTION, &camera.Projection());
    SceneController::Instance().Render();
    device->EndScene();
    ModuleTestDriver::Instance().OnFrameDrawn();
}

bool RenderSystem::OnCreateDevice() { return ResourceController::Instance().CreateAll(); }

bool RenderSystem::OnResetDevice() {
    const D3DSURFACE_DESC& backBuffer = RenderContext::Instance().GetBackBufferDesc();
    // The first failing step stops the rest; the projection follows the back buffer's size.
    return ResourceController::Instance().RestoreAll() &&
           PlayerPersonCamera::Instance().SetupProjection(backBuffer.Width, backBuffer.Height) &&
           UIFrameWork::Instance().OnResetDevice() && SetDefaultStates();
}

void RenderSystem::OnLostDevice() { ResourceController::Instance().InvalidateAll(); }

void RenderSystem::OnDestroyDevice() { ResourceController::Instance().ReleaseAll(); }

void RenderSystem::MsgProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    // PlayControl gets only the messages the UI framework does not take.
    if (!UIFrameWork::Instance().MsgProc(window, message, wParam, lParam))
        PlayControl::Instance().MsgProc(window, message, wParam, lParam);
}

D3DTEXTUREFILTERTYPE RenderSystem::MagFilter(DWORD caps) {
    return (caps & D3DPTFILTERCAPS_MAGFLINEAR)  ? D3DTEXF_LINEAR
           : (caps & D3DPTFILTERCAPS_MAGFPOINT) ? D3DTEXF_POINT
                                                : D3DTEXF_NONE;
}

D3DTEXTUREFILTERTYPE RenderSystem::MinFilter(DWORD caps) {
    return (caps & D3DPTFILTERCAPS_MINFLINEAR)  ? D3DTEXF_LINEAR
           : (caps & D3DPTFILTERCAPS_MINFPOINT) ? D3DTEXF_POINT
                                                : D3DTEXF_NONE;
}

D3DTEXTUREFILTERTYPE RenderSystem::MipFilter(DWORD caps) {
    return (caps & D3DPTFILTERCAPS_MIPFLINEAR)  ? D3DTEXF_LINEAR
           : (caps & D3DPTFILTERCAPS_MIPFPOINT) ? D3DTEXF_POINT
                                                : D3DTEXF_NONE;
}

bool RenderSystem::SetDefaultStates() {
    Device* device = RenderContext::GetDevice();
    if (!device)
        return true;
    const D3DCAPS9& caps = RenderContext::Instance().GetCaps();
    // Sampler 0 follows the plain texture caps, sampler 1 the cube texture caps.
    const DWORD filterCaps[2] = {caps.TextureFilterCaps, caps.CubeTextureFilterCaps};
    SetSamplerState(device, 0, D3DSAMP_MAXANISOTROPY, 1);
    SetSamplerState(device, 1, D3DSAMP_MAXANISOTROPY, 1);
    for (DWORD sampler = 0; sampler < 2; ++sampler) {
        SetSamplerState(device, sampler, D3DSAMP_MAGFILTER, MagFilter(filterCaps[sampler]));
        SetSamplerState(device, sampler, D3DSAMP_MINFILTER, MinFilter(filterCaps[sampler]));
        SetSamplerState(device, sampler, D3DSAMP_MIPFILTER, MipFilter(filterCaps[sampler]));
    }
    for (DWORD sampler = 0; sampler < 2; ++sampler)
        for (D3DSAMPLERSTATETYPE address : {D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV, D3DSAMP_ADDRESSW})
            SetSamplerState(device, sampler, address, D3DTADDRESS_WRAP);
    SetRenderState(device, D3DRS_NORMALIZENORMALS, 0);
    SetRenderState(device, D3DRS_LIGHTING, 1);
    SetRenderState(device, D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    SetRenderState(device, D3DRS_SPECULARENABLE, 0);
    SetRenderState(device, D3DRS_ZENABLE, D3DZB_TRUE);
    SetRenderState(device, D3DRS_ALPHABLENDENABLE, 0);
    SetRenderState(device, D3DRS_MULTISAMPLEANTIALIAS, 1);
    // Always true, so a failed OnResetDevice comes only from its earlier steps.
    return true;
}
