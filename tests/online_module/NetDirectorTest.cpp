// The link end to end: the lobby's NetDirector in this process starts the module-side test program
// (both built from the real link code) and the two exchange every message.
#include "online/module/NetDirector.h"

#include "gamelink/LinkMessage.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Guid.h"
#include "platform/sys/Process.h"
#include "platform/sys/SharedMemory.h"
#include "platform/win/MessageWindow.h"
#include "tools/link-test-module/SamplePayloads.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Records each callback that the director makes to its handler in arrival order, so tests can
// compare what reached the lobby side.
struct RecordingHandler : NetDirectorHandler {
    void SendChat(const std::string& text) override { chats.push_back(text); }
    void FinishGame(const GameFinish& finish) override { finishes.push_back(finish); }
    void KeepTurnResult(const ModuleMessagePacket& packet) override { kept.push_back(packet); }
    void SendGameData(const ModuleMessagePacket& packet) override { relayed.push_back(packet); }
    void On3DModuleClosed(bool normal) override { closed.push_back(normal); }
    void On3DModuleChat(const std::string& text) override { moduleChats.push_back(text); }

    std::vector<std::string> chats, moduleChats;
    std::vector<GameFinish> finishes;
    std::vector<ModuleMessagePacket> kept, relayed;
    std::vector<bool> closed;
};

// A fresh identifier from a new GUID for each link, so that links from different tests never share
// a window class or shared memory name.
std::string NewLinkId() {
    sys::Guid guid;
    sys::CreateGuid(&guid);
    return sys::GuidToString(guid);
}

// The startup record that the module reads back. The second name is longer than fifteen
// characters, and the rack is numbered from 1000 upward so the module can report its first and
// last entries.
InitialData Record() {
    InitialData record = InitialData::ModuleDefault();
    record.GameKind = GameKindNineBall;
    record.PlayMode = PlayModeOnline;
    InitialData::SetName(record.PlayerAName, "Alice");
    InitialData::SetName(record.PlayerBName, "a name longer than fifteen");
    record.RoomStyle = 2;
    record.ShotTimeLimit = 120;
    for (size_t i = 0; i < InitialData::RackSize; ++i)
        record.RackSequence[i] = static_cast<uint32_t>(1000 + i);
    return record;
}

class NetDirectorTest : public ::testing::Test {
protected:
    // Each test works in a fresh temporary folder and makes it the current directory. There the
    // module program is a link to the test module, which the director starts by name.
    void SetUp() override {
        // A folder with a blank in its name: the module still gets its link identifier as one argument.
        m_folder = fs::temp_directory_path() / ("pv link test " + NewLinkId());
        fs::create_directories(m_folder);
        fs::create_symlink(fs::path(PV_BIN_DIR) / "link-test-module", m_folder / NetDirector::ModuleProgram);
        m_previous = fs::current_path();
        fs::current_path(m_folder);
        Director().SetHandler(&m_handler);
    }

    void TearDown() override {
        // A module still running is told to close through the test module's chat command, and the
        // link is served until it ends. Only then are the handler, folder and directory undone,
        // and finally the module's process is waited for.
        if (Director().IsRunning())
            Director().SendChat("test", "close");
        PumpUntil([&] { return !Director().IsRunning(); });
        Director().SetHandler(nullptr);
        fs::current_path(m_previous);
        fs::remove_all(m_folder);
        if (m_modulePid > 0)
            WaitForExit(m_modulePid);
    }

    static NetDirector& Director() { return NetDirector::Instance(); }

