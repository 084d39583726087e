/*
 * Plays PCM sounds through OpenAL. DeviceState owns the ALC device and its context and is shared
 * by the Device, each Buffer and each BufferMemory, so whichever is released last closes the
 * device. BufferMemory is one AL buffer plus a host copy of its samples, shared by a buffer and
 * its duplicates; each Buffer is one AL source playing that memory. Every call first makes this
 * device's context current, which fails until SetMixFormat has created the context, so
 * SetMixFormat must come before any buffer is made.
 */
#include "platform/sound/SoundOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace snd {

struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    // The context stops being current before it is destroyed, as OpenAL will not destroy a current
    // context, and it goes before the device it belongs to.
    ~DeviceState() {
        if (context) {
            if (alcGetCurrentContext() == context)
                alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device)
            alcCloseDevice(device);
    }

    // Every call goes to this device's context, whichever device a test opened last.
    bool MakeCurrent() const {
        if (!context)
            return false;
        return alcGetCurrentContext() == context || alcMakeContextCurrent(context) == ALC_TRUE;
    }
};

struct BufferMemory {
    std::shared_ptr<DeviceState> device;
    PcmFormat format;
    ALuint buffer = 0;
    std::vector<uint8_t> bytes;
    bool written = false;
    uint32_t attached = 0;  // sources that play this memory

    ~BufferMemory() {
        if (buffer && device->MakeCurrent())
            alDeleteBuffers(1, &buffer);
    }
};

namespace {

// Reads and clears the AL error flag; callers clear it with alGetError() before the call they
// check, so an earlier error is not blamed on that call.
bool NoError() { return alGetError() == AL_NO_ERROR; }

ALenum AlFormat(const PcmFormat& format) {
    if (format.channels == 1)
        return format.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return format.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

bool IsPlayableFormat(const PcmFormat& format) {
    if (format.channels != 1 && format.channels != 2)
        return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return false;
    if (format.samplesPerSecond < 1000 || format.samplesPerSecond > 192000)
        return false;
    // For example, stereo 16-bit at 44100 Hz needs blockAlign 4 and avgBytesPerSecond 176400.
    const uint32_t block = format.channels * format.bitsPerSample / 8u;
    return format.blockAlign == block && format.avgBytesPerSecond == format.samplesPerSecond * block;
}

Buffer::Buffer(std::shared_ptr<DeviceState> device, std::shared_ptr<BufferMemory> memory, uint32_t source)
    : m_device(std::move(device)), m_memory(std::move(memory)), m_source(source) {}

Buffer::~Buffer() {
    if (!m_device->MakeCurrent())
        return;
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    alDeleteSources(1, &m_source);
    if (m_attached)
        --m_memory->attached;
}

bool Buffer::Write(const void* data, uint32_t size) {
    if (!data || !m_device->MakeCurrent())
        return false;
    BufferMemory& memory = *m_memory;
    const size_t count = std::min<size_t>(size, memory.bytes.size());
    // Only the first count bytes are compared, so a shorter write that matches the start of what
    // was last uploaded counts as the same.
    const bool same = memory.written && std::memcmp(memory.bytes.data(), data, count) == 0;
    if (!same) {
        // The mixer keeps its own copy of the samples, which it lets be replaced only while no voice uses it.
        const bool onlyThis = memory.attached == (m_attached ? 1u : 0u);
        if (!onlyThis || IsPlaying())
            return false;
        // OpenAL refuses new data for a buffer that is still attached to a source, so this source
        // lets go of it first.
        if (m_attached) {
            alSourcei(m_source, AL_BUFFER, 0);
            m_attached = false;
            --memory.attached;
        }
        // Bytes past count keep their earlier contents (silence at first), and the whole memory is
        // uploaded.
        std::memcpy(memory.bytes.data(), data, count);
        alGetError();
        alBufferData(memory.buffer, AlFormat(memory.format), memory.bytes.data(),
                     static_cast<ALsizei>(memory.bytes.size()), static_cast<ALsizei>(memory.format.samplesPerSecond));
        // On failure written stays false, so a later write of the same bytes is not mistaken for
        // data already in the mixer.
        memory.written = NoError();
        if (!memory.written)
            return false;
    }
    if (m_attached)
        return true;
    alGetError();
    alSourcei(m_source, AL_BUFFER, static_cast<ALint>(memory.buffer));
    if (!NoError())
        return false;
    m_attached = true;
    ++memory.attached;
    return true;
}

bool Buffer::IsPlaying() const {
    if (!m_device->MakeCurrent())
        return false;
    ALint state = AL_INITIAL;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool Buffer::Play() {
    if (!m_attached || !m_device->MakeCurrent())
        return false;
    alGetError();
    alSourcePlay(m_source);
    return NoError();
}

void Buffer::Stop() {
    if (!m_device->MakeCurrent())
        return;
    alSourceStop(m_source);
    alSourceRewind(m_source);
}

bool Buffer::SetVolume(int32_t hundredthsOfDecibel) {
    if (!m_device->MakeCurrent())
        return false;
    // Hundredths of a decibel become amplitude as 10 to the power level/2000, so -2000 gives 0.1,
    // 0 gives 1 and -10000 gives 0.00001.
    const int32_t level = std::clamp<int32_t>(hundredthsOfDecibel, -10000, 0);
    alGetError();
    alSourcef(m_source, AL_GAIN, static_cast<ALfloat>(std::pow(10.0, level / 2000.0)));
    return NoError();
}

std::unique_ptr<Device> Device::OpenDefault() {
    auto state = std::make_shared<DeviceState>();
    state->device = alcOpenDevice(nullptr);
    if (!state->device)
        return nullptr;
    return std::unique_ptr<Device>(new Device(std::move(state)));
}

std::unique_ptr<Device> Device::OpenLoopback() {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE)
        return nullptr;
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto state = std::make_shared<DeviceState>();
    state->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !state->renderSamples)
        return nullptr;
    state->device = openLoopback(nullptr);
    if (!state->device)
        return nullptr;
    state->loopback = true;
    return std::unique_ptr<Device>(new Device(std::move(state)));
}

Device::~Device() = default;

bool Device::SetMixFormat(const PcmFormat& format) {
    // Once a context exists the mix format is fixed; later calls return true even when they ask
    // for a different format.
    if (m_state->context)
        return true;
    if (!IsPlayableFormat(format))
        return false;
    std::vector<ALCint> attributes;
    if (m_state->loopback) {
        // The loopback mix is always float stereo at LoopbackRate; the format asked for is only
        // validated.
        attributes = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      static_cast<ALCint>(LoopbackRate),
                      0};
    } else {
        attributes = {ALC_FREQUENCY, static_cast<ALCint>(format.samplesPerSecond), 0};
    }
    m_state->context = alcCreateContext(m_state->device, attributes.data());
    if (!m_state->context || !m_state->MakeCurrent())
        return false;
    // Every sound plays at the listener at its own level: no distance or direction.
    alDistanceModel(AL_NONE);
    return true;
}

