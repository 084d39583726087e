// Which transport connect each cookie (or arrangement token) has let through. A cookie admits one
// connect at a time, known by the transport's connect identifier; the transport repeats that connect
// until it is answered, and the repeats pass too. Another connect with the same cookie passes only
// once the first one holds no transport slot any more (a player who logs out and in again within the
// cookie's life), so one source cannot fill the transport's slots with a single cookie.
#pragma once

#include "platform/rtnet/IPAddress.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>

namespace rtnet {

class ConnectAdmission {
public:
    static constexpr size_t kMaxRecords = 4096;

    // Whether the transport still holds a slot for the connect from this source with this identifier.
    using HoldsSlot = std::function<bool(const IPAddress& from, uint32_t connectId)>;

    // True when the connect may go on: the first one for this source and cookie, a repeat of it, or
    // one after the earlier connect's slot is gone. The record lasts `lifetimeMs`, as long as the
    // cookie stays valid.
    bool Admit(const IPAddress& from, uint32_t cookie, uint32_t connectId, uint32_t now, uint32_t lifetimeMs,
               const HoldsSlot& holdsSlot);
    // Whether a live record stands for this source and cookie: the cookie was valid when it was made,
    // and stays so for the record's life, so the cookie need not be checked again.
    bool Knows(const IPAddress& from, uint32_t cookie, uint32_t now) const;
    void Expire(uint32_t now);
    size_t Size() const { return m_records.size(); }

private:
    struct Record {
        uint32_t connectId;
        uint32_t expires;
    };

    std::map<std::tuple<uint32_t, uint16_t, uint32_t>, Record> m_records;
};

}  // namespace rtnet
