// Building blocks for physically modelled impact sounds: a contact force pulse ringing a body's modes,
// band-limited noise for rolling and friction, and the early reflections of a room.
#pragma once

#include <cstddef>
#include <vector>

class SoundSynth {
public:
    // A body's vibration mode: frequency in Hz, time in seconds to fall to 1/e, relative strength.
    struct Mode {
        double frequency;
        double decay;
        double gain;
    };

    explicit SoundSynth(double seconds);

    // A contact lasting `contact` seconds that transfers the impulse `impulse`: a force that rises and falls smoothly. A short
    // contact reaches the high modes, a long (soft) one only the low ones. `snap` mixes in the pressure
    // radiated by the struck surface itself, heard as the sharp edge of a click.
    void Impact(double at, double contact, double impulse, const std::vector<Mode>& modes, double snap);
    // Noise band-passed between low and high Hz, rising over attack seconds and falling with time constant decay.
    void Noise(double at, double attack, double decay, double low, double high, double level);
    // A ball rolling on cloth: low noise whose level pulses with the ball's turns (rate per second).
    void Roll(double at, double length, double rate, double low, double high, double level);
    // Early reflections from the walls and table of a small room.
    void Room(double level);
    // Scales the loudest sample to peak and fades the last `fade` seconds to silence.
    void Finish(double peak, double fade);

    const std::vector<float>& Samples() const { return m_samples; }

    // Modes of another body of the same kind: each frequency moved by up to `amount` (0.05 = 5 %).
    static std::vector<Mode> Varied(const std::vector<Mode>& modes, double amount);
    // -1..1 from the one random generator.
    static double Random();
    // min..max from the one random generator.
    static double Between(double min, double max);

private:
    void Add(size_t index, double value);

    std::vector<float> m_samples;
};
