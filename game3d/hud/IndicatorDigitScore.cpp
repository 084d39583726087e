/*
 * Draws the score board: both names, a bead mark for each player's units and twenties, a shooter
 * mark for the player on turn, and the numeric scores. Create reads the names once and must come
 * first, since SetTurn and SetScore use the cells it makes. Each Update recolours for the player
 * on turn and places both players' beads from Game.
 */
#include "game3d/hud/IndicatorDigitScore.h"

#include "game3d/hud/HudElements.h"
#include "game3d/hud/HudQueries.h"
#include "game3d/play/Game.h"
#include "platform/gfx/Font.h"

#include <algorithm>
#include <string>

namespace {
// X places indexed by count. Counts outside the table give 0.
constexpr int32_t kUnitsX[20] = {0, 4, 9, 15, 21, 25, 32, 37, 42, 48, 56, 65, 74, 83, 93, 102, 112, 121, 130, 139};
constexpr int32_t kTwentiesX[8] = {0, 156, 165, 174, 184, 196, 209, 221};
}  // namespace

int32_t IndicatorDigitScore::UnitsX(uint32_t units) { return units < 20 ? kUnitsX[units] : 0; }

int32_t IndicatorDigitScore::TwentiesX(uint32_t twenties) { return twenties < 8 ? kTwentiesX[twenties] : 0; }

// The board's elements are drawn in the window's group but not added to the window: layout does not
// move them, so the board sits at the screen's top-left corner.
void IndicatorDigitScore::Create() {
    m_window = CreateHudWindow(UIWindow::AnchorLeft | UIWindow::AnchorTop | UIWindow::AutoWidth | UIWindow::AutoHeight,
                               1, 1, {0, 0, 0, 0}, false);
    FontResource* font = HudFont("font_arial_20");
    const auto [nameA, nameB] = GetPlayerNames();
    m_names = CreateHudCell(m_window, "txtr_gui_digit_score", {0, 0, 242, 107}, 0xA5FFFFFF, 256, 128);
    m_names->CreateTexts(2, font, WaitingName, gfx::DT_SINGLELINE | gfx::DT_NOCLIP, UIText::ShadowShifted);
    m_names->ArrangeTexts(25, 4, 192, 11, 80);
    m_names->SetText(nameA, 0, true);
    m_names->SetText(nameB, 1, true);
    for (uint32_t p = 0; p < 2; ++p) {
        const char* texture = p == 0 ? "txtr_gui_digit_mark_up" : "txtr_gui_digit_mark_dn";
        const int32_t y = p == 0 ? 24 : 58;
        // Both marks start at the same place and stay hidden until SetScore moves them.
        m_units[p] = CreateHudCell(m_window, texture, {0, y, 17, 24}, 0xFFFFFFFF, 32, 32);
        m_twenties[p] = CreateHudCell(m_window, texture, {0, y, 17, 24}, 0xFFFFFFFF, 32, 32);
        m_units[p]->SetEnabled(false);
        m_twenties[p]->SetEnabled(false);
    }
    m_turn[0] = CreateHudCell(m_window, "txtr_gui_digit_shooter", {164, 3, 14, 21}, 0xAFFFFFFF, 32, 32);
    m_turn[1] = CreateHudCell(m_window, "txtr_gui_digit_shooter", {164, 82, 14, 21}, 0xAFFFFFFF, 32, 32);
    m_scores = CreateHudCell(m_window, nullptr, {180, 5, 30, 115}, 0x00000000, 0, 0);
    m_scores->CreateTexts(2, font, WaitingScore, gfx::DT_RIGHT | gfx::DT_SINGLELINE | gfx::DT_NOCLIP,
                          UIText::ShadowNone);
    m_scores->ArrangeTexts(0, 0, 30, 18, 79);
    m_scores->SetText("0", 0, true);
    m_scores->SetText("0", 1, true);
    // SetTurn runs last because it uses the name, score and shooter cells made above.
    SetTurn(Game::Instance().GetCurrentPlayerIndex());
}

void IndicatorDigitScore::SetTurn(uint32_t player) {
    // Only the low bit of the index counts here, while SetScore maps any nonzero player to 1.
    const uint32_t p = player & 1;
    m_names->SetTextColor(OnTurnName, int(p));
    m_names->SetTextColor(WaitingName, int(p ^ 1));
    m_scores->SetTextColor(OnTurnScore, int(p));
    m_scores->SetTextColor(WaitingScore, int(p ^ 1));
    m_turn[0]->SetEnabled(p == 0);
    m_turn[1]->SetEnabled(p == 1);
}

// The bead places follow the board's table; the worked figure that puts 5 units at x 21 is the
// place of 4 units on that table.
void IndicatorDigitScore::SetScore(uint32_t player, uint32_t points) {
    // Example: 47 points give units 7, placed at x 37, and twenties 2, at x 165.
    points = std::min(points, MaxPoints);
    const uint32_t p = player == 0 ? 0 : 1;
    const uint32_t units = points % 20, twenties = points / 20;
    UICellObject* unitsMark = m_units[p];
    unitsMark->MoveTo(UnitsX(units), unitsMark->GetRect().y);
    unitsMark->SetEnabled(units != 0);
    UICellObject* twentiesMark = m_twenties[p];
    twentiesMark->MoveTo(TwentiesX(twenties), twentiesMark->GetRect().y);
    // The twenties mark shows only for counts the table covers beyond zero.
    twentiesMark->SetEnabled(twenties >= 1 && twenties <= 7);
    // The number shown is the clamped score.
    m_scores->SetText(std::to_string(points), p, true);
}

void IndicatorDigitScore::Update() {
    if (!m_window)
        return;
    Game& game = Game::Instance();
    SetTurn(game.GetCurrentPlayerIndex());
    SetScore(0, game.GetPlayer(0).Points);
    SetScore(1, game.GetPlayer(1).Points);
}
