// The stand-in master server:
// "master-server [--port N] [--password TEXT] [--name TEXT] [--page-part N] [--db PATH|:memory:]
// [--test-players N] [--state-log PATH] [--peers-per-address N]".
// Prints "port N" once it listens, then serves until it is terminated.
#include "tools/master-server/MasterServer.h"

#include "platform/sys/Clock.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Written only by the signal handler and polled by the serve loop; a volatile sig_atomic_t is the
// type a handler may write.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

// Accepts a decimal number only when it fills the whole text and is at most max: "80x" fails
// because end stops at 'x', and "" fails because end stays at text.
bool ParseNumber(const char* text, unsigned long max, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    return end != text && *end == '\0' && value <= max;
}

// Every option takes a value, so a key at the end with nothing after it fails. Any unknown key, or
// a value out of range (a page part of 0 or above 255, more than 200 test players, an empty
// database path), refuses the whole command line.
bool ParseOptions(int argc, char** argv, MasterServer::Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        unsigned long number = 0;
        if (key == "--port" && ParseNumber(value, 65535, number))
            options.Port = static_cast<uint16_t>(number);
        else if (key == "--page-part" && ParseNumber(value, 255, number) && number > 0)
            options.PagePart = static_cast<uint32_t>(number);
        else if (key == "--password")
            options.Password = value;
        else if (key == "--name")
            options.Name = value;
        else if (key == "--db" && *value != '\0')
            options.Database = value;
        else if (key == "--test-players" && ParseNumber(value, 200, number))
            options.TestPlayers = static_cast<uint32_t>(number);
        else if (key == "--state-log" && *value != '\0')
            options.StateLog = value;
        else if (key == "--peers-per-address" && ParseNumber(value, 4095, number) && number > 0)
            options.PeersPerAddress = static_cast<uint32_t>(number);
        else
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    MasterServer::Options options;
    // A refused command line exits with 2, apart from the 1 used when the server cannot start.
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: master-server [--port N] [--password TEXT] [--name TEXT] [--page-part N] "
                     "[--db PATH|:memory:] [--test-players N] [--state-log PATH] [--peers-per-address N]\n");
        return 2;
    }
    MasterServer server(options);
    // The database is checked before the binding, so a database failure is reported even when the
    // port is also unusable.
    if (!server.GetDatabaseError().empty()) {
        std::fprintf(stderr, "master-server: %s\n", server.GetDatabaseError().c_str());
        return 1;
    }
    if (!server.IsBound()) {
        std::fprintf(stderr, "master-server: cannot bind UDP port %u\n", options.Port);
        return 1;
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // With the default port 0 this prints the port actually bound, which whoever started the
    // server reads from standard output; the flush lets a pipe see it at once.
    std::printf("port %u\n", server.GetPort());
    std::fflush(stdout);
    // One Tick and a 1 ms sleep per pass, so a signal ends the loop within about one pass.
    while (!g_stop) {
        server.Tick();
        sys::SleepMs(1);
    }
    return 0;
}
