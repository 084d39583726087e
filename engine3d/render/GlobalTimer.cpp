#include "engine3d/render/GlobalTimer.h"

void GlobalTimer::Update() {
    time = GetTime();
    elapsedTime = GetElapsedTime();
    ++frames;
    const double now = GetAbsoluteTime();
    // The rate averages the last stretch of more than one second; exactly one second is not enough.
    if (now - lastFpsTime > 1.0) {
        framesPerSecond = frames / (now - lastFpsTime);
        frames = 0;
        lastFpsTime = now;
    }
}
