/*
 * Draws the pool score board in the top-left corner. It has a names panel, one ball row per player
 * whose last cell is the turn mark, and a third row with a label for the balls the rules list
 * while the table is open. Create builds the rows hidden and marks the current player. Update
 * re-reads the game on each call: it re-marks the turn, copies each player's pocketed balls into
 * that player's row, and shows or hides the open-table row.
 */
#include "game3d/hud/IndicatorPoolScore.h"

#include "game3d/hud/HudElements.h"
#include "game3d/hud/HudQueries.h"
#include "game3d/play/Game.h"
#include "platform/gfx/Font.h"

#include <algorithm>

namespace {
constexpr uint32_t kLineFormat = gfx::DT_CENTER | gfx::DT_SINGLELINE | gfx::DT_NOCLIP;
// Each ball value is used directly as its frame index in this texture set.
constexpr uint32_t kBallFrames = 16;
// The turn mark takes the row's last cell, so a row shows at most this many balls.
constexpr size_t kBallCells = IndicatorPoolScore::TurnMarkCell;

// Each row has RowCells cells of 16 by 16 pixels, starting at x 11, and all of them stay hidden
// until a frame is set.
UIMultiCellObject* BallRow(UIWindow* window, int32_t y, uint32_t colour) {
    UIMultiCellObject* row = CreateHudRow(window, "txtr_gui_pool_balls_set", {11, y, 16, 16}, colour, 0, 0,
                                          IndicatorPoolScore::RowCells, kBallFrames);
    row->HideAll();
    window->AddElement(row);
    return row;
}

// The latest balls of the list, as many as the cells take.
template <class List>
void ShowBalls(UIMultiCellObject* row, const List& balls, size_t cells) {
    // For example, 10 pocketed balls shown in 8 cells give first = 2, so list entries 2 to 9 fill
    // cells 0 to 7.
    const size_t first = balls.size() > cells ? balls.size() - cells : 0;
    for (size_t i = first; i < balls.size(); ++i)
        row->SetCellFrame(i - first, uint32_t(balls[i]));
}
}  // namespace

void IndicatorPoolScore::Create() {
    m_window = CreateHudWindow(UIWindow::AnchorLeft | UIWindow::AnchorTop | UIWindow::AutoWidth | UIWindow::AutoHeight,
                               1, 1, {0, 0, 0, 0}, false);
    FontResource* font = HudFont("font_arial_20");
    const auto [nameA, nameB] = GetPlayerNames();
    m_names = CreateHudCell(m_window, "txtr_gui_pool_dropballs", {0, 0, 165, 115}, 0xA5FFFFFF, 256, 128);
    // There are two text slots, one per player, and both start in the waiting colour; SetTurn
    // recolours them.
    m_names->CreateTexts(2, font, WaitingColour, kLineFormat, UIText::ShadowShifted);
    m_names->ArrangeTexts(0, 13, 0, 16, 70);
    m_names->SetText(nameA, 0, true);
    m_names->SetText(nameB, 1, true);
    m_window->AddElement(m_names);
    m_rows[0] = BallRow(m_window, 37, 0xFFFFFFFF);
    m_rows[1] = BallRow(m_window, 61, 0xFFFFFFFF);
    m_openedLabel = CreateHudCell(m_window, "txtr_gui_pool_openballs", {0, 114, 165, 58}, 0xA5FFFFFF, 256, 64);
    m_openedLabel->CreateTexts(1, font, WaitingColour, kLineFormat, UIText::ShadowShifted);
    m_openedLabel->ArrangeTexts(0, 14, 0, 0, 0);
    m_openedLabel->SetText("Opened balls", 0, true);
    // The label starts disabled, and Update enables it only when open-table balls exist.
    m_openedLabel->SetEnabled(false);
    m_window->AddElement(m_openedLabel);
    m_openRow = BallRow(m_window, 151, 0xAFFFFFFF);
    SetTurn(Game::Instance().GetCurrentPlayerIndex());
}

void IndicatorPoolScore::SetTurn(uint32_t player) {
    // Only the low bit counts, so player 2 maps to slot 0 and player 3 to slot 1.
    const uint32_t p = player & 1;
    m_names->SetTextColor(OnTurnColour, int(p));
    m_names->SetTextColor(WaitingColour, int(p ^ 1));
    // Setting a frame on the turn cell shows the mark for the player on turn, and the other
    // player's mark is hidden.
    m_rows[p]->SetCellFrame(TurnMarkCell, 0);
    m_rows[p ^ 1]->ShowCell(TurnMarkCell, false);
}

void IndicatorPoolScore::Update() {
    if (!m_window)
        return;
    Game& game = Game::Instance();
    SetTurn(game.GetCurrentPlayerIndex());
    ShowBalls(m_rows[0], game.GetPlayer(0).Pocketed, kBallCells);
    ShowBalls(m_rows[1], game.GetPlayer(1).Pocketed, kBallCells);
    std::vector<uint8_t> open;
    // The rules may be absent, may report no list, or may give an empty one; in each case the
    // label and the row are hidden. The open row has no turn mark, so it can use all RowCells
    // cells.
    if (game.GetRules() && game.GetRules()->GetOpenTableBalls(open) && !open.empty()) {
        m_openedLabel->SetEnabled(true);
        ShowBalls(m_openRow, open, RowCells);
        return;
    }
    m_openedLabel->SetEnabled(false);
    m_openRow->HideAll();
}
