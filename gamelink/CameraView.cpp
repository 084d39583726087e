/*
 * Turns the free camera's eye into its 12-byte link payload and back, X, Y, then Z, each float
 * written whole.
 */
#include "gamelink/CameraView.h"

#include "common/ByteOrder.h"

void CameraView::Write(std::vector<uint8_t>& out) const {
    WriteBytes(X, out, 0);
    WriteBytes(Y, out, 0);
    WriteBytes(Z, out, 0);
}

bool CameraView::Read(const std::vector<uint8_t>& payload) {
    // The exact size check is what keeps the three reads below from running short.
    if (payload.size() != Size)
        return false;
    size_t position = 0;
    ReadBytes(X, payload, position, 0);
    ReadBytes(Y, payload, position, 0);
    ReadBytes(Z, payload, position, 0);
    return true;
}
