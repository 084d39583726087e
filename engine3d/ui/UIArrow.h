// A cell drawn turned about a pivot half its height in from its right (or left) end; a positive
// angle turns clockwise on screen. The quad is turned only for the draw.
#pragma once

#include "engine3d/ui/UICellObject.h"

class UIArrow : public UICellObject {
public:
    void Render() override;

    void SetAngle(float radians) { m_angle = radians; }
    void SetRightPivot(bool right) { m_rightPivot = right; }
    void SetPixelSnap(bool snap) { m_pixelSnap = snap; }
    // The quad as the next draw turns it.
    std::array<ScreenVertex, 4> TurnedQuad() const;

private:
    float m_angle = 0.0f;
    bool m_rightPivot = true;
    bool m_pixelSnap = true;
};
