// A straight stretch of the table outline, from Start to End.
#pragma once

#include "engine3d/scene/Point2D.h"

struct Segment2D {
    Point2D Start;
    Point2D End;
};
