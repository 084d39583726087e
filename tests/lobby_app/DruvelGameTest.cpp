// Games started from the real lobby program: the module-side test program stands in as "Kestrine.bin"
// and reports what it received; the start-up record is read from the shared block the lobby filled.
#include "DruvelProcess.h"
#include "gamelink/InitialData.h"
#include "gamelink/LinkMessage.h"
#include "platform/sys/SharedMemory.h"
#include "tests/support/online/MasterServerProcess.h"
#include "tests/support/online/PeerProcess.h"
#include "tests/support/services/TestCertificate.h"
#include "tests/support/services/WebServiceProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWait = 240;
constexpr int kLineWait = 180;

// The start-up record of the module that sent the given "ready <pid> ..." line: its link identifier
// is its first argument, and the lobby keeps the block open while the module runs.
pid_t ModulePid(const std::string& readyLine) {
    const size_t at = readyLine.find("ready ");
    pid_t pid = 0;
    if (at != std::string::npos)
        std::istringstream(readyLine.substr(at + 6)) >> pid;
    return pid;
}

bool ReadModuleRecord(const std::string& readyLine, InitialData& record) {
    const pid_t pid = ModulePid(readyLine);
    if (pid <= 0)
        return false;
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t first = line.find('\0');
    if (first == std::string::npos)
        return false;
    const std::string linkId = line.substr(first + 1, line.find('\0', first + 1) - first - 1);
    sys::SharedMemory block;
    if (!block.OpenReadOnly(LinkSharedMemoryName(linkId)) || block.Size() != sizeof(InitialData))
        return false;
    std::memcpy(&record, block.Data(), sizeof record);
    return true;
}

std::vector<uint32_t> Rack(const InitialData& record) {
    return std::vector<uint32_t>(record.RackSequence, record.RackSequence + InitialData::RackSize);
}

class DruvelGames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_certificate.Ok());
        setenv("SSL_CERT_FILE", m_certificate.CertFile().c_str(), 1);
        setenv("PV_WEB_NEWS_URL", "http://127.0.0.1:9/DailyNews/latest.aspx", 1);
        m_root = fs::temp_directory_path() / ("druvel-games-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }

    void TearDown() override {
        for (pid_t module : m_modules)
            if (IsOwnModule(module))
                kill(module, SIGKILL);
        unsetenv("SSL_CERT_FILE");
        unsetenv("PV_WEB_SITE_URL");
        unsetenv("PV_WEB_NEWS_URL");
        for (const std::string& folder : m_folders)
            fs::remove_all(folder);
        fs::remove_all(m_root);
    }

    // A lobby's working folder with the module-side test program as "Kestrine.bin".
    std::string GameFolder(const std::string& tag) {
        const std::string folder = DruvelProcess::MakeWorkFolder(tag, false);
        fs::create_symlink(PV_BIN_DIR "/link-test-module", fs::path(folder) / "Kestrine.bin");
        m_folders.push_back(folder);
        return folder;
    }

    // The master server and the web service that lists it.
    void StartServices() {
        m_master = std::make_unique<MasterServerProcess>(std::vector<std::string>{});
        ASSERT_TRUE(m_master->IsRunning());
        StartWeb(m_master->Address());
    }

    void StartWeb(const std::string& master) {
        ASSERT_TRUE(m_web.Start({"--cert", m_certificate.CertFile(), "--key", m_certificate.KeyFile(), "--server",
                                 master + "|Game tables"}));
        setenv("PV_WEB_SITE_URL", ("https://127.0.0.1:" + std::to_string(m_web.Port())).c_str(), 1);
    }

    // From the main menu through the web entry and the server list into the lobby, with a player page.
    static std::vector<std::string> EnterLobby(const std::string& name) {
        return {"await 1 5000",
                "click 35",
                "await 4 60000",
                "awaitping 20000",
                "row 0",
                "click 43",
                "await 3 5000",
                "type " + name,
                "click 40",
                "await 5 60000",
                "awaitplayer 60000 " + name};
    }

    static std::vector<std::string> Join(std::vector<std::string> first, const std::vector<std::string>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }

    // Reads the record of the module that sent the "ready" line; a module left running by a failed test
    // is ended at the test's end.
    bool ReadRecord(const std::string& readyLine, InitialData& record) {
        if (ModulePid(readyLine) > 0)
            m_modules.push_back(ModulePid(readyLine));
        return ReadModuleRecord(readyLine, record);
    }

    // Still the module this test started (its program lies in one of the test's folders).
    bool IsOwnModule(pid_t pid) const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
        std::string program;
        std::getline(in, program, '\0');
        for (const std::string& folder : m_folders)
            if (!program.empty() && program.rfind(folder, 0) == 0)
                return true;
        return false;
    }

    void EndModule(const std::string& readyLine) {
        if (ModulePid(readyLine) > 0)
            kill(ModulePid(readyLine), SIGTERM);
    }

    // The second client "Bob", logged in; its identifier is in the file File("bob.guid").
    std::unique_ptr<PeerProcess> StartBob(const std::string& master) {
        auto bob = std::make_unique<PeerProcess>(GameFolder("peer"), master, "Bob");
        const std::string loggedIn = bob->WaitForLine("logged-in ", kLineWait);
        EXPECT_FALSE(loggedIn.empty());
        std::ofstream(File("bob.guid")) << loggedIn.substr(std::min(loggedIn.size(), size_t{10})) << "\n";
        return bob;
    }

    std::string File(const std::string& name) const { return (m_root / name).string(); }

    static void ExpectCleanEnd(DruvelProcess& run) {
        EXPECT_EQ(run.Wait(kWait), 0) << run.Errors();
        EXPECT_EQ(run.Errors().find("test script:"), std::string::npos) << run.Errors();
    }

    TestCertificate m_certificate;
    std::unique_ptr<MasterServerProcess> m_master;
    WebServiceProcess m_web;
    fs::path m_root;
    std::vector<std::string> m_folders;
    std::vector<pid_t> m_modules;
};

