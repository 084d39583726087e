// The cue elevation gauge: a cue stick over a ball, raised as the cue is.
#pragma once

#include "engine3d/ui/UIArrow.h"
#include "game3d/hud/UserInterface.h"

class IndicatorCueAngle : public UserInterface::IndicatorPane {
public:
    IndicatorCueAngle() { m_perFrame = true; }
    void Create() override;
    void Update() override;

    UICellObject* GetBall() const { return m_ball; }
    UIArrow* GetStick() const { return m_stick; }
    float GetAngle() const { return m_angle; }

private:
    UICellObject* m_ball = nullptr;
    UIArrow* m_stick = nullptr;
    float m_angle = 0.0f;
};
