/*
 * Load checks a canonical 44-byte PCM WAV header and keeps a copy of the data. Prepare sets the
 * loudness range and makes the first buffers; Play takes the first idle buffer, refilling one
 * whose earlier fill failed, or adds a new one. m_buffers and m_filled run in parallel and are
 * only appended together in CreateBuffer. Loading and making buffers both need the device to
 * exist.
 */
#include "game3d/audio/SoundSample.h"

#include "game3d/audio/SoundDevice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint32_t kFormatChunkSize = 16;

template <class T>
T ReadLittle(const uint8_t* bytes) {
    // The memcpy reads in host order, so the build only compiles where that order is
    // little-endian.
    static_assert(std::endian::native == std::endian::little);
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

bool HasTag(const uint8_t* bytes, const char* tag) { return std::memcmp(bytes, tag, 4) == 0; }

// NaN and infinities become 0, so they never reach the buffer level.
float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

}  // namespace

SoundSample::SoundSample() { m_buffers.reserve(MaxBuffers); }

SoundSample::~SoundSample() = default;

bool SoundSample::Load(const uint8_t* header, size_t size) {
    // A sample loads only once; a second Load is refused while data is held.
    if (!SoundDevice::Instance().Output() || m_data || !header || size < HeaderSize)
        return false;
    // The tags must sit at fixed offsets (RIFF 0, WAVE 8, fmt 12, data 36), so a file with any
    // extra chunk is refused.
    if (!HasTag(header, "RIFF") || !HasTag(header + 8, "WAVE") || !HasTag(header + 12, "fmt ") ||
        !HasTag(header + 36, "data"))
        return false;
    if (ReadLittle<uint32_t>(header + 16) != kFormatChunkSize || ReadLittle<uint16_t>(header + 20) != kFormatPcm)
        return false;
    snd::PcmFormat format;
    format.channels = ReadLittle<uint16_t>(header + 22);
    format.samplesPerSecond = ReadLittle<uint32_t>(header + 24);
    format.avgBytesPerSecond = ReadLittle<uint32_t>(header + 28);
    format.blockAlign = ReadLittle<uint16_t>(header + 32);
    format.bitsPerSample = ReadLittle<uint16_t>(header + 34);
    const uint32_t dataSize = ReadLittle<uint32_t>(header + 40);
    // A header whose fields contradict each other could never make a buffer: refused here already.
    if (dataSize > size - HeaderSize || dataSize == 0 || !snd::IsPlayableFormat(format) ||
        dataSize % format.blockAlign != 0)
        return false;
    // nothrow makes a failed allocation return false instead of throwing.
    m_data.reset(new (std::nothrow) uint8_t[dataSize]);
    if (!m_data)
        return false;
    std::memcpy(m_data.get(), header + HeaderSize, dataSize);
    m_dataSize = dataSize;
    m_format = format;
    return true;
}

bool SoundSample::Prepare(uint32_t count, float minimum, float maximum) {
    if (!m_data)
        return false;
    m_minVolume = Clamp01(minimum);
    m_maxVolume = Clamp01(maximum);
    bool ready = true;
    for (uint32_t i = 0; i < count; ++i) {
        // Keeps making the remaining buffers after a failure, but the result reports it.
        if (!CreateBuffer(false) || !m_filled.back())
            ready = false;
    }
    return ready;
}

snd::Buffer* SoundSample::CreateBuffer(bool forceNew) {
    snd::Device* device = SoundDevice::Instance().Output();
    if (!m_data || !device || m_buffers.size() >= MaxBuffers)
        return nullptr;
    std::unique_ptr<snd::Buffer> buffer;
    // Duplicates share the first buffer's samples.
    if (!m_buffers.empty() && !forceNew)
        buffer = device->DuplicateBuffer(*m_buffers.front());
    if (!buffer)
        buffer = device->CreateBuffer(m_format, m_dataSize);
    if (!buffer)
        return nullptr;
    // The buffer is kept even if filling failed; its flag lets Play retry the fill later.
    const bool filled = FillBuffer(*buffer);
    m_buffers.push_back(std::move(buffer));
    m_filled.push_back(filled);
    return m_buffers.back().get();
}

bool SoundSample::FillBuffer(snd::Buffer& buffer) { return m_data && buffer.Write(m_data.get(), m_dataSize); }

int32_t SoundSample::BufferVolume(float loudness) {
    const float level = Clamp01(loudness);
    // Example: level 1 gives -3000 - (-3000) = 0, level 0.5 gives -1500, and level 0 gives -3000.
    return -3000 - static_cast<int32_t>(-3000.0f * level);
}

bool SoundSample::Play(float volume) {
    snd::Buffer* chosen = nullptr;
    for (size_t i = 0; i < m_buffers.size() && !chosen; ++i) {
        if (m_buffers[i]->IsPlaying())
            continue;
        if (!m_filled[i])
            m_filled[i] = FillBuffer(*m_buffers[i]);
        if (m_filled[i])
            chosen = m_buffers[i].get();
    }
    // No free buffer: one more, unless the mixer has no voice left, and then the sound is skipped.
    if (!chosen) {
        snd::Buffer* added = CreateBuffer(false);
        // CreateBuffer returns null once 32 buffers exist or the device makes none.
        if (!added || !m_filled.back())
            return false;
        chosen = added;
    }
    // Example: range 0.05 to 0.5 at volume 1 gives 0.5; an out-of-range result is clamped by
    // BufferVolume.
    const float loudness = m_minVolume + (m_maxVolume - m_minVolume) * volume;
    chosen->SetVolume(BufferVolume(loudness));
    return chosen->Play();
}

void SoundSample::StopAll() {
    for (auto& buffer : m_buffers) {
        if (buffer->IsPlaying())
            buffer->Stop();
    }
}

size_t SoundSample::PlayingCount() const {
    return static_cast<size_t>(
        std::count_if(m_buffers.begin(), m_buffers.end(), [](const auto& buffer) { return buffer->IsPlaying(); }));
}
