// The foul banner at the bottom centre: zooms in when the game posts a foul and stays five seconds.
#pragma once

#include "engine3d/ui/UIEffectObject.h"
#include "game3d/hud/UserInterface.h"

class IndicatorFoulMsg : public UserInterface::IndicatorPane {
public:
    static constexpr double ShowSeconds = 5.0;

    void Create() override;
    void Activate() override;
    void Update() override;

    double GetCountdown() const { return m_countdown; }
    UIEffectObject* GetInner() const { return m_inner; }
    UIEffectObject* GetOuter() const { return m_outer; }

private:
    double m_countdown = 0.0;
    UIEffectObject* m_inner = nullptr;
    UIEffectObject* m_outer = nullptr;
};
