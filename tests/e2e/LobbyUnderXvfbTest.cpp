// The lobby clients as a player meets them, on a real X display (Xvfb) with the stand-in services on
// loopback: the start and practice screens, and two players logging in to the same lobby. Every
// screen is kept as a picture beside the test binary.
#include "online/net/ClientOnlineManagerTnl.h"
#include "tests/e2e/LobbyClient.h"
#include "tests/e2e/XvfbDisplay.h"
#include "tests/support/online/MasterServerProcess.h"
#include "tests/support/online/OnlineTestClient.h"
#include "tests/support/services/TestCertificate.h"
#include "tests/support/services/WebServiceProcess.h"
#include "platform/draw2d/Image.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWait = 180;

std::string PicturePath(const std::string& name) {
    return (fs::read_symlink("/proc/self/exe").parent_path() / name).string();
}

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
        return {"await 1 20000", "click 35",        "await 10 30000", "click 54",
                "await 4 30000", "awaitping 30000", "row 0",          "click 43",
                "await 3 10000", "type " + name,    "click 40",       "await 5 30000",
                "dialog",        "mouse move 5 5",  "wait 500",       "shot " + PicturePath(picture),
                "title"};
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
    ProgramRun& run = lobby.Start({"await 1 20000", "dialog", "mouse move 5 5", "wait 300",
                                   "shot " + PicturePath("e2e_start.png"), "click 36", "await 7 10000", "dialog",
                                   "mouse move 5 5", "wait 300", "shot " + PicturePath("e2e_practice.png"), "quit"});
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
    ProgramRun& annaRun = anna.Start(LogInScript("Anna", "e2e_lobby_anna.png"));
    ProgramRun& borisRun = boris.Start(LogInScript("Boris", "e2e_lobby_boris.png"));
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

    for (ProgramRun* run : {&annaRun, &borisRun}) {
        run->Signal(SIGTERM);
        run->Wait(kWait);
        EXPECT_EQ(run->Output().find("test script:"), std::string::npos) << run->Output();
    }
    ExpectPictures("e2e_lobby_anna.png");
    ExpectPictures("e2e_lobby_boris.png");
}

}  // namespace
