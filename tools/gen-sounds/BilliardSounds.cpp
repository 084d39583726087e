#include "BilliardSounds.h"

#include "SoundSynth.h"
#include "platform/sys/Random15.h"

using Mode = SoundSynth::Mode;

namespace {

// A 57 mm phenolic resin ball: hard, so the contact lasts a fraction of a millisecond and the click is
// bright; its ringing dies within a few milliseconds.
const std::vector<Mode> kBall = {
    {2870.0, 0.0060, 0.50}, {4630.0, 0.0045, 0.80},  {6150.0, 0.0038, 1.00},
    {7920.0, 0.0030, 0.70}, {10450.0, 0.0022, 0.45}, {13300.0, 0.0016, 0.25},
};
// The table under the balls: slate on a wooden frame, heard as a low knock.
const std::vector<Mode> kTable = {{92.0, 0.045, 0.40}, {187.0, 0.030, 0.35}, {310.0, 0.018, 0.20}};
// The rubber cushion on its wooden rail: the rubber keeps the contact long, the rail rings low.
const std::vector<Mode> kRail = {
    {118.0, 0.060, 1.00}, {236.0, 0.035, 0.60}, {405.0, 0.020, 0.35}, {780.0, 0.010, 0.12}};
// An ash cue with a leather tip: the shaft's lengthwise mode and its bending modes.
const std::vector<Mode> kCue = {{430.0, 0.015, 0.25}, {1370.0, 0.014, 1.00}, {2740.0, 0.006, 0.50}};
// A pocket: leather and rubber over the wooden frame, with a net or iron below.
const std::vector<Mode> kPocket = {{140.0, 0.040, 1.00}, {265.0, 0.025, 0.60}, {520.0, 0.012, 0.25}};
// The wooden rack triangle.
const std::vector<Mode> kRack = {{610.0, 0.012, 0.80}, {1180.0, 0.008, 0.50}, {2050.0, 0.005, 0.25}};

std::vector<Mode> Join(std::vector<Mode> a, const std::vector<Mode>& b, double bGain) {
    for (Mode mode : b) {
        mode.gain *= bGain;
        a.push_back(mode);
    }
    return a;
}

}  // namespace

std::vector<float> BilliardSounds::BallClick(double strength, double contact, double peak) {
    SoundSynth synth(0.22);
    synth.Impact(0.002, contact, strength, Join(kBall, kTable, 0.05), 0.9);
    synth.Noise(0.002, 0.0003, 0.004, 1500.0, 12000.0, 0.12 * strength);
    synth.Room(1.0);
    synth.Finish(peak, 0.02);
    return synth.Samples();
}

std::vector<float> BilliardSounds::BallGroup(int clicks, double spread, double peak) {
    SoundSynth synth(0.12 + spread + 0.12);
    double at = 0.002;
    for (int i = 0; i < clicks; ++i) {
        // Each pair of balls rings a little differently; later clicks in a cluster are mostly softer.
        const double strength = SoundSynth::Between(0.35, 1.0) * (1.0 - 0.4 * i / clicks);
        synth.Impact(at, SoundSynth::Between(0.00012, 0.00030), strength,
                     Join(SoundSynth::Varied(kBall, 0.05), kTable, 0.15), 0.8);
        at += spread / clicks * SoundSynth::Between(0.3, 1.7);
    }
    synth.Room(1.0);
    synth.Finish(peak, 0.03);
    return synth.Samples();
}

std::vector<float> BilliardSounds::Cushion() {
    SoundSynth synth(0.28);
    synth.Impact(0.003, 0.0075, 1.0, kRail, 0.4);
    // The ball's faint click against the cloth over the rubber.
    synth.Impact(0.003, 0.0009, 0.05, kBall, 0.1);
    synth.Noise(0.003, 0.002, 0.015, 60.0, 700.0, 0.2);
    synth.Room(0.8);
    synth.Finish(0.55, 0.04);
    return synth.Samples();
}

