// The outline points of one pocket: its centre, the centre of its mouth arc and both jaw facings.
#pragma once

#include "engine3d/scene/Point2D.h"

#include <array>

class PocketShape {
public:
    Point2D Centre;
    Point2D ArcCentre;
    Point2D Jaw1Mouth;
    Point2D Jaw1Back;
    Point2D Jaw2Mouth;
    Point2D Jaw2Back;
    // The six points above in their order; copying and mirroring walk this list.
    std::array<Point2D*, 6> Points;

    PocketShape();
    // A copy refers to its own points, never to the source's.
    PocketShape(const PocketShape& other);
    PocketShape& operator=(const PocketShape& other);

    void CopyPoints(const PocketShape& source);
    void MirrorX(double c);
    void MirrorY(double c);
};
