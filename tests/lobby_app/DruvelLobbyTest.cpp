// Two real lobby clients in the same room of the stand-in master server: they see each other on the
// player page, talk on the chat board and negotiate a game through the invitation card. Each client
// runs its own script; the scripts wait for what the other side does.
#include "DruvelProcess.h"
#include "platform/sys/Clock.h"
#include "tests/support/online/MasterServerProcess.h"
#include "tests/support/services/TestCertificate.h"
#include "tests/support/services/WebServiceProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWait = 240;
constexpr int kStateSeconds = 20;
constexpr const char* kServer = "Local tables";

// The entry road of a guest with that nickname, up to the lobby.
std::vector<std::string> LogIn(const std::string& name) {
    return {"await 1 5000", "click 35",     "await 4 60000", "awaitping 15000", "row 0",
            "click 43",     "await 3 5000", "type " + name,  "click 40",        "await 5 60000"};
}

std::vector<std::string> Script(const std::vector<std::string>& first, const std::vector<std::string>& then) {
    std::vector<std::string> lines = first;
    lines.insert(lines.end(), then.begin(), then.end());
    return lines;
}

// Bruno waits until Alice is on his page with her wishes (an invitation from a player not on it is
// refused, and a card offers only what both wish) and tells her so on the chat board. A page asked
// for before the other's wishes reached the master shows none; the 10 s refresh brings them.
std::vector<std::string> BrunoIsReady() {
    return {"awaitplayer 60000 Alice|1000|***|***", "pick Alice", "type ready", "click 46"};
}

// Alice waits for Bruno's word, opens a card for him and sets the stake to 10 coins (training,
// rating, 5 coins, 10 coins); the game stays eight-ball.
std::vector<std::string> AliceOffersTenCoins() {
    return Script(LogIn("Alice"), {"awaitplayer 60000 Bruno|1000|***|***|ready", "awaitchat 60000 ready", "pick Bruno",
                                   "click 49", "await 6 5000", "click 65", "click 65", "click 65"});
}

bool Has(const std::vector<std::string>& values, const std::string& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

class DruvelLobby : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_certificate.Ok());
        setenv("SSL_CERT_FILE", m_certificate.CertFile().c_str(), 1);
        setenv("PV_WEB_NEWS_URL", "http://127.0.0.1:9/DailyNews/latest.aspx", 1);
        m_folderA = DruvelProcess::MakeWorkFolder("lobby-a", false);
        m_folderB = DruvelProcess::MakeWorkFolder("lobby-b", false);
        m_stateLog = m_folderA + "/states.txt";
    }

    void TearDown() override {
        unsetenv("SSL_CERT_FILE");
        unsetenv("PV_WEB_SITE_URL");
        unsetenv("PV_WEB_NEWS_URL");
        fs::remove_all(m_folderA);
        fs::remove_all(m_folderB);
    }

    // The master server (with extra listed players) and the web service that lists it.
    void StartServices(int testPlayers) {
        m_master = std::make_unique<MasterServerProcess>(std::vector<std::string>{
            "--name", kServer, "--test-players", std::to_string(testPlayers), "--state-log", m_stateLog});
        ASSERT_TRUE(m_master->IsRunning());
        ASSERT_TRUE(m_web.Start({"--cert", m_certificate.CertFile(), "--key", m_certificate.KeyFile(), "--server",
                                 m_master->Address() + "|" + kServer}));
        setenv("PV_WEB_SITE_URL", ("https://127.0.0.1:" + std::to_string(m_web.Port())).c_str(), 1);
    }

    // Runs both clients at once and returns what each reported; both must end cleanly.
    std::pair<std::string, std::string> RunBoth(const std::vector<std::string>& a, const std::vector<std::string>& b) {
        DruvelProcess runA(m_folderA, {"window"}, a);
        DruvelProcess runB(m_folderB, {"window"}, b);
        const int codeA = runA.Wait(kWait);
        const int codeB = runB.Wait(kWait);
        const std::string errorsA = runA.Errors();
        const std::string errorsB = runB.Errors();
        EXPECT_EQ(codeA, 0) << errorsA;
        EXPECT_EQ(codeB, 0) << errorsB;
        EXPECT_EQ(errorsA.find("test script:"), std::string::npos) << errorsA;
        EXPECT_EQ(errorsB.find("test script:"), std::string::npos) << errorsB;
        return {errorsA, errorsB};
    }

    // Until the master server has been told that each player was busy and then ready again (the last
    // word may still be on its way when a client ends).
    void AwaitBusyThenReady(const std::vector<std::string>& names) const {
        const auto told = [&] {
            const std::vector<std::string> states = MasterStates();
            for (const std::string& name : names) {
                const auto busy = std::find(states.begin(), states.end(), name + " 1");
                if (busy == states.end() || std::find(busy, states.end(), name + " 0") == states.end())
                    return false;
            }
            return true;
        };
        const uint32_t until = sys::TimeGetTime() + kStateSeconds * 1000;
        while (!told() && static_cast<int32_t>(sys::TimeGetTime() - until) < 0)
            sys::SleepMs(20);
    }

    // The states the master server was told, as "name state" lines.
    std::vector<std::string> MasterStates() const {
        std::ifstream in(m_stateLog);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    TestCertificate m_certificate;
    WebServiceProcess m_web;
    std::unique_ptr<MasterServerProcess> m_master;
    std::string m_folderA;
    std::string m_folderB;
    std::string m_stateLog;
};

