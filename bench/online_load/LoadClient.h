// One lobby client of the online load test: the real online manager with a handler that keeps every
// report (the tests' recording handler, game packets included) and stamps when pages and chat lines arrive.
#pragma once

#include "online/net/ClientOnlineManagerTnl.h"
#include "tests/support/online/OnlineTestClient.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

class LoadClient : public RecordingHandler {
public:
    using Clock = std::chrono::steady_clock;

    void Tick() { m_manager.Tick(this); }
    ClientOnlineManagerTnl& Manager() { return m_manager; }
    const CGuid& Guid() const { return loggedIn; }

    void OnPlayerList(uint32_t playersOnline, uint32_t firstIndex, uint32_t playersAfter,
                      const std::vector<Peer>& page) override;
    void OnUserText(const char* sender, const char* text) override;

    const std::vector<Clock::time_point>& PageArrivals() const { return m_pageArrivals; }
    // Every arrival of each chat line, by its text.
    const std::map<std::string, std::vector<Clock::time_point>>& LineArrivals() const { return m_lineArrivals; }

private:
    ClientOnlineManagerTnl m_manager;
    std::vector<Clock::time_point> m_pageArrivals;
    std::map<std::string, std::vector<Clock::time_point>> m_lineArrivals;
};
