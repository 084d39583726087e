#include "game3d/sound/SoundRecorder.h"

#include "gamelink/ShotSoundTrack.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint32_t kEventCount = 7;  // events 0-6 survive compression; 7 is dropped
constexpr uint8_t kBallHitBall = 0;
constexpr uint8_t kBallGroupA = 1;
constexpr uint8_t kBallGroupB = 2;

uint8_t EventByte(uint32_t level, uint32_t event) { return static_cast<uint8_t>(((level << 3) & 255) | (event & 7)); }

// trunc(volume x 31), kept in a range where the conversion to an integer is defined.
uint32_t VolumeLevel(float volume) {
    const float scaled = volume * 31.0f;
    if (!std::isfinite(scaled))
        return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(std::clamp(scaled, -1024.0f, 1024.0f)));
}

}  // namespace

void SoundRecorder::Clear() {
    m_bytes.clear();
    m_frameStarts.clear();
}

void SoundRecorder::BeginFrame() { m_frameStarts.push_back(m_bytes.size()); }

bool SoundRecorder::Record(uint32_t event, float volume) {
    if (m_frameStarts.empty())
        return false;
    m_bytes.push_back(EventByte(VolumeLevel(volume), event));
    return true;
}

size_t SoundRecorder::FrameEnd(size_t frame) const {
    return frame + 1 < m_frameStarts.size() ? m_frameStarts[frame + 1] : m_bytes.size();
}

void SoundRecorder::MergeFrames(size_t index, size_t count) {
    // Frames lie back to back: joining a frame into the next one only drops the boundary between them.
    for (size_t i = 0; i < count && index + 1 < m_frameStarts.size(); ++i)
        m_frameStarts.erase(m_frameStarts.begin() + static_cast<std::ptrdiff_t>(index + 1));
}

size_t SoundRecorder::CompressFrame(const uint8_t* bytes, size_t count, uint8_t* out) {
    uint32_t counts[kEventCount] = {};
    uint32_t levels[kEventCount] = {};
    for (size_t i = 0; i < count; ++i) {
        const uint32_t event = bytes[i] & 7;
        if (event >= kEventCount)
            continue;
        ++counts[event];
        levels[event] = std::max<uint32_t>(levels[event], bytes[i] >> 3);
    }
    size_t written = 0;
    for (uint32_t event = 0; event < kEventCount; ++event) {
        if (counts[event] == 0)
            continue;
        out[written++] = EventByte(levels[event], event);
        if (event != kBallHitBall)
            continue;
        // Several clicks in one frame add the ball-group sounds, the second one softer for exactly three.
        if (counts[event] >= 2)
            out[written++] = EventByte(levels[event], kBallGroupA);
        if (counts[event] == 3)
            out[written++] = EventByte(levels[event] / 3, kBallGroupB);
        else if (counts[event] >= 4)
            out[written++] = EventByte(levels[event], kBallGroupB);
    }
    return written;
}

void SoundRecorder::Compress(bool firstOnly) {
    // A compressed frame is never longer than the frame it came from, so frames shrink in place.
    size_t write = 0;
    for (size_t frame = 0; frame < m_frameStarts.size(); ++frame) {
        const size_t start = m_frameStarts[frame];
        const size_t end = FrameEnd(frame);
        m_frameStarts[frame] = write;
        if (frame == 0 || !firstOnly) {
            uint8_t packed[kEventCount + 2];
            const size_t count = CompressFrame(m_bytes.data() + start, end - start, packed);
            std::copy(packed, packed + count, m_bytes.begin() + static_cast<std::ptrdiff_t>(write));
            write += count;
        } else {
            std::copy(m_bytes.begin() + static_cast<std::ptrdiff_t>(start),
                      m_bytes.begin() + static_cast<std::ptrdiff_t>(end),
                      m_bytes.begin() + static_cast<std::ptrdiff_t>(write));
            write += end - start;
        }
    }
    m_bytes.resize(m_frameStarts.empty() ? m_bytes.size() : write);
}

void SoundRecorder::TakeFrame(std::vector<uint8_t>& out) {
    if (m_frameStarts.empty())
        return;
    const size_t end = FrameEnd(0);
    out.assign(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(end));
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(end));
    m_frameStarts.erase(m_frameStarts.begin());
    for (size_t& start : m_frameStarts)
        start -= end;
}

void SoundRecorder::Serialize(std::vector<uint8_t>& out) const {
    ShotSoundTrack::WriteCount(m_frameStarts.size(), out);
    for (size_t frame = 0; frame < m_frameStarts.size(); ++frame) {
        const size_t start = m_frameStarts[frame];
        const size_t end = FrameEnd(frame);
        out.push_back(static_cast<uint8_t>(end - start));
        out.insert(out.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(start),
                   m_bytes.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

bool SoundRecorder::PlayBack(const std::vector<uint8_t>& payload) {
    Clear();
    size_t frames = 0;
    size_t p = 0;
    if (!ShotSoundTrack::ReadCount(payload, p, frames) || payload.size() < 3 || frames == 0)
        return true;
    for (size_t frame = 0; frame < frames; ++frame) {
        if (p >= payload.size())
            return true;
        BeginFrame();
        const size_t n = payload[p++];
        if (n == 0)
            continue;
        if (p + n > payload.size())
            return false;
        m_bytes.insert(m_bytes.end(), payload.begin() + static_cast<std::ptrdiff_t>(p),
                       payload.begin() + static_cast<std::ptrdiff_t>(p + n));
        p += n;
    }
    return true;
}
