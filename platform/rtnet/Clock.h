// The layer's millisecond clock: handshake retries, send pacing, pings and time-outs all run on it
// (the transport's own timers included). Tests speed it up to see time-outs without waiting.
#pragma once

#include <cstdint>

namespace rtnet {

class Clock {
public:
    // Milliseconds; wraps around after 2^32 like the multimedia timer.
    static uint32_t Now();
    // From now on the clock runs factor times as fast as real time (1 is real time).
    static void SetSpeed(uint32_t factor);
};

}  // namespace rtnet
