// The room and table values the game camera takes once at set-up. The module's start-up fills it from
// the room (podium, floor, outlines) and the table geometry (rail outline without pocket arcs, rail height).
#pragma once

#include "game3d/view/CameraOutline.h"

struct CameraRoom {
    gfx::D3DXVECTOR2 tableCentre{0.0f, 0.0f};  // (x, z)
    float podiumHeight = 200.0f;
    float podiumRadius = 4000.0f;
    float floorLevel = -950.0f;
    float roomRadius = 8485.0f;  // the room's half diagonal
    float railHeight = 42.0f;
    PlanOutline railOutline;
    PlanOutline podiumOutline;
    PlanOutline roomOutline;  // drawn 500 mm in
};
