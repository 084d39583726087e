// The controls help toggled by its key, and the short hint that shows how to open it during the
// first two minutes of play.
#pragma once

#include "engine3d/ui/UIMultiCellObject.h"
#include "game3d/hud/UserInterface.h"

class IndicatorQuickHelp : public UserInterface::IndicatorPane {
public:
    static constexpr size_t EntryCount = 12;
    static constexpr double HintSeconds = 120.0;

    IndicatorQuickHelp() { m_perFrame = true; }
    void Show(bool visible) override;
    void Create() override;
    void Update() override;

    bool IsShown() const { return (m_toggle & 1) != 0; }
    UIWindow* GetHintWindow() const { return m_hintWindow; }
    UICellObject* GetTexts() const { return m_texts; }
    UIMultiCellObject* GetSigns(size_t entry) const { return entry < EntryCount ? m_signs[entry] : nullptr; }
    double GetHintCountdown() const { return m_countdown; }

private:
    uint32_t m_toggle = 0;
    UIWindow* m_hintWindow = nullptr;
    UICellObject* m_texts = nullptr;
    UIMultiCellObject* m_signs[EntryCount] = {};
    double m_countdown = HintSeconds;
};