// Both players appear on each other's page with their rating, wishes and state; a line sent to the
// selected player reaches the other board (long lines wrapped), and the answer comes back.
TEST_F(DruvelLobby, TwoPlayersSeeEachOtherAndChat) {
    StartServices(0);
    const std::string hello = "Hello Bruno, shall we play a rack of nine-ball tonight in the castle room?";
    const auto [a, b] = RunBoth(
        Script(
            LogIn("Alice"),
            {"awaitplayer 60000 Bruno", "pick Bruno", "type " + hello, "click 46", "awaitchat 60000 ready when you are",
             // Bruno's choices reach Alice over their link a moment after his line.
             "awaitplayer 60000 Bruno|1000|***|***|ready|+", "players", "chat", "mouse move 5 5", "awaitrest 5000",
             // Bruno leaves once the line has reached him.
             "shot " + PicturePath("lobby_room.png"), "type bye for now", "click 46", "awaitgone 60000 Bruno", "quit"}),
        // Bruno stays until Alice has read the page: leaving would take him off it.
        Script(LogIn("Bruno"), {"awaitplayer 60000 Alice", "pick Alice", "awaitchat 60000 Hello Bruno",
                                "type ready when you are", "click 46", "awaitchat 60000 bye for now", "chat", "quit"}));
    const std::vector<std::string> players = Reports(a, "player");
    EXPECT_TRUE(Has(players, "Bot Beginner|1000|***|***|ready|")) << a;
    EXPECT_TRUE(Has(players, "Alice|1000|***|***|ready|")) << a;
    EXPECT_TRUE(Has(players, "Bruno|1000|***|***|ready|+")) << "connected to Bruno by the chat: " << a;
    EXPECT_EQ(Reports(a, "header"), (std::vector<std::string>{"[Connected to: Local tables  Online players now: 5]"}));
    EXPECT_EQ(Reports(a, "pager"), (std::vector<std::string>{"page 1 from 1"}));

    const std::vector<std::string> chatA = Reports(a, "chat");
    EXPECT_TRUE(Has(chatA, "SERVER:|Welcome to Local tables.")) << a;
    EXPECT_TRUE(Has(chatA, "Alice:|Hello Bruno, shall we play a rack of")) << a;
    EXPECT_TRUE(Has(chatA, "|nine-ball tonight in the castle room?")) << a;
    EXPECT_TRUE(Has(chatA, "Bruno:|ready when you are")) << a;
    const std::vector<std::string> chatB = Reports(b, "chat");
    EXPECT_TRUE(Has(chatB, "Alice:|Hello Bruno, shall we play a rack of")) << b;
    EXPECT_TRUE(Has(chatB, "|nine-ball tonight in the castle room?")) << b;
}

// Alice offers 10 coins on eight-ball; Bruno sees exactly that on his card and declines: he is back
// in the lobby, and Alice gets box 17 whose "ok" returns her to the lobby, ready again on the master.
TEST_F(DruvelLobby, ADeclinedInvitationShowsTheRefusalBox) {
    StartServices(0);
    const auto [a, b] =
        RunBoth(Script(AliceOffersTenCoins(),
                       {"click 58", "type a quick one?", "awaitrest 5000", "card", "click 51", "await 17 20000",
                        "dialog", "text", "click 24", "await 5 5000", "dialog", "awaitstate 0 60000", "quit"}),
                Script(LogIn("Bruno"),
                       Script(BrunoIsReady(), {"await 6 30000", "dialog", "card", "mouse move 5 5", "awaitrest 5000",
                                               "shot " + PicturePath("lobby_card.png"), "click 52", "await 5 5000",
                                               "dialog", "awaitgone 60000 Alice", "quit"})));
    // The room is the one Alice's card drew; Bruno's card shows exactly what she sent.
    const std::vector<std::string> sent = Reports(a, "setting");
    ASSERT_EQ(sent.size(), 6u) << a;
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 5),
              (std::vector<std::string>{"8-Ball|", "10 coins|", "random|", "3 min|", "yes|"}))
        << a;
    EXPECT_EQ(Reports(a, "dialog"), (std::vector<std::string>{"17", "5"})) << a;
    EXPECT_EQ(Reports(a, "text"), (std::vector<std::string>{"Invitation rejected by peer."})) << a;

    EXPECT_EQ(Reports(b, "dialog"), (std::vector<std::string>{"6", "5"})) << b;
    EXPECT_EQ(Reports(b, "card"), (std::vector<std::string>{"[Invitation card from: Alice ]"})) << b;
    EXPECT_EQ(Reports(b, "setting"), sent) << b;
    EXPECT_EQ(Reports(b, "received"), (std::vector<std::string>{"a quick one?"})) << b;
    EXPECT_EQ(Reports(b, "button"), (std::vector<std::string>{"52 decline", "51 start game"})) << b;

    AwaitBusyThenReady({"Alice"});
    const std::vector<std::string> states = MasterStates();
    const auto busy = std::find(states.begin(), states.end(), "Alice 1");
    ASSERT_NE(busy, states.end()) << "busy after the refusal";
    EXPECT_NE(std::find(busy, states.end(), "Alice 0"), states.end()) << "ready again in the lobby";
}

