// The working state of one call of Physics::Simulate. Physics keeps one and refills it every step,
// so that a step reuses the buffers of the previous one instead of allocating.
#pragma once

#include "engine3d/scene/Point2D.h"
#include "game3d/physics/BallMotion.h"
#include "game3d/physics/PhysicsEvent.h"

#include <cstdint>
#include <vector>

struct StepContext {
    double EarliestEventTime = 0.0;
    double EarliestStopTime = 0.0;
    double Step = 0.0;
    std::vector<Point2D> StartPositions;  // of the current sub-step
    std::vector<Point2D> EndPositions;
    std::vector<Point2D> Displacements;
    std::vector<double> StopTimes;
    std::vector<PhysicsEvent> Events;  // the first EventCount are in use
    size_t EventCount = 0;

    std::vector<BallMotion> Motions;  // the path of every ball from the input keyframe
    // What the involved balls carry through the resolution of the step's events.
    std::vector<Point2D> WorkingVelocities;
    std::vector<Point2D> WorkingSpins;  // roll-rate vector in the table plane
    std::vector<double> WorkingVerticalSpins;
    std::vector<uint8_t> Involved;
};
