// The cue shot sensitivity control: shown while keypad plus or minus is held, which step the
// sensitivity, with a bar of 72 cells from dark to light.
#pragma once

#include "engine3d/ui/UIMultiCellObject.h"
#include "game3d/hud/UserInterface.h"

class IndicatorCueScaler : public UserInterface::IndicatorPane {
public:
    static constexpr size_t BarCells = 72;
    static constexpr uint32_t KeyScaleUp = 18, KeyScaleDown = 19;
    static constexpr float Step = 0.01f;

    IndicatorCueScaler() { m_perFrame = true; }
    void Create() override;
    void Update() override;

    UICellObject* GetLabel() const { return m_label; }
    UIMultiCellObject* GetBar() const { return m_bar; }
    bool IsShown() const { return m_shown; }

private:
    void ShowBar(float scale);

    UICellObject* m_label = nullptr;
    UIMultiCellObject* m_bar = nullptr;
    bool m_shown = false;
};
