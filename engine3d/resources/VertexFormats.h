// The vertex layouts of the built meshes, field for field as their flexible vertex formats lay them out.
#pragma once

#include <cstdint>

struct MeshVertex {
    static constexpr uint32_t FVF = 0x152;  // position, normal, colour, one texture coordinate
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
    float u, v;
};

struct FlatVertex {
    static constexpr uint32_t FVF = 0x142;  // position, colour, one texture coordinate
    float x, y, z;
    uint32_t color;
    float u, v;
};

struct BallVertex {
    static constexpr uint32_t FVF = 0x112;  // position, normal, one texture coordinate
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

struct DecalVertex {
    static constexpr uint32_t FVF = 0x102;  // position, one texture coordinate
    float x, y, z;
    float u, v;
};

static_assert(sizeof(MeshVertex) == 36 && sizeof(FlatVertex) == 24 && sizeof(BallVertex) == 32 &&
              sizeof(DecalVertex) == 20);
