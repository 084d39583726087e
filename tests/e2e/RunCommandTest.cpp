// The README's run command as a player meets it, with the lobby client in test mode: both stand-in
// services come up and answer, the lobby reaches them, and closing the lobby stops them; a second run
// says so; a service that cannot start ends the run with its reason.
#include "platform/sys/RunningCopy.h"
#include "tests/support/desktop/XvfbDisplay.h"
#include "tests/support/process/ChildProcess.h"
#include "tests/support/services/PageFetch.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <regex>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Longer than the waits a lobby script here makes in all (up to 200 s), so that a run slowed by a busy
// machine ends by its own script's timeouts, which say where it stood, and not by this guard.
constexpr int kWait = 300;

// A loopback socket of that type bound to the port (0: any); -1 when the port is taken.
int BindLoopback(int type, int port) {
    const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (type == SOCK_STREAM && listen(fd, 1) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Nothing serves the port: a UDP port can be bound, a TCP port refuses a connection (it may still
// hold closed connections that block a new listener for a while).
bool PortFree(int type, int port) {
    if (type == SOCK_DGRAM) {
        const int fd = BindLoopback(type, port);
        if (fd < 0)
            return false;
        close(fd);
        return true;
    }
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool refused = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
    close(fd);
    return refused;
}

int BoundPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

struct ServicePorts {
    int master = 0;
    int https = 0;
    int http = 0;
};

// The ports the run announced once both services answered.
ServicePorts AnnouncedPorts(const std::string& output) {
    static const std::regex line(R"(master server on UDP port (\d+), web service on ports (\d+) \(HTTPS\) and (\d+))");
    std::smatch match;
    if (!std::regex_search(output, match, line))
        return {};
    return {std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])};
}

// Each run gets its own run folder and running-copy folder; the services choose free ports.
class RunCommand : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("run-command-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "copies");
    }

    void TearDown() override { fs::remove_all(m_folder); }

    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& script, const std::string& ports = "0,0,0") {
        const std::string scriptFile = (m_folder / ("script-" + std::to_string(++m_runs) + ".txt")).string();
        std::ofstream out(scriptFile);
        for (const std::string& line : script)
            out << line << "\n";
        out.close();
        const std::string build = fs::path(PV_BIN_DIR).parent_path().string();
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{"/bin/bash", PV_SOURCE_DIR "/scripts/run.sh", "--no-build", "--build", build,
                                     "--run-folder", (m_folder / "run").string(), "--ports", ports},
            ChildProcess::Options{.environment = {"PV_LOBBY_SCRIPT=" + scriptFile,
                                                  "PV_RUNNING_COPY_DIR=" + (m_folder / "copies").string()},
                                  .outputFile = (m_folder / ("output-" + std::to_string(m_runs) + ".txt")).string()});
    }

    // The lobby of this test's runs has ended when its running-copy lock is free again.
    bool LobbyEnded() const {
        setenv("PV_RUNNING_COPY_DIR", (m_folder / "copies").c_str(), 1);
        sys::RunningCopy lobby("KSDRUVEL");
        const bool free = lobby.Acquire();
        unsetenv("PV_RUNNING_COPY_DIR");
        return free;
    }

    std::string Log(const std::string& name) const {
        std::ifstream in(m_folder / "run" / name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_folder;
    int m_runs = 0;
};

TEST_F(RunCommand, TheLobbyReachesBothServicesAndClosingItStopsThem) {
    auto run = Start({"await 1 30000", "click 35", "await 10 20000", "click 54", "await 4 20000", "awaitping 20000",
                      "servers", "mouse move 5 5", "awaitrest 10000", "shot " + PicturePath("run_command_servers.png"),
                      "close", "await 11 30000", "click 25"});
    ASSERT_EQ(run->Wait(kWait), 0) << run->Output();
    const std::string output = run->Output();
    EXPECT_EQ(output.find("test script:"), std::string::npos) << output;
    EXPECT_NE(output.find("servers 1\nserver Local ping "), std::string::npos) << output;
    EXPECT_EQ(output.find("ping -1"), std::string::npos) << "the master server answered the lobby: " << output;
    EXPECT_NE(Log("web-service.log").find("command onlineserverslist"), std::string::npos) << Log("web-service.log");
    EXPECT_NE(output.find("run: web service stopped."), std::string::npos) << output;
    EXPECT_NE(output.find("run: master server stopped."), std::string::npos) << output;
    const ServicePorts ports = AnnouncedPorts(output);
    ASSERT_NE(ports.master, 0) << output;
    EXPECT_TRUE(PortFree(SOCK_DGRAM, ports.master));
    EXPECT_TRUE(PortFree(SOCK_STREAM, ports.https));
    EXPECT_TRUE(PortFree(SOCK_STREAM, ports.http));
}

// The registration and cashier pages of the run open in an ordinary browser: the lobby's "cashier"
// opens the cashier page on the plain HTTP port, where the registration page answers too, while the
// run's own certificate is one such a browser does not trust.
TEST_F(RunCommand, TheSitesPagesOpenInAnOrdinaryBrowser) {
    const std::string fetched = (m_folder / "fetched").string();
    auto run = Start({"await 1 30000", "click 35", "await 10 20000", "click 54", "await 4 20000", "awaitping 20000",
                      "row 0", "click 43", "await 3 30000", "type Tester", "click 40", "await 5 20000", "click 50",
                      "awaitfile " + fetched + " 60000", "quit"});
    ASSERT_TRUE(run->WaitForOutput("their logs are in", kWait)) << run->Output();
    const ServicePorts ports = AnnouncedPorts(run->Output());
    ASSERT_NE(ports.http, 0) << run->Output();
    const std::string plain = "http://127.0.0.1:" + std::to_string(ports.http);
    const FetchedPage registration = FetchPage(plain + "/CreateMemberWizard.aspx");
    const FetchedPage cashier = FetchPage(plain + "/MemberPages/CashierPage.aspx");
    const FetchedPage secure =
        FetchPage("https://127.0.0.1:" + std::to_string(ports.https) + "/MemberPages/CashierPage.aspx");
    std::ofstream(fetched) << "done\n";
    ASSERT_EQ(run->Wait(kWait), 0) << run->Output();
    const std::string output = run->Output();
    EXPECT_EQ(output.find("test script:"), std::string::npos) << output;
    EXPECT_NE(output.find("\nopened page: " + plain + "/MemberPages/CashierPage.aspx\n"), std::string::npos) << output;
    EXPECT_EQ(registration.Status, 200);
    EXPECT_EQ(registration.Title, "PellowVuva Member Registration");
    EXPECT_EQ(cashier.Status, 200);
    EXPECT_EQ(cashier.Title, "PellowVuva Cashier");
    EXPECT_EQ(secure.Status, 0) << "a browser without the run's certificate gets no answer over HTTPS";
}

// While a run goes, a second one in the same run folder refuses with a message; stopping the first
// (as Ctrl-C does) ends its lobby and both services.
TEST_F(RunCommand, ASecondRunSaysSoAndCtrlCStopsTheFirst) {
    auto first = Start({"await 1 30000", "dialog", "await 99 100000"});
    ASSERT_TRUE(first->WaitForOutput("dialog 1", kWait)) << first->Output();
    ASSERT_FALSE(LobbyEnded()) << first->Output();
    auto second = Start({"quit"});
    EXPECT_EQ(second->Wait(kWait), 3) << second->Output();
    EXPECT_NE(second->Output().find("PellowVuva Billiards is already running"), std::string::npos) << second->Output();
    EXPECT_TRUE(first->IsRunning()) << first->Output();

    first->Signal(SIGINT);
    EXPECT_EQ(first->Wait(kWait), 130) << first->Output();
    const std::string output = first->Output();
    EXPECT_TRUE(LobbyEnded());
    const ServicePorts ports = AnnouncedPorts(output);
    ASSERT_NE(ports.master, 0) << output;
    EXPECT_TRUE(PortFree(SOCK_DGRAM, ports.master));
    EXPECT_TRUE(PortFree(SOCK_STREAM, ports.https));
}

// A lobby that the player (or another test) started from the same installation, outside the run, goes
// on; the run still ends with its own lobby and stops its services.
TEST_F(RunCommand, ALobbyOfTheSameInstallationOutsideTheRunDoesNotKeepItsServices) {
    const std::string dist = fs::path(PV_BIN_DIR).parent_path().string() + "/dist";
    const std::string outsideScript = (m_folder / "outside-script.txt").string();
    std::ofstream(outsideScript) << "await 1 30000\ndialog\nawait 99 600000\n";
    fs::create_directories(m_folder / "outside-copies");
    ChildProcess outside(
        {dist + "/Druvel.exe", "window"},
        ChildProcess::Options{.environment = {"PV_LOBBY_SCRIPT=" + outsideScript,
                                              "PV_RUNNING_COPY_DIR=" + (m_folder / "outside-copies").string()},
                              .folder = dist,
                              .outputFile = (m_folder / "outside-output.txt").string()});
    ASSERT_TRUE(outside.WaitForOutput("dialog 1", kWait)) << outside.Output();

    auto run = Start({"await 1 30000", "quit"});
    ASSERT_EQ(run->Wait(kWait), 0) << run->Output();
    const std::string output = run->Output();
    EXPECT_NE(output.find("run: web service stopped."), std::string::npos) << output;
    EXPECT_NE(output.find("run: master server stopped."), std::string::npos) << output;
    EXPECT_TRUE(outside.IsRunning()) << outside.Output();
    outside.Signal(SIGTERM);
    outside.Wait(kWait);
}

// A port taken by another program: the service that needs it ends at start-up, the run says which
// and why, stops what it had started and starts no lobby.
TEST_F(RunCommand, AServiceThatCannotStartEndsTheRunWithItsReason) {
    struct Case {
        int type;
        const char* service;
        const char* reason;
    };
    for (const Case& c : {Case{SOCK_DGRAM, "master server", "cannot bind UDP port"},
                          Case{SOCK_STREAM, "web service", "cannot listen on port"}}) {
        SCOPED_TRACE(c.service);
        const int taken = BindLoopback(c.type, 0);
        ASSERT_GE(taken, 0);
        const std::string port = std::to_string(BoundPort(taken));
        auto run = Start({"quit"}, c.type == SOCK_DGRAM ? port + ",0,0" : "0," + port + ",0");
        EXPECT_EQ(run->Wait(kWait), 1) << run->Output();
        close(taken);
        const std::string output = run->Output();
        EXPECT_NE(output.find(std::string("run: the ") + c.service + " ended at start-up"), std::string::npos)
            << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
        EXPECT_EQ(output.find("their logs are in"), std::string::npos) << output;
        if (c.type == SOCK_STREAM) {
            EXPECT_NE(output.find("run: master server stopped."), std::string::npos) << output;
        }
    }
}

}  // namespace
