#include "platform/rtnet/ConnectAdmission.h"

namespace rtnet {

namespace {
bool Reached(uint32_t now, uint32_t when) { return static_cast<int32_t>(now - when) >= 0; }
}  // namespace

bool ConnectAdmission::Admit(const IPAddress& from, uint32_t cookie, uint32_t connectId, uint32_t now,
                             uint32_t lifetimeMs, const HoldsSlot& holdsSlot) {
    const auto key = std::make_tuple(from.netNum, from.port, cookie);
    const auto found = m_records.find(key);
    if (found != m_records.end() && !Reached(now, found->second.expires) && found->second.connectId != connectId &&
        holdsSlot(from, found->second.connectId))
        return false;
    if (found == m_records.end() && m_records.size() >= kMaxRecords) {
        Expire(now);
        // Every record is a source that answered a challenge from its own address; while that many
        // are live, new connects wait for them to age out.
        if (m_records.size() >= kMaxRecords)
            return false;
    }
    // A record lasts as long as the cookie it was made for, however often it is used.
    if (found != m_records.end() && !Reached(now, found->second.expires))
        found->second.connectId = connectId;
    else
        m_records[key] = Record{connectId, now + lifetimeMs};
    return true;
}

bool ConnectAdmission::Knows(const IPAddress& from, uint32_t cookie, uint32_t now) const {
    const auto found = m_records.find(std::make_tuple(from.netNum, from.port, cookie));
    return found != m_records.end() && !Reached(now, found->second.expires);
}

void ConnectAdmission::Expire(uint32_t now) {
    std::erase_if(m_records, [now](const auto& entry) { return Reached(now, entry.second.expires); });
}

}  // namespace rtnet
