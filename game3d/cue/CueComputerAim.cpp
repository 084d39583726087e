/*
 * Poses the computer's cue for one frame and strikes with it. Pose turns the bot's plan into a
 * rotation and a tip, raises the tip by the clearance lift and builds the world matrix. Strike
 * hands that pose to the host once the clock stops, and Aim runs the two in that order.
 */
#include "game3d/cue/CueComputerAim.h"

#include "game3d/cue/BotOpponent.h"
#include "game3d/cue/CueAim.h"
#include "game3d/cue/CueClearance.h"
#include "game3d/cue/CueHost.h"

#include <vector>

void CueComputerAim::Pose(double elapsedSeconds, BotOpponent& bot, const CueClearance& clearance, const CueHost& host,
                          float ballRadius, ComputerCuePose& pose) {
    Point2D direction{0.0, 1.0};
    float elevation = 0.0f, tipGap = 0.0f;
    pose.Speed = 0.0f;
    bot.GetShot(elapsedSeconds, direction, elevation, tipGap, pose.Speed);

    gfx::D3DXMATRIX rotation;
    gfx::D3DXVECTOR3& d = pose.Direction;
    gfx::D3DXVECTOR3& t = pose.Tip;
    CueAim::ComputerPose(direction.X, direction.Y, elevation, tipGap, host.GetCueBallCentre(), ballRadius, rotation, d,
                         t);

    std::vector<ClearanceBall> balls;
    host.GetClearanceBalls(balls);
    const double lift = clearance.Lift(d, t, balls);
    if (lift > 0.0)
        bot.OnCueLifted(float(lift));

    // The lift goes into the tip before the matrix is built, so the drawn cue and the strike both
    // use the raised point.
    t.y += float(lift);
    gfx::D3DXMATRIX move;
    gfx::D3DXMatrixTranslation(&move, t.x, t.y, t.z);
    gfx::D3DXMatrixMultiply(&pose.World, &rotation, &move);
}

bool CueComputerAim::Strike(const ComputerCuePose& pose, CueHost& host) {
    // The negated test also turns away a NaN speed, and the clock is asked to stop only when there
    // is a speed.
    if (!(pose.Speed > 0.0f) || !host.TryStopClock())
        return false;
    return host.Strike(pose.Tip, pose.Direction, pose.Speed);
}

bool CueComputerAim::Aim(double elapsedSeconds, BotOpponent& bot, const CueClearance& clearance, CueHost& host,
                         float ballRadius, gfx::D3DXMATRIX& world) {
    ComputerCuePose pose;
    Pose(elapsedSeconds, bot, clearance, host, ballRadius, pose);
    world = pose.World;
    return Strike(pose, host);
}