std::vector<float> BilliardSounds::PocketDrop(bool rattle, double peak) {
    SoundSynth synth(rattle ? 0.85 : 0.55);
    // The ball knocks the pocket's jaw on its way in, then falls on the leather and rolls down.
    synth.Impact(0.003, 0.0012, 0.25, Join(kBall, kPocket, 0.8), 0.3);
    synth.Impact(0.045, 0.0040, 1.0, kPocket, 0.3);
    synth.Roll(0.05, rattle ? 0.30 : 0.35, 6.0, 60.0, 500.0, 0.25);
    if (rattle) {
        // Bouncing on the balls already in the pocket: each bounce shorter and softer than the one before.
        double at = 0.12;
        double gap = 0.085;
        double strength = 0.7;
        for (int i = 0; i < 7; ++i) {
            synth.Impact(at, SoundSynth::Between(0.0002, 0.0005), strength,
                         Join(SoundSynth::Varied(kBall, 0.04), kPocket, 0.5), 0.5);
            at += gap;
            gap *= 0.72;
            strength *= 0.68;
        }
    }
    synth.Room(0.7);
    synth.Finish(peak, 0.06);
    return synth.Samples();
}

std::vector<float> BilliardSounds::CueStrike(double strength, double peak) {
    SoundSynth synth(0.22);
    // The leather tip gives a contact of about a millisecond, shorter when struck hard: a firm "tock",
    // less bright than two balls.
    const double contact = 0.0011 - 0.0005 * strength;
    synth.Impact(0.003, contact, 1.0, Join(kCue, kBall, 0.5), 0.15);
    synth.Impact(0.003, contact * 2.0, 0.06, kTable, 0.0);
    synth.Noise(0.003, 0.0005, 0.006, 400.0, 5000.0, 0.06 + 0.06 * strength);
    synth.Room(0.9);
    synth.Finish(peak, 0.03);
    return synth.Samples();
}

std::vector<float> BilliardSounds::PlaceBall() {
    SoundSynth synth(0.32);
    // Set down by hand on cloth over slate: a soft thud and a short roll as it settles.
    synth.Impact(0.004, 0.0035, 1.0, Join(kTable, kBall, 0.03), 0.2);
    synth.Roll(0.01, 0.22, 9.0, 80.0, 900.0, 0.08);
    synth.Room(0.6);
    synth.Finish(0.5, 0.05);
    return synth.Samples();
}

std::vector<float> BilliardSounds::ShuffleRack() {
    constexpr double kLength = 2.6;
    SoundSynth synth(kLength);
    // The balls are swept together over the cloth and pushed into the wooden triangle.
    for (int i = 0; i < 5; ++i)
        synth.Roll(SoundSynth::Between(0.0, 1.6), SoundSynth::Between(0.5, 0.9), SoundSynth::Between(3.0, 8.0), 60.0,
                   700.0, 0.12);
    double at = 0.05;
    while (at < kLength - 0.35) {
        const double strength = SoundSynth::Between(0.15, 1.0);
        synth.Impact(at, SoundSynth::Between(0.00015, 0.0004), strength,
                     Join(SoundSynth::Varied(kBall, 0.05), kTable, 0.2), 0.7);
        // Clicks come in bursts as the balls meet the others in the rack.
        at += SoundSynth::Between(0.0, 1.0) < 0.6 ? SoundSynth::Between(0.008, 0.04) : SoundSynth::Between(0.08, 0.25);
    }
    for (double knock : {0.4, 1.25, 2.1})
        synth.Impact(knock + SoundSynth::Between(0.0, 0.1), 0.0015, 0.7, Join(kRack, kTable, 0.4), 0.3);
    synth.Room(1.0);
    synth.Finish(0.6, 0.15);
    return synth.Samples();
}

std::vector<BilliardSounds::Sound> BilliardSounds::MakeAll() {
    // A fixed seed makes the installation the same on every build.
    sys::SeedRand15(1974);
    return {
        {"BALL_HIT_BALL_1.wav", BallClick(0.4, 0.00024, 0.45)},
        {"BALL_HIT_BALL_2.wav", BallClick(1.0, 0.00016, 0.9)},
        {"BALL_CUSHION.wav", Cushion()},
        {"DROP_INTO_POCKET_1.wav", PocketDrop(false, 0.6)},
        {"DROP_INTO_POCKET_2.wav", PocketDrop(true, 0.85)},
        {"HIT_CUE_BALL_1.wav", CueStrike(0.3, 0.5)},
        {"HIT_CUE_BALL_2.wav", CueStrike(1.0, 0.88)},
        {"PLACE_BALL_ON_TABLE.wav", PlaceBall()},
        {"BALL_GROUP_1.wav", BallGroup(2, 0.03, 0.7)},
        {"BALL_GROUP_2.wav", BallGroup(3, 0.05, 0.8)},
        {"BALL_GROUP_3.wav", BallGroup(5, 0.09, 0.85)},
        {"BALL_GROUP_4.wav", BallGroup(8, 0.16, 0.9)},
        {"SHUFFLE_RACK.wav", ShuffleRack()},
    };
}
