// The module's sound output device: the default device, or a loopback device whose mix tests read.
#pragma once

#include "common/Singleton.h"
#include "platform/sound/SoundOutput.h"

#include <cstdint>
#include <memory>

class SoundDevice : public Singleton<SoundDevice> {
public:
    ~SoundDevice() override;

    // True when a device exists or the default one opens.
    bool Create();
    // Tests: a device that mixes into memory.
    bool CreateLoopback();
    // Starts the 16-bit stereo 44100 Hz mix; without it nothing can play, so a refusal releases the device.
    bool SetupCooperation();
    void Release();

    snd::Device* Output() const { return m_device.get(); }

protected:
    SoundDevice() = default;

private:
    std::unique_ptr<snd::Device> m_device;
};
