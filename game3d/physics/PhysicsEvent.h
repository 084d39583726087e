// One event found while a step of the shot physics sweeps forward in time.
#pragma once

#include <cstdint>
#include <vector>

enum class PhysicsEventKind : uint32_t {
    Cushion = 0,  // a cushion segment
    Jaw = 1,  // a jaw point
    Ball = 2,  // one or more other balls
    Pocket = 3,
    Stop = 4,  // the ball comes to rest
};

struct PhysicsEvent {
    PhysicsEventKind Kind = PhysicsEventKind::Stop;
    double Time = 0.0;  // seconds from the start of the step
    uint32_t Ball = 0;
    uint32_t Segment = 0;
    uint32_t JawPoint = 0;
    uint32_t Pocket = 0;
    std::vector<uint32_t> OtherBalls;
};
