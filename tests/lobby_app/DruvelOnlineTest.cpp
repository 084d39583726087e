// The entry roads of the real program against the stand-in web service and master server on loopback:
// what the player sees is read back through the test script's reports and pictures.
#include "DruvelProcess.h"
#include "platform/draw2d/Image.h"
#include "tests/support/online/MasterServerProcess.h"
#include "tests/support/services/PageFetch.h"
#include "tests/support/services/TestCertificate.h"
#include "tests/support/services/WebServiceProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWait = 120;

std::vector<std::string> Dialogs(const std::string& errors) { return Reports(errors, "dialog"); }

// Each test gets a web service (serving the given servers) over HTTPS with its own certificate; the
// program finds it through the web site setting and trusts the certificate.
class DruvelOnline : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_certificate.Ok());
        setenv("SSL_CERT_FILE", m_certificate.CertFile().c_str(), 1);
        m_folder = DruvelProcess::MakeWorkFolder("online", false);
        // No daily news unless a test serves them: "play online" goes straight on.
        setenv("PV_WEB_NEWS_URL", "http://127.0.0.1:9/DailyNews/latest.aspx", 1);
    }

    void TearDown() override {
        unsetenv("SSL_CERT_FILE");
        unsetenv("PV_WEB_SITE_URL");
        unsetenv("PV_DISCOVERY_ADDRESS");
        unsetenv("PV_WEB_NEWS_URL");
        unsetenv("PV_WEB_REGISTER_URL");
        unsetenv("PV_WEB_CASHIER_URL");
        fs::remove_all(m_folder);
    }

    void StartWeb(const std::vector<std::string>& servers) {
        std::vector<std::string> flags = {"--cert", m_certificate.CertFile(), "--key", m_certificate.KeyFile()};
        for (const std::string& server : servers)
            flags.insert(flags.end(), {"--server", server});
        ASSERT_TRUE(m_web.Start(flags));
        setenv("PV_WEB_SITE_URL", ("https://127.0.0.1:" + std::to_string(m_web.Port())).c_str(), 1);
    }

    // Runs the program with the script and expects a clean end and no script complaint.
    std::string Run(const std::vector<std::string>& script) {
        DruvelProcess run(m_folder, {"window"}, script);
        const int code = run.Wait(kWait);
        const std::string errors = run.Errors();
        EXPECT_EQ(code, 0) << errors;
        EXPECT_EQ(errors.find("test script:"), std::string::npos) << errors;
        return errors;
    }

    // The script from the start menu through the first listed server to its login screen, then the rest.
    static std::vector<std::string> ToLoginScreen(const std::vector<std::string>& rest) {
        std::vector<std::string> script = {"await 1 5000", "click 35", "await 4 10000", "awaitping 10000",
                                           "row 0",        "click 43", "await 2 3000"};
        script.insert(script.end(), rest.begin(), rest.end());
        return script;
    }

    // The daily news from a stand-in over plain HTTP, as the news address has it.
    void StartNews(const std::vector<std::string>& flags) {
        ASSERT_TRUE(m_news.Start(flags));
        setenv("PV_WEB_NEWS_URL",
               ("http://127.0.0.1:" + std::to_string(m_news.Port()) + "/DailyNews/latest.aspx").c_str(), 1);
    }

    TestCertificate m_certificate;
    WebServiceProcess m_web;
    WebServiceProcess m_news;
    std::string m_folder;
};