// "play" on the practice screen: the record holds the screen's choices and 24 fresh rack values, the
// lobby hides while the module runs and shows the main menu when it ends.
TEST_F(DruvelGames, PracticeFromThePracticeScreen) {
    DruvelProcess run(GameFolder("practice"), {"window"},
                      {"await 1 5000",
                       "click 36",
                       "await 7 3000",
                       "type Alexander the Great of Macedon",
                       "key 9",
                       "type Bea",
                       "clickswitch 0",
                       "clickswitch 1",
                       "clickswitch 1",
                       "clickswitch 2",
                       "clickswitch 2",
                       "clickswitch 3",
                       "clickswitch 3",
                       "mouse move 5 5",
                       "awaitrest 10000",
                       "shot " + PicturePath("lobby_game_practice.png"),
                       "click 53",
                       "awaitmodule 25000",
                       "awaitchat 60000 ready ",
                       "chat",
                       "visible",
                       "awaitnomodule 60000",
                       "await 1 3000",
                       "dialog",
                       "visible",
                       "quit"});
    const std::string ready = run.WaitForLine("|ready ", kLineWait);
    InitialData record{};
    const bool read = ReadRecord(ready, record);
    // The player leaves the practice game.
    EndModule(ready);
    ExpectCleanEnd(run);
    ASSERT_TRUE(read) << ready << run.Errors();
    EXPECT_EQ(record.GameKind, GameKindSnooker);
    EXPECT_EQ(record.PlayMode, PlayModePractice);
    EXPECT_EQ(InitialData::GetName(record.PlayerAName), "Alexander the G");
    EXPECT_EQ(InitialData::GetName(record.PlayerBName), "Bea");
    EXPECT_EQ(record.FirstPlayer, 1) << "\"Player B\" breaks";
    EXPECT_EQ(record.Reserved, 1);
    EXPECT_EQ(record.RoomStyle, 2) << "castle";
    EXPECT_EQ(record.Stake, 0);
    EXPECT_EQ(record.Points, 0);
    EXPECT_EQ(record.ShotTimeLimit, 120);
    const std::vector<uint32_t> rack = Rack(record);
    for (uint32_t value : rack)
        EXPECT_LE(value, 32767u);
    EXPECT_GT(std::set<uint32_t>(rack.begin(), rack.end()).size(), 20u) << "fresh random values";
    EXPECT_EQ(Reports(run.Errors(), "visible"), (std::vector<std::string>{"0", "1"})) << run.Errors();
    EXPECT_EQ(Reports(run.Errors(), "dialog"), (std::vector<std::string>{"1"})) << run.Errors();
}

