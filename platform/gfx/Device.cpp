// The parts of the device that are the same for every implementation: loss state, transforms, viewport.
#include "platform/gfx/Device.h"

namespace gfx {

// Every transform starts as the identity, so a Get before any Set returns the identity.
Device::Device() {
    D3DXMatrixIdentity(&m_world);
    D3DXMatrixIdentity(&m_view);
    D3DXMatrixIdentity(&m_projection);
}

HRESULT Device::TestCooperativeLevel() {
    // The countdown runs only while lost. With SimulateLoss(2), the first test leaves one check
    // and answers lost. The second reaches zero, switches to NotReset and still answers lost, and
    // the third answers D3DERR_DEVICENOTRESET.
    if (m_loss == Loss::Lost && m_lostChecksLeft > 0 && --m_lostChecksLeft == 0) {
        m_loss = Loss::NotReset;
        return D3DERR_DEVICELOST;
    }
    if (m_loss == Loss::Lost)
        return D3DERR_DEVICELOST;
    return m_loss == Loss::NotReset ? D3DERR_DEVICENOTRESET : S_OK;
}

void Device::SimulateLoss(int lostChecks) {
    // A count of zero or less skips the lost phase and goes straight to waiting for a reset.
    m_loss = lostChecks > 0 ? Loss::Lost : Loss::NotReset;
    m_lostChecksLeft = lostChecks;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) const {
    if (!viewport)
        return D3DERR_INVALIDCALL;
    *viewport = m_viewport;
    return S_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DXMATRIX* matrix) {
    if (!matrix)
        return D3DERR_INVALIDCALL;
    // Only world, view and projection are kept; any other state value gets D3DERR_INVALIDCALL.
    switch (state) {
        case D3DTS_WORLD:
            m_world = *matrix;
            return S_OK;
        case D3DTS_VIEW:
            m_view = *matrix;
            return S_OK;
        case D3DTS_PROJECTION:
            m_projection = *matrix;
            return S_OK;
    }
    return D3DERR_INVALIDCALL;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DXMATRIX* matrix) const {
    if (!matrix)
        return D3DERR_INVALIDCALL;
    switch (state) {
        case D3DTS_WORLD:
            *matrix = m_world;
            return S_OK;
        case D3DTS_VIEW:
            *matrix = m_view;
            return S_OK;
        case D3DTS_PROJECTION:
            *matrix = m_projection;
            return S_OK;
    }
    return D3DERR_INVALIDCALL;
}

}  // namespace gfx
