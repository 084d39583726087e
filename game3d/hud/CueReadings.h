// The cue's values that the aiming indicators show and the sensitivity control changes. Implemented by
// the module's wiring, which forwards to the cue; called by the indicators.
#pragma once

class CueReadings {
public:
    virtual ~CueReadings() = default;

    // Where the cue tip meets the cue ball, millimetres from its centre: x to the right, y up.
    virtual void GetHitPoint(float& x, float& y) const = 0;
    // The cue's elevation in radians.
    virtual float GetCueAngle() const = 0;
    // The stroke's speed in millimetres per second.
    virtual float GetStrokeSpeed() const = 0;
    // The shot sensitivity, 0 to 1.
    virtual float GetStrokeScale() const = 0;
    virtual void SetStrokeScale(float scale) = 0;
};
