/*
 * Builds each table's registered names and its FNV-1a signature over names and directions in
 * declaration order, and finds a procedure's index from its invoker.
 */
#include "platform/rtnet/RpcTable.h"

#include <stdexcept>

namespace rtnet {

namespace {
uint32_t Fnv1a(uint32_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}
}  // namespace

RpcTable::RpcTable(const std::string& interfaceName, std::vector<RpcProcedure> procedures)
    : m_procedures(std::move(procedures)) {
    // An RpcEvent stores the index as a uint8_t, so at most 255 procedures are allowed.
    if (m_procedures.size() > kMaxProcedures)
        throw std::length_error("rtnet: more remote procedures than an 8-bit index can name");
    m_signature = 2166136261u;
    for (const RpcProcedure& procedure : m_procedures) {
        m_registeredNames.push_back("RPC_" + interfaceName + "_" + procedure.name);
        const std::string& name = m_registeredNames.back();
        // Hashing the terminating NUL marks where each name ends, so the names "ab","c" and
        // "a","bc" give different signatures.
        m_signature = Fnv1a(m_signature, name.data(), name.size() + 1);
        m_signature = Fnv1a(m_signature, &procedure.direction, 1);
    }
}

int RpcTable::FindIndex(RpcInvoker invoke) const {
    for (size_t i = 0; i < m_procedures.size(); ++i)
        if (m_procedures[i].invoke == invoke)
            return static_cast<int>(i);
    return -1;
}

}  // namespace rtnet