    // Serves the link like the lobby's idle loop until `done`; the deadline only keeps a broken link
    // from hanging the test.
    bool PumpUntil(const std::function<bool()>& done) {
        // Twenty seconds is far longer than any healthy exchange needs; it only bounds a broken
        // one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // One turn of the idle loop: pump the message windows briefly, then let the director
            // keep the link alive.
            win::MessageWindow::PumpAll(10);
            Director().KeepAlive();
        }
        return true;
    }

    bool HasModuleChat(const std::string& text) const {
        for (const auto& chat : m_handler.moduleChats)
            if (chat == text)
                return true;
        return false;
    }

    // Polls a begun start while serving the link, until it has ended one way or the other.
    NetDirector::StartState PollStartToItsEnd() {
        NetDirector::StartState state = NetDirector::StartState::Waiting;
        EXPECT_TRUE(PumpUntil([&] {
            state = Director().PollStart(0);
            return state != NetDirector::StartState::Waiting;
        }));
        return state;
    }

    void StartModule() {
        ASSERT_TRUE(Director().Start(m_linkId, &m_record));
        ASSERT_TRUE(Director().IsRunning());
        ASSERT_TRUE(PumpUntil([&] { return !m_handler.moduleChats.empty(); }));
        // The module's first chat starts with "ready" and its process id. The id is kept so that
        // the module's window can be found and the process ended later.
        std::istringstream ready(m_handler.moduleChats.front());
        std::string word;
        ready >> word >> m_modulePid;
        ASSERT_EQ(word, "ready");
    }

    // A module that has not ended by itself is ended, so that no test leaves one behind.
    static void WaitForExit(pid_t pid) {
        // On Linux, a process whose cmdline file is gone or empty has exited, so the loop waits on
        // that file.
        const std::string commandLine = "/proc/" + std::to_string(pid) + "/cmdline";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (fs::exists(commandLine) && !fs::is_empty(commandLine)) {
            if (std::chrono::steady_clock::now() > deadline)
                kill(pid, SIGKILL);
            sys::SleepMs(5);
        }
    }

    win::MessageWindow::Handle ModuleWindow() const {
        // Several windows can share the link's class; the one whose endpoint holds "#<pid>."
        // belongs to this module.
        const std::string className = LinkWindowClass(m_linkId);
        for (auto window = win::MessageWindow::Find(className, {}); !window.IsNull();
             window = win::MessageWindow::Find(className, window))
            if (window.endpoint.find("#" + std::to_string(m_modulePid) + ".") != std::string::npos)
                return window;
        return {};
    }

    RecordingHandler m_handler;
    std::string m_linkId = NewLinkId();
    InitialData m_record = Record();
    pid_t m_modulePid = -1;
    fs::path m_folder, m_previous;
};

}  // namespace

TEST_F(NetDirectorTest, TheModuleReadsTheStartupRecord) {
    ASSERT_NO_FATAL_FAILURE(StartModule());
    // After the process id, the module echoes fields of the record: the long name cut to fifteen
    // characters ("a name longer t"), and the rack's first and last entries.
    EXPECT_EQ(m_handler.moduleChats.front(),
              "ready " + std::to_string(m_modulePid) + " 3 1 Alice a name longer t 2 120 1000 1023");
    // Each module chat is also passed on to the lobby as a chat, in the same order.
    EXPECT_EQ(m_handler.chats, m_handler.moduleChats);
}

TEST_F(NetDirectorTest, EveryModuleCodeReachesItsLobbyHandler) {
    ASSERT_NO_FATAL_FAILURE(StartModule());
    // The test module answers this command by sending each of its codes, then the chat "sent every
    // code".
    Director().SendChat("test", "send every code");
    ASSERT_TRUE(PumpUntil([&] { return HasModuleChat("sent every code"); }));

    // Codes 136 and 138 are not relayed because they reach their own handlers: the "hello" chat
    // and the one finish checked below. The turn result, 134, is both relayed and kept.
    const std::vector<uint32_t> relayedCodes{129, 130, 131, 132, 133, 134, 135, 137, 139};
    ASSERT_EQ(m_handler.relayed.size(), relayedCodes.size());
    for (size_t i = 0; i < relayedCodes.size(); ++i) {
        const auto& packet = m_handler.relayed[i];
        EXPECT_EQ(packet.Code(), relayedCodes[i]);
        const std::vector<uint8_t> payload(packet.Payload(), packet.Payload() + packet.PayloadSize());
        EXPECT_EQ(payload, SamplePayloads::For(relayedCodes[i])) << relayedCodes[i];
    }
    ASSERT_EQ(m_handler.kept.size(), 1u);
    EXPECT_EQ(m_handler.kept[0].Code(), static_cast<uint32_t>(LinkTurnResult));
    EXPECT_TRUE(HasModuleChat("hello"));
    ASSERT_EQ(m_handler.finishes.size(), 1u);
    EXPECT_TRUE(m_handler.finishes[0].Won);
    EXPECT_EQ(m_handler.finishes[0].Reason, static_cast<uint32_t>(EndPlayed));
}