// The lobby keeps running its loop while it waits for the module: a module that never takes messages
// and ends leaves the practice screen up meanwhile, then box 23, whose button ends the program.
TEST_F(DruvelGames, AModuleThatNeverStartsEndsInBox23WhileTheLobbyKeepsRunning) {
    const std::string folder = DruvelProcess::MakeWorkFolder("nostart", false);
    m_folders.push_back(folder);
    {
        std::ofstream script(fs::path(folder) / "Kestrine.bin");
        script << "#!/bin/sh\nexec sleep 2\n";
    }
    fs::permissions(fs::path(folder) / "Kestrine.bin", fs::perms::owner_all);
    DruvelProcess run(folder, {"window"},
                      {"await 1 5000", "click 36", "await 7 3000", "click 53", "awaitstarting 5000", "dialog",
                       "await 23 15000", "dialog", "text", "visible", "mouse move 5 5", "awaitrest 10000",
                       "shot " + PicturePath("lobby_game_module_failure.png"), "click 30"});
    ExpectCleanEnd(run);
    EXPECT_EQ(Reports(run.Errors(), "dialog"), (std::vector<std::string>{"7", "23"})) << run.Errors();
    EXPECT_EQ(Reports(run.Errors(), "text"), (std::vector<std::string>{"3D Module failure."})) << run.Errors();
    EXPECT_EQ(Reports(run.Errors(), "visible"), (std::vector<std::string>{"1"})) << run.Errors();
}

// No module program at all: box 23 at once.
TEST_F(DruvelGames, AMissingModuleShowsBox23) {
    const std::string folder = DruvelProcess::MakeWorkFolder("nomodule", false);
    m_folders.push_back(folder);
    DruvelProcess run(folder, {"window"},
                      {"await 1 5000", "click 36", "await 7 3000", "click 53", "await 23 5000", "dialog", "click 30"});
    ExpectCleanEnd(run);
    EXPECT_EQ(Reports(run.Errors(), "dialog"), (std::vector<std::string>{"23"})) << run.Errors();
}

// A game against a computer opponent: mode 3 with the opponent's name; the module's result goes to the
// master server, whose answer reaches the module; the game was offered for training, so the balance
// stays as it was.
TEST_F(DruvelGames, AGameAgainstAComputerOpponent) {
    ASSERT_NO_FATAL_FAILURE(StartServices());
    const std::string go = File("bot.go");
    DruvelProcess run(
        GameFolder("bot"), {"window"},
        Join(EnterLobby("test"),
             {"balance", "invite bot 2 4 1 60", "awaitmodule 30000", "awaitchat 60000 ready ", "chat", "visible",
              "awaitfile " + go + " 120000", "modulechat send game won", "awaitchat 60000 got 138", "chat",
              "modulechat close", "awaitnomodule 10000", "await 5 5000", "dialog", "visible", "balance", "quit"}));
    const std::string ready = run.WaitForLine("|ready ", kLineWait);
    InitialData record{};
    const bool read = ReadRecord(ready, record);
    std::ofstream(go) << "go\n";
    ExpectCleanEnd(run);
    ASSERT_TRUE(read) << ready << run.Errors();
    EXPECT_EQ(record.PlayMode, PlayModeComputer);
    EXPECT_EQ(record.GameKind, GameKindNineBall);
    EXPECT_EQ(InitialData::GetName(record.PlayerAName), "test");
    EXPECT_EQ(InitialData::GetName(record.PlayerBName), "Bot Master");
    EXPECT_EQ(record.RoomStyle, 1);
    EXPECT_EQ(record.ShotTimeLimit, 60);
    EXPECT_NE(run.Errors().find("chat test:|got 138 0 won"), std::string::npos) << run.Errors();
    const std::vector<std::string> balances = Reports(run.Errors(), "balance");
    ASSERT_EQ(balances.size(), 2u) << run.Errors();
    EXPECT_EQ(balances[0], balances[1]) << "the won training game left rating and coins as they were";
    EXPECT_EQ(Reports(run.Errors(), "visible"), (std::vector<std::string>{"0", "1"})) << run.Errors();
    EXPECT_EQ(Reports(run.Errors(), "dialog"), (std::vector<std::string>{"5"})) << run.Errors();
}

