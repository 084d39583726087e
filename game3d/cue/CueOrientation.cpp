/*
 * Packs the cue's world matrix into the 28-byte pose sent to the opponent, and unpacks it. The
 * rotation is stored as quaternion x, y, z, w, followed by the translation row. Read rebuilds the
 * rotation before setting the translation, so any scale in the matrix does not survive the trip.
 */
#include "game3d/cue/CueOrientation.h"

#include <cstring>

namespace {

void PutFloat(uint8_t* out, float value) {
    // memcpy keeps the float's exact bits, and the shifts write them low byte first whatever the
    // host's byte order.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(bits >> (8 * i));
}

float GetFloat(const uint8_t* in) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t(in[i]) << (8 * i);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

std::vector<uint8_t> CueOrientation::Write(const gfx::D3DXMATRIX& world) {
    std::vector<uint8_t> bytes(Size, 0);
    gfx::D3DXQUATERNION q;
    gfx::D3DXQuaternionRotationMatrix(&q, &world);
    const float values[7] = {q.x, q.y, q.z, q.w, world._41, world._42, world._43};
    for (int i = 0; i < 7; ++i)
        PutFloat(&bytes[4 * i], values[i]);
    return bytes;
}

bool CueOrientation::Read(const uint8_t* data, size_t size, gfx::D3DXMATRIX& world) {
    if (data == nullptr || size != Size)
        return false;
    const gfx::D3DXQUATERNION q(GetFloat(data), GetFloat(data + 4), GetFloat(data + 8), GetFloat(data + 12));
    gfx::D3DXMatrixRotationQuaternion(&world, &q);
    world._41 = GetFloat(data + 16);
    world._42 = GetFloat(data + 20);
    world._43 = GetFloat(data + 24);
    return true;
}