// "play online": no update, the web entry as guest, the listed server answers with its ping, a
// nickname, and the lobby; the window's title names the player.
TEST_F(DruvelOnline, PlayOnlineReachesTheLobbyThroughServerListAndNickname) {
    MasterServerProcess master({"--name", "Local tables"});
    ASSERT_TRUE(master.IsRunning());
    StartWeb({master.Address() + "|Local tables"});
    const std::string errors = Run({
        "await 1 5000",
        "click 35",
        "await 4 10000",
        "dialog",
        "awaitping 10000",
        "servers",
        "mouse move 5 5",
        "awaitrest 10000",
        "shot " + PicturePath("lobby_entry_servers.png"),
        "row 0",
        "click 43",
        "await 3 3000",
        "dialog",
        "type Tester",
        "awaitrest 10000",
        "shot " + PicturePath("lobby_entry_name.png"),
        "click 40",
        "await 5 10000",
        "dialog",
        "title",
        "shot " + PicturePath("lobby_entry_lobby.png"),
        "close",
        "await 11 3000",
        "dialog",
        "click 25",
    });
    EXPECT_EQ(Dialogs(errors), (std::vector<std::string>{"4", "3", "5", "11"})) << errors;
    EXPECT_EQ(Reports(errors, "servers"), (std::vector<std::string>{"1"})) << errors;
    const std::vector<std::string> rows = Reports(errors, "server");
    ASSERT_EQ(rows.size(), 1u) << errors;
    EXPECT_EQ(rows[0].rfind("Local tables ping ", 0), 0u) << rows[0];
    EXPECT_EQ(rows[0].find("ping -1"), std::string::npos) << rows[0];
    EXPECT_EQ(Reports(errors, "title"), (std::vector<std::string>{"PellowVuva Billiards (Tester)"})) << errors;
    EXPECT_TRUE(m_web.WaitForOutput("onlineserverslist")) << "the list was asked of the web service";
}

// A server that wants a password leads to the login screen; a wrong one is refused by the server
// (box 16 with its text), and "back" returns to the server list.
TEST_F(DruvelOnline, AWrongPasswordIsRefusedAndBackReturnsToTheList) {
    MasterServerProcess master({"--name", "Club tables", "--password", "secret"});
    ASSERT_TRUE(master.IsRunning());
    StartWeb({master.Address() + "|Club tables"});
    const std::string errors = Run(ToLoginScreen({
        "dialog",
        "type Tester",
        "key 9",
        "type wrong",
        "awaitrest 10000",
        "shot " + PicturePath("lobby_entry_login.png"),
        "click 40",
        "await 16 10000",
        "dialog",
        "text",
        "click 28",
        "await 4 3000",
        "dialog",
        "click 44",
        "await 1 3000",
        "dialog",
        "quit",
    }));
    EXPECT_EQ(Dialogs(errors), (std::vector<std::string>{"2", "16", "4", "1"})) << errors;
}

// With the news page in, "play online" shows it; "back" returns to the main menu, "start" goes on to
// the update check and the web entry (the web service is down: box 12, "abort").
TEST_F(DruvelOnline, PlayOnlineShowsTheDailyNewsAndStartGoesOn) {
    StartNews({});
    setenv("PV_WEB_SITE_URL", "https://127.0.0.1:9", 1);
    const std::string errors = Run({
        "await 1 5000",  "awaitnews 20000", "click 35",        "await 10 5000",
        "dialog",        "mouse move 5 5",  "awaitrest 10000", "shot " + PicturePath("lobby_app_daily_news.png"),
        "click 33",      "await 1 3000",    "dialog",          "click 35",
        "await 10 5000", "click 54",        "await 12 5000",   "dialog",
        "click 30",      "await 1 3000",    "dialog",          "quit",
    });
    EXPECT_EQ(Dialogs(errors), (std::vector<std::string>{"10", "1", "12", "1"})) << errors;
    EXPECT_TRUE(m_news.WaitForOutput("GET /DailyNews/latest.aspx"));
    const draw2d::Image shot = draw2d::Image::FromFile(PicturePath("lobby_app_daily_news.png"));
    ASSERT_EQ(shot.Width(), 1024);
    EXPECT_EQ(shot.Pixel(164, 54) & 0xFFFFFF, 0x0D4A2Au) << "the page's masthead at the page's place";
}

