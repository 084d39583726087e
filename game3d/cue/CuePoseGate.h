// Decides when a new cue pose is taken: only when its matrix differs from the one shown (all 64
// bytes), or once after the camera has sent its view so that the opponent's cue follows.
#pragma once

#include "platform/gfx/Math.h"

class CuePoseGate {
public:
    static bool Differs(const gfx::D3DXMATRIX& a, const gfx::D3DXMATRIX& b);

    // True when world differs from the shown pose or a send was requested; the request is then spent.
    bool Take(const gfx::D3DXMATRIX& world, const gfx::D3DXMATRIX& shown);
    void RequestSend() { m_forceSend = true; }
    void Clear() { m_forceSend = false; }

private:
    bool m_forceSend = false;
};
