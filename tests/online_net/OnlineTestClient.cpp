/*
 * Drives the loopback tests by ticking each client's manager with that client's own handler and
 * checking a condition after every round. Logging in, loading pages and plain pumping all go
 * through this loop, and TearDown restores the clock speed that the master-loss tests raise.
 */
#include "tests/online_net/OnlineTestClient.h"

#include "platform/rtnet/Clock.h"

// Clients tick in list order and done is checked only after a full round; the result is false when
// maxTicks rounds pass without done becoming true.
bool OnlineLoopbackTest::PumpUntil(std::vector<Client*> clients, const std::function<bool()>& done, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
        for (Client* client : clients)
            client->manager.Tick(&client->handler);
        if (done())
            return true;
    }
    return false;
}

void OnlineLoopbackTest::Pump(std::vector<Client*> clients, int ticks) {
    PumpUntil(clients, [] { return false; }, ticks);
}

bool OnlineLoopbackTest::LogIn(Client& client, const char* name, const MasterServerProcess& master,
                               const char* password) {
    client.manager.Open(0);
    client.manager.Connect(name, password, master.Address().c_str());
    return PumpUntil({&client}, [&] { return !client.handler.loggedIn.IsNull(); });
}

bool OnlineLoopbackTest::LoadPages(std::vector<Client*> clients) {
    for (Client* client : clients) {
        client->handler.pages.clear();
        client->manager.QueryPlayers(CGuid(), 0, 0, 24, 255);
    }
    return PumpUntil(clients, [&] {
        for (Client* client : clients)
            if (client->handler.pages.empty())
                return false;
        return true;
    });
}

void OnlineLoopbackTest::TearDown() {
    rtnet::Clock::SetSpeed(1);
}