// The news service is up but has no news page: "play online" goes on to the update check and the web
// entry without stopping on the news screen.
TEST_F(DruvelOnline, PlayOnlineWithoutTheNewsPageGoesOnToTheUpdateCheck) {
    const fs::path emptySite = fs::path(m_folder) / "empty-site";
    fs::create_directory(emptySite);
    StartNews({"--site", emptySite.string()});
    setenv("PV_WEB_SITE_URL", "https://127.0.0.1:9", 1);
    const std::string errors = Run({
        "await 1 5000",
        "click 35",
        "await 12 10000",
        "dialog",
        "click 30",
        "await 1 3000",
        "dialog",
        "quit",
    });
    EXPECT_EQ(Dialogs(errors), (std::vector<std::string>{"12", "1"})) << errors;
    EXPECT_TRUE(m_news.WaitForOutput("GET /DailyNews/latest.aspx")) << "the news page was asked for";
}

// "register" on the login screen and "cashier" in the lobby open the site's registration and cashier
// pages in the player's browser. Pointed at the site's plain HTTP port, as the run command points them,
// both answer a browser that knows no certificate of the site; the cashier answers over HTTPS too.
TEST_F(DruvelOnline, RegisterAndCashierOpenTheSitesPagesInTheBrowser) {
    MasterServerProcess master({"--name", "Club tables", "--password", "secret"});
    ASSERT_TRUE(master.IsRunning());
    StartWeb({master.Address() + "|Club tables"});
    ASSERT_TRUE(m_news.Start({}));
    const std::string plain = "http://127.0.0.1:" + std::to_string(m_news.Port());
    setenv("PV_WEB_REGISTER_URL", (plain + "/CreateMemberWizard.aspx").c_str(), 1);
    setenv("PV_WEB_CASHIER_URL", (plain + "/MemberPages/CashierPage.aspx").c_str(), 1);
    const std::string errors = Run(ToLoginScreen({
        "type Tester",
        "key 9",
        "type secret",
        "click 42",
        "dialog",
        "click 40",
        "await 5 10000",
        "click 50",
        "dialog",
        "quit",
    }));
    EXPECT_EQ(Dialogs(errors), (std::vector<std::string>{"2", "5"})) << "both pages open beside the dialogs";
    const std::vector<std::string> opened = Reports(errors, "opened page:");
    ASSERT_EQ(opened,
              (std::vector<std::string>{plain + "/CreateMemberWizard.aspx", plain + "/MemberPages/CashierPage.aspx"}))
        << errors;

    unsetenv("SSL_CERT_FILE");
    const FetchedPage registration = FetchPage(opened[0]);
    EXPECT_EQ(registration.Status, 200);
    EXPECT_EQ(registration.Title, "PellowVuva Member Registration");
    const FetchedPage cashier = FetchPage(opened[1]);
    EXPECT_EQ(cashier.Status, 200);
    EXPECT_EQ(cashier.Title, "PellowVuva Cashier");
    const std::string secureCashier =
        "https://127.0.0.1:" + std::to_string(m_web.Port()) + "/MemberPages/CashierPage.aspx";
    EXPECT_EQ(FetchPage(secureCashier).Status, 0) << "the site's own certificate is not one a browser knows";
    setenv("SSL_CERT_FILE", m_certificate.CertFile().c_str(), 1);
    EXPECT_EQ(FetchPage(secureCashier).Title, "PellowVuva Cashier");
    EXPECT_EQ(FetchPage(plain + "/DailyNews/news.css").Status, 200) << "the pages' style sheet";
}

