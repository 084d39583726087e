// One sound of the library: its PCM samples and the buffers that play them, so that the sound can be
// heard several times at once. The loudness range maps an event's volume to the buffer's level.
#pragma once

#include "platform/sound/SoundOutput.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class SoundSample {
public:
    static constexpr size_t MaxBuffers = 32;
    static constexpr size_t HeaderSize = 44;

    SoundSample();
    ~SoundSample();
    SoundSample(SoundSample&&) noexcept = default;
    SoundSample& operator=(SoundSample&&) noexcept = default;

    // Takes the samples of a WAV file with the canonical 44-byte PCM header; any other layout is refused.
    bool Load(const uint8_t* header, size_t size);
    // Sets the loudness range and makes count buffers; true when every one was made and filled.
    bool Prepare(uint32_t count, float minimum, float maximum);
    // Plays once on a free buffer, making one more when all are busy (up to MaxBuffers).
    bool Play(float volume);
    void StopAll();
    // A new buffer (a duplicate of the first one unless forceNew), already filled; null when none was made.
    snd::Buffer* CreateBuffer(bool forceNew);
    bool FillBuffer(snd::Buffer& buffer);

    // The buffer level in hundredths of a decibel for a loudness of 0 to 1: -3000 to 0.
    static int32_t BufferVolume(float loudness);

    bool IsEmpty() const { return !m_data; }
    size_t BufferCount() const { return m_buffers.size(); }
    size_t PlayingCount() const;
    const snd::PcmFormat& Format() const { return m_format; }
    uint32_t DataSize() const { return m_dataSize; }

private:
    snd::PcmFormat m_format;
    std::unique_ptr<uint8_t[]> m_data;
    uint32_t m_dataSize = 0;
    std::vector<std::unique_ptr<snd::Buffer>> m_buffers;
    std::vector<bool> m_filled;
    float m_minVolume = 0.0f;
    float m_maxVolume = 1.0f;
};
