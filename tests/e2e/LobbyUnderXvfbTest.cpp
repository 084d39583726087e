// The lobby clients as a player meets them, on a real X display (Xvfb) with the stand-in services on
// loopback: the start and practice screens, two players logging in to the same lobby, and whole games
// with the real 3D module: practice, an online game for coins with a late watcher, and a game against
// the computer. Every screen is kept as a picture beside the test binary.
#include "online/net/ClientOnlineManagerTnl.h"
#include "tests/e2e/LobbyClient.h"
#include "tests/support/desktop/XvfbDisplay.h"
#include "tests/support/process/ChildProcess.h"
#include "tests/support/online/MasterServerProcess.h"
#include "tests/support/online/OnlineTestClient.h"
#include "tests/support/services/TestCertificate.h"
#include "tests/support/services/WebServiceProcess.h"
#include "platform/draw2d/Image.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWait = 180;

// The picture exists at the lobby's virtual size, and the window's picture beside it is not blank.
void ExpectPictures(const std::string& name) {
    const draw2d::Image surface = draw2d::Image::FromFile(PicturePath(name));
    EXPECT_EQ(surface.Width(), 1024) << name;
    EXPECT_EQ(surface.Height(), 768) << name;
    const draw2d::Image window = draw2d::Image::FromFile(PicturePath(name) + ".window.png");
    ASSERT_GT(window.Width(), 0) << name;
    const uint32_t corner = window.Pixel(window.Width() / 2, window.Height() / 2);
    bool varied = false;
    for (int y = 0; y < window.Height() && !varied; y += 7)
        for (int x = 0; x < window.Width() && !varied; x += 7)
            varied = window.Pixel(x, y) != corner;
    EXPECT_TRUE(varied) << name << " shows nothing";
}

class LobbyUnderXvfb : public OnlineLoopbackTest {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("e2e-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_display = std::make_unique<XvfbDisplay>(m_folder.string());
        ASSERT_TRUE(m_display->Ok()) << m_display->Errors();
    }

    void TearDown() override {
        m_display.reset();
        fs::remove_all(m_folder);
        OnlineLoopbackTest::TearDown();
    }

    // The web service (entry page and server list over HTTPS, news over HTTP) and the master server.
    void StartServices() {
        ASSERT_TRUE(m_master.IsRunning());
        ASSERT_TRUE(m_certificate.Ok());
        ASSERT_TRUE(m_web.Start({"--cert", m_certificate.CertFile(), "--key", m_certificate.KeyFile(), "--server",
                                 m_master.Address() + "|Local"}));
        ASSERT_TRUE(m_news.Start({}));
    }

    // On the X display, pointed at the services.
    std::vector<std::string> Environment() const {
        std::vector<std::string> environment = m_display->Environment();
        environment.push_back("SSL_CERT_FILE=" + m_certificate.CertFile());
        environment.push_back("PV_WEB_SITE_URL=https://127.0.0.1:" + std::to_string(m_web.Port()));
        environment.push_back("PV_WEB_NEWS_URL=http://127.0.0.1:" + std::to_string(m_news.Port()) +
                              "/DailyNews/latest.aspx");
        return environment;
    }

    // From the start screen through the news, the server list and the nickname into the lobby, whose
    // picture is taken before the window's title is reported.
    static std::vector<std::string> LogInScript(const std::string& name, const std::string& picture) {
        return {"await 1 20000", "click 35",        "await 10 30000",  "click 54",
                "await 4 30000", "awaitping 30000", "row 0",           "click 43",
                "await 3 10000", "type " + name,    "click 40",        "await 5 30000",
                "dialog",        "mouse move 5 5",  "awaitrest 10000", "shot " + PicturePath(picture),
                "title"};
    }

    // The 3D module's test mode for the games a lobby starts: its script, its report and a faster clock.
    std::vector<std::string> ModuleEnvironment(const std::string& tag, const std::vector<std::string>& script) const {
        const std::string scriptFile = (m_folder / (tag + "-module.txt")).string();
        std::ofstream out(scriptFile);
        for (const std::string& line : script)
            out << line << "\n";
        return {"PV_MODULE_SCRIPT=" + scriptFile, "PV_MODULE_REPORT=" + ModuleReportPath(tag), "PV_MODULE_CLOCK=16"};
    }

    std::string ModuleReportPath(const std::string& tag) const { return (m_folder / (tag + "-report.txt")).string(); }

