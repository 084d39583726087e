/*
 * Gives the ball set the module's camera matrices, indicator refresh, cue visibility, drag input
 * and frame clock by reading the matching singletons.
 */
#include "game3d/module/ModuleBallsHost.h"

#include "engine3d/render/GlobalTimer.h"
#include "game3d/cue/Cue.h"
#include "game3d/hud/UserInterface.h"
#include "game3d/view/PlayControl.h"
#include "game3d/view/PlayerPersonCamera.h"

void ModuleBallsHost::GetCameraView(gfx::D3DXMATRIX& view, gfx::D3DXMATRIX& projection, gfx::D3DXVECTOR3& eye) const {
    const PlayerPersonCamera& camera = PlayerPersonCamera::Instance();
    view = camera.View();
    projection = camera.Projection();
    eye = camera.Eye();
}

void ModuleBallsHost::UpdateIndicator(uint32_t slot) { UserInterface::Instance().UpdateIndicator(slot); }

void ModuleBallsHost::SetCueVisible(bool visible) { Cue::Instance().SetVisible(visible); }

bool ModuleBallsHost::AreDragActionsActive() const {
    const PlayControl& input = PlayControl::Instance();
    // Dragging counts only while both the cue-ball mode and the drag action are held.
    return input.IsActive(ActionCueBallMode) && input.IsActive(ActionDragCueBall);
}

// Returns the timer's stored rate, as last set by the timer.
double ModuleBallsHost::FramesPerSecond() const { return GlobalTimer::Instance().framesPerSecond; }

// Reading the elapsed time moves the clock's last-frame mark to now.
void ModuleBallsHost::RestartFrameClock() { GlobalTimer::Instance().GetElapsedTime(); }