// A listed server that never answers: "connect" ends in box 16; "retry" tries again, "back" returns.
TEST_F(DruvelOnline, ADeadServerShowsServerNotAvailable) {
    StartWeb({"IP:127.0.0.1:9|Gone tables"});
    const std::string errors = Run({
        "await 1 5000",   "click 35",     "await 4 10000", "awaitrest 10000",
        "servers",        "row 0",        "click 43",      "await 3 3000",
        "type Tester",    "click 40",     "await 15 3000", "dialog",
        "await 16 30000", "dialog",       "text",          "shot " + PicturePath("lobby_entry_server_error.png"),
        "click 28",       "await 4 3000", "dialog",        "quit",
    });
    EXPECT_EQ(Dialogs(errors), (std::vector<std::string>{"15", "16", "4"})) << errors;
    const std::vector<std::string> rows = Reports(errors, "server");
    ASSERT_EQ(rows.size(), 1u) << errors;
    EXPECT_EQ(rows[0].rfind("Gone tables ping -1 ", 0), 0u) << "never answered: " << rows[0];
    EXPECT_EQ(Reports(errors, "text"), (std::vector<std::string>{"Server not available. Try another server, please."}))
        << errors;
}

// A web site address the web client cannot open: box 13; "retry" tries the entry again, "cancel"
// returns to the main menu.
TEST_F(DruvelOnline, AWebSiteThatCannotBeOpenedShowsNoConnection) {
    setenv("PV_WEB_SITE_URL", "https://:28443", 1);
    const std::string errors = Run({
        "await 1 5000",
        "click 35",
        "await 13 20000",
        "dialog",
        "text",
        "shot " + PicturePath("lobby_entry_web_error.png"),
        "click 31",
        "await 13 20000",
        "dialog",
        "click 27",
        "await 1 3000",
        "dialog",
        "quit",
    });
    EXPECT_EQ(Dialogs(errors), (std::vector<std::string>{"13", "13", "1"})) << errors;
    EXPECT_EQ(Reports(errors, "text"), (std::vector<std::string>{"Internet connection not available."})) << errors;
}

// The web service down: the web client keeps trying behind box 12, whose "abort" returns to the
// main menu with the services closed.
TEST_F(DruvelOnline, TheWebServiceDownWaitsAndAbortReturns) {
    setenv("PV_WEB_SITE_URL", "https://127.0.0.1:9", 1);
    const std::string errors = Run({
        "await 1 5000",
        "click 35",
        "await 12 5000",
        "wait 1500",
        "dialog",
        "click 30",
        "await 1 3000",
        "dialog",
        "quit",
    });
    EXPECT_EQ(Dialogs(errors), (std::vector<std::string>{"12", "1"})) << errors;
}

// Local-network mode: no web service at all; the server is found through discovery and dropped
// after it stops answering.
TEST_F(DruvelOnline, LocalNetworkFindsTheServerByDiscoveryAndDropsItWhenSilent) {
    MasterServerProcess master({"--name", "Home tables"});
    ASSERT_TRUE(master.IsRunning());
    const std::string address = master.Address();
    const std::string port = address.substr(address.rfind(':') + 1);
    setenv("PV_DISCOVERY_ADDRESS", "127.0.0.1", 1);
    setenv("PV_WEB_SITE_URL", "https://127.0.0.1:9", 1);
    DruvelProcess run(m_folder, {"window"},
                      {"await 1 5000",
                       "click 37",
                       "await 8 3000",
                       "click 61",
                       "click 58",
                       "key 8",
                       "key 8",
                       "key 8",
                       "key 8",
                       "key 8",
                       "type " + port,
                       "click 33",
                       "await 1 3000",
                       "click 35",
                       "await 4 3000",
                       "dialog",
                       "awaitping 15000",
                       "servers",
                       "shot " + PicturePath("lobby_entry_servers_lan.png"),
                       "awaitempty 30000",
                       "servers",
                       "quit"});
    // The server stops once the program has listed it.
    run.WaitForLine("server Home tables", 30);
    master.Kill();
    ASSERT_EQ(run.Wait(kWait), 0) << run.Errors();
    const std::string errors = run.Errors();
    EXPECT_EQ(errors.find("test script:"), std::string::npos) << errors;
    EXPECT_EQ(Dialogs(errors), (std::vector<std::string>{"4"})) << errors;
    EXPECT_EQ(Reports(errors, "servers"), (std::vector<std::string>{"1", "0"})) << errors;
    EXPECT_EQ(m_web.Port(), 0) << "no web service was needed";
}

}  // namespace
