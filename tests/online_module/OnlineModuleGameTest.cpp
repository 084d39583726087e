// An online game end to end on loopback: the stand-in master server, this process as one lobby client
// and the online-test-peer program as the other, each running its own module-side test program as
// "Kestrine.bin" through the real NetDirector and its online handler. Shot tracks and turn results
// travel from module to module both ways, and a module's result reaches the master server.
#include "gamelink/LinkMessage.h"
#include "online/module/NetDirector.h"
#include "platform/sys/Guid.h"
#include "tests/support/online/MasterServerProcess.h"
#include "tests/support/online/PeerProcess.h"
#include "tools/link-test-module/SamplePayloads.h"
#include "tools/online-test-peer/GameTestController.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const std::string* FindPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            return &line;
    return nullptr;
}

// The two rack values a module reports at the end of its "ready" line.
std::string RackOf(const std::string& ready) {
    const size_t last = ready.rfind(' ');
    const size_t before = ready.rfind(' ', last - 1);
    return ready.substr(before + 1);
}

class OnlineModuleGame : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string id = std::to_string(getpid());
        m_root = fs::temp_directory_path() / ("pv online game " + id);
        for (const char* side : {"test", "peer"}) {
            fs::create_directories(m_root / side);
            fs::create_symlink(fs::path(PV_BIN_DIR) / "link-test-module", m_root / side / NetDirector::ModuleProgram);
        }
        m_previous = fs::current_path();
        fs::current_path(m_root / "test");
    }

    void TearDown() override {
        m_controller.CloseModule();
        fs::current_path(m_previous);
        fs::remove_all(m_root);
    }

    // Steps this client and reads the peer until `done`; the deadline only keeps a broken run finite.
    bool PumpUntil(PeerProcess& peer, const std::function<bool()>& done) {
        // Generous: on a loaded machine the peer's log-in alone can take most of a minute.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            m_controller.Step();
            peer.Read();
            if (done())
                return true;
        }
        return false;
    }

    fs::path m_root;
    fs::path m_previous;
    ClientOnlineManagerTnl m_manager;
    std::vector<std::string> m_lines;
    GameTestController m_controller{m_manager, [this](const std::string& line) { m_lines.push_back(line); }};
};

TEST_F(OnlineModuleGame, ShotsAndTurnResultsTravelBetweenTheModules) {
    MasterServerProcess master({});
    ASSERT_TRUE(master.IsRunning());
    PeerProcess peer((m_root / "peer").string(), master.Address(), "Bob");
    ASSERT_TRUE(peer.IsRunning());
    ASSERT_TRUE(PumpUntil(peer, [&] { return FindPrefix(peer.lines, "logged-in ") != nullptr; }));
    GUID bob{};
    ASSERT_TRUE(sys::GuidFromString(FindPrefix(peer.lines, "logged-in ")->substr(10).c_str(), &bob));

    m_manager.Open(0);
    m_manager.Connect(GameTestController::kCommander, "", master.Address().c_str());
    ASSERT_TRUE(PumpUntil(peer, [&] { return FindPrefix(m_lines, "logged-in ") != nullptr; }));

    GameSettings card;
    card.PlayerA = m_manager.GetOwnPlayer().Guid;
    card.PlayerB = CGuid(bob);
    card.Type = 1;
    card.Room = 1;
    card.ShotTime = 45;
    // A rated game: the win moves the rating and leaves the coins alone.
    card.Points = 1;
    m_manager.SendInvitation(card);

    // Both modules run and report the same rack.
    ASSERT_TRUE(PumpUntil(
        peer, [&] { return FindPrefix(m_lines, "module ready ") && FindPrefix(m_lines, "text Bob: ready "); }));
    EXPECT_EQ(RackOf(*FindPrefix(m_lines, "module ready ")), RackOf(*FindPrefix(m_lines, "text Bob: ready ")));
    EXPECT_TRUE(FindPrefix(peer.lines, "started "));

    const auto digest = [](uint32_t code) { return SamplePayloads::Digest(SamplePayloads::For(code)); };
    const std::string track = "got 133 3 " + digest(LinkShotTrack);
    const std::string turn = "got 134 " + digest(LinkTurnResult);

    // This side's module shoots: Bob's module plays the track and takes the turn result.
    NetDirector::Instance().SendChat(GameTestController::kCommander, "send shot");
    ASSERT_TRUE(PumpUntil(peer, [&] { return HasLine(m_lines, "text Bob: " + turn); }));
    EXPECT_TRUE(HasLine(m_lines, "text Bob: " + track));
    const std::vector<uint8_t> turnPayload = SamplePayloads::For(LinkTurnResult);
    const ModuleMessagePacket kept(LinkTurnResult, turnPayload.data(), static_cast<uint32_t>(turnPayload.size()));
    EXPECT_EQ(m_manager.GetKeptTurnResult(), kept.Bytes());

    // Bob's module shoots on this side's word: this module plays it, and keeps Bob's turn result too.
    m_manager.KeepTurnResult({});
    m_manager.SendChat(CGuid(), "send shot");
    ASSERT_TRUE(PumpUntil(peer, [&] { return HasLine(m_lines, "module " + turn); }));
    EXPECT_TRUE(HasLine(m_lines, "module " + track));
    EXPECT_EQ(m_manager.GetKeptTurnResult(), kept.Bytes());

    m_manager.SendChat(CGuid(), "close");
    ASSERT_TRUE(PumpUntil(peer, [&] { return HasLine(peer.lines, "module-closed"); }));

    // The module's result goes to the master server, whose answer comes back to the module.
    NetDirector::Instance().SendChat(GameTestController::kCommander, "send game won");
    ASSERT_TRUE(PumpUntil(peer, [&] { return HasLine(m_lines, "module got 138 0 won"); }));
    EXPECT_TRUE(HasLine(m_lines, "finished 1 0 500 1010"));
}

}  // namespace
