// The shot speed gauge: a needle over a half dial, from 0 to 12 metres per second.
#pragma once

#include "engine3d/ui/UIArrow.h"
#include "game3d/hud/UserInterface.h"

class IndicatorSpeed : public UserInterface::IndicatorPane {
public:
    static constexpr double FullScale = 12.0;

    IndicatorSpeed() { m_perFrame = true; }
    void Create() override;
    void Update() override;

    UICellObject* GetPanel() const { return m_panel; }
    UIArrow* GetNeedle() const { return m_needle; }
    float GetAngle() const { return m_angle; }
    bool IsShown() const { return m_shown; }

private:
    void Set(float angle, bool shown);

    UICellObject* m_panel = nullptr;
    UIArrow* m_needle = nullptr;
    float m_angle = 0.0f;
    bool m_shown = false;
};
