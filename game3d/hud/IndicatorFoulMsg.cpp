/*
 * Builds the centred foul banner from two zoom effects layered in one window and keeps it up for a
 * fixed time after each activation. Create must run first. Activate resets the countdown, shows
 * the window, turns per-frame updates on and restarts both effects. Update then counts down by the
 * frame time until it hides the window and switches per-frame updates off again.
 */
#include "game3d/hud/IndicatorFoulMsg.h"

#include "engine3d/render/GlobalTimer.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/ui/UIFactories.h"
#include "game3d/hud/HudElements.h"

#include <cfloat>

namespace {
// Each effect is a 128 by 32 textured quad that zooms from the scale `from` to the scale `to` with
// a duration of 0.75. It is added to the window's elements before it is returned.
UIEffectObject* Effect(UIWindow* window, const char* texture, uint32_t colour, float from, float to, bool flash) {
    UIEffectObject* effect = CreateEffectObject(window->GetRenderGroup(), "");
    effect->Create({0, 0, 128, 32}, colour, 0, 0, 1, 0);
    effect->Textures().push_back(ResourceController::FindOrRegisterTexture(texture));
    effect->SetEffect(UIEffectObject::KindZoom, from, to, 0.75f, flash);
    window->AddElement(effect);
    return effect;
}
}  // namespace

void IndicatorFoulMsg::Create() {
    m_window =
        CreateHudWindow(UIWindow::AnchorCentreX | UIWindow::AnchorBottom | UIWindow::AutoWidth | UIWindow::AutoHeight,
                        0, 15, {0, 0, 0, 0}, true);
    m_inner = Effect(m_window, "txtr_gui_foulmsg_ins", 0x78FFFFFF, 0.2f, 1.0f, false);
    // The outer layer shrinks from 2.2 to 0.98 and flashes, while the inner one grows from 0.2 to
    // 1.0 without flashing.
    m_outer = Effect(m_window, "txtr_gui_foulmsg_out", 0x50FFFFFF, 2.2f, 0.98f, true);
    Show(false);
}

void IndicatorFoulMsg::Activate() {
    if (!m_window)
        return;
    m_countdown = ShowSeconds;
    Show(true);
    m_perFrame = true;
    m_inner->Start();
    m_outer->Start();
}

void IndicatorFoulMsg::Update() {
    m_countdown -= GlobalTimer::Instance().elapsedTime;
    // Hiding waits for a tiny positive margin rather than for zero. With 5 seconds left and frames
    // of 1/60 second, the banner hides after about 300 frames.
    if (m_countdown >= double(FLT_EPSILON))
        return;
    Show(false);
    // Clamping to zero keeps GetCountdown from reading negative after the last frame overshoots.
    m_countdown = 0.0;
    m_perFrame = false;
}
