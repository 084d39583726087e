/*
 * Shows the cue elevation gauge: a ball cell with a stick arrow that Update turns to the cue's
 * angle. The gauge is hidden while the intro plays or while the player on turn is observed.
 */
#include "game3d/hud/IndicatorCueAngle.h"

#include "game3d/hud/HudElements.h"
#include "game3d/hud/HudQueries.h"
#include "game3d/view/PlayControl.h"

void IndicatorCueAngle::Create() {
    m_window =
        CreateHudWindow(UIWindow::AnchorRight | UIWindow::AnchorBottom | UIWindow::AutoWidth | UIWindow::AutoHeight, 2,
                        210, {0, 0, 40, 32}, true);
    m_ball = CreateHudCell(m_window, "txtr_gui_angle_ball", {0, 0, 78, 78}, 0xAFFFFFFF, 128, 128);
    // The stick pivots on its left end and snaps to whole pixels.
    m_stick = CreateHudArrow(m_window, "txtr_gui_angle_stick", {12, 56, 64, 8}, 0xE1FFFFFF, false, true);
    m_window->AddElement(m_ball);
    m_window->AddElement(m_stick);
    Show(false);
}

// The stick keeps its last angle while the aim mode is off.
void IndicatorCueAngle::Update() {
    if (!m_window)
        return;
    HudHost& host = UserInterface::Instance().Host();
    if (host.IsIntroPlaying() || IsObserving()) {
        Show(false);
        return;
    }
    // The angle is read only while aim mode is on.
    if (IsActionActive(host.Actions(), ActionAimMode)) {
        m_angle = UserInterface::Instance().Cue().GetCueAngle();
        m_stick->SetAngle(m_angle);
    }
    Show(true);
}
