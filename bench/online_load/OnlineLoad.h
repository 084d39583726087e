// The online side under load on loopback: N lobby clients log in to the stand-in master server, page
// the player list, change their state and chat in pairs, while two of them negotiate and play a game
// whose packets their peer link relays. Each client runs on a thread of its own, ticking its online
// manager as a lobby client's message loop does. With a flood, one hostile source sends connects and
// garbage to the master the whole time.
#pragma once

#include "bench/online_load/LoadClient.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MasterServerProcess;

class OnlineLoad {
public:
    struct Figures {
        double LoginsPerSecond = 0;
        // From a client's connect to its login.
        double LoginP99Ms = 0;
        // The flood's datagrams and the transport slots it ever held (zero without a flood).
        size_t FloodDatagrams = 0;
        size_t FloodSlots = 0;
        double PageP99Ms = 0;
        double ChatP99Ms = 0;
        // First lines of a pair: they wait for the peer link the master arranges.
        double FirstLineP99Ms = 0;
        // From a shot's first packet leaving the shooter to its last one reaching the opponent.
        double TurnP99Ms = 0;
        size_t Pages = 0;
        size_t ChatLines = 0;
        size_t ChatLinesLost = 0;
        size_t ChatLinesRepeated = 0;
        size_t GamePackets = 0;
        size_t GamePacketsWrong = 0;
        std::string Failure;  // empty when every step finished in time
    };

    // clients: an even number, at least four; rounds: page queries, state changes and chat lines per
    // client; turns: shots of the game; flood: whether one source floods the master meanwhile.
    OnlineLoad(int clients, int rounds, int turns, bool flood);
    ~OnlineLoad();

    Figures Run();

private:
    using Clock = LoadClient::Clock;
    // What one client's thread measured and sent.
    struct Record {
        LoadClient::Clock::time_point loggedIn;
        double loginMs = 0;
        std::vector<double> pageTimes;
        std::vector<double> turnTimes;
        std::vector<std::string> linesSent;
        std::vector<std::vector<uint8_t>> packetsSent;
    };

    void RunClient(size_t index);
    // Ticks the client until the condition holds; false when the load has failed or run out of time.
    bool TickUntil(size_t index, const std::function<bool()>& done);
    void Fail(const std::string& reason);
    void PlayGame(size_t side);
    void Talk(size_t index);
    void CountLines(Figures& figures) const;
    void CountGamePackets(Figures& figures) const;

    int m_rounds;
    int m_turns;
    bool m_flood;
    Clock::time_point m_deadline;
    std::unique_ptr<MasterServerProcess> m_master;
    std::vector<std::unique_ptr<LoadClient>> m_clients;
    std::vector<Record> m_records;
    std::atomic<size_t> m_loggedIn{0};
    std::atomic<size_t> m_finished{0};
    std::atomic<bool> m_failed{false};
    std::string m_failure;  // written once, by the first thread that fails
};
