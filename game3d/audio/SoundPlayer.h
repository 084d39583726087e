// The module's sounds: the thirteen samples of the sound library "sounds.dat" and the choice of sample
// for each sound event. The library is built from "BuilderData/Sounds/" when it is missing or unreadable.
// Without a device or a complete library the player stays silent and every call does nothing.
#pragma once

#include "common/Singleton.h"
#include "game3d/audio/SoundSample.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SoundPlayer : public Singleton<SoundPlayer> {
public:
    static constexpr size_t SoundCount = 13;

    ~SoundPlayer() override;

    void Init();
    void Attach();
    bool IsReady() const;
    void Play(uint32_t event, float volume);
    void Stop(uint32_t event);
    // One frame of a shot's sound track: event bytes with the event in bits 0-2, the level 0-31 above.
    void PlayFrame(const std::vector<uint8_t>& bytes);
    void PlaySound(size_t index, float volume);
    void StopSound(size_t index);
    void Shutdown();

    // The source file in "BuilderData/Sounds/" of the sound with this index (0-12).
    static const char* SourceFile(size_t index);
    const std::string& LibraryName() const { return m_name; }
    const SoundSample* Sample(size_t index) const { return index < m_samples.size() ? &m_samples[index] : nullptr; }

protected:
    SoundPlayer();

private:
    bool BuildLibrary();
    bool LoadLibrary();

    std::string m_name;
    std::vector<SoundSample> m_samples;
};
