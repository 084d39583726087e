// The thirteen generated sounds measured: length, peak level and spectral centroid fall in ranges that
// tell a bright ball click from a dull cushion thump, a leather cue strike and a pocket drop.
#include "SoundFolder.h"

#include "game3d/audio/SoundPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

struct Measure {
    double seconds = 0.0;
    double peak = 0.0;
    double centroid = 0.0;
    double earlyEnergy = 0.0;  // share of the energy within 40 ms of the loudest sample
};

// An in-place iterative radix-2 FFT, so values.size() must be a power of two. The first loop
// reorders values by bit-reversed index, with j stepping as i's bit-reversed counterpart. The
// second loop merges halves of growing length with the twiddle factor e^(-2πi/length).
void Transform(std::vector<std::complex<double>>& values) {
    const size_t n = values.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(values[i], values[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (size_t i = 0; i < n; i += length) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < length / 2; ++k, w *= step) {
                const auto u = values[i + k];
                const auto v = values[i + k + length / 2] * w;
                values[i + k] = u + v;
                values[i + k + length / 2] = u - v;
            }
        }
    }
}

// Reads a canonical 44-byte header: the sample rate at offset 24 and 16-bit samples from offset
// 44, scaled into [-1, 1). The channel count is not read, so every sample is treated as one
// stream.
Measure MeasureWave(const std::vector<uint8_t>& file) {
    Measure measure;
    EXPECT_GT(file.size(), 44u);
    uint32_t rate = 0;
    std::memcpy(&rate, file.data() + 24, 4);
    std::vector<double> samples((file.size() - 44) / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        int16_t value = 0;
        std::memcpy(&value, file.data() + 44 + 2 * i, 2);
        samples[i] = value / 32768.0;
    }
    // For example, 22050 samples at 44100 Hz give 0.5 s.
    measure.seconds = static_cast<double>(samples.size()) / rate;
    size_t loudest = 0;
    double energy = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        energy += samples[i] * samples[i];
        if (std::fabs(samples[i]) > measure.peak) {
            measure.peak = std::fabs(samples[i]);
            loudest = i;
        }
    }
    double early = 0.0;
    // rate / 25 samples make up 40 ms, e.g. 1764 samples at 44100 Hz, counted from the loudest
    // sample onward.
    for (size_t i = loudest; i < samples.size() && i < loudest + rate / 25; ++i)
        early += samples[i] * samples[i];
    measure.earlyEnergy = energy > 0.0 ? early / energy : 0.0;

    // The spectrum is zero-padded up to the next power of two, e.g. 20000 samples become 32768.
    size_t size = 1;
    while (size < samples.size())
        size <<= 1;
    std::vector<std::complex<double>> spectrum(size);
    for (size_t i = 0; i < samples.size(); ++i)
        spectrum[i] = samples[i];
    Transform(spectrum);
    double weighted = 0.0;
    double power = 0.0;
    // Bin 0 (DC) and the bins above Nyquist are skipped. Bin k stands for k * rate / size Hz, e.g.
    // bin 1000 at 44100 Hz over 32768 points is about 1346 Hz.
    for (size_t k = 1; k < size / 2; ++k) {
        const double p = std::norm(spectrum[k]);
        weighted += p * k * rate / static_cast<double>(size);
        power += p;
    }
    // The centroid is the power-weighted mean frequency. A silent wave gives 0.
    measure.centroid = power > 0.0 ? weighted / power : 0.0;
    return measure;
}

// Bounds for each sound kind; minEarly is a lower bound on Measure::earlyEnergy.
struct Expected {
    double minSeconds, maxSeconds;
    double minCentroid, maxCentroid;
    double minEarly;
};

// Ball clicks: short, bright, almost all their energy at once. Thumps: dull. The rest between.
constexpr Expected kClick = {0.1, 0.5, 2000.0, 9000.0, 0.6};
constexpr Expected kCluster = {0.2, 0.6, 2000.0, 9000.0, 0.2};
constexpr Expected kThump = {0.15, 0.5, 50.0, 800.0, 0.5};
constexpr Expected kPocket = {0.4, 1.2, 80.0, 2500.0, 0.0};
constexpr Expected kStrike = {0.1, 0.4, 400.0, 2000.0, 0.5};
constexpr Expected kRack = {1.5, 4.0, 1500.0, 7000.0, 0.0};

TEST(GeneratedSounds, EachSoundsLikeItsEvent) {
    // These are indexed by sound index, so the order must follow SoundPlayer's sounds.
    const Expected* kinds[SoundPlayer::SoundCount] = {&kClick,   &kClick,   &kThump, &kPocket,  &kPocket,
                                                      &kStrike,  &kStrike,  &kThump, &kCluster, &kCluster,
                                                      &kCluster, &kCluster, &kRack};
    Measure measures[SoundPlayer::SoundCount];
    for (size_t index = 0; index < SoundPlayer::SoundCount; ++index) {
        const char* name = SoundPlayer::SourceFile(index);
        const Measure m = MeasureWave(SoundFolder::ReadAll(InstalledSounds() / name));
        measures[index] = m;
        // Measurements are printed even when the test passes, so the values behind the ranges stay
        // visible.
        std::printf("%-24s %6.3f s  peak %5.3f  centroid %6.0f Hz  first 40 ms %3.0f %%\n", name, m.seconds, m.peak,
                    m.centroid, m.earlyEnergy * 100.0);
        const Expected& e = *kinds[index];
        EXPECT_GE(m.seconds, e.minSeconds) << name;
        EXPECT_LE(m.seconds, e.maxSeconds) << name;
        EXPECT_GE(m.centroid, e.minCentroid) << name;
        EXPECT_LE(m.centroid, e.maxCentroid) << name;
        EXPECT_GE(m.earlyEnergy, e.minEarly) << name;
        // Loud enough to be heard at the player's lowest levels, never clipped.
        EXPECT_GE(m.peak, 0.3) << name;
        EXPECT_LE(m.peak, 0.95) << name;
    }
    // The hard sound of an event is the louder one.
    EXPECT_GT(measures[1].peak, measures[0].peak);
    EXPECT_GT(measures[4].peak, measures[3].peak);
    EXPECT_GT(measures[6].peak, measures[5].peak);
    // A click is brighter than a cue strike, which is brighter than a cushion thump.
    EXPECT_GT(measures[1].centroid, measures[6].centroid);
    EXPECT_GT(measures[6].centroid, measures[2].centroid);
}

// Confirms the fixed layout MeasureWave relies on: a 16-byte fmt chunk, "data" at offset 36, and a
// data size equal to everything after the 44-byte header.
TEST(GeneratedSounds, CanonicalHeaders) {
    for (size_t index = 0; index < SoundPlayer::SoundCount; ++index) {
        const auto file = SoundFolder::ReadAll(InstalledSounds() / SoundPlayer::SourceFile(index));
        ASSERT_GT(file.size(), 44u);
        uint32_t formatSize = 0;
        uint32_t dataSize = 0;
        std::memcpy(&formatSize, file.data() + 16, 4);
        std::memcpy(&dataSize, file.data() + 40, 4);
        EXPECT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
        EXPECT_EQ(std::memcmp(file.data() + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(formatSize, 16u);
        EXPECT_EQ(std::memcmp(file.data() + 36, "data", 4), 0);
        EXPECT_EQ(dataSize, file.size() - 44);
    }
}

}  // namespace
