/*
 * Builds a controls help panel in the bottom-left corner: a title and twelve rows, each with up to
 * three key signs and a caption. It also builds a small hint picture, shown while the panel is
 * closed and hint time remains. Update runs on every frame except during the intro. It counts the
 * hint time down, toggles the panel on each fresh press of the help action, and then Show sets the
 * visibility of both windows.
 */
#include "game3d/hud/IndicatorQuickHelp.h"

#include "engine3d/render/GlobalTimer.h"
#include "game3d/hud/HudElements.h"
#include "game3d/hud/HudQueries.h"
#include "game3d/view/PlayControl.h"
#include "platform/gfx/Font.h"

namespace {
// Marks an unused sign slot; that cell is hidden rather than given a frame.
constexpr int kNone = -1;
constexpr uint32_t kSignFrames = 16;
constexpr uint32_t kHelpFlags =
    UIWindow::AnchorLeft | UIWindow::AnchorBottom | UIWindow::AutoWidth | UIWindow::AutoHeight;

// Each sign is a frame index into the signs texture set, and the three are shown left to right.
struct HelpEntry {
    int signs[3];
    const char* text;
};

// The order of these entries sets the row order on screen.
const HelpEntry kEntries[IndicatorQuickHelp::EntryCount] = {
    {{1, kNone, 12}, "Aiming and move\r\nforward/backward"},
    {{0, 4, 10}, "Shot the cueball"},
    {{2, kNone, 10}, "Cue angle:\r\nplayer up/down"},
    {{1, 5, 12}, "Spin/English setting"},
    {{2, 5, 10}, "Cue angle:\r\nhand up/down"},
    {{0, 8, 12}, "Free head rotation"},
    {{1, 8, 12}, "Free movement\r\naround the table"},
    {{2, 8, 12}, "Full free movement"},
    {{3, kNone, 13}, "Player head up/down"},
    {{kNone, 6, kNone}, "Fine tuning/slow motion\r\nwith all modes"},
    {{kNone, 7, kNone}, "Turn on aiming helper"},
    {{1, 9, 12}, "Move the cueball in\r\n'ball-in-hand' state"},
};
}  // namespace

void IndicatorQuickHelp::Create() {
    m_window = CreateHudWindow(kHelpFlags, 0, 90, {0, 0, 0, 0}, true);
    FontResource* font = HudFont("font_arial_12");
    UICellObject* title = CreateHudCell(m_window, nullptr, {0, 0, 216, 16}, 0x00FFFFFF, 0, 0);
    title->CreateTexts(1, font, 0xB9D1A95B, gfx::DT_CENTER | gfx::DT_VCENTER, UIText::ShadowNone);
    title->ArrangeTexts(0, 0, 216, 16, 0);
    title->SetText("Controls help - press 'F1' for show/hide", 0, true);
    m_window->AddElement(title);
    // The caption column starts at x 96, to the right of the three 32-pixel sign cells.
    m_texts = CreateHudCell(m_window, nullptr, {96, 16, 120, 384}, 0x00FFFFFF, 0, 0);
    m_texts->CreateTexts(EntryCount, font, 0xB9C8C8C8, gfx::DT_VCENTER, UIText::ShadowNone);
    m_texts->ArrangeTexts(0, 0, 0, 32, 31);
    m_window->AddElement(m_texts);
    for (size_t i = 0; i < EntryCount; ++i) {
        // Row i starts at y 16 + 31 × i, below the 16-pixel title. The last row, i = 11, lands at
        // y 357.
        m_signs[i] = CreateHudRow(m_window, "txtr_gui_signs_set", {0, 16 + 31 * int32_t(i), 32, 32}, 0x91FFFFFF, 0, 0,
                                  3, kSignFrames);
        for (size_t j = 0; j < 3; ++j) {
            if (kEntries[i].signs[j] == kNone)
                m_signs[i]->ShowCell(j, false);
            else
                m_signs[i]->SetCellFrame(j, uint32_t(kEntries[i].signs[j]));
        }
        m_texts->SetText(kEntries[i].text, i, true);
        m_window->AddElement(m_signs[i]);
    }
    // Both windows start hidden, and Update decides their visibility from the first frame on.
    m_window->SetVisible(false);
    m_hintWindow = CreateHudWindow(kHelpFlags, 0, 170, {0, 0, 0, 0}, true);
    m_hintWindow->AddElement(CreateHudCell(m_hintWindow, "txtr_gui_help_short", {0, 0, 128, 64}, 0x7DFFFFFF, 0, 0));
    m_hintWindow->SetVisible(false);
}

void IndicatorQuickHelp::Show(bool visible) {
    if (!m_window)
        return;
    m_window->SetVisible(visible);
    // The hint shows only while the panel is closed and hint time remains. Opening the panel hides
    // it, and once the countdown runs out it stays off.
    m_hintWindow->SetVisible(!visible && m_countdown > 0.0);
}

void IndicatorQuickHelp::Update() {
    HudHost& host = UserInterface::Instance().Host();
    if (host.IsIntroPlaying())
        return;
    // The countdown drops only while it is positive, so it ends at most one frame's time below
    // zero.
    if (m_countdown > 0.0)
        m_countdown -= GlobalTimer::Instance().elapsedTime;
    // Bit 0 holds the panel's on/off state, and bit 1 records that the action was already active
    // on the last frame. Holding the key therefore flips the panel once: the press sets bit 0,
    // frames while it is held change nothing, release clears bit 1, and the next press flips bit 0
    // back.
    if (IsActionActive(host.Actions(), ActionQuickHelp)) {
        if ((m_toggle & 2) == 0)
            m_toggle ^= 1;
        m_toggle |= 2;
    } else {
        m_toggle &= ~2u;
    }
    Show((m_toggle & 1) != 0);
}
