// A cell drawn turned about a pivot half its height in from its right (or left) end; a positive
// angle turns clockwise on screen. The quad is turned only for the draw.
#pragma once

#include "engine3d/ui/UICellObject.h"

class UIArrow : public UICellObject {
public:
    void Render() override;

    void SetAngle(float radians) { angle_ = radians; }
    void SetRightPivot(bool right) { rightPivot_ = right; }
    void SetPixelSnap(bool snap) { pixelSnap_ = snap; }
    // The quad as the next draw turns it.
    std::array<ScreenVertex, 4> TurnedQuad() const;

private:
    float angle_ = 0.0f;
    bool rightPivot_ = true;
    bool pixelSnap_ = true;
};
