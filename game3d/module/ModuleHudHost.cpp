/*
 * Answers the head-up display from PlayControl input, the intro state, the ball set and the
 * camera. It sends chat through NetPlay and quits through the render system.
 */
#include "game3d/module/ModuleHudHost.h"

#include "game3d/balls/Balls.h"
#include "game3d/link/NetPlay.h"
#include "game3d/module/RenderSystem.h"
#include "game3d/view/Cinematograph.h"
#include "game3d/view/PlayControl.h"
#include "game3d/view/PlayerPersonCamera.h"

uint32_t ModuleHudHost::Actions() const { return PlayControl::Instance().Actions(); }

// Returns the held-key state as PlayControl reports it.
uint32_t ModuleHudHost::HeldKeys() const { return PlayControl::Instance().KeyState(); }

bool ModuleHudHost::IsIntroPlaying() const { return Cinematograph::Instance().IsPlaying(); }

bool ModuleHudHost::AreBallsMoving() const { return Balls::Instance().IsMoving(); }

BallState ModuleHudHost::CueBallState() const {
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    // Returns a copy, and a default-built state when the set is empty.
    return balls.empty() ? BallState{} : balls[0];
}

void ModuleHudHost::GetCameraEyeAndLookAt(gfx::D3DXVECTOR3& eye, gfx::D3DXVECTOR3& lookAt) const {
    const PlayerPersonCamera& camera = PlayerPersonCamera::Instance();
    eye = camera.Eye();
    lookAt = camera.Target();
}

void ModuleHudHost::RenderBallsForAiming(const gfx::D3DXMATRIX& view, const ViewVolume& volume) {
    Balls::Instance().RenderForAiming(view, volume);
}

bool ModuleHudHost::IsOnline() const { return NetPlay::Instance().IsOnline(); }

// Returns NetPlay's answer for the chat send.
bool ModuleHudHost::SendChat(const std::string& text) { return NetPlay::Instance().SendChat(text); }

// Asks the render system to quit.
void ModuleHudHost::Quit() { RenderSystem::Instance().Quit(); }
