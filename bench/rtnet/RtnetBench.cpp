// Events per second and round-trip time of the real-time layer on loopback, straight and through the
// lossy relay (20 % loss, 20 % duplication, 20 % reordering, up to 3 ms delay). No pacing period, so the
// figures show the layer itself; a connection with a fixed period adds up to that period per packet.
#include "BenchConnection.h"

#include "platform/rtnet/LossyRelay.h"
#include "platform/rtnet/NetInterface.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

using rtnet::IPAddress;
using rtnet::LossyRelay;
using rtnet::NetInterface;
using rtnet::RefPtr;

// Holds a server and a client interface on loopback ports chosen by the system and one connection
// between them, optionally routed through the lossy relay; all of it runs on the calling thread,
// stepped only by RunUntil.
class Link {
public:
    explicit Link(bool lossy) {
        // Each incoming connection replaces accepted, so the benchmark expects only the one from
        // its own client.
        server.AllowConnections("BenchConnection", [this] {
            accepted = RefPtr<BenchConnection>(new BenchConnection);
            accepted->SetFixedRateParameters(0, 0, 10000000, 10000000);
            return rtnet::EventConnectionPtr(accepted);
        });
        IPAddress target = server.GetBoundAddress();
        // When lossy, the relay is given the server's address and the client connects to the
        // relay's address instead.
        if (lossy) {
            relay = std::make_unique<LossyRelay>(target, LossyRelay::Settings{0.2, 0.2, 0.2, 3, 11});
            target = relay->GetAddress();
        }
        connection = RefPtr<BenchConnection>(new BenchConnection);
        connection->SetFixedRateParameters(0, 0, 10000000, 10000000);
        connection->Connect(client, target);
        // A timeout is not reported here; callers check Ready afterwards.
        RunUntil([this] { return connection->IsEstablished() && accepted && accepted->IsEstablished(); });
    }

    bool Ready() const { return connection->IsEstablished() && accepted && accepted->IsEstablished(); }

    // Steps both interfaces and then the relay, testing the condition after each full pass, for at
    // most 20 million passes; false means the condition never held.
    bool RunUntil(const std::function<bool()>& done) {
        for (long step = 0; step < 20000000; ++step) {
            client.ProcessIncoming();
            client.ProcessConnections();
            server.ProcessIncoming();
            server.ProcessConnections();
            if (relay)
                relay->Pump();
            if (done())
                return true;
        }
        return false;
    }

    NetInterface server{IPAddress::Localhost(0)};
    NetInterface client{IPAddress::Localhost(0)};
    std::unique_ptr<LossyRelay> relay;
    RefPtr<BenchConnection> connection;
    RefPtr<BenchConnection> accepted;
};

void EventsPerSecond(benchmark::State& state) {
    Link link(state.range(0) != 0);
    if (!link.Ready()) {
        state.SkipWithError("no connection");
        return;
    }
    constexpr uint32_t kBatch = 1000;
    for (auto _ : state) {
        // counted keeps growing across iterations, so the target is relative: with 2500 already
        // counted, the batch waits for 3500.
        const uint32_t target = link.accepted->counted + kBatch;
        for (uint32_t i = 0; i < kBatch; ++i)
            link.connection->PostEvent(BenchConnection::Procedures().Build<&BenchConnection::Count>(i));
        if (!link.RunUntil([&] { return link.accepted->counted >= target; })) {
            state.SkipWithError("events lost");
            return;
        }
    }
    // Items are the events posted, kBatch per iteration, so the rate reported is events per second
    // of real time.
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void RoundTrip(benchmark::State& state) {
    Link link(state.range(0) != 0);
    if (!link.Ready()) {
        state.SkipWithError("no connection");
        return;
    }
    uint32_t sequence = 0;
    for (auto _ : state) {
        // Each ping carries a fresh sequence and the wait ends only on the matching Pong, so a
        // late echo of an earlier ping cannot end it.
        ++sequence;
        link.connection->PostEvent(BenchConnection::Procedures().Build<&BenchConnection::Ping>(sequence));
        if (!link.RunUntil([&] { return link.connection->lastPong == sequence; })) {
            state.SkipWithError("no answer");
            return;
        }
    }
}

BENCHMARK(EventsPerSecond)->ArgName("lossy")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RoundTrip)->ArgName("lossy")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
