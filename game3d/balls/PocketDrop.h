// One ball falling into a pocket while a shot plays back: where it entered, how it moves and turns,
// and how far it has fallen.
#pragma once

#include "engine3d/scene/Point2D.h"
#include "game3d/physics/Quaternion.h"

#include <cstdint>

struct PocketDrop {
    uint32_t Ball = 0;
    float Time = 0.0f;  // seconds since the drop started
    Point2D PocketCentre;
    Point2D Position;  // mm
    Quaternion Orientation;
    Point2D Velocity;  // m/s
    double Spin[3] = {0.0, 0.0, 0.0};
    float StartHeight = 0.0f;  // ball centre above the cloth, mm
    float Height = 0.0f;
};
