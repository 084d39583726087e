/*
 * Mixes a sound into one fixed-length float buffer: Impact, Noise and Roll each add their signal
 * through Add, which drops anything past the end. Room then adds delayed copies of everything
 * mixed so far, so it belongs after every source. Finish scales and fades the result and comes
 * last. Random and Between draw from the one sys::Rand15 generator, so with a fixed seed the order
 * of calls fixes every sample.
 */
#include "SoundSynth.h"

#include "WaveFile.h"
#include "platform/sys/Random15.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRate = WaveFile::SampleRate;
constexpr double kPi = std::numbers::pi;

// One-pole low-pass coefficient for a corner frequency.
double LowPassCoefficient(double corner) { return 1.0 - std::exp(-2.0 * kPi * corner / kRate); }

}  // namespace

// The length truncates, e.g. 0.22 s gives 9702 samples, all starting at zero.
SoundSynth::SoundSynth(double seconds) : m_samples(static_cast<size_t>(seconds * kRate), 0.0f) {}

// Indices past the end are dropped, so a sound that outruns the buffer is cut off.
void SoundSynth::Add(size_t index, double value) {
    if (index < m_samples.size())
        m_samples[index] += static_cast<float>(value);
}

// Maps 0..kRand15Max linearly onto -1..1.
double SoundSynth::Random() { return sys::Rand15() / static_cast<double>(sys::kRand15Max) * 2.0 - 1.0; }

double SoundSynth::Between(double min, double max) { return min + (max - min) * (Random() * 0.5 + 0.5); }

std::vector<SoundSynth::Mode> SoundSynth::Varied(const std::vector<Mode>& modes, double amount) {
    std::vector<Mode> varied = modes;
    for (Mode& mode : varied) {
        mode.frequency *= 1.0 + amount * Random();
        mode.gain *= 1.0 + 0.3 * Random();
    }
    return varied;
}

void SoundSynth::Impact(double at, double contact, double impulse, const std::vector<Mode>& modes, double snap) {
    const size_t start = static_cast<size_t>(at * kRate);
    // At least two samples, so the force window and its slope never vanish. For example, a 0.00016
    // s contact gives 7.056, which rounds down to 7.
    const size_t width = std::max<size_t>(2, static_cast<size_t>(contact * kRate));
    // The same impulse spread over a longer contact gives a lower, longer force.
    std::vector<double> force(width);
    double sum = 0.0;
    // A sin² window, then scaled so the force samples sum to exactly `impulse`.
    for (size_t i = 0; i < width; ++i) {
        const double rise = std::sin(kPi * (i + 0.5) / width);
        force[i] = rise * rise;
        sum += force[i];
    }
    for (double& f : force)
        f *= impulse / sum;
    // The far-field pressure follows the change of the surface's acceleration: the force's slope, with
    // no lasting offset.
    std::vector<double> slope(width + 1);
    // First difference with zero on both sides, so the slope sums to zero.
    for (size_t i = 0; i <= width; ++i)
        slope[i] = (i < width ? force[i] : 0.0) - (i > 0 ? force[i - 1] : 0.0);
    double steepest = 0.0;
    for (const double s : slope)
        steepest = std::max(steepest, std::fabs(s));
    // Dividing by the steepest step makes the click's peak snap × impulse whatever the contact
    // width.
    for (size_t i = 0; i <= width; ++i)
        Add(start + i, snap * slope[i] / steepest * impulse);
    for (const Mode& mode : modes) {
        // Modes at or above 19845 Hz, near the Nyquist limit, are skipped.
        if (mode.frequency >= kRate * 0.45)
            continue;
        // A two-pole resonator driven by the force: a damped sine per unit of impulse.
        const double w = 2.0 * kPi * mode.frequency / kRate;
        // The pole radius makes the amplitude fall to 1/e after `decay` seconds, e.g. 264.6
        // samples for 0.006 s.
        const double r = std::exp(-1.0 / (mode.decay * kRate));
        const double a1 = 2.0 * r * std::cos(w);
        const double a2 = r * r;
        // With b = gain·sin(w), a unit impulse rings at amplitude `gain`.
        const double b = mode.gain * std::sin(w);
        // Runs past the contact for seven decay times, by which point the amplitude is about e⁻⁷.
        const size_t length = width + static_cast<size_t>(mode.decay * 7.0 * kRate);
        double y1 = 0.0;
        double y2 = 0.0;
        for (size_t i = 0; i < length; ++i) {
            const double x = i < width ? force[i] : 0.0;
            const double y = a1 * y1 - a2 * y2 + b * x;
            y2 = y1;
            y1 = y;
            Add(start + i, y);
        }
    }
}

