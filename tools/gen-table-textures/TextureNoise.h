// Tileable value noise for the texture generator: a lattice of hashed values that wraps at its
// period, smoothed, summed over octaves.
#pragma once

#include <cstdint>

class TextureNoise {
public:
    explicit TextureNoise(uint32_t seed) : m_seed(seed) {}

    // Noise in 0..1 at (x, y) on a lattice that repeats every periodX by periodY cells.
    float Value(float x, float y, int periodX, int periodY) const;
    // Octaves of Value, each twice the frequency and half the weight of the one before; 0..1.
    float Fractal(float x, float y, int periodX, int periodY, int octaves) const;

private:
    float Lattice(int x, int y) const;

    uint32_t m_seed;
};
