/*
 * Shows up to three status lines in the bottom-right corner, plus a ball-in-hand icon. The game's
 * lines arrive through OnInfoComments, which UserInterface subscribes to its state-line notice,
 * and ShowLines packs them from the bottom up. Update only hides or shows the whole pane: it hides
 * it while balls move, during the intro, or while a stroke or aiming action is active.
 */
#include "game3d/hud/IndicatorStateInfo.h"

#include "game3d/hud/HudElements.h"
#include "game3d/hud/HudQueries.h"
#include "game3d/play/Game.h"
#include "game3d/view/PlayControl.h"
#include "platform/gfx/Font.h"

void IndicatorStateInfo::Create() {
    m_window = CreateHudWindow(UIWindow::AnchorRight | UIWindow::AnchorBottom, 2, 2, {0, 0, 182, 46}, true);
    FontResource* font = HudFont("font_arial_12");
    for (int32_t i = 0; i < 3; ++i) {
        // The cells stack 16 pixels apart, top to bottom, in a window 46 pixels tall.
        m_lines[i] = CreateHudCell(m_window, nullptr, {0, 16 * i, 182, 14}, 0x37373737, 0, 0);
        m_lines[i]->CreateTexts(1, font, 0xC8C8C8C8, gfx::DT_CENTER | gfx::DT_VCENTER, UIText::ShadowShifted);
        m_lines[i]->ArrangeTexts(0, 0, 0, 0, 0);
        m_window->AddElement(m_lines[i]);
    }
    m_icon = CreateHudCell(m_window, "txtr_gui_man8_ball", {-40, -30, 88, 80}, 0xFFFFFFFF, 128, 128);
    m_icon->SetEnabled(false);
    m_window->AddElement(m_icon);
}

void IndicatorStateInfo::OnInfoComments() {
    Game& game = Game::Instance();
    ShowLines(game.GetStateLines(), game.Placement());
}

void IndicatorStateInfo::ShowLines(const std::array<std::string, 3>& stateLines, CueBallPlacement placement) {
    if (!m_window)
        return;
    // The loop walks the lines from last to first and fills cells from the bottom up, skipping
    // empty lines, so the non-empty lines keep their order with no gaps. For example, lines {"A",
    // "", "C"} put C in cell 2 and A in cell 1, and cell 0 is then cleared and disabled.
    int cell = 2;
    for (int line = int(stateLines.size()) - 1; line >= 0 && cell >= 0; --line) {
        if (stateLines[size_t(line)].empty())
            continue;
        // The colour follows the line's index in the game's array, not the cell the line lands in.
        m_lines[cell]->SetTextColor(LineColours[line], 0);
        m_lines[cell]->SetText(stateLines[size_t(line)], 0, true);
        m_lines[cell]->SetEnabled(true);
        --cell;
    }
    for (; cell >= 0; --cell) {
        m_lines[cell]->SetText("", 0, false);
        m_lines[cell]->SetEnabled(false);
    }
    // Only these three placements count as ball in hand; any other placement hides the icon.
    m_icon->SetEnabled(placement == PlacementHeadArea || placement == PlacementInD || placement == PlacementAnywhere);
}

void IndicatorStateInfo::Update() {
    HudHost& host = UserInterface::Instance().Host();
    const bool hidden = host.AreBallsMoving() || host.IsIntroPlaying() ||
                        IsAnyActionActive(host.Actions(), ActionStroke, ActionAimingAid, ActionAimingAid);
    Show(!hidden);
}
