#include "game3d/module/ComputerOpponent.h"

#include "engine3d/scene/TableGeometry.h"
#include "game3d/balls/Balls.h"
#include "game3d/play/Game.h"

ComputerOpponent::ComputerOpponent() : m_bot(TableGeometry::Instance(), Game::Instance(), m_balls) {}

// The ball set's state vector moves whenever a shot's keyframes are made, so the opponent plans on
// this copy, taken fresh at every ask.
void ComputerOpponent::GetShot(double elapsedSeconds, Point2D& direction, float& elevation, float& tipGap,
                               float& speed) {
    m_balls = Balls::Instance().BallStates();
    m_bot.GetShot(elapsedSeconds, direction, elevation, tipGap, speed);
}
