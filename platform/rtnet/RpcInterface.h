// The connection class of one RPC interface, which names its procedures in a static Procedures(): Build
// codes a call of one of them without sending it, so that one event can be posted to several connections;
// Call codes it and posts it on this connection.
#pragma once

#include "platform/rtnet/EventConnection.h"

#include <utility>

namespace rtnet {

template <class Interface>
class RpcInterface : public EventConnection {
public:
    const RpcTable& GetRpcTable() const override { return Interface::Procedures(); }

    // Null when the arguments do not fit the procedure.
    template <auto Body, class... Values>
    static RpcEventPtr Build(Values&&... values) {
        return Interface::Procedures().template Build<Body>(std::forward<Values>(values)...);
    }
    // False when the call could not be coded or posted.
    template <auto Body, class... Values>
    bool Call(Values&&... values) {
        RpcEventPtr event = Build<Body>(std::forward<Values>(values)...);
        return event && PostEvent(event);
    }
};

}  // namespace rtnet
