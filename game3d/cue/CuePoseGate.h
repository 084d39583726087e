// Decides when a new cue pose is taken: only when its matrix differs from the one shown (all 64
// bytes), or once after the camera has sent its view so that the opponent's cue follows.
#pragma once

#include "platform/gfx/Math.h"

class CuePoseGate {
public:
    // The shown pose starts as a new render item's: the identity.
    CuePoseGate() { gfx::D3DXMatrixIdentity(&m_shown); }

    // True (and the pose taken as the one shown) when world differs from it or a send was requested.
    bool Take(const gfx::D3DXMATRIX& world);
    void RequestSend() { m_forceSend = true; }

private:
    gfx::D3DXMATRIX m_shown;
    bool m_forceSend = false;
};
