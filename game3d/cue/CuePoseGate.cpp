#include "game3d/cue/CuePoseGate.h"

#include <cstring>

bool CuePoseGate::Take(const gfx::D3DXMATRIX& world) {
    if (std::memcmp(&world, &m_shown, sizeof world) == 0 && !m_forceSend)
        return false;
    m_forceSend = false;
    m_shown = world;
    return true;
}
