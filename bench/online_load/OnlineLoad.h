// The online side under load on loopback: N lobby clients log in to the stand-in master server, page
// the player list, change their state and chat in pairs, while two of them negotiate and play a game
// whose packets their peer link relays. One thread ticks every client in turn.
#pragma once

#include "bench/online_load/LoadClient.h"

#include <memory>
#include <string>
#include <vector>

class MasterServerProcess;

class OnlineLoad {
public:
    struct Figures {
        double LoginsPerSecond = 0;
        double PageP99Ms = 0;
        double ChatP99Ms = 0;
        // First lines of a pair: they wait for the peer link the master arranges.
        double FirstLineP99Ms = 0;
        size_t Pages = 0;
        size_t ChatLines = 0;
        size_t ChatLinesLost = 0;
        size_t ChatLinesRepeated = 0;
        size_t GamePackets = 0;
        size_t GamePacketsWrong = 0;
        std::string Failure;  // empty when every step finished in time
    };

    // rounds: page queries, state changes and chat lines per client.
    OnlineLoad(int clients, int rounds, int turns);
    ~OnlineLoad();

    Figures Run();

private:
    using Clock = LoadClient::Clock;
    struct Script;

    bool LogInAll(Figures& figures);
    bool StartGame();
    bool PlayAlongside(Figures& figures);
    void TickAll();
    void SendTurn(int turn);
    bool TurnArrived(int turn) const;
    void CountLines(Figures& figures) const;
    void CountGamePackets(Figures& figures) const;

    int m_rounds;
    int m_turns;
    Clock::time_point m_deadline;
    std::unique_ptr<MasterServerProcess> m_master;
    std::vector<std::unique_ptr<LoadClient>> m_clients;
    // What each of the two players sent, in order.
    std::vector<std::vector<uint8_t>> m_sent[2];
    std::vector<std::string> m_lines;
};
