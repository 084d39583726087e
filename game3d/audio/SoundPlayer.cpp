/*
 * Init opens the device, then loads the library, builds it from the source folder when it will not
 * load and loads it again. Attach sets the device mix and gives each sample its table's buffer
 * count and loudness range; any failure clears all samples. An empty sample list is what makes
 * every play and stop call do nothing. Events pick a soft or a hard sample by volume.
 */
#include "game3d/audio/SoundPlayer.h"

#include "game3d/audio/SoundDevice.h"
#include "game3d/sound/SoundEvent.h"
#include "platform/resmod/ImageFile.h"
#include "platform/resmod/ResourceModule.h"
#include "platform/resmod/ResourceUpdate.h"

#include <cstdio>

namespace {

const std::string kSourceFolder = "BuilderData/Sounds/";

struct SoundEntry {
    const char* file;
    uint32_t buffers;
    float minimum;
    float maximum;
};

// By index; the resource identifier in the library is the index + 1.
constexpr SoundEntry kSounds[SoundPlayer::SoundCount] = {
    {"BALL_HIT_BALL_1.wav", 7, 0.001f, 1.0f},  {"BALL_HIT_BALL_2.wav", 7, 0.2f, 1.0f},
    {"BALL_CUSHION.wav", 8, 0.05f, 0.5f},      {"DROP_INTO_POCKET_1.wav", 4, 0.7f, 1.0f},
    {"DROP_INTO_POCKET_2.wav", 4, 0.7f, 1.0f}, {"HIT_CUE_BALL_1.wav", 1, 0.2f, 0.5f},
    {"HIT_CUE_BALL_2.wav", 1, 0.1f, 1.0f},     {"PLACE_BALL_ON_TABLE.wav", 2, 0.5f, 0.6f},
    {"BALL_GROUP_1.wav", 2, 0.2f, 1.0f},       {"BALL_GROUP_2.wav", 2, 0.1f, 1.0f},
    {"BALL_GROUP_3.wav", 2, 0.1f, 1.0f},       {"BALL_GROUP_4.wav", 2, 0.1f, 1.0f},
    {"SHUFFLE_RACK.wav", 1, 0.7f, 0.8f},
};

// The soft and the hard sound of each event, and the volume from which the hard one plays.
struct EventSounds {
    size_t soft;
    size_t hard;
    float threshold;
};

// Indexed by event. Example: event 0 at volume 0.1 is below 0.2 and plays sample 0; at 0.5 it
// plays sample 1. Where soft equals hard, the threshold changes nothing.
constexpr EventSounds kEventSounds[SoundEventCount] = {
    {0, 1, 0.2f}, {8, 9, 0.5f}, {10, 11, 0.5f}, {2, 2, 0.0f}, {3, 4, 0.5f}, {5, 6, 0.1f}, {7, 7, 0.0f}, {12, 12, 0.0f},
};

}  // namespace

SoundPlayer::SoundPlayer() : m_name("sounds.dat") {}

SoundPlayer::~SoundPlayer() { m_samples.clear(); }

const char* SoundPlayer::SourceFile(size_t index) { return index < SoundCount ? kSounds[index].file : nullptr; }

void SoundPlayer::Init() {
    m_samples.clear();
    if (!SoundDevice::Instance().Create())
        return;
    // A build is tried only when loading fails, and the library is loaded again only when the
    // build succeeded.
    if (!LoadLibrary() && BuildLibrary())
        LoadLibrary();
}

bool SoundPlayer::LoadLibrary() {
    std::string error;
    const auto library = resmod::ResourceModule::Load(m_name, &error);
    if (!library)
        return false;
    m_samples.clear();
    // Sized to the full count even when entries are missing, so sample indices always match the
    // table.
    m_samples.resize(SoundCount);
    for (size_t index = 0; index < SoundCount; ++index) {
        const auto* bytes = library->Find(resmod::kRtRcData, static_cast<uint32_t>(index + 1));
        // A missing or refused sound leaves its sample empty, which keeps the player silent at Attach.
        if (bytes && !bytes->empty())
            m_samples[index].Load(bytes->data(), bytes->size());
    }
    return true;
}

