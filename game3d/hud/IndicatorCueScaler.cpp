/*
 * Shows the shot sensitivity control while either scale key is held. Each Update that sees a key
 * held steps the cue's stroke scale, clamps it to 0..1, writes it back and redraws the bar. When
 * neither key is held, the control hides and the scale is left unchanged.
 */
#include "game3d/hud/IndicatorCueScaler.h"

#include "game3d/hud/HudElements.h"
#include "platform/gfx/Font.h"

#include <algorithm>
#include <cmath>

void IndicatorCueScaler::Create() {
    m_window =
        CreateHudWindow(UIWindow::AnchorCentreX | UIWindow::AnchorBottom | UIWindow::AutoWidth | UIWindow::AutoHeight,
                        -120, 3, {0, 0, 0, 0}, true);
    m_label = CreateHudCell(m_window, nullptr, {0, 0, 156, 28}, 0x19FFFFFF, 0, 0);
    m_label->CreateTexts(1, HudFont("font_arial_12"), 0x9BDCDCDC, gfx::DT_CENTER | gfx::DT_SINGLELINE | gfx::DT_NOCLIP,
                         UIText::ShadowNone);
    m_label->ArrangeTexts(0, 2, 0, 0, 0);
    m_label->SetText("[-]   Cue shot sensibility   [+]", 0, true);
    m_bar = CreateHudRow(m_window, nullptr, {6, 17, 2, 7}, 0x87FFFFFF, 0, 0, BarCells, 1);
    m_bar->HideAll();
    m_window->AddElement(m_label);
    m_window->AddElement(m_bar);
    Show(false);
}

void IndicatorCueScaler::Update() {
    if (!m_window)
        return;
    const uint32_t keys = UserInterface::Instance().Host().HeldKeys();
    // With both keys held, the up and down steps cancel out.
    const bool up = (keys >> KeyScaleUp & 1) != 0, down = (keys >> KeyScaleDown & 1) != 0;
    if (!up && !down) {
        m_shown = false;
        Show(false);
        return;
    }
    m_shown = true;
    Show(true);
    CueReadings& cue = UserInterface::Instance().Cue();
    // At Step 0.01 per update, going from 0 to 1 takes 100 updates while the key is held.
    float scale = cue.GetStrokeScale();
    if (up)
        scale += Step;
    if (down)
        scale -= Step;
    scale = std::clamp(scale, 0.0f, 1.0f);
    cue.SetStrokeScale(scale);
    ShowBar(scale);
}

// The lit part runs from dark to light grey, whatever its length.
void IndicatorCueScaler::ShowBar(float scale) {
    const int32_t n = int32_t(BarCells);
    // At least one cell stays lit, even at scale 0. Example: scale 0.5 lights 36 of 72 cells.
    const int32_t lit = std::clamp(int32_t(std::trunc(float(n) * scale)), 1, n);
    for (int32_t i = 0; i < n; ++i) {
        // The last lit cell always gets 250. Example: with 36 lit, cell 0 gets 25 + 225/36 = 31.
        const uint32_t grey = uint8_t(25 + (i + 1) * 225 / lit);
        m_bar->GetCell(size_t(i))->SetColor(0x7D000000 | grey << 16 | grey << 8 | grey);
        m_bar->ShowCell(size_t(i), i < lit);
    }
}
