// The sound track of a shot (link code 132): a frame count, then per frame a byte count and its event
// bytes. A track of more than 255 frames starts with a zero byte and a 4-byte little-endian count, so
// every frame's sounds arrive while shorter tracks keep their one-byte form.
#pragma once

#include "common/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ShotSoundTrack {
public:
    using Frames = std::vector<std::vector<uint8_t>>;

    static constexpr size_t MaxShortFrames = 255;
    static constexpr size_t MaxFrameBytes = 255;

    static void WriteCount(size_t count, std::vector<uint8_t>& out) {
        if (count <= MaxShortFrames) {
            out.push_back(static_cast<uint8_t>(count));
        } else {
            out.push_back(0);
            AppendLittle(out, static_cast<uint32_t>(count), 4);
        }
    }

    static void Write(const Frames& frames, std::vector<uint8_t>& out) {
        WriteCount(frames.size(), out);
        for (const auto& frame : frames) {
            // A compressed frame holds at most nine bytes; a longer one is cut rather than garble the track.
            const size_t count = frame.size() < MaxFrameBytes ? frame.size() : MaxFrameBytes;
            out.push_back(static_cast<uint8_t>(count));
            out.insert(out.end(), frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(count));
        }
    }

    // False, leaving `frames` empty, unless the payload holds every frame it announces; bytes after the
    // last frame are ignored.
    static bool Read(const std::vector<uint8_t>& payload, Frames& frames) {
        frames.clear();
        size_t position = 0;
        size_t count = 0;
        if (!ReadCount(payload, position, count))
            return false;
        for (size_t frame = 0; frame < count; ++frame) {
            if (position >= payload.size() || payload[position] > payload.size() - position - 1) {
                frames.clear();
                return false;
            }
            const size_t bytes = payload[position++];
            frames.emplace_back(payload.begin() + static_cast<std::ptrdiff_t>(position),
                                payload.begin() + static_cast<std::ptrdiff_t>(position + bytes));
            position += bytes;
        }
        return true;
    }

    // The frame count at the start of a track; false when the payload holds no count of either form.
    static bool ReadCount(const std::vector<uint8_t>& payload, size_t& position, size_t& count) {
        if (payload.empty())
            return false;
        count = payload[position++];
        if (count != 0 || payload.size() == 1)
            return true;
        if (payload.size() < 5)
            return false;
        count = GetLittle(&payload[position], 4);
        position += 4;
        // The long form is written only for tracks the short one cannot hold.
        return count > MaxShortFrames;
    }
};