// Alice withdraws her sent card once Bruno has it: the master server ends the negotiation for both,
// each card gives way to box 17, and its "ok" returns to the lobby, ready again.
TEST_F(DruvelLobby, AWithdrawnInvitationEndsOnBothSides) {
    StartServices(0);
    const auto [a, b] = RunBoth(
        Script(AliceOffersTenCoins(),
               {"click 51", "awaitplayer 60000 Bruno|1000|***|***|Negotiating", "click 52", "await 17 20000", "dialog",
                "text", "click 24", "await 5 5000", "dialog", "awaitstate 0 60000", "quit"}),
        Script(LogIn("Bruno"), Script(BrunoIsReady(), {"await 6 30000", "await 17 20000", "dialog", "text", "click 24",
                                                       "await 5 5000", "dialog", "awaitstate 0 60000", "quit"})));
    EXPECT_EQ(Reports(a, "dialog"), (std::vector<std::string>{"17", "5"})) << a;
    EXPECT_EQ(Reports(a, "text"), (std::vector<std::string>{"Invitation rejected by peer."})) << a;
    EXPECT_EQ(Reports(b, "dialog"), (std::vector<std::string>{"17", "5"})) << b;
    EXPECT_EQ(Reports(b, "text"), (std::vector<std::string>{"Invitation rejected by peer."})) << b;
    AwaitBusyThenReady({"Alice", "Bruno"});
    const std::vector<std::string> states = MasterStates();
    for (const std::string name : {"Alice", "Bruno"}) {
        const auto busy = std::find(states.begin(), states.end(), name + " 1");
        ASSERT_NE(busy, states.end()) << name << " busy after the refusal";
        EXPECT_NE(std::find(busy, states.end(), name + " 0"), states.end()) << name << " ready again";
    }
}

// Bruno answers Alice's eight-ball offer with nine-ball; Alice's card marks what changed and its
// "start game" accepts: both clients start the game with the agreed settings.
TEST_F(DruvelLobby, ACounterOfferAcceptedStartsTheGame) {
    StartServices(0);
    const auto [a, b] = RunBoth(
        Script(AliceOffersTenCoins(),
               {"click 51", "awaititem 51 20000 start game", "card", "mouse move 5 5", "awaitrest 5000",
                "shot " + PicturePath("lobby_card_counter.png"), "click 51", "awaitstate 5 60000", "state", "quit"}),
        Script(LogIn("Bruno"), Script(BrunoIsReady(), {"await 6 30000", "click 64", "click 64", "awaitrest 5000",
                                                       "card", "click 51", "awaitstate 5 60000", "state", "quit"})));
    EXPECT_EQ(Reports(b, "setting")[0], "9-ball|*") << b;
    EXPECT_EQ(Reports(b, "button"), (std::vector<std::string>{"52 decline", "51 send"})) << b;
    const std::vector<std::string> settingsA = Reports(a, "setting");
    ASSERT_EQ(settingsA.size(), 6u) << a;
    EXPECT_EQ(settingsA[0], "9-ball|was: 8-Ball") << a;
    EXPECT_EQ(settingsA[1], "10 coins|") << a;
    // Both play nine-ball for 10 coins in the room Alice's card drew.
    const std::vector<std::string> stateA = Reports(a, "state");
    ASSERT_EQ(stateA.size(), 1u) << a;
    EXPECT_EQ(stateA[0].rfind("5 game 4 coins 10 time 180 room ", 0), 0u) << a;
    EXPECT_EQ(Reports(b, "state"), stateA) << b;
}

// The pager counts whole pages: exactly 24 listed players are one page, 25 are two. The lobby shown
// is "ready" on the master.
TEST_F(DruvelLobby, ThePagerCountsPagesAndTheLobbyIsReadyOnTheMaster) {
    struct Case {
        int testPlayers;
        const char* pager;
    };
    // Three computer opponents and the own player are listed besides the test players.
    for (const Case& c : {Case{20, "page 1 from 1"}, Case{21, "page 1 from 2"}}) {
        StartServices(c.testPlayers);
        DruvelProcess run(m_folderA, {"window"},
                          Script(LogIn("Alice"), {"awaitplayer 60000 Guest 1", "players", "quit"}));
        ASSERT_EQ(run.Wait(kWait), 0) << run.Errors();
        const std::string errors = run.Errors();
        EXPECT_EQ(Reports(errors, "pager"), (std::vector<std::string>{c.pager})) << errors;
        EXPECT_EQ(Reports(errors, "player").size(), std::min<size_t>(24, c.testPlayers + 4u)) << errors;
        EXPECT_EQ(MasterStates().back(), "Alice 0");
        m_web.Stop();
        m_master.reset();
        fs::remove(m_stateLog);
    }
}

}  // namespace
