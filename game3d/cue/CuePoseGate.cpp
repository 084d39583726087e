/*
 * Take passes a pose whose matrix bytes differ from the shown one, or one pose after RequestSend.
 */
#include "game3d/cue/CuePoseGate.h"

#include <cstring>

bool CuePoseGate::Differs(const gfx::D3DXMATRIX& a, const gfx::D3DXMATRIX& b) {
    return std::memcmp(&a, &b, sizeof a) != 0;
}

bool CuePoseGate::Take(const gfx::D3DXMATRIX& world, const gfx::D3DXMATRIX& shown) {
    if (!Differs(world, shown) && !m_forceSend)
        return false;
    m_forceSend = false;
    return true;
}
