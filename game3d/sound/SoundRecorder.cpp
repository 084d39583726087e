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
    m_taken = 0;
}

void SoundRecorder::BeginFrame() { m_frameStarts.push_back(m_bytes.size()); }

bool SoundRecorder::Record(uint32_t event, float volume) {
    if (FrameCount() == 0)
        return false;
    m_bytes.push_back(EventByte(VolumeLevel(volume), event));
    return true;
}

size_t SoundRecorder::FrameEnd(size_t frame) const {
    return frame + 1 < m_frameStarts.size() ? m_frameStarts[frame + 1] : m_bytes.size();
}

void SoundRecorder::MergeFrames(size_t index, size_t count) {
    // Frames lie back to back: joining a frame into the next ones only drops the boundaries between them.
    const size_t first = m_taken + index;
    if (first >= m_frameStarts.size())
        return;
    const size_t joined = std::min(count, m_frameStarts.size() - first - 1);
    if (index == 0) {
        // At the front (every drawn frame of a playback) the joined frame simply starts earlier.
        m_frameStarts[first + joined] = m_frameStarts[first];
        m_taken += joined;
        return;
    }
    const auto from = m_frameStarts.begin() + static_cast<std::ptrdiff_t>(first + 1);
    m_frameStarts.erase(from, from + static_cast<std::ptrdiff_t>(joined));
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
    if (FrameCount() == 0)
        return;
    uint8_t packed[kEventCount + 2];
    if (firstOnly) {
        // The first frame shrinks toward its end, so the frames after it stay where they are.
        const size_t start = m_frameStarts[m_taken];
        const size_t end = FrameEnd(m_taken);
        const size_t count = CompressFrame(m_bytes.data() + start, end - start, packed);
        m_frameStarts[m_taken] = end - count;
        std::copy(packed, packed + count, m_bytes.begin() + static_cast<std::ptrdiff_t>(end - count));
        return;
    }
    // A compressed frame is never longer than the frame it came from, so frames shrink in place.
    size_t write = 0;
    for (size_t frame = m_taken; frame < m_frameStarts.size(); ++frame) {
        const size_t start = m_frameStarts[frame];
        const size_t end = FrameEnd(frame);
        m_frameStarts[frame] = write;
        const size_t count = CompressFrame(m_bytes.data() + start, end - start, packed);
        std::copy(packed, packed + count, m_bytes.begin() + static_cast<std::ptrdiff_t>(write));
        write += count;
    }
    m_bytes.resize(write);
}

void SoundRecorder::TakeFrame(std::vector<uint8_t>& out) {
    if (FrameCount() == 0)
        return;
    const auto bytes = m_bytes.begin();
    out.assign(bytes + static_cast<std::ptrdiff_t>(m_frameStarts[m_taken]),
               bytes + static_cast<std::ptrdiff_t>(FrameEnd(m_taken)));
    // Taken frames stay behind the first one until the last is taken.
    if (++m_taken == m_frameStarts.size())
        Clear();
}

void SoundRecorder::Serialize(std::vector<uint8_t>& out) const {
    ShotSoundTrack::WriteCount(FrameCount(), out);
    for (size_t frame = m_taken; frame < m_frameStarts.size(); ++frame) {
        const size_t start = m_frameStarts[frame];
        const size_t end = FrameEnd(frame);
        out.push_back(static_cast<uint8_t>(end - start));
        out.insert(out.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(start),
                   m_bytes.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

bool SoundRecorder::PlayBack(const std::vector<uint8_t>& payload) {
    // The link's reader decides: a track it refuses leaves no frames, so no sounds rather than some.
    Clear();
    ShotSoundTrack::Frames frames;
    if (!ShotSoundTrack::Read(payload, frames))
        return false;
    for (const auto& frame : frames) {
        BeginFrame();
        m_bytes.insert(m_bytes.end(), frame.begin(), frame.end());
    }
    return true;
}
