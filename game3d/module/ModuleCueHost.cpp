/*
 * Answers what the cue needs from the running module. It reads the ball set's states, the Game and
 * UIFrameWork, and PlayControl input. It takes its camera view from PlayerPersonCamera. The only
 * stored reference is the game services, through which the computer opponent is reached.
 */
#include "game3d/module/ModuleCueHost.h"

#include "engine3d/scene/TableGeometry.h"
#include "engine3d/ui/UIFrameWork.h"
#include "game3d/balls/Balls.h"
#include "game3d/hud/UserInterface.h"
#include "game3d/link/NetPlay.h"
#include "game3d/module/ModuleGameServices.h"
#include "game3d/play/Game.h"
#include "game3d/view/Cinematograph.h"
#include "game3d/view/PlayControl.h"
#include "game3d/view/PlayerPersonCamera.h"

// With no balls the centre is the table origin at ball-radius height; otherwise display X and Y
// become world X and Z.
gfx::D3DXVECTOR3 ModuleCueHost::GetCueBallCentre() const {
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    const float radius = static_cast<float>(TableGeometry::Instance().BallRadius);
    if (balls.empty())
        return {0.0f, radius, 0.0f};
    const Point2D& at = balls[0].DisplayPosition;
    return {static_cast<float>(at.X), radius, static_cast<float>(at.Y)};
}

// The output is cleared first, then gets one entry per ball in set order, pocketed balls included
// and flagged.
void ModuleCueHost::GetClearanceBalls(std::vector<ClearanceBall>& balls) const {
    balls.clear();
    for (const BallState& ball : Balls::Instance().BallStates())
        balls.push_back(ClearanceBall{ball.DisplayPosition.X, ball.DisplayPosition.Y, ball.Pocketed != 0});
}

bool ModuleCueHost::AreBallsMoving() const { return Balls::Instance().IsMoving(); }

bool ModuleCueHost::IsCueBallPocketed() const {
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    return balls.empty() || balls[0].Pocketed != 0;
}

bool ModuleCueHost::TakeShot(const gfx::D3DXVECTOR3& tip, const gfx::D3DXVECTOR3& direction, float speed) {
    return Balls::Instance().TakeShot(tip, direction, speed);
}

bool ModuleCueHost::IsIntroPlaying() const { return Cinematograph::Instance().IsPlaying(); }

bool ModuleCueHost::IsInterfaceModal() const { return UIFrameWork::Instance().IsModal(); }

bool ModuleCueHost::IsGameOver() const { return Game::Instance().IsGameOver(); }

bool ModuleCueHost::IsComputerOnTurn() const { return Game::Instance().IsComputerOnTurn(); }

bool ModuleCueHost::IsRemoteOnTurn() const { return Game::Instance().IsCurrentRemote(); }

// Null until the game services have set up an opponent.
BotOpponent* ModuleCueHost::GetBot() { return m_services.Opponent(); }

// Returns the game's answer.
bool ModuleCueHost::TryStopClock() { return Game::Instance().TryStopClock(); }

void ModuleCueHost::ResumeAfterNoShot() { Game::Instance().ResumeAfterNoShot(); }

// Takes one snapshot of the held actions and the mouse's vertical movement for this call.
CueInput ModuleCueHost::GetInput() const {
    const PlayControl& input = PlayControl::Instance();
    CueInput cue;
    cue.AimMode = input.IsActive(ActionAimMode);
    cue.CueAdjustMode = input.IsActive(ActionCueAdjustMode);
    cue.Stroke = input.IsActive(ActionStroke);
    cue.HitPoint = input.IsActive(ActionHitPoint);
    cue.CueElevation = input.IsActive(ActionCueElevation);
    cue.DragCueBall = input.IsActive(ActionDragCueBall);
    cue.MouseY = input.MouseDeltaY();
    return cue;
}

CueCamera ModuleCueHost::GetCamera() const {
    const PlayerPersonCamera& camera = PlayerPersonCamera::Instance();
    CueCamera cue;
    // Inverting the view matrix gives the camera's world matrix; the determinant is not asked for.
    gfx::D3DXMatrixInverse(&cue.World, nullptr, &camera.View());
    cue.Eye = camera.Eye();
    cue.Pitch = camera.Pitch();
    cue.AimPitch = camera.AimPitch();
    cue.SmoothedMouseX = camera.SmoothedMouseX();
    cue.SmoothedMouseY = camera.SmoothedMouseY();
    cue.PitchRate = camera.PitchRate();
    return cue;
}

void ModuleCueHost::RequestAimReset() { PlayerPersonCamera::Instance().RequestAimReset(); }

bool ModuleCueHost::IsOnline() const { return NetPlay::Instance().IsOnline(); }

// Returns NetPlay's answer for the send.
bool ModuleCueHost::SendCueOrientation(const std::vector<uint8_t>& bytes) {
    return NetPlay::Instance().SendCueOrientation(bytes);
}

void ModuleCueHost::UpdateIndicator(uint32_t slot) { UserInterface::Instance().UpdateIndicator(slot); }