std::unique_ptr<Buffer> Device::MakeBuffer(std::shared_ptr<BufferMemory> memory) {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (!NoError())
        return nullptr;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    if (!NoError()) {
        alDeleteSources(1, &source);
        return nullptr;
    }
    return std::unique_ptr<Buffer>(new Buffer(m_state, std::move(memory), source));
}

std::unique_ptr<Buffer> Device::CreateBuffer(const PcmFormat& format, uint32_t size) {
    // size must be whole frames: with 4-byte blocks, 4096 is accepted but 4098 is not.
    if (!IsPlayableFormat(format) || size == 0 || size % format.blockAlign != 0 || !m_state->MakeCurrent())
        return nullptr;
    auto memory = std::make_shared<BufferMemory>();
    memory->device = m_state;
    memory->format = format;
    alGetError();
    alGenBuffers(1, &memory->buffer);
    if (!NoError()) {
        memory->buffer = 0;
        return nullptr;
    }
    // Filled with silence: 8-bit PCM is unsigned with its midpoint at 0x80, and 16-bit PCM is
    // signed around 0.
    memory->bytes.assign(size, format.bitsPerSample == 8 ? 0x80 : 0);
    return MakeBuffer(std::move(memory));
}

std::unique_ptr<Buffer> Device::DuplicateBuffer(const Buffer& original) {
    // A duplicate shares its original's memory and AL buffer, which only the context of that
    // original's device can use.
    if (original.m_device != m_state || !m_state->MakeCurrent())
        return nullptr;
    return MakeBuffer(original.m_memory);
}

bool Device::Render(std::vector<float>& samples, uint32_t frames) {
    if (!m_state->loopback || !m_state->context)
        return false;
    // Two floats per frame, so 512 frames fill 1024 samples, zeroed before the mixer writes them.
    samples.assign(static_cast<size_t>(frames) * 2, 0.0f);
    m_state->renderSamples(m_state->device, samples.data(), static_cast<ALCsizei>(frames));
    return true;
}

}  // namespace snd
