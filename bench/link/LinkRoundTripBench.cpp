// Round trip of one link message between two processes: a copy-data message of a given size sent to
// a forked process's message window and answered with the acknowledgement, and the ping.
#include "gamelink/LinkMessage.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Guid.h"
#include "platform/win/MessageWindow.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// A process whose window acknowledges every link message, like the other end of the link.
class Peer {
public:
    Peer() {
        sys::Guid guid;
        sys::CreateGuid(&guid);
        const std::string className = LinkWindowClass(sys::GuidToString(guid));
        m_pid = fork();
        if (m_pid == 0)
            Serve(className);
        for (int waits = 0; waits < 10000 && (m_window = win::MessageWindow::Find(className, {})).IsNull(); ++waits)
            sys::SleepMs(1);
    }
    ~Peer() {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    const win::MessageWindow::Handle& Window() const { return m_window; }

private:
    [[noreturn]] static void Serve(const std::string& className) {
        win::MessageWindow window;
        window.Create(className, [](uint32_t, uint64_t, const win::CopyData*) -> intptr_t { return LinkAck; });
        for (;;)
            win::MessageWindow::PumpAll(1000);
    }

    pid_t m_pid;
    win::MessageWindow::Handle m_window;
};

void BM_CopyDataRoundTrip(benchmark::State& state) {
    Peer peer;
    const std::vector<uint8_t> payload(static_cast<size_t>(state.range(0)), 0x5A);
    const win::CopyData data{LinkShotTrack, static_cast<uint32_t>(payload.size()), payload.data()};
    for (auto _ : state) {
        intptr_t result = 0;
        if (!win::MessageWindow::SendTimeout(peer.Window(), win::WM_COPYDATA, 0, &data, LinkSendTimeoutMs, &result) ||
            result != static_cast<intptr_t>(LinkAck))
            state.SkipWithError("the peer did not acknowledge");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// Cue-ball placement, cue orientation, a typical shot track, a long one.
BENCHMARK(BM_CopyDataRoundTrip)->Arg(16)->Arg(28)->Arg(4096)->Arg(65536);

void BM_PingRoundTrip(benchmark::State& state) {
    Peer peer;
    for (auto _ : state) {
        intptr_t result = 0;
        if (!win::MessageWindow::SendTimeout(peer.Window(), win::WM_NULL, LinkAck, nullptr, LinkSendTimeoutMs, &result))
            state.SkipWithError("the peer did not answer");
    }
}
BENCHMARK(BM_PingRoundTrip);

}  // namespace
