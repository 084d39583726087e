// The sound output of the 3D module: an output device and its secondary buffers, each a PCM sound that
// plays once at a volume given in hundredths of a decibel. Tests render the mix through a loopback device.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace snd {

struct PcmFormat {
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t avgBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// 8- or 16-bit PCM, one or two channels, with a block alignment and byte rate that agree with them.
bool IsPlayableFormat(const PcmFormat& format);

struct DeviceState;
struct BufferMemory;

// One sound of the mix. Duplicates share their sample memory; a buffer keeps its device open until it
// is destroyed, so buffers may outlive the Device object that made them.
class Buffer {
public:
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    // Copies size bytes (at most the buffer's size) to the buffer's start. Writing the bytes the shared
    // memory already holds always succeeds; other bytes only while no buffer of the memory is in use.
    bool Write(const void* data, uint32_t size);
    bool IsPlaying() const;
    // Plays once from the current position; false when the buffer holds nothing or the mixer refuses.
    bool Play();
    // Stops and goes back to the start.
    void Stop();
    // -10000 (silence) to 0 (full level).
    bool SetVolume(int32_t hundredthsOfDecibel);

private:
    friend class Device;
    Buffer(std::shared_ptr<DeviceState> device, std::shared_ptr<BufferMemory> memory, uint32_t source);

    std::shared_ptr<DeviceState> m_device;
    std::shared_ptr<BufferMemory> m_memory;
    uint32_t m_source = 0;
    bool m_attached = false;
};

class Device {
public:
    // The system's default output; null when there is none.
    static std::unique_ptr<Device> OpenDefault();
    // A device that plays into memory: the mix is read with Render.
    static std::unique_ptr<Device> OpenLoopback();

    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Starts mixing in this format (float stereo at LoopbackRate on the loopback device whatever is asked).
    // Buffers can be made only once the mix runs.
    bool SetMixFormat(const PcmFormat& format);
    // Null when the format is not playable, size is 0 or the mixer has no voice left.
    std::unique_ptr<Buffer> CreateBuffer(const PcmFormat& format, uint32_t size);
    std::unique_ptr<Buffer> DuplicateBuffer(const Buffer& original);

    // Loopback only: the next frames of the mix as interleaved stereo at LoopbackRate, full scale 1.
    // Floats, so that silence is exactly zero (integer output is dithered).
    bool Render(std::vector<float>& samples, uint32_t frames);
    static constexpr uint32_t LoopbackRate = 44100;

private:
    explicit Device(std::shared_ptr<DeviceState> state) : m_state(std::move(state)) {}
    std::unique_ptr<Buffer> MakeBuffer(std::shared_ptr<BufferMemory> memory);

    std::shared_ptr<DeviceState> m_state;
};

}  // namespace snd
