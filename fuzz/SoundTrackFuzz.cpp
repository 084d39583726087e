// Sound tracks (link code 132): the link's reader and the recorder's playback must take the same
// tracks, and a playback must take frames the way the shot playback does.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "game3d/physics/SimulateShot.h"
#include "game3d/sound/SoundRecorder.h"
#include "gamelink/ShotSoundTrack.h"
#include "tests/support/physics/ShotFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> payload(data, data + size);
    SoundRecorder& recorder = SoundRecorder::Instance();
    ShotSoundTrack::Frames frames;
    const bool read = ShotSoundTrack::Read(payload, frames);
    FUZZ_CHECK(recorder.PlayBack(payload) == read);
    FUZZ_CHECK(recorder.FrameCount() == frames.size());
    if (!read)
        return 0;
    // Drawn frames that pass one, two or three keyframes at a time, as a playback would.
    size_t step = 0;
    size_t taken = 0;
    while (recorder.FrameCount() > 0) {
        const size_t passed = 1 + (frames.size() + step++) % 3;
        recorder.MergeFrames(0, passed - 1);
        recorder.Compress(true);
        std::vector<uint8_t> bytes;
        recorder.TakeFrame(bytes);
        FUZZ_CHECK(bytes.size() <= 9);
        taken += std::min(passed, frames.size() - taken);
    }
    FUZZ_CHECK(taken == frames.size());
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    SoundRecorder& recorder = SoundRecorder::Instance();
    for (const bool snooker : {false, true}) {
        std::vector<ShotKeyframe> keyframes{snooker ? fixtures::SnookerBreak() : fixtures::PoolBreak()};
        ShotReport report;
        SimulateShot(Physics::Instance(), keyframes, report);
        std::vector<uint8_t> track;
        recorder.Serialize(track);
        seeds.emplace_back(snooker ? "snooker_break" : "pool_break", track);
    }
    recorder.Clear();
    recorder.BeginFrame();
    recorder.Record(0, 0.5f);
    recorder.Record(0, 0.25f);
    recorder.Record(3, 1.0f);
    recorder.BeginFrame();
    recorder.BeginFrame();
    recorder.Record(6, 1.0f);
    std::vector<uint8_t> track;
    recorder.Serialize(track);
    seeds.emplace_back("three_frames", track);
    recorder.Clear();
}
