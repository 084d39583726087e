// The update road as a player meets it, on a real X display (Xvfb): the stand-in web service offers
// version 1.9 (a new build of the lobby program, a new help text and "Version.xml"), the lobby
// downloads it, "Zevevavudu.bin" installs it, and the lobby it starts again shows the new version on
// its start screen. The installation is a copy of its own, since the installer replaces its files.
#include "online/update/Crc32.h"
#include "platform/draw2d/Image.h"
#include "platform/sys/Clock.h"
#include "platform/sys/RunningCopy.h"
#include "tests/support/desktop/XvfbDisplay.h"
#include "tests/support/process/ChildProcess.h"
#include "tests/support/services/TestCertificate.h"
#include "tests/support/services/WebServiceProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWait = 180;
constexpr int kDownloadSeconds = 12;
// The end of the lobby program's version text ("PellowVuva build 2 ver 1.8"), which an optimising
// compiler may keep in overlapping pieces rather than whole.
constexpr std::string_view kOldBuild = "2 ver 1.8";
constexpr std::string_view kNewBuild = "2 ver 1.9";
constexpr const char* kNewVersion =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
    "<Version Version=\"1.9\" Description=\"PellowVuva Online Billiards\" />\n";
// The lobby reads its script from this file, and so does the lobby the installer starts.
constexpr const char* kScriptName = "script.txt";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

bool TimeLeft(uint32_t until) { return static_cast<int32_t>(sys::TimeGetTime() - until) < 0; }

// Also after the started program has ended: a lobby it handed over to writes to the same output.
bool WaitForText(const ChildProcess& run, const std::string& text, int seconds) {
    const uint32_t until = sys::TimeGetTime() + static_cast<uint32_t>(seconds) * 1000;
    while (run.Output().find(text) == std::string::npos) {
        if (!TimeLeft(until))
            return false;
        sys::SleepMs(50);
    }
    return true;
}

// Until no lobby holds the installation's running-copy lock.
bool WaitForNoLobby(int seconds) {
    const uint32_t until = sys::TimeGetTime() + static_cast<uint32_t>(seconds) * 1000;
    sys::RunningCopy lock("KSDRUVEL");
    while (!lock.Acquire()) {
        if (!TimeLeft(until))
            return false;
        sys::SleepMs(50);
    }
    return true;
}

// What the scripts reported after "tag ", in order.
std::vector<std::string> Reports(const std::string& output, const std::string& tag) {
    std::vector<std::string> values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(tag + " ", 0) == 0)
            values.push_back(line.substr(tag.size() + 1));
    return values;
}

// The new build of the lobby program: the installed one with the new version text ("" when the text
// is not found).
std::string NewBuild(const std::string& program) {
    std::string build = program;
    size_t found = 0;
    for (size_t at = build.find(kOldBuild); at != std::string::npos; at = build.find(kOldBuild, at + 1), ++found)
        build.replace(at, kNewBuild.size(), kNewBuild);
    return found ? build : "";
}

// The start screens before and after differ in the bottom right corner, where the version line stands.
// (The rest may differ too: the lobby the installer starts takes the whole screen, with its window buttons.)
void ExpectTheVersionLineChanged(const draw2d::Image& before, const draw2d::Image& after) {
    ASSERT_EQ(before.Width(), after.Width());
    ASSERT_EQ(before.Height(), after.Height());
    int changed = 0;
    for (int y = before.Height() * 7 / 8; y < before.Height(); ++y)
        for (int x = before.Width() * 3 / 4; x < before.Width(); ++x)
            changed += before.Pixel(x, y) != after.Pixel(x, y);
    EXPECT_GT(changed, 0) << "the start screen shows the old version";
}

class UpdateUnderXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("e2e-update-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        m_install = m_folder / "install";
        m_server = m_folder / "server";
        fs::create_directories(m_install);
        fs::create_directories(m_server / "1.9");
        for (const fs::directory_entry& entry : fs::directory_iterator(PV_DIST_DIR))
            if (entry.path().filename() != "Updates")
                fs::copy(entry.path(), m_install / entry.path().filename(), fs::copy_options::recursive);
        setenv("PV_RUNNING_COPY_DIR", m_install.c_str(), 1);
        ASSERT_TRUE(m_certificate.Ok());
        m_display = std::make_unique<XvfbDisplay>(m_folder.string());
        ASSERT_TRUE(m_display->Ok()) << m_display->Errors();
    }

    void TearDown() override {
        m_display.reset();
        m_web.Stop();
        unsetenv("PV_RUNNING_COPY_DIR");
        fs::remove_all(m_folder);
    }

    // The service's update script for version 1.9 and its files; gives the download's size in bytes.
    size_t Offer(const std::vector<std::pair<std::string, std::string>>& files) {
        const Crc32 crc;
        std::string script = "<UpdateScript>\n<Version Version='1.9' Description='new'/>\n";
        size_t total = 0;
        for (const auto& [name, content] : files) {
            script += "<File Name='" + name + "' Size='" + std::to_string(content.size()) + "' CRC='" +
                      std::to_string(crc.Of(content.data(), content.size())) + "'/>\n";
            Write(m_server / "1.9" / name, content);
            total += content.size();
        }
        Write(m_server / "UpdateScript.xml", script + "</UpdateScript>\n");
        return total;
    }

    // The web service with the update, served at a rate that makes its download take at least
    // kDownloadSeconds, so that the progress box can be seen part way.
    void StartWeb(size_t total) {
        const int rateKb = std::max<int>(64, static_cast<int>(total / 1024 / kDownloadSeconds));
        ASSERT_TRUE(m_web.Start({"--cert", m_certificate.CertFile(), "--key", m_certificate.KeyFile(), "--updates",
                                 m_server.string(), "--update-rate-kb", std::to_string(rateKb)}));
    }

    std::vector<std::string> Environment() const {
        std::vector<std::string> environment = m_display->Environment();
        environment.push_back("SSL_CERT_FILE=" + m_certificate.CertFile());
        environment.push_back("PV_WEB_SITE_URL=https://127.0.0.1:" + std::to_string(m_web.Port()));
        environment.push_back("PV_WEB_NEWS_URL=http://127.0.0.1:9/DailyNews/latest.aspx");
        environment.push_back("PV_RUNNING_COPY_DIR=" + m_install.string());
        environment.push_back("PV_LOBBY_SCRIPT=" + (m_install / kScriptName).string());
        return environment;
    }

    fs::path m_folder;
    fs::path m_install;
    fs::path m_server;
    std::unique_ptr<XvfbDisplay> m_display;
    TestCertificate m_certificate;
    WebServiceProcess m_web;
};

