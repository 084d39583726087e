/*
 * Runs the shot clock: a dial with seconds and minutes hands, a label and a time-left figure.
 * Update follows the game's clock state on each frame. While the clock is being set up, it stops
 * the stopwatch and resets the display to the new limit. While the clock runs, it starts the
 * stopwatch on the first running frame and shows the time taken. When the clock is stopped, it
 * blanks both texts. In any other state it shows the whole limit as taken. ShowTime turns the
 * hands for any limit but writes figures only when the limit is at least one minute.
 */
#include "game3d/hud/IndicatorTime.h"

#include "game3d/hud/HudElements.h"
#include "game3d/play/Game.h"
#include "platform/gfx/Font.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
// The hands point straight up at pi/2, and subtracting from that angle turns them clockwise.
constexpr float kUp = float(std::numbers::pi / 2);
constexpr double kTurn = 2.0 * std::numbers::pi;
}  // namespace

void IndicatorTime::Create() {
    m_window = CreateHudWindow(UIWindow::AnchorRight | UIWindow::AnchorTop | UIWindow::AutoWidth | UIWindow::AutoHeight,
                               2, 2, {0, 0, 0, 0}, true);
    m_text = CreateHudCell(m_window, "txtr_gui_timer_panel", {0, 0, 64, 64}, 0xAFFFFFFF, 0, 0);
    m_text->CreateTexts(2, HudFont("font_arial_20"), TimeColour, gfx::DT_CENTER | gfx::DT_SINGLELINE | gfx::DT_NOCLIP,
                        UIText::ShadowNone);
    m_text->ArrangeTexts(0, 55, 0, -1, 12);
    // Slot 0 is the small label and slot 1 is the time left, in the larger font.
    m_text->SetTextFont(HudFont("font_arial_12"), 0);
    m_text->SetTextColor(LabelColour, 0);
    m_window->AddElement(m_text);
    m_seconds = CreateHudArrow(m_window, "txtr_gui_timer_arrow", {30, 30, 19, 3}, 0x640000FF, false, false);
    m_minutes = CreateHudArrow(m_window, "txtr_gui_timer_arrow", {30, 30, 16, 3}, 0x64000000, false, false);
    m_seconds->SetAngle(kUp);
    m_minutes->SetAngle(kUp);
    m_window->AddElement(m_seconds);
    m_window->AddElement(m_minutes);
}

void IndicatorTime::Reset(uint32_t minutes) {
    m_text->SetTextColor(LabelColour, 0);
    m_text->SetTextColor(TimeColour, 1);
    // With no limit the label is blank, and ShowTime then writes no figures.
    m_text->SetText(minutes >= 1 ? "Remains" : "", 0, true);
    m_text->SetText("", 1, false);
    m_seconds->SetAngle(kUp);
    m_minutes->SetAngle(kUp);
    m_minutesLimit = minutes;
}

void IndicatorTime::Update() {
    if (!m_window)
        return;
    if (UserInterface::Instance().Host().IsIntroPlaying()) {
        Show(false);
        return;
    }
    Show(true);
    Game& game = Game::Instance();
    double elapsed = 0.0;
    switch (game.GetShotClockState()) {
        case ClockSettingUp:
            m_stopwatch.Stop();
            Reset(game.GetShotTimeMinutes());
            return;
        case ClockRunning:
            // The stopwatch restarts from zero only on the first running frame after a stop, so a
            // running clock keeps counting across frames.
            if (m_stopwatch.IsStopped()) {
                m_stopwatch.Start();
                m_stopwatch.Reset();
            }
            elapsed = m_stopwatch.GetTime();
            break;
        case ClockStopped:
            m_stopwatch.Stop();
            m_text->SetText("", 0, false);
            m_text->SetText("", 1, false);
            return;
        default:
            m_stopwatch.Stop();
            // The whole limit counts as taken, so the figures read 0:00 and blink, and the hands
            // show the limit.
            elapsed = double(m_minutesLimit) * 60.0;
            break;
    }
    ShowTime(elapsed);
}

void IndicatorTime::ShowTime(double elapsed) {
    // For example, 75 seconds taken gives minutesTaken 1 and secondFraction 0.25, so the seconds
    // hand sits a quarter turn clockwise from up. The minutes hand makes one full turn per hour.
    const double minutesTaken = std::floor(elapsed / 60.0);
    const double secondFraction = elapsed / 60.0 - minutesTaken;
    m_seconds->SetAngle(float(kUp - kTurn * secondFraction));
    m_minutes->SetAngle(float(kUp - kTurn * elapsed / 3600.0));
    if (m_minutesLimit < 1)
        return;
    const int32_t seconds = int32_t(std::floor(elapsed - 60.0 * minutesTaken));
    // With a 3-minute limit and 75 seconds taken: seconds is 15, secondsLeft is 45, and
    // minutesLeft is 3 − 1 − 1 = 1, shown as " 1:45". At a whole minute secondsLeft is 0, so no
    // minute is borrowed.
    int32_t secondsLeft = (60 - seconds) % 60;
    int32_t minutesLeft = int32_t(m_minutesLimit) - int32_t(minutesTaken) - (secondsLeft > 0 ? 1 : 0);
    // In the last minute the label blinks, switching colour on each second's parity. The figures
    // also blink once fewer than 5 seconds remain, or once time is over.
    if (minutesLeft < 1) {
        const uint32_t colour = secondsLeft % 2 != 0 ? BlinkLight : BlinkDark;
        m_text->SetTextColor(colour, 0);
        if (minutesLeft < 0 || secondsLeft < 5)
            m_text->SetTextColor(colour, 1);
    }
    // Once time is over, the figures stay at 0:00 instead of going negative.
    if (minutesLeft < 0)
        minutesLeft = secondsLeft = 0;
    char figures[32];
    std::snprintf(figures, sizeof figures, " %d:%02d", minutesLeft, secondsLeft);
    m_text->SetText(figures, 1, true);
}