TEST_F(NetDirectorTest, EveryLobbyCodeReachesTheModuleGame) {
    ASSERT_NO_FATAL_FAILURE(StartModule());
    Director().SendChat("test", "remote on turn");
    // Every game code except chat and game over, which are sent through their own calls below.
    for (uint32_t code = FirstGameCode; code <= LastGameCode; ++code) {
        if (code == LinkChat || code == LinkGameOver)
            continue;
        const auto payload = SamplePayloads::For(code);
        Director().SendGameData(ModuleMessagePacket(code, payload.data(), static_cast<uint32_t>(payload.size())));
    }
    Director().SendChat("Bob", "good shot");
    Director().SendGameOver(GameFinish{false, EndSurrender, 120, 1500});
    // The game over is sent last, so its echo shows that every message before it has been handled.
    ASSERT_TRUE(PumpUntil([&] { return HasModuleChat("got 138 1 lost"); }));

    const auto digest = [](uint32_t code) { return SamplePayloads::Digest(SamplePayloads::For(code)); };
    std::vector<uint8_t> track = SamplePayloads::For(LinkShotTrack);
    // For most codes the module reports a digest of the payload; for a few it reports a decoded
    // value instead.
    const std::vector<std::string> expected{"got 129 " + digest(LinkCueOrientation),
                                            "got 130 " + digest(LinkCueBallPosition),
                                            "got 131 0.625",
                                            "got 132 " + digest(LinkShotSounds),
                                            "got 133 3 " + SamplePayloads::Digest(track),
                                            "got 134 " + digest(LinkTurnResult),
                                            "got 135 time up",
                                            "got 139 " + digest(LinkCameraView),
                                            "got 136 Bob: good shot",
                                            "got 138 1 lost"};
    // The first chat is the ready line, so it is skipped.
    const std::vector<std::string> got(m_handler.moduleChats.begin() + 1, m_handler.moduleChats.end());
    EXPECT_EQ(got, expected);
    // The turn result that the lobby sent is kept as well, and nothing came back to be relayed.
    ASSERT_EQ(m_handler.kept.size(), 1u);
    EXPECT_TRUE(m_handler.relayed.empty());
}

TEST_F(NetDirectorTest, TheModuleAnswersOnlyTheRealPing) {
    ASSERT_NO_FATAL_FAILURE(StartModule());
    const auto window = ModuleWindow();
    ASSERT_FALSE(window.IsNull());
    intptr_t result = 0;
    // WM_NULL with LinkAck as its parameter is the ping, and the answer must be LinkAck itself.
    // Any other parameter must get a different answer.
    ASSERT_TRUE(win::MessageWindow::SendTimeout(window, win::WM_NULL, LinkAck, nullptr, 5000, &result));
    EXPECT_EQ(result, static_cast<intptr_t>(LinkAck));
    ASSERT_TRUE(win::MessageWindow::SendTimeout(window, win::WM_NULL, 1, nullptr, 5000, &result));
    EXPECT_NE(result, static_cast<intptr_t>(LinkAck));
}

