/*
 * Answers the game camera by reading the Game, NetPlay, UIFrameWork and Balls singletons and table
 * geometry. It forwards camera output to the cue and the link.
 */
#include "game3d/module/ModuleCameraServices.h"

#include "engine3d/scene/TableGeometry.h"
#include "engine3d/ui/UIFrameWork.h"
#include "game3d/balls/Balls.h"
#include "game3d/cue/Cue.h"
#include "game3d/link/NetPlay.h"
#include "game3d/play/Game.h"
#include "game3d/view/PlayerPersonCamera.h"

bool ModuleCameraServices::IsOnline() const { return NetPlay::Instance().IsOnline(); }

bool ModuleCameraServices::IsCurrentRemote() const { return Game::Instance().IsCurrentRemote(); }

// Reads the Remote flag of the player not on turn.
bool ModuleCameraServices::IsOtherRemote() const { return Game::Instance().GetOtherPlayer().Remote; }

uint32_t ModuleCameraServices::CurrentPlayerIndex() const { return Game::Instance().GetCurrentPlayerIndex(); }

bool ModuleCameraServices::IsComputerOnTurn() const { return Game::Instance().IsComputerOnTurn(); }

bool ModuleCameraServices::IsGameOver() const { return Game::Instance().IsGameOver(); }

bool ModuleCameraServices::IsInterfaceModal() const { return UIFrameWork::Instance().IsModal(); }

bool ModuleCameraServices::BallsMoving() const { return Balls::Instance().IsMoving(); }

bool ModuleCameraServices::IsCueBallPocketed() const {
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    // An empty ball set counts as a pocketed cue ball.
    return balls.empty() || balls[0].Pocketed != 0;
}

gfx::D3DXVECTOR3 ModuleCameraServices::CueBallPosition() const {
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    // With no balls, the cue ball is taken to rest at the table origin.
    if (balls.empty())
        return {0.0f, BallRadius(), 0.0f};
    const Point2D& at = balls[0].DisplayPosition;
    // Table coordinates map to world X and Z, with height set to the ball radius: display position
    // (1.2, -0.5) becomes (1.2, r, -0.5).
    return {static_cast<float>(at.X), BallRadius(), static_cast<float>(at.Y)};
}

float ModuleCameraServices::BallRadius() const { return static_cast<float>(TableGeometry::Instance().BallRadius); }

bool ModuleCameraServices::IsDraggingCueBall() const { return Balls::Instance().IsDraggingCueBall(); }

// The ball follows the camera's smoothed mouse movement, sideways and forward in the camera's heading.
void ModuleCameraServices::DragCueBall(double) {
    const PlayerPersonCamera& camera = PlayerPersonCamera::Instance();
    Balls::Instance().DragCueBall(camera.SmoothedMouseX(), camera.SmoothedMouseY(), camera.Yaw());
}

// Returns NetPlay's answer for the send.
bool ModuleCameraServices::SendCameraView(const std::vector<uint8_t>& bytes) {
    return NetPlay::Instance().SendCameraView(bytes);
}

void ModuleCameraServices::RequestCueOrientationSend() { Cue::Instance().RequestOrientationSend(); }

void ModuleCameraServices::SetCueWorldMatrix(const gfx::D3DXMATRIX& world) { Cue::Instance().SetWorldMatrix(world); }

void ModuleCameraServices::ResetCueAim() { Cue::Instance().ResetAim(); }
