// The cue's values as the head-up display's aiming indicators read them, and the sensitivity they set.
#pragma once

#include "game3d/hud/CueReadings.h"

class ModuleCueReadings final : public CueReadings {
public:
    void GetHitPoint(float& x, float& y) const override;
    float GetCueAngle() const override;
    float GetStrokeSpeed() const override;
    float GetStrokeScale() const override;
    void SetStrokeScale(float scale) override;
};
