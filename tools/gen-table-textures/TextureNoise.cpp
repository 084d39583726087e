/*
 * Builds tileable value noise from three layers. Lattice hashes the seed with an integer cell
 * corner into 0..1. Value wraps the four corners of the cell holding (x, y) by the period and
 * blends them with a smoothstep. Fractal sums Value over octaves and normalises by the weights.
 */
#include "TextureNoise.h"

#include <cmath>

float TextureNoise::Lattice(int x, int y) const {
    uint32_t h = m_seed ^ (static_cast<uint32_t>(x) * 0x8DA6B343u) ^ (static_cast<uint32_t>(y) * 0xD8163841u);
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // Keeps the low 24 bits and divides by their maximum, so both 0 and 1 can occur.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float TextureNoise::Value(float x, float y, int periodX, int periodY) const {
    const float fx = std::floor(x), fy = std::floor(y);
    // Periods must be positive; the double modulo maps negative cells into range, e.g. v = -1 with
    // period 4 gives ((-1 % 4) + 4) % 4 = 3.
    const auto wrap = [](int v, int period) { return ((v % period) + period) % period; };
    const int x0 = wrap(static_cast<int>(fx), periodX), y0 = wrap(static_cast<int>(fy), periodY);
    const int x1 = (x0 + 1) % periodX, y1 = (y0 + 1) % periodY;
    const auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float top = Lattice(x0, y0) + (Lattice(x1, y0) - Lattice(x0, y0)) * tx;
    const float bottom = Lattice(x0, y1) + (Lattice(x1, y1) - Lattice(x0, y1)) * tx;
    return top + (bottom - top) * ty;
}

float TextureNoise::Fractal(float x, float y, int periodX, int periodY, int octaves) const {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += Value(x, y, periodX, periodY) * weight;
        total += weight;
        // The period doubles with the frequency, so every octave still repeats at the same image
        // edge.
        x *= 2.0f, y *= 2.0f, periodX *= 2, periodY *= 2;
        weight *= 0.5f;
    }
    // Dividing by the summed weights keeps the result in 0..1; with three octaves total is 0.5 +
    // 0.25 + 0.125 = 0.875.
    return sum / total;
}