void SoundSynth::Noise(double at, double attack, double decay, double low, double high, double level) {
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t length = static_cast<size_t>((attack + decay * 7.0) * kRate);
    const double lowPass = LowPassCoefficient(high);
    // The low corner sets the tracking filters, whose output is subtracted to remove content below
    // `low`.
    const double highPass = LowPassCoefficient(low);
    double l1 = 0.0, l2 = 0.0, h1 = 0.0, h2 = 0.0;
    for (size_t i = 0; i < length; ++i) {
        const double t = i / kRate;
        // The envelope ramps linearly to 1 over `attack`, then decays exponentially.
        const double envelope = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        l1 += lowPass * (Random() - l1);
        l2 += lowPass * (l1 - l2);
        h1 += highPass * (l2 - h1);
        h2 += highPass * (l2 - h1 - h2);
        Add(start + i, level * envelope * (l2 - h1 - h2));
    }
}

void SoundSynth::Roll(double at, double length, double rate, double low, double high, double level) {
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    const double lowPass = LowPassCoefficient(high);
    const double highPass = LowPassCoefficient(low);
    // A random starting phase keeps overlapping rolls from pulsing in step.
    const double phase = Between(0.0, 2.0 * kPi);
    double l1 = 0.0, l2 = 0.0, h1 = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = i / kRate;
        // The fade ramps in over 40 ms and out over the second half. With a length of 0.3 s, it is
        // 1 only between 0.04 s and 0.15 s.
        const double fade = std::min({1.0, t / 0.04, (length - t) / (length * 0.5)});
        // The level swings between 0.5 and 1.0, `rate` times a second.
        const double turn = 0.75 + 0.25 * std::sin(2.0 * kPi * rate * t + phase);
        l1 += lowPass * (Random() - l1);
        l2 += lowPass * (l1 - l2);
        h1 += highPass * (l2 - h1);
        Add(start + i, level * fade * turn * (l2 - h1));
    }
}

void SoundSynth::Room(double level) {
    struct Reflection {
        double delay;
        double gain;
    };
    // Table top, near walls, ceiling, far walls: each later one softer and duller.
    constexpr Reflection kReflections[] = {{0.0031, 0.30}, {0.0083, 0.22}, {0.0127, 0.16}, {0.0191, 0.11},
                                           {0.0263, 0.08}, {0.0347, 0.05}, {0.0452, 0.03}};
    // Reflections are taken from this dry copy, so they never echo one another.
    const std::vector<float> dry = m_samples;
    for (size_t k = 0; k < std::size(kReflections); ++k) {
        const size_t delay = static_cast<size_t>(kReflections[k].delay * kRate);
        // The corner falls from 6000 Hz for the first reflection to about 857 Hz for the seventh.
        const double coefficient = LowPassCoefficient(6000.0 / (1.0 + k));
        double smooth = 0.0;
        for (size_t i = 0; i + delay < m_samples.size(); ++i) {
            smooth += coefficient * (dry[i] - smooth);
            m_samples[i + delay] += static_cast<float>(level * kReflections[k].gain * smooth);
        }
    }
}

void SoundSynth::Finish(double peak, double fade) {
    float loudest = 0.0f;
    for (const float sample : m_samples)
        loudest = std::max(loudest, std::fabs(sample));
    // A silent buffer gets scale 0 rather than a division by zero.
    const double scale = loudest > 0.0f ? peak / loudest : 0.0;
    const size_t fadeLength = std::min(m_samples.size(), static_cast<size_t>(fade * kRate));
    for (size_t i = 0; i < m_samples.size(); ++i) {
        const size_t left = m_samples.size() - i;
        // The tail falls linearly, e.g. over 882 samples for 0.02 s.
        const double tail = left < fadeLength ? static_cast<double>(left) / fadeLength : 1.0;
        m_samples[i] = static_cast<float>(m_samples[i] * scale * tail);
    }
}