TEST_F(NetDirectorTest, EveryCopyDataMessageIsAcknowledged) {
    ASSERT_NO_FATAL_FAILURE(StartModule());
    // A copy-data message with no data, or with a code and no bytes, must still be acknowledged
    // and must not end the link.
    EXPECT_EQ(Director().OnLinkMessage(win::WM_COPYDATA, 0, nullptr), static_cast<intptr_t>(LinkAck));
    const win::CopyData empty{LinkTurnResult, 0, nullptr};
    EXPECT_EQ(Director().OnLinkMessage(win::WM_COPYDATA, 0, &empty), static_cast<intptr_t>(LinkAck));
    EXPECT_NE(Director().OnLinkMessage(win::WM_NULL, LinkAck, nullptr), static_cast<intptr_t>(LinkAck));
    EXPECT_TRUE(Director().IsRunning());
}

TEST_F(NetDirectorTest, ClosingIsAcknowledgedAndReportedAsNormal) {
    ASSERT_NO_FATAL_FAILURE(StartModule());
    Director().SendChat("test", "close");
    ASSERT_TRUE(PumpUntil([&] { return !m_handler.closed.empty(); }));
    EXPECT_EQ(m_handler.closed, std::vector<bool>{true});
    EXPECT_TRUE(m_handler.finishes.empty());
    EXPECT_FALSE(Director().IsRunning());
    // The link has already ended here; the test only needs this call to return.
    Director().SendChat("test", "nobody listens");
}

TEST_F(NetDirectorTest, ClosingWhileTheLobbySendsEndsTheLinkOnce) {
    ASSERT_NO_FATAL_FAILURE(StartModule());
    // The module closes while the lobby is still sending to it. The close must be reported exactly
    // once, and as normal.
    Director().SendChat("test", "close while you send");
    Director().SendChat("test", "are you there");
    ASSERT_TRUE(PumpUntil([&] { return !m_handler.closed.empty(); }));
    EXPECT_EQ(m_handler.closed, std::vector<bool>{true});
    EXPECT_TRUE(m_handler.finishes.empty());
    EXPECT_FALSE(Director().IsRunning());
}

TEST_F(NetDirectorTest, AKilledModuleIsLost) {
    ASSERT_NO_FATAL_FAILURE(StartModule());
    // An abrupt kill is reported as an abnormal close, plus a lost game with the termination
    // reason.
    ASSERT_EQ(kill(m_modulePid, SIGKILL), 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_handler.closed.empty(); }));
    EXPECT_EQ(m_handler.closed, std::vector<bool>{false});
    ASSERT_EQ(m_handler.finishes.size(), 1u);
    EXPECT_FALSE(m_handler.finishes[0].Won);
    EXPECT_EQ(m_handler.finishes[0].Reason, static_cast<uint32_t>(EndTerminated));
    EXPECT_FALSE(Director().IsRunning());
}

TEST_F(NetDirectorTest, ANewStartEndsTheLinkBefore) {
    ASSERT_NO_FATAL_FAILURE(StartModule());
    const pid_t first = m_modulePid;
    const std::string firstWindowClass = LinkWindowClass(m_linkId);
    m_handler.moduleChats.clear();
    // A new id for a second start while the first link is still up. The new start must replace the
    // first link without reporting a close.
    m_linkId = NewLinkId();
    ASSERT_NO_FATAL_FAILURE(StartModule());
    EXPECT_NE(m_modulePid, first);
    // The first module finds the lobby gone and stays unanswered; it is ended here.
    kill(first, SIGKILL);
    EXPECT_TRUE(m_handler.closed.empty());
}

TEST_F(NetDirectorTest, StartFailsWithoutRecordOrProgram) {
    // Without a record the start fails at once. After the program is removed, a start with a
    // record fails too.
    EXPECT_FALSE(Director().Start(m_linkId, nullptr));
    fs::remove(m_folder / NetDirector::ModuleProgram);
    EXPECT_FALSE(Director().Start(m_linkId, &m_record));
    EXPECT_FALSE(Director().IsRunning());
    EXPECT_TRUE(m_handler.closed.empty());
}