// An online game between two lobbies: Bruno tells "test" he is ready, "test" offers a rated game on
// the card and Bruno starts it. Both records agree on the rack and who breaks and name each other; each
// module's shot and turn result reach the other module; each result comes back with a new balance and
// both lobbies return. ("test" names one side: its module's lines are commands to the other module,
// which therefore does not echo them back.)
TEST_F(DruvelGames, AnOnlineGameBetweenTwoClients) {
    ASSERT_NO_FATAL_FAILURE(StartServices());
    const std::string goA = File("a.go"), goB = File("b.go");
    const auto game = [](const std::string& own, const std::string& go) {
        return std::vector<std::string>{"awaitmodule 30000",
                                        "awaitchat 60000 ready ",
                                        "chat",
                                        "visible",
                                        "awaitfile " + go + " 120000",
                                        "modulechat send shot",
                                        "awaitboard 60000 " + own + ":|got 134 ",
                                        "modulechat send game won",
                                        "awaitstate 1 60000",
                                        "awaitboard 60000 " + own + ":|got 138 ",
                                        "chat",
                                        "modulechat close",
                                        "awaitnomodule 10000",
                                        "await 5 5000",
                                        "dialog",
                                        "visible",
                                        "balance",
                                        "quit"};
    };
    DruvelProcess runA(
        GameFolder("online-a"), {"window"},
        Join(Join(EnterLobby("test"), {"awaitplayer 60000 Bruno|1000|***|***|ready", "awaitchat 60000 ready", "balance",
                                       "pick Bruno", "click 49", "await 6 5000", "click 65", "click 51"}),
             game("test", goA)));
    DruvelProcess runB(GameFolder("online-b"), {"window"},
                       Join(Join(EnterLobby("Bruno"), {"awaitplayer 60000 test|1000|***|***", "pick test", "type ready",
                                                       "click 46", "balance", "await 6 30000", "click 51"}),
                            game("Bruno", goB)));
    InitialData a{}, b{};
    // Each board also shows the other module's lines under the other's name.
    const bool readA = ReadRecord(runA.WaitForLine("test:|ready ", kLineWait), a);
    const bool readB = ReadRecord(runB.WaitForLine("Bruno:|ready ", kLineWait), b);
    std::ofstream(goA) << "go\n";
    std::ofstream(goB) << "go\n";
    ExpectCleanEnd(runA);
    ExpectCleanEnd(runB);
    ASSERT_TRUE(readA && readB) << runA.Errors() << runB.Errors();
    EXPECT_EQ(a.PlayMode, PlayModeOnline);
    EXPECT_EQ(b.PlayMode, PlayModeOnline);
    EXPECT_EQ(InitialData::GetName(a.PlayerAName), "test");
    EXPECT_EQ(InitialData::GetName(a.PlayerBName), "Bruno");
    EXPECT_EQ(InitialData::GetName(b.PlayerAName), "Bruno");
    EXPECT_EQ(InitialData::GetName(b.PlayerBName), "test");
    EXPECT_EQ(Rack(a), Rack(b));
    EXPECT_EQ(a.FirstPlayer, 1 - b.FirstPlayer) << "the same player breaks on both tables";
    EXPECT_EQ(a.GameKind, b.GameKind);
    EXPECT_EQ(a.RoomStyle, b.RoomStyle);
    EXPECT_EQ(a.ShotTimeLimit, b.ShotTimeLimit);
    for (const std::string& errors : {runA.Errors(), runB.Errors()}) {
        const std::vector<std::string> balances = Reports(errors, "balance");
        ASSERT_EQ(balances.size(), 2u) << errors;
        EXPECT_NE(balances[0], balances[1]) << "the rated game changed the rating: " << errors;
        EXPECT_EQ(Reports(errors, "visible"), (std::vector<std::string>{"0", "1"})) << errors;
        EXPECT_EQ(Reports(errors, "dialog"), (std::vector<std::string>{"5"})) << errors;
    }
}

