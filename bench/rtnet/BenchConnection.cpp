/*
 * Binds the benchmark connection's three handlers by name in one table, each callable in either
 * direction: Count tallies arrivals, Ping echoes its sequence back as a Pong, and Pong records it.
 */
#include "BenchConnection.h"

const rtnet::RpcTable& BenchConnection::Procedures() {
    // Built once, on the first call, and shared by every connection.
    static const rtnet::RpcTable table("BenchConnection",
                                       {
                                           rtnet::Rpc<&BenchConnection::Count>("Count", rtnet::RpcDirection::Any),
                                           rtnet::Rpc<&BenchConnection::Ping>("Ping", rtnet::RpcDirection::Any),
                                           rtnet::Rpc<&BenchConnection::Pong>("Pong", rtnet::RpcDirection::Any),
                                       });
    return table;
}

void BenchConnection::Count(uint32_t) { ++counted; }

void BenchConnection::Ping(uint32_t sequence) { PostEvent(Procedures().Build<&BenchConnection::Pong>(sequence)); }

void BenchConnection::Pong(uint32_t sequence) { lastPong = sequence; }
