#include "platform/rtnet/AnswerLimiter.h"

#include <algorithm>

namespace rtnet {

namespace {
constexpr uint32_t kFull = AnswerLimiter::kBurst * 1000;
}

uint32_t AnswerLimiter::Refilled(const Bucket& bucket, uint32_t now) {
    const uint64_t gained = uint64_t(now - bucket.last) * kPerSecond;
    return static_cast<uint32_t>(std::min<uint64_t>(kFull, bucket.milliTokens + gained));
}

// Sources whose bucket has filled up again are forgotten first; a table still full (a flood of forged
// sources) starts afresh rather than refusing every new source, real players among them.
void AnswerLimiter::MakeRoom(uint32_t now) {
    std::erase_if(m_buckets, [now](const auto& entry) { return Refilled(entry.second, now) == kFull; });
    if (m_buckets.size() >= kMaxSources)
        m_buckets.clear();
}

bool AnswerLimiter::Allow(const IPAddress& to, uint32_t now) {
    auto found = m_buckets.find(to);
    if (found == m_buckets.end()) {
        if (m_buckets.size() >= kMaxSources)
            MakeRoom(now);
        found = m_buckets.emplace(to, Bucket{kFull, now}).first;
    }
    Bucket& bucket = found->second;
    bucket.milliTokens = Refilled(bucket, now);
    bucket.last = now;
    if (bucket.milliTokens < 1000)
        return false;
    bucket.milliTokens -= 1000;
    return true;
}

}  // namespace rtnet
