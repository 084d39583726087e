// The frame clock of the 3D module: running time, time of the last frame and frames per second.
#pragma once

#include "common/Singleton.h"
#include "engine3d/render/PerfTimer.h"

class GlobalTimer : public Singleton<GlobalTimer>, public PerfTimer {
public:
    // Once per frame, before anything reads the clock.
    void Update();

    double time = 0.0;
    double elapsedTime = 0.0;
    double lastFpsTime = 0.0;
    uint32_t frames = 0;
    double framesPerSecond = 0.0;

protected:
    GlobalTimer() = default;
};
