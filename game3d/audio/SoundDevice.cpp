/*
 * Holds at most one device: both creators open one only when none is held. A refused mix format
 * releases the held device.
 */
#include "game3d/audio/SoundDevice.h"

SoundDevice::~SoundDevice() { Release(); }

bool SoundDevice::Create() {
    if (!m_device)
        m_device = snd::Device::OpenDefault();
    return m_device != nullptr;
}

bool SoundDevice::CreateLoopback() {
    if (!m_device)
        m_device = snd::Device::OpenLoopback();
    return m_device != nullptr;
}

bool SoundDevice::SetupCooperation() {
    if (!m_device)
        return false;
    snd::PcmFormat mix;
    mix.channels = 2;
    mix.samplesPerSecond = 44100;
    mix.bitsPerSample = 16;
    // A 4-byte block is 2 channels × 2 bytes, and the byte rate is 44100 × 4 = 176400.
    mix.blockAlign = 4;
    mix.avgBytesPerSecond = 176400;
    if (m_device->SetMixFormat(mix))
        return true;
    Release();
    return false;
}

void SoundDevice::Release() { m_device.reset(); }