bool SoundPlayer::BuildLibrary() {
    // Built beside the library and renamed over it at the end, so a failed build never damages what is there.
    const std::string building = m_name + ".build";
    std::string error;
    std::vector<uint8_t> image;
    // The source library image is copied to the build path first, and the sounds are added as
    // resources into that copy.
    if (!resmod::ReadImageFile(kSourceFolder + m_name, image, error) ||
        !resmod::WriteImageFile(building, image, error)) {
        std::fprintf(stderr, "sounds: %s\n", error.c_str());
        return false;
    }
    auto update = resmod::ResourceUpdate::Begin(building, false, &error);
    bool built = update != nullptr;
    for (size_t index = 0; built && index < SoundCount; ++index) {
        std::vector<uint8_t> wave;
        std::string readError;
        // A missing or empty sound file is skipped, and the build goes on with the other sounds.
        if (!resmod::ReadImageFile(kSourceFolder + kSounds[index].file, wave, readError) || wave.empty())
            continue;
        if (update->Update(resmod::kRtRcData, static_cast<uint32_t>(index + 1), resmod::kLangEnUs, wave.data(),
                           wave.size()))
            std::fprintf(stderr, "> Add to sound library: %s\n", kSounds[index].file);
    }
    // A failure at End or at the rename also fails the build, and the partial file is removed.
    built = built && update->End(false, &error) && std::rename(building.c_str(), m_name.c_str()) == 0;
    if (!built) {
        std::fprintf(stderr, "sounds: cannot build %s: %s\n", m_name.c_str(), error.c_str());
        std::remove(building.c_str());
    }
    return built;
}

void SoundPlayer::Attach() {
    if (m_samples.empty())
        return;
    bool prepared = SoundDevice::Instance().SetupCooperation();
    // Stops at the first sample that cannot prepare all its buffers.
    for (size_t index = 0; prepared && index < m_samples.size(); ++index) {
        const SoundEntry& entry = kSounds[index];
        prepared = m_samples[index].Prepare(entry.buffers, entry.minimum, entry.maximum);
    }
    if (!prepared)
        m_samples.clear();
}

bool SoundPlayer::IsReady() const { return SoundDevice::Instance().Output() && !m_samples.empty(); }

void SoundPlayer::Play(uint32_t event, float volume) {
    if (!IsReady() || event >= SoundEventCount)
        return;
    const EventSounds& sounds = kEventSounds[event];
    PlaySound(volume < sounds.threshold ? sounds.soft : sounds.hard, volume);
}

void SoundPlayer::Stop(uint32_t event) {
    if (!IsReady() || event >= SoundEventCount)
        return;
    StopSound(kEventSounds[event].soft);
    // Keeps a sample that serves as both soft and hard from being stopped twice.
    if (kEventSounds[event].hard != kEventSounds[event].soft)
        StopSound(kEventSounds[event].hard);
}

void SoundPlayer::PlayFrame(const std::vector<uint8_t>& bytes) {
    if (!IsReady())
        return;
    for (const uint8_t byte : bytes)
        Play(byte & 7u, static_cast<float>(byte >> 3) / 31.0f);
}

void SoundPlayer::PlaySound(size_t index, float volume) {
    if (IsReady() && index < m_samples.size())
        m_samples[index].Play(volume);
}

void SoundPlayer::StopSound(size_t index) {
    if (IsReady() && index < m_samples.size())
        m_samples[index].StopAll();
}

void SoundPlayer::Shutdown() {
    // Samples are cleared before the device is released, so their buffers go before the device
    // that made them.
    m_samples.clear();
    SoundDevice::Instance().Release();
}
