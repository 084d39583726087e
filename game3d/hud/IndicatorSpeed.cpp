/*
 * Turns the cue ball's speed into a needle angle on a half dial, from 0 at rest to pi at
 * FullScale. Update runs on every frame. The gauge hides when no stroke is active, nothing is
 * being observed and no ball moves. While the balls move it keeps its last angle. Otherwise it
 * reads the cue ball's velocity, falling back to the cue's stroke speed before the shot.
 */
#include "game3d/hud/IndicatorSpeed.h"

#include "game3d/hud/HudElements.h"
#include "game3d/hud/HudQueries.h"
#include "game3d/view/PlayControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void IndicatorSpeed::Create() {
    m_window =
        CreateHudWindow(UIWindow::AnchorRight | UIWindow::AnchorBottom | UIWindow::AutoWidth | UIWindow::AutoHeight, 4,
                        2, {0, 0, 0, 0}, true);
    m_panel = CreateHudCell(m_window, "txtr_gui_speed_panel", {0, 0, 114, 59}, 0xAFFFFFFF, 128, 64);
    m_needle = CreateHudArrow(m_window, "txtr_gui_speed_arrow", {0, 50, 64, 8}, 0xC3FFFFFF, true, true);
    m_window->AddElement(m_panel);
    m_window->AddElement(m_needle);
    Set(0.0f, false);
}

void IndicatorSpeed::Set(float angle, bool shown) {
    m_angle = angle;
    m_needle->SetAngle(angle);
    m_shown = shown;
    Show(shown);
}

// Before the shot the needle shows the stroke's speed as the cue ball's; during the playback it keeps
// the speed the cue ball started with.
void IndicatorSpeed::Update() {
    if (!m_window)
        return;
    HudHost& host = UserInterface::Instance().Host();
    const bool observing = IsObserving();
    const bool moving = host.AreBallsMoving();
    if (!observing && !IsActionActive(host.Actions(), ActionStroke) && !moving) {
        Set(0.0f, false);
        return;
    }
    // While the balls roll, the angle set before the shot stays as it was.
    if (moving) {
        m_shown = true;
        Show(true);
        return;
    }
    const BallState cueBall = host.CueBallState();
    double v = std::hypot(cueBall.Velocity.X, cueBall.Velocity.Y);
    if (v == 0.0) {
        if (observing) {
            Set(0.0f, false);
            return;
        }
        // For example, a stroke speed of 4000 gives 2 × 4000 / 1000 / 1.3333333 = 6.0, which is
        // half of FullScale, so the needle stands at pi/2.
        v = (2.0 * UserInterface::Instance().Cue().GetStrokeSpeed() / 1000.0) / 1.3333333;
    }
    // Clamping keeps the needle within the half dial: a speed of 15 shows as 12, which is pi.
    v = std::clamp(v, 0.0, FullScale);
    Set(float(v / FullScale * std::numbers::pi), true);
}