// The start without its wait: the caller's loop serves the link while the module comes up, the module's
// first message arrives meanwhile, and the start ends as one that waited would.
TEST_F(NetDirectorTest, APolledStartLetsTheCallerServeTheLinkMeanwhile) {
    ASSERT_TRUE(Director().BeginStart(m_linkId, &m_record));
    EXPECT_TRUE(Director().IsStarting());
    EXPECT_FALSE(Director().IsRunning());
    const NetDirector::StartState state = PollStartToItsEnd();
    EXPECT_EQ(state, NetDirector::StartState::Started);
    EXPECT_FALSE(Director().IsStarting());
    EXPECT_TRUE(Director().IsRunning());
    ASSERT_TRUE(PumpUntil([&] { return !m_handler.moduleChats.empty(); }));
    // Skips the six characters of "ready " to read the process id, so that TearDown can wait for
    // the process.
    std::istringstream(m_handler.moduleChats.front().substr(6)) >> m_modulePid;
}

// A module that ends before it takes messages fails the polled start, and the link is torn down.
TEST_F(NetDirectorTest, APolledStartFailsWhenTheModuleEndsFirst) {
    // The program is replaced by a shell script that exits with 3 at once, so the module ends
    // before it takes any message.
    fs::remove(m_folder / NetDirector::ModuleProgram);
    {
        std::ofstream script(m_folder / NetDirector::ModuleProgram);
        script << "#!/bin/sh\nexit 3\n";
    }
    // Owner permissions include execute, so the script can be started.
    fs::permissions(m_folder / NetDirector::ModuleProgram, fs::perms::owner_all);
    ASSERT_TRUE(Director().BeginStart(m_linkId, &m_record));
    const NetDirector::StartState state = PollStartToItsEnd();
    EXPECT_EQ(state, NetDirector::StartState::Failed);
    EXPECT_FALSE(Director().IsStarting());
    EXPECT_FALSE(Director().IsRunning());
    EXPECT_TRUE(m_handler.closed.empty()) << "the caller reports a failed start";
}

namespace {

// Starts the test module directly in the root folder, with no lobby, and waits for it to exit.
// Returns its exit code, or 0 if it could not be started.
int RunModuleToItsEnd(const std::vector<std::string>& arguments) {
    sys::Process module;
    if (!module.Start(std::string(PV_BIN_DIR) + "/link-test-module", arguments, "/"))
        return 0;
    while (module.IsAlive())
        sys::SleepMs(5);
    int code = 0;
    module.GetExitCode(&code);
    return code;
}

}  // namespace

TEST(ModuleWithoutLobby, EndsWithMinusOneAtOnce) {
    // A fresh id with no lobby, no argument, a path-like argument and a 300-character argument
    // must each make the module exit with -1.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{NewLinkId()}, std::vector<std::string>{},
          std::vector<std::string>{"../../etc/passwd"}, std::vector<std::string>{std::string(300, 'a')}})
        EXPECT_EQ(RunModuleToItsEnd(arguments), -1) << (arguments.empty() ? "no argument" : arguments[0]);
}

TEST(ModuleWithoutLobby, AStartupBlockShorterThanTheRecordEndsTheModule) {
    const std::string linkId = NewLinkId();
    win::MessageWindow lobby;
    // A lobby window exists, but the shared block is one byte shorter than the record, so the
    // module must end with -1. After Close, a missing block gives the same result.
    ASSERT_TRUE(lobby.Create(LinkWindowClass(linkId), win::MessageWindow::DefaultProcedure));
    sys::SharedMemory block;
    ASSERT_TRUE(block.Create(LinkSharedMemoryName(linkId), sizeof(InitialData) - 1));
    EXPECT_EQ(RunModuleToItsEnd({linkId}), -1);
    block.Close();
    EXPECT_EQ(RunModuleToItsEnd({linkId}), -1) << "no block at all";
}
