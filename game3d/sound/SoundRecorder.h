// The sound track of a shot: one frame of event bytes per simulation step, recorded while the shot is
// simulated, compressed, sent to the peer and taken frame by frame while the keyframes play back.
// An event byte holds the sound event in bits 0-2 and the volume level 0-31 in bits 3-7.
#pragma once

#include "common/Singleton.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class SoundRecorder : public Singleton<SoundRecorder> {
public:
    void Clear();
    void BeginFrame();
    bool Record(uint32_t event, float volume);
    void MergeFrames(size_t index, size_t count);
    void Compress(bool firstOnly);
    void TakeFrame(std::vector<uint8_t>& out);
    void Serialize(std::vector<uint8_t>& out) const;
    bool PlayBack(const std::vector<uint8_t>& payload);

    size_t FrameCount() const { return m_frameStarts.size() - m_taken; }

protected:
    SoundRecorder() = default;

private:
    size_t FrameEnd(size_t frame) const;
    static size_t CompressFrame(const uint8_t* bytes, size_t count, uint8_t* out);

    // All frames back to back, so that recording a shot reuses one buffer instead of one per step.
    std::vector<uint8_t> m_bytes;
    std::vector<size_t> m_frameStarts;
    // Frames already taken by the playback: the first m_taken entries of m_frameStarts.
    size_t m_taken = 0;
};
