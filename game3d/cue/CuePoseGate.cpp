#include "game3d/cue/CuePoseGate.h"

#include <cstring>

bool CuePoseGate::Take(const gfx::D3DXMATRIX& world) {
    if (std::memcmp(&world, &shown_, sizeof world) == 0 && !forceSend_)
        return false;
    forceSend_ = false;
    shown_ = world;
    return true;
}
