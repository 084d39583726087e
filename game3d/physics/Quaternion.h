// A rotation of a ball as four single-precision components x, y, z, w (identity by default).
#pragma once

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};
