// The connection class of the network benchmark: a numbered event one way and its echo back.
#pragma once

#include "platform/rtnet/EventConnection.h"

#include <cstdint>

class BenchConnection : public rtnet::EventConnection {
public:
    static const rtnet::RpcTable& Procedures();

    const char* GetClassName() const override { return "BenchConnection"; }
    const rtnet::RpcTable& GetRpcTable() const override { return Procedures(); }

    void Count(uint32_t value);
    void Ping(uint32_t sequence);
    void Pong(uint32_t sequence);

    uint32_t counted = 0;
    uint32_t lastPong = 0;
};
