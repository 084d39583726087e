// The remote procedures of one connection class, identified on the wire by their declaration order.
// Each procedure pairs a body (a member function of the class, run when the procedure arrives) with
// the builder Build<&Class::Body>(arguments...), which codes an event without sending it.
//
//     const rtnet::RpcTable& MasterServerInterface::Procedures() {
//         static const rtnet::RpcTable table("MasterServerInterface", {
//             rtnet::Rpc<&MasterServerInterface::c2mQueryPlayers>("c2mQueryPlayers", rtnet::RpcDirection::ToServer),
//             ...});
//         return table;
//     }
//     connection->PostEvent(Procedures().Build<&MasterServerInterface::c2mQueryPlayers>(number, anchor, ...));
//
// Arguments are coded by write/read (Marshal.h, or next to the program's own record types).
#pragma once

#include "platform/rtnet/Marshal.h"
#include "platform/rtnet/RpcEvent.h"

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace rtnet {

class EventConnection;

// Which side may send a procedure: either, only the side that connected (client to server), or only
// the side that accepted. A procedure that arrives against its direction ends the connection.
enum class RpcDirection : uint8_t { Any, ToServer, ToClient };

// Reads the arguments and runs the body; false when the arguments do not read.
using RpcInvoker = bool (*)(EventConnection& connection, BitStream& arguments);

struct RpcProcedure {
    std::string name;
    RpcDirection direction = RpcDirection::Any;
    RpcInvoker invoke = nullptr;
};

template <class Body>
struct RpcBodyTraits;

template <class Class, class... Parameters>
struct RpcBodyTraits<void (Class::*)(Parameters...)> {
    using Owner = Class;
    using Arguments = std::tuple<std::remove_cvref_t<Parameters>...>;
};

template <auto Body>
bool InvokeRpc(EventConnection& connection, BitStream& stream) {
    using Traits = RpcBodyTraits<decltype(Body)>;
    typename Traits::Arguments arguments{};
    std::apply([&stream](auto&... values) { (read(stream, values), ...); }, arguments);
    auto* target = dynamic_cast<typename Traits::Owner*>(&connection);
    if (!stream.IsValid() || !target)
        return false;
    std::apply([target](auto&... values) { (target->*Body)(values...); }, arguments);
    return true;
}

template <auto Body>
RpcProcedure Rpc(const char* name, RpcDirection direction) {
    return {name, direction, &InvokeRpc<Body>};
}

class RpcTable {
public:
    static constexpr size_t kMaxProcedures = 255;

    // Procedure names are registered as "RPC_" + interfaceName + "_" + name.
    RpcTable(const std::string& interfaceName, std::vector<RpcProcedure> procedures);

    size_t GetCount() const { return m_procedures.size(); }
    const RpcProcedure& GetProcedure(size_t index) const { return m_procedures[index]; }
    const std::string& GetRegisteredName(size_t index) const { return m_registeredNames[index]; }
    // Digest of the names and directions in order: both ends of a connection must agree on it.
    uint32_t GetSignature() const { return m_signature; }
    // Place of the procedure whose body the invoker runs, or -1.
    int FindIndex(RpcInvoker invoke) const;

    // Codes a call of the procedure whose body is Body; null when Body is not in this table or the
    // arguments do not fit.
    template <auto Body, class... Values>
    RpcEventPtr Build(Values&&... values) const {
        const int index = FindIndex(&InvokeRpc<Body>);
        if (index < 0)
            return {};
        using Arguments = typename RpcBodyTraits<decltype(Body)>::Arguments;
        const Arguments arguments(std::forward<Values>(values)...);
        RpcEventPtr event(new RpcEvent(*this, static_cast<uint8_t>(index)));
        BitStream& stream = event->Arguments();
        std::apply([&stream](const auto&... coded) { (write(stream, coded), ...); }, arguments);
        if (!stream.IsValid())
            return {};
        return event;
    }

private:
    std::vector<RpcProcedure> m_procedures;
    std::vector<std::string> m_registeredNames;
    uint32_t m_signature = 0;
};

}  // namespace rtnet
