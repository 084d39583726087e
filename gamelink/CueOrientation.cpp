/*
 * Writes and reads the 28-byte cue pose payload: quaternion Qx, Qy, Qz, Qw, then tip point Tx, Ty,
 * Tz, whole floats in that order.
 */
#include "gamelink/CueOrientation.h"

#include "common/ByteOrder.h"

void CueOrientation::Write(std::vector<uint8_t>& out) const {
    WriteBytes(Qx, out, 0);
    WriteBytes(Qy, out, 0);
    WriteBytes(Qz, out, 0);
    WriteBytes(Qw, out, 0);
    WriteBytes(Tx, out, 0);
    WriteBytes(Ty, out, 0);
    WriteBytes(Tz, out, 0);
}

bool CueOrientation::Read(const std::vector<uint8_t>& payload) {
    if (payload.size() != Size)
        return false;
    size_t position = 0;
    ReadBytes(Qx, payload, position, 0);
    ReadBytes(Qy, payload, position, 0);
    ReadBytes(Qz, payload, position, 0);
    ReadBytes(Qw, payload, position, 0);
    ReadBytes(Tx, payload, position, 0);
    ReadBytes(Ty, payload, position, 0);
    ReadBytes(Tz, payload, position, 0);
    return true;
}
