/*
 * Shows where the cue will strike the cue ball: a fixed ball picture in the bottom-right corner,
 * with a small marker window centred on it. Create builds both and starts hidden. On each frame
 * Update hides the pane during the intro or while observing. Otherwise it moves the marker by the
 * cue's hit point, scaled to the picture.
 */
#include "game3d/hud/IndicatorHitMarker.h"

#include "engine3d/scene/TableGeometry.h"
#include "engine3d/ui/UIFrameWork.h"
#include "game3d/hud/HudElements.h"
#include "game3d/hud/HudQueries.h"

#include <cmath>

void IndicatorHitMarker::Create() {
    m_window =
        CreateHudWindow(UIWindow::AnchorRight | UIWindow::AnchorBottom | UIWindow::AutoWidth | UIWindow::AutoHeight, 2,
                        132, {0, 0, 0, 0}, true);
    m_ball = CreateHudCell(m_window, "txtr_gui_ball_marker", {0, 0, BallSize, BallSize}, 0xAFFFFFFF, 128, 128);
    m_window->AddElement(m_ball);
    // The marker sits in a child window centred on the ball picture, so that window's rect gives
    // the centre the offsets are measured from.
    m_markerWindow = UIFrameWork::Instance().CreateUIWindow<UIWindow>(m_window, false);
    m_markerWindow->Create(
        UIWindow::AnchorCentreX | UIWindow::AnchorCentreY | UIWindow::AutoWidth | UIWindow::AutoHeight, 0, 0,
        {0, 0, 0, 0});
    m_markerWindow->ClearState(UIWindow::StateOpen);
    m_marker = CreateHudCell(m_markerWindow, "txtr_gui_shot_marker", {0, 0, 16, 16}, 0xAFFFFFFF, 0, 0);
    m_markerWindow->AddElement(m_marker);
    Show(false);
}

// A hit point on the ball's rim moves the marker 0.4 of the picture's size from the centre.
void IndicatorHitMarker::Update() {
    if (!m_window)
        return;
    if (UserInterface::Instance().Host().IsIntroPlaying() || IsObserving()) {
        Show(false);
        return;
    }
    float hx = 0.0f, hy = 0.0f;
    UserInterface::Instance().Cue().GetHitPoint(hx, hy);
    const double radius = TableGeometry::Instance().BallRadius;
    // A zero radius gives k = 0, so the marker stays centred instead of dividing by zero. For
    // example, hx equal to the radius gives 78 × 0.4 = 31.2, truncated to 31 pixels right of
    // centre.
    const double k = radius > 0.0 ? 0.4 / radius : 0.0;
    const UIRect place = m_markerWindow->GetRect();
    // Screen y grows downward, so the hit point's y is negated.
    m_marker->MoveTo(place.x + int32_t(std::trunc(BallSize * hx * k)),
                     place.y + int32_t(std::trunc(-BallSize * hy * k)));
    Show(true);
}
