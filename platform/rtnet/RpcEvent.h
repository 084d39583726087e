// One remote-procedure call built and ready to send: the procedure's place in its table and the coded
// arguments. Reference counted, so one event can be posted to several connections of its class.
#pragma once

#include "platform/rtnet/BitStream.h"
#include "platform/rtnet/RefObject.h"

#include <cstdint>

namespace rtnet {

class RpcTable;

class RpcEvent : public RefObject {
public:
    // Arguments of one event are at most this many bytes once coded.
    static constexpr size_t kMaxArgumentBytes = 4096;

    RpcEvent(const RpcTable& table, uint8_t index) : m_table(table), m_index(index), m_arguments(kMaxArgumentBytes) {}

    const RpcTable& GetTable() const { return m_table; }
    uint8_t GetIndex() const { return m_index; }
    BitStream& Arguments() { return m_arguments; }
    const BitStream& Arguments() const { return m_arguments; }

private:
    const RpcTable& m_table;
    uint8_t m_index;
    BitStream m_arguments;
};

using RpcEventPtr = RefPtr<RpcEvent>;

}  // namespace rtnet
