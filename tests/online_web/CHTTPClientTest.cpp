// The web API client against the stand-in web service over HTTPS on loopback.
#include "online/net/GameType.h"
#include "online/web/CHTTPClient.h"
#include "tests/support/services/TestCertificate.h"
#include "tests/support/services/WebServiceProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Each callback is logged as a code: 0 for session opened, 1 for site login, 2 for login reply, 3
// for member status, 4 for server list and 5 for command. A failed session or login is logged as
// -1.
class RecordingHandler : public WebHandler {
public:
    void OnSessionOpened(bool ok, const std::string&) override { kinds.push_back(ok ? 0 : -1); }
    void OnSiteLogin(bool ok, const std::string&) override { kinds.push_back(ok ? 1 : -1); }
    void OnServerList(std::vector<ServerInfo>& list) override
    {
        kinds.push_back(4);
        servers = list;
    }
    void OnLoginReply(bool, const std::string&, const CGuid*, const CGuid*, int, int, int) override { kinds.push_back(2); }
    void OnMemberStatus(const CGuid*, int, int, int) override { kinds.push_back(3); }
    void OnCommand(int, const void*, int) override { kinds.push_back(5); }

    bool Has(int kind) const { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

    std::vector<int> kinds;
    std::vector<ServerInfo> servers;
};

class CHTTPClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(certificate_.Ok());
        setenv("SSL_CERT_FILE", certificate_.CertFile().c_str(), 1);
    }

    void TearDown() override { unsetenv("SSL_CERT_FILE"); }

    void StartService(std::vector<std::string> flags)
    {
        // The certificate flags are appended after the test's own flags. The client is then
        // started as "guest" against the service's loopback port, and a server list is requested
        // at once, so every test first sees a session and a site login.
        flags.insert(flags.end(), {"--cert", certificate_.CertFile(), "--key", certificate_.KeyFile()});
        ASSERT_TRUE(service_.Start(flags));
        client_.Start("", "", "https://127.0.0.1:" + std::to_string(service_.Port()), "/ClientsEntryPointS.aspx",
                      "guest");
        ASSERT_TRUE(client_.IsRunning());
        client_.QueryServerList();
    }

    // Hands results to the handler until the condition holds or the time-out has passed.
    template <typename Condition>
    bool ProcessUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        // The deadline is fixed once. The condition is checked before each round of processing, so
        // false comes back only when the time has passed and the condition still fails.
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            client_.ProcessResults(handler_);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    TestCertificate certificate_;
    WebServiceProcess service_;
    CHTTPClient client_;
    RecordingHandler handler_;
};

TEST_F(CHTTPClientTest, ServerListArrivesOverHttps)
{
    // The server flag "address|name" is expected to come back split into Address and ServerName,
    // with ReqPassword false.
    StartService({"--server", "IP:127.0.0.1:28000|Local tables"});
    ASSERT_TRUE(ProcessUntil([this] { return handler_.Has(4); }));
    // Order of results is session first, then site login, then the server list last.
    EXPECT_EQ(handler_.kinds.front(), 0);
    EXPECT_EQ(handler_.kinds.back(), 4);
    EXPECT_EQ(handler_.kinds[handler_.kinds.size() - 2], 1);
    ASSERT_EQ(handler_.servers.size(), 1u);
    EXPECT_EQ(handler_.servers[0].Address, "IP:127.0.0.1:28000");
    EXPECT_EQ(handler_.servers[0].ServerName, "Local tables");
    EXPECT_FALSE(handler_.servers[0].ReqPassword);
    client_.Stop();
    EXPECT_FALSE(client_.IsRunning());
}

