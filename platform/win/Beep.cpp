// The tone of win::Beep, made on the fly and queued on an SDL audio device that stays open.
#include "platform/sys/MessageBox.h"
#include "platform/win/Win.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace win {

namespace {

constexpr int kRate = 44100;
// Short ramps at both ends keep the tone from clicking.
constexpr double kRampSeconds = 0.008;
constexpr float kLevel = 0.35f;

// In test mode tones are recorded here instead of played; TakeBeeps drains the list.
std::mutex g_recordLock;
std::vector<BeepRecord> g_recorded;

SDL_AudioDeviceID OpenDevice() {
    // The device is opened once and kept; a failed open leaves 0, so the next call tries again.
    static SDL_AudioDeviceID device = 0;
    if (device != 0)
        return device;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device != 0)
        SDL_PauseAudioDevice(device, 0);
    return device;
}

std::vector<float> Tone(DWORD frequency, DWORD milliseconds) {
    // 200 ms gives 44100 * 200 / 1000 = 8820 samples.
    const size_t count = static_cast<size_t>(kRate) * milliseconds / 1000;
    std::vector<float> samples(count);
    const double step = 2.0 * M_PI * frequency / kRate;
    const double seconds = static_cast<double>(count) / kRate;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Gain rises from 0 over the first 8 ms (about 353 samples), falls to 0 over the last 8
        // ms, and is 1 in between. A tone shorter than 16 ms never reaches full level: at 5 ms
        // into a 10 ms tone the gain is 0.625.
        const double ramp = std::min({1.0, t / kRampSeconds, (seconds - t) / kRampSeconds});
        samples[i] = kLevel * static_cast<float>(ramp * std::sin(step * static_cast<double>(i)));
    }
    return samples;
}

}  // namespace

bool Beep(DWORD frequency, DWORD milliseconds) {
    if (sys::IsTestMode()) {
        std::lock_guard<std::mutex> hold(g_recordLock);
        // A zero frequency is recorded here too, though playing rejects it.
        g_recorded.push_back({frequency, milliseconds});
        return true;
    }
    const SDL_AudioDeviceID device = OpenDevice();
    if (device == 0 || frequency == 0)
        return false;
    const std::vector<float> samples = Tone(frequency, milliseconds);
    return SDL_QueueAudio(device, samples.data(), static_cast<Uint32>(samples.size() * sizeof(float))) == 0;
}

std::vector<BeepRecord> TakeBeeps() {
    std::lock_guard<std::mutex> hold(g_recordLock);
    std::vector<BeepRecord> taken;
    // Swapping under the lock hands over every recorded tone and leaves the list empty for the
    // next call.
    taken.swap(g_recorded);
    return taken;
}

}  // namespace win
