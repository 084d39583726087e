/*
 * Drives a struck shot to its end by asking Physics::Simulate for one keyframe after another,
 * beginning one sound frame per step, until no ball in the newest keyframe moves. A step cap, a
 * simulated-time cap, a failed step or a non-finite result ends the loop early and freezes every
 * ball in the last kept keyframe. Afterwards zero-length steps are folded away together with their
 * sound frames.
 */
#include "game3d/physics/SimulateShot.h"

#include "game3d/sound/SoundRecorder.h"

#include <algorithm>
#include <cmath>

namespace {

bool AnyMoving(const ShotKeyframe& keyframe) {
    return std::any_of(keyframe.Balls.begin(), keyframe.Balls.end(),
                       [](const BallState& ball) { return ball.Moving != 0; });
}

bool IsFinite(const Point2D& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A NaN or infinity in the step time or in any ball's position, velocity, orientation or spin
// rejects the whole step.
bool IsFinite(const ShotKeyframe& keyframe) {
    if (!std::isfinite(keyframe.Time))
        return false;
    return std::all_of(keyframe.Balls.begin(), keyframe.Balls.end(), [](const BallState& ball) {
        return IsFinite(ball.Position) && IsFinite(ball.Velocity) && IsFinite(ball.DisplayPosition) &&
               IsFinite(ball.Orientation) && IsFinite(ball.DisplayOrientation) && std::isfinite(ball.Spin[0]) &&
               std::isfinite(ball.Spin[1]) && std::isfinite(ball.Spin[2]);
    });
}

// Positions and orientations stay where they are; only motion is zeroed, so AnyMoving is false
// afterwards and the loop cannot go on.
void StopAll(ShotKeyframe& keyframe) {
    for (BallState& ball : keyframe.Balls) {
        ball.Moving = 0;
        ball.Velocity = {};
        std::fill(std::begin(ball.Spin), std::end(ball.Spin), 0.0);
    }
}

// A zero-length step replaces the keyframe before it and hands its sounds to the following step.
void MergeZeroSteps(std::vector<ShotKeyframe>& keyframes, SoundRecorder& recorder) {
    // Keyframe 0, the strike, is never merged because k starts at 1.
    for (size_t k = 1; k < keyframes.size();) {
        if (keyframes[k].Time != 0.0) {
            ++k;
            continue;
        }
        // Example: times 0, 0.2, 0, 0.3; at k=2 the zero step takes the time 0.2 and the keyframe
        // before it is erased, giving 0, 0.2, 0.3 with the later state; k is not advanced because
        // the list shifted down.
        keyframes[k].Time = keyframes[k - 1].Time;
        keyframes.erase(keyframes.begin() + static_cast<std::ptrdiff_t>(k - 1));
        recorder.MergeFrames(k - 1, 1);
    }
}

}  // namespace

bool SimulateShot(Physics& physics, std::vector<ShotKeyframe>& keyframes, ShotReport& report) {
    if (keyframes.empty())
        return false;
    // Only the strike keyframe survives from earlier calls; the reserve below only sets capacity.
    keyframes.resize(1);
    report.Reset();
    SoundRecorder& recorder = SoundRecorder::Instance();
    recorder.Clear();
    const size_t ballCount = keyframes[0].Balls.size();
    keyframes.reserve(3 * ballCount);

    bool complete = true;
    double simulated = 0.0;
    for (size_t steps = 0; AnyMoving(keyframes.back()); ++steps) {
        // The caps are tested before each new step, so all steps simulated so far are kept, and
        // `simulated` may pass kMaxShotSeconds by one step's length before this test sees it.
        if (steps == kMaxShotSteps || simulated > kMaxShotSeconds) {
            complete = false;
            StopAll(keyframes.back());
            break;
        }
        recorder.BeginFrame();
        keyframes.emplace_back();
        keyframes.back().Balls.reserve(ballCount);
        // Taken after emplace_back, because growing the vector may move its elements and an
        // earlier reference would dangle.
        ShotKeyframe& previous = keyframes[keyframes.size() - 2];
        const bool stepped = physics.Simulate(previous, keyframes.back(), report);
        if (!stepped || !IsFinite(keyframes.back())) {
            complete = false;
            // The bad keyframe is discarded and the balls are frozen in the last good one.
            keyframes.pop_back();
            StopAll(keyframes.back());
            break;
        }
        simulated += keyframes.back().Time;
    }
    MergeZeroSteps(keyframes, recorder);
    return complete;
}