    std::string ModuleReport(const std::string& tag) const {
        std::ifstream in(ModuleReportPath(tag));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Once the game is over: a picture of the end, the module's state, and the window closed.
    static std::vector<std::string> AfterTheEnd(const std::string& tag, std::vector<std::string> script) {
        script.insert(script.end(),
                      {"await over 280000", "await rest 60000", "snapshot " + PicturePath("e2e_" + tag + "_end.png"),
                       "report", "await answered 60000", "close"});
        return script;
    }

    // A whole game from the module's side: pictures of the aim and of the first shot rolling, and the
    // game played on to its end.
    static std::vector<std::string> WholeGame(const std::string& tag) {
        return AfterTheEnd(
            tag, {"await turn 120000", "snapshot " + PicturePath("e2e_" + tag + "_aim.png"), "shoot 1 5000",
                  "await moving 5000", "snapshot " + PicturePath("e2e_" + tag + "_shot.png"), "await rest 60000",
                  "play 220000"});
    }

    // A watcher's module: it follows the relayed shots until the players' game ends, with a picture of
    // the table it joined.
    static std::vector<std::string> WatchedGame(const std::string& tag) {
        return AfterTheEnd(tag, {"await drawn 120000", "snapshot " + PicturePath("e2e_" + tag + "_joined.png")});
    }

    // The balances a lobby reported ("balance <rating> <coins>"), in order.
    static std::vector<int> Balances(const std::string& output) {
        std::vector<int> coins;
        for (size_t at = output.find("\nbalance "); at != std::string::npos; at = output.find("\nbalance ", at + 1)) {
            int rating = 0, value = 0;
            std::istringstream(output.substr(at + 9)) >> rating >> value;
            coins.push_back(value);
        }
        return coins;
    }

    std::unique_ptr<LobbyClient> GameClient(const std::string& name, const std::vector<std::string>& moduleScript) {
        std::vector<std::string> environment = Environment();
        const std::vector<std::string> module = ModuleEnvironment(name, moduleScript);
        environment.insert(environment.end(), module.begin(), module.end());
        return std::make_unique<LobbyClient>((m_folder / name).string(), environment);
    }

    static void ExpectWholeGame(const std::string& report, const std::string& tag) {
        EXPECT_NE(report.find("played to the end"), std::string::npos) << report;
        EXPECT_NE(report.find("state over=1"), std::string::npos) << report;
        for (const char* picture : {"aim", "shot", "end"})
            EXPECT_NE(report.find("snapshot " + PicturePath("e2e_" + tag + "_" + picture + ".png")), std::string::npos)
                << report;
        EXPECT_EQ(report.find("snapshot failed"), std::string::npos) << report;
        EXPECT_EQ(report.find("timeout"), std::string::npos) << report;
    }

    fs::path m_folder;
    std::unique_ptr<XvfbDisplay> m_display;
    MasterServerProcess m_master{{"--name", "Local"}};
    TestCertificate m_certificate;
    WebServiceProcess m_web;
    WebServiceProcess m_news;
};

TEST_F(LobbyUnderXvfb, StartAndPracticeScreens) {
    LobbyClient lobby((m_folder / "player").string(), m_display->Environment());
    ChildProcess& run =
        lobby.Start({"await 1 20000", "dialog", "mouse move 5 5", "awaitrest 10000",
                     "shot " + PicturePath("e2e_start.png"), "click 36", "await 7 10000", "dialog", "mouse move 5 5",
                     "awaitrest 10000", "shot " + PicturePath("e2e_practice.png"), "quit"});
    ASSERT_EQ(run.Wait(kWait), 0) << run.Output();
    EXPECT_EQ(run.Output().find("test script:"), std::string::npos) << run.Output();
    EXPECT_NE(run.Output().find("dialog 1\ndialog 7\n"), std::string::npos) << run.Output();
    ExpectPictures("e2e_start.png");
    ExpectPictures("e2e_practice.png");
}

// Two players on one machine, each lobby in its own folder with its own running-copy lock and its own
// UDP port, log in to the same master server; a third client of the real online manager finds both on
// the master's player list.
TEST_F(LobbyUnderXvfb, TwoPlayersLogInToTheSameLobby) {
    ASSERT_NO_FATAL_FAILURE(StartServices());
    LobbyClient anna((m_folder / "anna").string(), Environment());
    LobbyClient boris((m_folder / "boris").string(), Environment());
    ChildProcess& annaRun = anna.Start(LogInScript("Anna", "e2e_lobby_anna.png"));
    ChildProcess& borisRun = boris.Start(LogInScript("Boris", "e2e_lobby_boris.png"));
    ASSERT_TRUE(annaRun.WaitForOutput("title PellowVuva Billiards (Anna)", kWait)) << annaRun.Output();
    ASSERT_TRUE(borisRun.WaitForOutput("title PellowVuva Billiards (Boris)", kWait)) << borisRun.Output();

    Client watcher;
    ASSERT_TRUE(LogIn(watcher, "Watcher", m_master));
    bool bothListed = false;
    for (int query = 0; query < 50 && !bothListed; ++query) {
        watcher.handler.pages.clear();
        watcher.manager.QueryPlayers(CGuid(), 0, 0, 24, 255);
        ASSERT_TRUE(PumpUntil({&watcher}, [&] { return !watcher.handler.pages.empty(); }));
        int found = 0;
        for (const Peer& peer : watcher.handler.pages.back())
            found += peer.Name == "Anna" || peer.Name == "Boris";
        bothListed = found == 2;
    }
    EXPECT_TRUE(bothListed);

    for (ChildProcess* run : {&annaRun, &borisRun}) {
        run->Signal(SIGTERM);
        run->Wait(kWait);
        EXPECT_EQ(run->Output().find("test script:"), std::string::npos) << run->Output();
    }
    ExpectPictures("e2e_lobby_anna.png");
    ExpectPictures("e2e_lobby_boris.png");
}

// A practice game from the start screen: the real module starts in its own window, the break and every
// shot after it are struck and played back, the game ends, and the lobby's start screen comes back.
TEST_F(LobbyUnderXvfb, APracticeGamePlayedToItsEnd) {
    std::vector<std::string> environment = m_display->Environment();
    const std::vector<std::string> module = ModuleEnvironment("practice", WholeGame("practice"));
    environment.insert(environment.end(), module.begin(), module.end());
    LobbyClient lobby((m_folder / "player").string(), environment);
    ChildProcess& run =
        lobby.Start({"await 1 20000", "click 36", "await 7 10000", "type Anna", "key 9", "type Boris", "click 53",
                     "awaitmodule 60000", "visible", "awaitnomodule 280000", "await 1 10000", "dialog", "visible",
                     "mouse move 5 5", "awaitrest 10000", "shot " + PicturePath("e2e_practice_back.png"), "quit"});
    ASSERT_EQ(run.Wait(290), 0) << run.Output() << ModuleReport("practice");
    EXPECT_EQ(run.Output().find("test script:"), std::string::npos) << run.Output();
    EXPECT_NE(run.Output().find("visible 0\ndialog 1\nvisible 1\n"), std::string::npos) << run.Output();
    ExpectWholeGame(ModuleReport("practice"), "practice");
    ExpectPictures("e2e_practice_back.png");
}

// Anna invites Boris to eight-ball for 10 coins on the invitation card; both real modules start, every
// shot is struck on one table and relayed to the other, Carla joins as a watcher while they play, the game
// ends, and both lobbies come back with balances that the game changed by the stake, in opposite
// directions.
TEST_F(LobbyUnderXvfb, AnOnlineGameForTenCoinsWithALateWatcher) {
    ASSERT_NO_FATAL_FAILURE(StartServices());
    const std::vector<std::string> game = {
        "awaitmodule 60000", "awaitnomodule 280000", "await 5 20000", "dialog", "balance", "quit"};
    // Anna's table takes watchers once her module runs.
    const std::string annaHosts = (m_folder / "anna-hosts").string();
    std::vector<std::string> anna = LogInScript("Anna", "e2e_lobby.png");
    anna.insert(anna.end(),
                {"awaitplayer 30000 Boris|1000|***|***|ready", "awaitchat 20000 ready", "balance", "pick Boris",
                 "click 49", "await 6 30000", "click 65", "click 65", "click 65", "mouse move 5 5", "awaitrest 10000",
                 "shot " + PicturePath("e2e_card_sent.png"), "click 51"});
    anna.insert(anna.end(), {"awaitmodule 60000", "ownfile " + annaHosts});
    anna.insert(anna.end(), game.begin(), game.end());
    std::vector<std::string> boris = LogInScript("Boris", "e2e_lobby_boris.png");
    boris.insert(boris.end(), {"awaitplayer 30000 Anna|1000|***|***", "pick Anna", "type ready", "click 46", "balance",
                               "await 6 30000", "mouse move 5 5", "awaitrest 10000",
                               "shot " + PicturePath("e2e_card_received.png"), "card", "click 51"});
    boris.insert(boris.end(), game.begin(), game.end());
    // Carla comes in once the game runs and watches Anna's table from then on.
    std::vector<std::string> carla = LogInScript("Carla", "e2e_lobby_carla.png");
    carla.insert(carla.end(),
                 {"awaitplayer 120000 Anna|1000|***|***|playing", "awaitfile " + annaHosts + " 120000", "pick Anna",
                  "click 48", "awaitmodule 60000", "awaitnomodule 280000", "await 5 20000", "dialog", "quit"});
    const auto annaClient = GameClient("anna", WholeGame("anna"));
    const auto borisClient = GameClient("boris", WholeGame("boris"));
    const auto carlaClient = GameClient("carla", WatchedGame("carla"));
    ChildProcess& annaRun = annaClient->Start(anna);
    ChildProcess& borisRun = borisClient->Start(boris);
    ChildProcess& carlaRun = carlaClient->Start(carla);
    const int annaCode = annaRun.Wait(290);
    const int borisCode = borisRun.Wait(30);
    const int carlaCode = carlaRun.Wait(30);
    ASSERT_EQ(annaCode, 0) << annaRun.Output() << ModuleReport("anna");
    ASSERT_EQ(borisCode, 0) << borisRun.Output() << ModuleReport("boris");
    EXPECT_EQ(carlaCode, 0) << carlaRun.Output() << ModuleReport("carla");
    EXPECT_NE(borisRun.Output().find("[Invitation card from: Anna ]"), std::string::npos) << borisRun.Output();
    EXPECT_NE(borisRun.Output().find("10 coins|"), std::string::npos) << borisRun.Output();
    int change = 0;
    for (ChildProcess* run : {&annaRun, &borisRun}) {
        const std::string output = run->Output();
        EXPECT_EQ(output.find("test script:"), std::string::npos) << output;
        const std::vector<int> coins = Balances(output);
        ASSERT_EQ(coins.size(), 2u) << output;
        EXPECT_EQ(std::abs(coins[1] - coins[0]), 10) << output;
        change += coins[1] - coins[0];
    }
    EXPECT_EQ(change, 0) << "one player's win is the other's loss";
    // A game that ended early says why in a lobby's lines (a message box, a module that did not start)
    // and in the other modules' reports (the shots that ended it).
    SCOPED_TRACE("Anna's lobby:\n" + annaRun.Output() + "\nBoris's lobby:\n" + borisRun.Output() +
                 "\nCarla's lobby:\n" + carlaRun.Output() + "\nAnna's module:\n" + ModuleReport("anna") +
                 "\nBoris's module:\n" + ModuleReport("boris") + "\nCarla's module:\n" + ModuleReport("carla"));
    for (const char* tag : {"anna", "boris"})
        ExpectWholeGame(ModuleReport(tag), tag);
    const std::string watched = ModuleReport("carla");
    EXPECT_NE(watched.find("state over=1"), std::string::npos) << watched;
    EXPECT_EQ(watched.find("timeout"), std::string::npos) << watched;
    EXPECT_EQ(carlaRun.Output().find("test script:"), std::string::npos) << carlaRun.Output();
    ExpectPictures("e2e_lobby.png");
    ExpectPictures("e2e_card_received.png");
}

// Anna sends the invitation card to "Bot Expert" for 10 coins: her module plays the computer to the end
// of the game, and the stake moves her balance one way or the other.
TEST_F(LobbyUnderXvfb, AGameAgainstBotExpertPlayedToItsEnd) {
    ASSERT_NO_FATAL_FAILURE(StartServices());
    std::vector<std::string> anna = LogInScript("Anna", "e2e_lobby_bot.png");
    anna.insert(anna.end(), {"awaitplayer 30000 Bot Expert", "balance", "pick Bot Expert", "click 49", "await 6 30000",
                             "click 65", "click 65", "click 65", "click 51", "awaitmodule 60000",
                             "awaitnomodule 280000", "await 5 20000", "dialog", "balance", "quit"});
    const auto annaClient = GameClient("anna", WholeGame("bot"));
    ChildProcess& run = annaClient->Start(anna);
    ASSERT_EQ(run.Wait(290), 0) << run.Output() << ModuleReport("anna");
    EXPECT_EQ(run.Output().find("test script:"), std::string::npos) << run.Output();
    const std::vector<int> coins = Balances(run.Output());
    ASSERT_EQ(coins.size(), 2u) << run.Output();
    EXPECT_EQ(std::abs(coins[1] - coins[0]), 10) << run.Output();
    ExpectWholeGame(ModuleReport("anna"), "bot");
}

}  // namespace
