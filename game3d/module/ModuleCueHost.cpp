#include "game3d/module/ModuleCueHost.h"

#include "engine3d/scene/TableGeometry.h"
#include "game3d/balls/Balls.h"
#include "game3d/play/Game.h"
#include "game3d/view/PlayerPersonCamera.h"

gfx::D3DXVECTOR3 ModuleCueHost::GetCueBallCentre() const {
    const std::vector<BallState>& balls = Balls::Instance().BallStates();
    const float radius = static_cast<float>(TableGeometry::Instance().BallRadius);
    if (balls.empty())
        return {0.0f, radius, 0.0f};
    const Point2D& at = balls[0].DisplayPosition;
    return {static_cast<float>(at.X), radius, static_cast<float>(at.Y)};
}

void ModuleCueHost::GetClearanceBalls(std::vector<ClearanceBall>& balls) const {
    balls.clear();
    for (const BallState& ball : Balls::Instance().BallStates())
        balls.push_back(ClearanceBall{ball.DisplayPosition.X, ball.DisplayPosition.Y, ball.Pocketed != 0});
}

bool ModuleCueHost::TryStopClock() { return Game::Instance().TryStopClock(); }

bool ModuleCueHost::TakeShot(const gfx::D3DXVECTOR3& tip, const gfx::D3DXVECTOR3& direction, float speed) {
    return Balls::Instance().TakeShot(tip, direction, speed);
}

void ModuleCueHost::RequestAimReset() { PlayerPersonCamera::Instance().RequestAimReset(); }
