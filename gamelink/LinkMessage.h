// What travels between the lobby client and the 3D module: message codes, the acknowledgement both
// sides answer with, the ping, and the names both sides build from the link identifier.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum LinkCode : uint32_t {
    LinkClosing = 0,
    LinkCueOrientation = 129,
    LinkCueBallPosition = 130,
    LinkCueStrike = 131,
    LinkShotSounds = 132,
    LinkShotTrack = 133,
    LinkTurnResult = 134,
    LinkTimeUp = 135,
    LinkChat = 136,
    LinkUnused = 137,
    LinkGameOver = 138,
    LinkCameraView = 139,
};

constexpr uint32_t FirstGameCode = LinkCueOrientation;
constexpr uint32_t LastGameCode = LinkCameraView;

// Returned by a link window for every message it accepts; any other answer is a failure.
constexpr uint32_t LinkAck = 0x4B53414B;

// Time-out of every link send and ping.
constexpr uint32_t LinkSendTimeoutMs = 5000;

// One link message as the sender hands it over; the data stays the caller's.
struct LinkMessage {
    uint32_t code = 0;
    uint32_t size = 0;
    const void* data = nullptr;
};

// A received game message as the module hands it to the game: the code and a copy of the payload.
struct LinkPayload {
    uint32_t code = 0;
    std::vector<uint8_t> bytes;
};

std::string LinkWindowClass(const std::string& linkId);
std::string LinkSharedMemoryName(const std::string& linkId);