// Watching: box 19 while the host is reached; a player who cannot be reached and a player who plays no
// game end in box 18 with the reason; a playing host's game starts the module as a spectator with the
// host and the host's opponent ("abort" does nothing while it runs), and its end leaves an "INFO" line.
TEST_F(DruvelGames, WatchingAGame) {
    ASSERT_NO_FATAL_FAILURE(StartServices());
    const std::unique_ptr<PeerProcess> bob = StartBob(m_master->Address());
    std::ofstream(File("nobody.guid")) << "0badcafe-0000-4000-8000-000000000001\n";
    const std::string hostGo = File("host.go"), watcherGo = File("watcher.go"), watched = File("watched");
    DruvelProcess host(GameFolder("host"), {"window"},
                       Join(EnterLobby("test"), {"ownfile " + File("host.guid"), "invite bot 1 2 0 0",
                                                 "awaitmodule 30000", "awaitchat 60000 ready ", "chat",
                                                 "awaitfile " + hostGo + " 120000", "awaitfile " + watched + " 120000",
                                                 "modulechat close", "awaitnomodule 10000", "await 5 5000", "quit"}));
    const std::string hostReady = host.WaitForLine("test:|ready ", kLineWait);
    InitialData hostRecord{};
    const bool hostRead = ReadRecord(hostReady, hostRecord);
    std::ofstream(hostGo) << "go\n";
    ASSERT_TRUE(hostRead) << host.Errors();

    DruvelProcess watcher(GameFolder("watcher"), {"window"},
                          Join(EnterLobby("Watcher"), {"watch " + File("nobody.guid"),
                                                       "await 18 30000",
                                                       "dialog",
                                                       "text",
                                                       "click 24",
                                                       "await 5 5000",
                                                       "watch " + File("bob.guid"),
                                                       "mouse move 5 5",
                                                       "shot " + PicturePath("lobby_game_box19.png"),
                                                       "dialog",
                                                       "await 18 30000",
                                                       "dialog",
                                                       "text",
                                                       "awaitrest 10000",
                                                       "shot " + PicturePath("lobby_game_box18.png"),
                                                       "click 24",
                                                       "await 5 5000",
                                                       "watch " + File("host.guid"),
                                                       "awaitmodule 30000",
                                                       "awaitchat 60000 ready ",
                                                       "chat",
                                                       "visible",
                                                       "click 30",
                                                       "dialog",
                                                       "awaitfile " + watcherGo + " 120000",
                                                       "modulechat close",
                                                       "awaitnomodule 10000",
                                                       "await 5 5000",
                                                       "dialog",
                                                       "visible",
                                                       "awaitchat 60000 left room",
                                                       "chat",
                                                       "ownfile " + watched,
                                                       "quit"}));
    const std::string ready = watcher.WaitForLine("Watcher:|ready ", kLineWait);
    InitialData record{};
    const bool read = ReadRecord(ready, record);
    std::ofstream(watcherGo) << "go\n";
    ExpectCleanEnd(watcher);
    ExpectCleanEnd(host);
    ASSERT_TRUE(read) << ready << watcher.Errors();
    EXPECT_EQ(record.PlayMode, PlayModeSpectator);
    EXPECT_EQ(InitialData::GetName(record.PlayerAName), "test");
    EXPECT_EQ(InitialData::GetName(record.PlayerBName), "Bot Beginner");
    EXPECT_EQ(Rack(record), Rack(hostRecord));
    EXPECT_EQ(record.FirstPlayer, hostRecord.FirstPlayer) << "both name the host player A";
    EXPECT_EQ(record.RoomStyle, hostRecord.RoomStyle);
    const std::string errors = watcher.Errors();
    EXPECT_EQ(Reports(errors, "dialog"), (std::vector<std::string>{"18", "19", "18", "19", "5"})) << errors;
    const std::vector<std::string> texts = Reports(errors, "text");
    ASSERT_EQ(texts.size(), 2u) << errors;
    EXPECT_FALSE(texts[0].empty()) << "the unreachable player's reason";
    EXPECT_EQ(texts[1], "Player Bob doesn't play set this time.");
    EXPECT_EQ(Reports(errors, "visible"), (std::vector<std::string>{"0", "1"})) << errors;
    EXPECT_NE(errors.find("chat INFO:|Watcher left room."), std::string::npos) << errors;
}

// An invitation held back until the other player's connection is made: a player who went offline
// cannot be reached, and the card gives way to box 17 with the reason.
TEST_F(DruvelGames, AnUnreachablePlayerEndsTheHeldBackInvitationInBox17) {
    ASSERT_NO_FATAL_FAILURE(StartServices());
    const std::string listed = File("listed"), gone = File("gone");
    DruvelProcess bruno(GameFolder("leaving"), {"window"},
                        Join(EnterLobby("Bruno"), {"awaitfile " + listed + " 60000", "quit"}));
    DruvelProcess run(
        GameFolder("unreachable"), {"window"},
        Join(EnterLobby("test"),
             {"awaitplayer 60000 Bruno|1000|***|***", "ownfile " + listed, "awaitfile " + gone + " 120000",
              "pick Bruno", "click 49", "await 6 5000", "click 51", "await 17 30000", "dialog", "text",
              "mouse move 5 5", "awaitrest 10000", "shot " + PicturePath("lobby_game_box17.png"), "click 24",
              "await 5 5000", "dialog", "quit"}));
    ExpectCleanEnd(bruno);
    std::ofstream(gone) << "gone\n";
    ExpectCleanEnd(run);
    const std::string errors = run.Errors();
    EXPECT_EQ(Reports(errors, "dialog"), (std::vector<std::string>{"17", "5"})) << errors;
    EXPECT_EQ(Reports(errors, "text"), (std::vector<std::string>{"The player cannot be reached."})) << errors;
}

}  // namespace
