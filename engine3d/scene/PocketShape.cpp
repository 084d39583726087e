/*
 * Keeps a pocket's six outline points reachable through the Points list, so copying and mirroring
 * treat them together; each object's pointers aim at its own members, so copies move values only.
 */
#include "engine3d/scene/PocketShape.h"

#include <cstddef>

// Binds Points to this object's members in declaration order; the copy constructor delegates here.
PocketShape::PocketShape() : Points{&Centre, &ArcCentre, &Jaw1Mouth, &Jaw1Back, &Jaw2Mouth, &Jaw2Back} {}

PocketShape::PocketShape(const PocketShape& other) : PocketShape() { CopyPoints(other); }

PocketShape& PocketShape::operator=(const PocketShape& other) {
    CopyPoints(other);
    return *this;
}

void PocketShape::CopyPoints(const PocketShape& source) {
    if (&source == this)
        return;
    for (std::size_t i = 0; i < Points.size(); ++i)
        *Points[i] = *source.Points[i];
}

// Reflects about the line X = c: with c 500, X 100 becomes 900.
void PocketShape::MirrorX(double c) {
    for (Point2D* point : Points)
        point->X = 2.0 * c - point->X;
}

void PocketShape::MirrorY(double c) {
    for (Point2D* point : Points)
        point->Y = 2.0 * c - point->Y;
}