// The start screen, "play online", box 20's "yes", the download in box 21 and box 22's "ok", which
// hands over to the installer; the lobby it starts shows its start screen, and its "play online" finds
// nothing newer and goes on to the server list.
TEST_F(UpdateUnderXvfb, AnOfferedUpdateIsInstalledAndTheLobbyRestartsWithTheNewVersion) {
    const std::string oldHelp = Read(m_install / "GameHelp.txt");
    const std::string newProgram = NewBuild(Read(m_install / "Druvel.exe"));
    ASSERT_FALSE(newProgram.empty()) << "no version text in the lobby program";
    const std::string newHelp = oldHelp + "\r\nThis help belongs to version 1.9.\r\n";
    // The installer starts the lobby without "window", so it fills the screen, where X's own pointer rests
    // on the menu once the window is up; the script's pointer then leaves the menu for the picture.
    const std::string restartScript =
        Lines({"await 1 20000", "dialog", "awaitrest 20000", "mouse move 100 600", "awaitrest 20000",
               "shot " + PicturePath("e2e_update_restarted.png"), "click 35", "await 4 30000", "dialog", "quit"});
    const std::vector<std::pair<std::string, std::string>> files = {{"Druvel.exe", newProgram},
                                                                    {"GameHelp.txt", newHelp},
                                                                    {"Version.xml", kNewVersion},
                                                                    {kScriptName, restartScript}};
    const size_t total = Offer(files);
    ASSERT_NO_FATAL_FAILURE(StartWeb(total));
    // The progress box is taken part way through the download, which lasts at least kDownloadSeconds.
    const std::string totalKb = std::to_string(total / 1024);
    const std::string whileDownloading = "awaittext 60000 KB of " + totalKb + " KB copied.";
    Write(m_install / kScriptName,
          Lines({"await 1 20000", "dialog", "mouse move 5 5", "awaitrest 10000",
                 "shot " + PicturePath("e2e_update_before.png"), "click 35", "await 20 30000", "dialog", "text",
                 "click 25", "await 21 30000", "dialog", whileDownloading, "text",
                 "shot " + PicturePath("e2e_update_download.png"), "await 22 120000", "dialog", "text", "click 24"}));

    ChildProcess run(
        {(m_install / "Druvel.exe").string(), "window"},
        {.environment = Environment(), .folder = m_install.string(), .outputFile = (m_folder / "output.txt").string()});
    EXPECT_EQ(run.Wait(kWait), 0) << run.Output();
    ASSERT_TRUE(WaitForText(run, "dialog 4\n", kWait)) << run.Output();
    ASSERT_TRUE(WaitForNoLobby(kWait)) << run.Output();

    const std::string output = run.Output();
    EXPECT_EQ(output.find("test script:"), std::string::npos) << output;
    EXPECT_EQ(Reports(output, "dialog"), (std::vector<std::string>{"1", "20", "21", "22", "1", "4"})) << output;
    const std::vector<std::string> texts = Reports(output, "text");
    ASSERT_EQ(texts.size(), 3u) << output;
    EXPECT_EQ(texts[0], "A new update is found. Download size " + totalKb + " KB. Press Yes to start download.");
    EXPECT_NE(texts[1].find(" KB of " + totalKb + " KB copied."), std::string::npos) << texts[1];
    EXPECT_EQ(texts[2], "Game was successfully updated. Press OK to restart game");

    for (const auto& [name, content] : files)
        EXPECT_TRUE(Read(m_install / name) == content) << name << " is not the new one";
    EXPECT_NE(fs::status(m_install / "Druvel.exe").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_FALSE(fs::exists(m_install / "Updates" / "1.9"));
    for (const fs::directory_entry& entry : fs::directory_iterator(m_install))
        EXPECT_EQ(entry.path().filename().string().find(".update-backup"), std::string::npos) << entry.path();

    const draw2d::Image before = draw2d::Image::FromFile(PicturePath("e2e_update_before.png"));
    const draw2d::Image after = draw2d::Image::FromFile(PicturePath("e2e_update_restarted.png"));
    EXPECT_EQ(after.Width(), 1024);
    EXPECT_EQ(after.Height(), 768);
    ExpectTheVersionLineChanged(before, after);
}

}  // namespace