TEST_F(CHTTPClientTest, CommandsArePostedInOrderWithTheirAttributes)
{
    StartService({});
    GUID raw{};
    raw.Data1 = 0x01020304;
    const CGuid id(raw);
    ServerInfo server;
    server.Address = "IP:127.0.0.1:28000";
    server.ServerName = "Tables";
    server.Description = "Local";
    server.MaxPlayers = 8;
    server.ReqPassword = false;
    client_.Register(server);
    client_.Login(id, "player", nullptr);
    GameSettings game;
    game.Game = id;
    game.PlayerB = id;
    game.Type = GameStraightPool;
    game.Coins = 50;
    game.Points = 7;
    game.Points2 = 9;
    client_.StartGame(game);
    game.Type = GameNineBall;
    client_.StartGame(game);
    client_.FinishGame(id, CGuid(), 2);
    client_.Report(id, 3, "text & \"quotes\"");
    client_.QueryServerList();
    // The report is the last command logged, so once it appears every earlier command has been
    // handled.
    ASSERT_TRUE(service_.WaitForOutput("command report"));
    // GUIDs are written with Data1 as the first hex group; PlayerA was never set and shows as all
    // zeros. The type numbers are those of GameStraightPool and GameNineBall, and the message
    // appears in the log exactly as given.
    const std::string lines[] = {
        "command register port=\"28000\" sname=\"Tables\" desc=\"Local\" maxplayers=\"8\" reqpassword=\"false\"",
        "command login reqid=\"01020304-0000-0000-0000-000000000000\" username=\"player\" password=\"\"",
        "command startgame game=\"01020304-0000-0000-0000-000000000000\" "
        "playera=\"00000000-0000-0000-0000-000000000000\" playerb=\"01020304-0000-0000-0000-000000000000\" "
        "type=\"1\" coins=\"50\" points=\"7\" points2=\"9\"",
        "command startgame game=\"01020304-0000-0000-0000-000000000000\" "
        "playera=\"00000000-0000-0000-0000-000000000000\" playerb=\"01020304-0000-0000-0000-000000000000\" "
        "type=\"4\" coins=\"50\" points=\"7\" points2=\"9\"",
        "command finishgame game=\"01020304-0000-0000-0000-000000000000\" "
        "winner=\"00000000-0000-0000-0000-000000000000\" reason=\"2\"",
        "command report useruid=\"01020304-0000-0000-0000-000000000000\" type=\"3\" message=\"text & \"quotes\"\"",
    };
    for (const std::string& line : lines)
        EXPECT_EQ(service_.CountOutput(line + "\n"), 1) << line;
}

TEST_F(CHTTPClientTest, ReplyWithoutViewStateIsAFailedExchange)
{
    // The service leaves out its view state. Only the session result is delivered, and the client
    // keeps running afterwards.
    StartService({"--omit-viewstate"});
    ASSERT_TRUE(service_.WaitForOutput("POST /ClientsEntryPointS.aspx"));
    // Any result after the session's own would be the failed exchange's reply taken as good.
    EXPECT_FALSE(ProcessUntil([this] { return handler_.kinds.size() > 1; }, std::chrono::seconds(1)));
    EXPECT_EQ(handler_.kinds, std::vector<int>{0});
    EXPECT_TRUE(client_.IsRunning());
}

TEST_F(CHTTPClientTest, StopDuringASlowReplyReturnsPromptly)
{
    // The reply is held back for 60 s, but Stop must return within 5 s and leave the client
    // stopped.
    StartService({"--delay-ms", "60000"});
    ASSERT_TRUE(service_.WaitForOutput("POST /ClientsEntryPointS.aspx"));
    const auto before = std::chrono::steady_clock::now();
    client_.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_FALSE(client_.IsRunning());
}

TEST_F(CHTTPClientTest, UntrustedServiceGivesNoResultsButTheSession)
{
    // With no test certificate to trust, the session result still arrives, but nothing else
    // follows and no POST ever reaches the service.
    unsetenv("SSL_CERT_FILE");
    StartService({});
    ASSERT_TRUE(ProcessUntil([this] { return !handler_.kinds.empty(); }));
    EXPECT_FALSE(ProcessUntil([this] { return handler_.kinds.size() > 1; }, std::chrono::seconds(1)));
    EXPECT_EQ(handler_.kinds, std::vector<int>{0});
    EXPECT_EQ(service_.CountOutput("POST"), 0);
}

TEST(CHTTPClientCommandsTest, CommandsAreIgnoredWhileStopped)
{
    // Commands given to a client that was never started are dropped, and ProcessResults then
    // delivers nothing.
    CHTTPClient client;
    EXPECT_FALSE(client.IsRunning());
    client.QueryServerList();
    client.Ping();
    RecordingHandler handler;
    client.ProcessResults(handler);
    EXPECT_TRUE(handler.kinds.empty());
}

}  // namespace
