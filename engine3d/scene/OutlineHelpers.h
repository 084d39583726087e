// Helpers the mesh builders share to shape 2D outlines: scaling about a centre, arcs of points,
// degree conversion. Their float and double roundings are fixed so that every build gives the same mesh.
#pragma once

#include "engine3d/scene/Point2D.h"

#include <vector>

// Appends every source point scaled by factor about centre; destination and source may be one list.
void ScaleOutline(std::vector<Point2D>& destination, const std::vector<Point2D>& source, const Point2D& centre,
                  float factor);

// Appends count points of the circle from startAngle to endAngle inclusive (count of 2 and more).
void AppendArc(float startAngle, float endAngle, int count, double cx, double cy, float radius,
               std::vector<Point2D>& destination);

void DegreesToRadians(float& value, double degrees);
