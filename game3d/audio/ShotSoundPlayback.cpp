/*
 * Merges the recorder's frames for all the passed keyframes into one, compresses it, takes it out
 * and hands it to the sound player; zero keyframes or an empty frame play nothing.
 */
#include "game3d/audio/ShotSoundPlayback.h"

#include "game3d/audio/SoundPlayer.h"
#include "game3d/sound/SoundRecorder.h"

#include <cstdint>
#include <vector>

bool ShotSoundPlayback::PassKeyframes(size_t passed) {
    if (passed == 0)
        return false;
    SoundRecorder& recorder = SoundRecorder::Instance();
    if (passed > 1)
        recorder.MergeFrames(0, passed - 1);
    recorder.Compress(true);
    std::vector<uint8_t> frame;
    recorder.TakeFrame(frame);
    if (frame.empty())
        return false;
    SoundPlayer::Instance().PlayFrame(frame);
    return true;
}
