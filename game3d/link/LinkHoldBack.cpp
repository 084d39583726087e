/*
 * Thins out bursts of in-range link codes. For each code, the first message after a pause goes out
 * at once, and later ones within BurstMs only overwrite that code's held copy. Flush later sends
 * the copies whose burst is over.
 */
#include "game3d/link/LinkHoldBack.h"

#include <algorithm>

bool LinkHoldBack::Offer(const LinkMessage& message, uint32_t now, const SendFunction& send) {
    if (message.code < FirstGameCode || message.code > LastGameCode)
        return send(message);
    Slot& slot = m_slots[message.code - FirstGameCode];
    // A slot starts at count -1, so the first message of a code is never held. Example: with
    // messages at 0, 30 and 60 ms, the one at 0 is sent, the ones at 30 and 60 are held, and only
    // the bytes from 60 remain.
    if (slot.count >= 0 && slot.count < MaxHeld && now - slot.time <= BurstMs) {
        const auto* bytes = static_cast<const uint8_t*>(message.data);
        slot.payload.assign(bytes, bytes + (bytes ? message.size : 0));
        slot.code = message.code;
        slot.count += 1;
        slot.time = now;
        return true;
    }
    // Held copies of every code go out ahead of this message.
    Flush(true, now, send);
    slot.time = now;
    slot.count = 0;
    return send(message);
}

void LinkHoldBack::Flush(bool force, uint32_t now, const SendFunction& send) {
    if (!force && now - m_lastFlush < FlushIntervalMs)
        return;
    std::vector<Slot*> due;
    for (Slot& slot : m_slots)
        if (slot.count > 0 && (force || now - slot.time > BurstMs))
            due.push_back(&slot);
    // Ages rather than times, so the clock's wrap-around does not upset the order.
    std::stable_sort(due.begin(), due.end(),
                     [now](const Slot* a, const Slot* b) { return now - a->time > now - b->time; });
    for (Slot* slot : due) {
        send(LinkMessage{slot->code, static_cast<uint32_t>(slot->payload.size()), slot->payload.data()});
        slot->time = now;
        slot->count = 0;
    }
    m_lastFlush = now;
}
