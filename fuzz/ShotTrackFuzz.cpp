// Shot tracks (link code 133) read on top of the receiver's current ball states.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "game3d/link/ShotTrack.h"
#include "game3d/physics/SimulateShot.h"
#include "gamelink/LinkMessage.h"
#include "tests/support/physics/ShotFixtures.h"
#include "tools/link-test-module/SamplePayloads.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ShotKeyframe base = SamplePayloads::Rack();
    const std::vector<uint8_t> payload(data, data + size);
    std::vector<ShotKeyframe> keyframes;
    if (!ReadShotTrack(payload, keyframes, base)) {
        FUZZ_CHECK(keyframes.empty());
        return 0;
    }
    FUZZ_CHECK(keyframes.size() <= kMaxShotSteps + 1);
    for (const ShotKeyframe& keyframe : keyframes) {
        FUZZ_CHECK(keyframe.Balls.size() == base.Balls.size() && std::isfinite(keyframe.Time));
        for (const BallState& ball : keyframe.Balls)
            FUZZ_CHECK(std::isfinite(ball.Position.X) && std::isfinite(ball.Position.Y));
    }
    // What the receiver passes on is what it would send itself.
    std::vector<uint8_t> rewritten;
    WriteShotTrack(keyframes, rewritten);
    std::vector<ShotKeyframe> again;
    FUZZ_CHECK(ReadShotTrack(rewritten, again, base));
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    seeds.emplace_back("sample_shot", SamplePayloads::For(LinkShotTrack));
    std::vector<uint8_t> track;
    std::vector<ShotKeyframe> shot = SamplePayloads::Shot();
    shot.resize(2);
    shot.back().Balls[0].Moving = 0;
    shot.back().Balls[1].Moving = 0;
    WriteShotTrack(shot, track);
    seeds.emplace_back("two_keyframes", track);
    // A real break, simulated by the physics, as the shooter's module sends it.
    std::vector<ShotKeyframe> shotBreak{fixtures::PoolBreak()};
    ShotReport report;
    SimulateShot(Physics::Instance(), shotBreak, report);
    WriteShotTrack(shotBreak, track);
    seeds.emplace_back("pool_break", track);
}
