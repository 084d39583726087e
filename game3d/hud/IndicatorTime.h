// The shot clock: a dial whose hands show the time taken, and under it the label and the minutes and
// seconds left, blinking red in the last minute.
#pragma once

#include "engine3d/render/PerfTimer.h"
#include "engine3d/ui/UIArrow.h"
#include "game3d/hud/UserInterface.h"

class IndicatorTime : public UserInterface::IndicatorPane {
public:
    static constexpr uint32_t TimeColour = 0xB9D1A95B, LabelColour = 0xB9C8C8C8;
    static constexpr uint32_t BlinkLight = 0xB9F57D7D, BlinkDark = 0xB9EB1919;

    IndicatorTime() { m_perFrame = true; }
    void Create() override;
    void Update() override;
    void Reset(uint32_t minutes);

    // The stopwatch that times the shot; tests give it a clock of their own.
    PerfTimer& Stopwatch() { return m_stopwatch; }
    UICellObject* GetText() const { return m_text; }
    UIArrow* GetSecondsHand() const { return m_seconds; }
    UIArrow* GetMinutesHand() const { return m_minutes; }

private:
    void ShowTime(double elapsed);

    UICellObject* m_text = nullptr;
    UIArrow* m_seconds = nullptr;
    UIArrow* m_minutes = nullptr;
    PerfTimer m_stopwatch;
    uint32_t m_minutesLimit = 0;
};
