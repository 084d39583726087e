// The module's hold-back of fast-repeating link messages (cue orientation, cue-ball placement, camera
// view): a burst of one code is merged into its last message, held copies go out oldest first.
#pragma once

#include "gamelink/LinkMessage.h"

#include <cstdint>
#include <functional>
#include <vector>

class LinkHoldBack {
public:
    using SendFunction = std::function<bool(const LinkMessage&)>;

    static constexpr uint32_t BurstMs = 100;
    static constexpr uint32_t FlushIntervalMs = 50;
    static constexpr int32_t MaxHeld = 11;

    // Holds `message` when it follows the last one of its code within BurstMs (at most MaxHeld times
    // in a row); otherwise sends everything held and then the message. True when held or accepted.
    bool Offer(const LinkMessage& message, uint32_t now, const SendFunction& send);

    // Sends held copies oldest first. Unforced: at most every FlushIntervalMs, and only copies that
    // have had no newer one for more than BurstMs.
    void Flush(bool force, uint32_t now, const SendFunction& send);

private:
    struct Slot {
        int32_t count = -1;
        uint32_t time = 0;
        uint32_t code = 0;
        std::vector<uint8_t> payload;
    };

    Slot m_slots[LastGameCode - FirstGameCode + 1];
    uint32_t m_lastFlush = 0;
};
