// How often this port answers one source (address and port) that has not proved anything yet: a
// bucket of a few answers that refills slowly, so that a forged source address cannot turn the port
// into a steady stream of datagrams toward someone else.
#pragma once

#include "platform/rtnet/IPAddress.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace rtnet {

class AnswerLimiter {
public:
    static constexpr uint32_t kBurst = 8;
    static constexpr uint32_t kPerSecond = 4;
    static constexpr size_t kMaxSources = 4096;

    // True (and one answer taken from the source's bucket) when the source may have an answer now.
    bool Allow(const IPAddress& to, uint32_t now);

private:
    struct Bucket {
        uint32_t milliTokens;
        uint32_t last;
    };

    static uint32_t Refilled(const Bucket& bucket, uint32_t now);
    void MakeRoom(uint32_t now);

    std::map<IPAddress, Bucket> m_buckets;
};

}  // namespace rtnet
