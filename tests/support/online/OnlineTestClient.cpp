/*
 * Drives loopback lobby clients by ticking their managers in turn, each report landing in its
 * RecordingHandler, until a condition on those reports holds or a tick budget runs out. The game
 * helpers chain these steps: an invitation, its acceptance and the two start reports. An ASSERT
 * failure inside a helper ends only that helper.
 */
#include "tests/support/online/OnlineTestClient.h"

#include "platform/rtnet/Clock.h"

bool OnlineLoopbackTest::PumpUntil(std::vector<Client*> clients, const std::function<bool()>& done, int maxTicks) {
    // In each round every client ticks once in the given order; the condition is checked after the
    // full round.
    for (int i = 0; i < maxTicks; ++i) {
        for (Client* client : clients)
            client->manager.Tick(&client->handler);
        if (done())
            return true;
    }
    return false;
}

void OnlineLoopbackTest::Pump(std::vector<Client*> clients, int ticks) {
    // A condition that never holds runs all the ticks.
    PumpUntil(
        clients, [] { return false; }, ticks);
}

bool OnlineLoopbackTest::LogIn(Client& client, const char* name, const MasterServerProcess& master,
                               const char* password) {
    client.manager.Open(0);
    client.manager.Connect(name, password, master.Address().c_str());
    // Logged in once the handler holds the client's own guid.
    return PumpUntil({&client}, [&] { return !client.handler.loggedIn.IsNull(); });
}

GameSettings OnlineLoopbackTest::Card(const Client& inviter, const CGuid& opponent, uint16_t coins) {
    GameSettings card;
    card.PlayerA = inviter.Guid();
    card.PlayerB = opponent;
    card.Type = 1;
    card.Coins = coins;
    card.Points = 3;
    card.Room = 2;
    card.FirstShot = inviter.Guid();
    card.ShotTime = 30;
    return card;
}

void OnlineLoopbackTest::StartGame(Client& inviter, Client& invited, uint16_t coins) {
    StartGame(inviter, invited, Card(inviter, invited.Guid(), coins));
}

void OnlineLoopbackTest::StartGame(Client& inviter, Client& invited, const GameSettings& card) {
    // Counting earlier invitations keeps an old one from ending the wait.
    const size_t before = invited.handler.invitations.size();
    // OnInvitation then answers true.
    invited.handler.takeInvitations = true;
    inviter.manager.StartNegotiation(invited.Guid());
    inviter.manager.SendInvitation(card);
    ASSERT_TRUE(PumpUntil({&inviter, &invited}, [&] { return invited.handler.invitations.size() > before; }));
    // Earlier start reports are cleared so that only this game's starts end the wait.
    inviter.handler.starts.clear();
    invited.handler.starts.clear();
    // The card received goes back unchanged as the acceptance.
    invited.manager.SendInvitation(invited.handler.invitations.back().Settings);
    ASSERT_TRUE(PumpUntil({&inviter, &invited},
                          [&] { return !inviter.handler.starts.empty() && !invited.handler.starts.empty(); }));
}

void OnlineLoopbackTest::StartComputerGame(Client& player, uint8_t level, bool privateGame) {
    GameSettings card = Card(player, Bot(level), 0);
    card.Private = privateGame;
    player.handler.starts.clear();
    player.manager.SendInvitation(card);
    ASSERT_TRUE(PumpUntil({&player}, [&] { return !player.handler.starts.empty(); }));
}

CGuid OnlineLoopbackTest::Bot(uint8_t level) {
    GUID raw{};
    raw.Data4[0] = level;
    return CGuid(raw);
}

// Resets the network clock's speed for the next test.
void OnlineLoopbackTest::TearDown() { rtnet::Clock::SetSpeed(1); }
