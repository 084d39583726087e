// The update road of the real program: the stand-in web service offers a new version, the lobby
// downloads it with its progress in box 21, and box 22's "ok" hands over to the real installer, which
// replaces the files and starts the lobby again.
#include "DruvelProcess.h"
#include "online/update/Crc32.h"
#include "platform/sys/Clock.h"
#include "platform/sys/RunningCopy.h"
#include "tests/support/services/TestCertificate.h"
#include "tests/support/services/WebServiceProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

constexpr int kWait = 120;
constexpr const char* kOldVersion = "<Version Version=\"1.8.2\" Description=\"installed\"/>\n";
constexpr const char* kNewVersion = "<Version Version=\"1.9\" Description=\"new\"/>\n";

struct UpdateFile {
    std::string name;
    std::string content;
    bool wrongCrc = false;
};

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DruvelUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_certificate.Ok());
        setenv("SSL_CERT_FILE", m_certificate.CertFile().c_str(), 1);
        setenv("PV_WEB_NEWS_URL", "http://127.0.0.1:9/DailyNews/latest.aspx", 1);
        m_folder = DruvelProcess::MakeWorkFolder("update", false);
        m_server = m_folder + "-server";
        fs::create_directories(m_server);
        std::ofstream(m_folder + "/Version.xml") << kOldVersion;
        fs::create_symlink(PV_DIST_DIR "/Druvel.exe", m_folder + "/Druvel.exe");
        setenv("PV_RUNNING_COPY_DIR", m_folder.c_str(), 1);
    }

    // The web service with the update folder; a rate makes the download take a while.
    void StartWeb(int rateKb) {
        std::vector<std::string> flags = {
            "--cert", m_certificate.CertFile(), "--key", m_certificate.KeyFile(), "--updates", m_server};
        if (rateKb > 0)
            flags.insert(flags.end(), {"--update-rate-kb", std::to_string(rateKb)});
        ASSERT_TRUE(m_web.Start(flags));
        setenv("PV_WEB_SITE_URL", ("https://127.0.0.1:" + std::to_string(m_web.Port())).c_str(), 1);
    }

    void TearDown() override {
        unsetenv("SSL_CERT_FILE");
        unsetenv("PV_WEB_SITE_URL");
        unsetenv("PV_WEB_NEWS_URL");
        unsetenv("PV_RUNNING_COPY_DIR");
        fs::remove_all(m_folder);
        fs::remove_all(m_server);
    }

    void WithInstaller() { fs::copy_file(PV_DIST_DIR "/Zevevavudu.bin", m_folder + "/Zevevavudu.bin"); }

    // The service's update script for version 1.9 and its files.
    void Offer(const std::vector<UpdateFile>& files) {
        Crc32 crc;
        std::string script = "<UpdateScript>\n<Version Version='1.9' Description='new'/>\n";
        for (const UpdateFile& file : files) {
            const uint32_t value = crc.Of(file.content.data(), file.content.size()) ^ (file.wrongCrc ? 1u : 0u);
            script += "<File Name='" + file.name + "' Size='" + std::to_string(file.content.size()) + "' CRC='" +
                      std::to_string(value) + "'/>\n";
            fs::create_directories(m_server + "/1.9");
            std::ofstream(m_server + "/1.9/" + file.name, std::ios::binary) << file.content;
        }
        std::ofstream(m_server + "/UpdateScript.xml") << script << "</UpdateScript>\n";
    }

    // A table package of 2 MB.
    static std::string Package() {
        std::string content;
        for (uint64_t i = 0; content.size() < 2u * 1024 * 1024; ++i)
            content += "table " + std::to_string(i * 7919) + " cloth and cushions\n";
        return content;
    }

    // Until no lobby holds the folder's running-copy lock (a restarted one has ended).
    static bool WaitForNoLobby(int seconds) {
        const uint32_t until = sys::TimeGetTime() + static_cast<uint32_t>(seconds) * 1000;
        sys::RunningCopy lock("KSDRUVEL");
        while (!lock.Acquire()) {
            if (static_cast<int32_t>(sys::TimeGetTime() - until) >= 0)
                return false;
            sys::SleepMs(50);
        }
        return true;
    }

    // The road up to box 22: "play online", box 20 "yes", the download in box 21.
    static std::vector<std::string> DownloadLines(const std::string& tag) {
        return {"await 1 5000",
                "click 35",
                "await 20 20000",
                "dialog",
                "text",
                "mouse move 5 5",
                "shot " + PicturePath("lobby_update_" + tag + "_box20.png"),
                "click 25",
                "await 22 90000",
                "dialog",
                "text",
                "shot " + PicturePath("lobby_update_" + tag + "_box22.png"),
                "click 24"};
    }

    TestCertificate m_certificate;
    WebServiceProcess m_web;
    std::string m_folder;
    std::string m_server;
};

// The new version is downloaded and installed, and the lobby starts again: its start screen shows,
// and "play online" finds nothing newer, since the installed version is now the offered one.
TEST_F(DruvelUpdate, ADownloadedUpdateIsInstalledAndTheLobbyRestarts) {
    StartWeb(1024);
    WithInstaller();
    // The restarted lobby reads its script from the same file, which the update replaces.
    const std::string restartScript = "await 1 5000\ndialog\nshot " + PicturePath("lobby_update_restarted.png") +
                                      "\nclick 35\nawait 4 20000\ndialog\nquit\n";
    const std::vector<UpdateFile> files = {
        {"Version.xml", kNewVersion},
        {"GameHelp.txt", "New help.\n"},
        {"Table.pak", Package()},
        {fs::path(DruvelProcess::NextScriptPath(m_folder)).filename().string(), restartScript}};
    Offer(files);
    size_t total = 0;
    for (const UpdateFile& file : files)
        total += file.content.size();
    const std::string totalKb = std::to_string(total / 1024);
    std::vector<std::string> lines = DownloadLines("ok");
    // The progress box once it counts what has been copied.
    lines.insert(lines.begin() + 8, {"await 21 5000", "dialog", "awaittext 60000 KB of " + totalKb + " KB copied.",
                                     "text", "shot " + PicturePath("lobby_update_box21.png")});
    DruvelProcess run(m_folder, {"window"}, lines);
    EXPECT_EQ(run.Wait(kWait), 0) << run.Errors();
    EXPECT_FALSE(run.WaitForLine("dialog 4", kWait).empty()) << run.Errors();
    EXPECT_TRUE(WaitForNoLobby(kWait));
    const std::string errors = run.Errors();
    EXPECT_EQ(errors.find("test script:"), std::string::npos) << errors;
    EXPECT_EQ(Reports(errors, "dialog"), (std::vector<std::string>{"20", "21", "22", "1", "4"})) << errors;
    const std::vector<std::string> texts = Reports(errors, "text");
    ASSERT_EQ(texts.size(), 3u) << errors;
    EXPECT_EQ(texts[0], "A new update is found. Download size " + totalKb + " KB. Press Yes to start download.");
    EXPECT_NE(texts[1].find(" KB of " + totalKb + " KB copied."), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].rfind(totalKb + " KB of ", 0), 0u) << "a part is copied: " << texts[1];
    EXPECT_NE(errors.find("\nTransfer rate "), std::string::npos) << errors;
    EXPECT_EQ(texts[2], "Game was successfully updated. Press OK to restart game");
    EXPECT_EQ(Read(m_folder + "/Version.xml"), kNewVersion);
    EXPECT_EQ(Read(m_folder + "/GameHelp.txt"), "New help.\n");
    EXPECT_FALSE(fs::exists(m_folder + "/Updates/1.9"));
}

// A file that arrives damaged fails the download: box 22 names the failure and its "ok" returns to the
// start screen; the installation is as it was.
TEST_F(DruvelUpdate, ABrokenDownloadEndsInBox22AndChangesNothing) {
    StartWeb(0);
    WithInstaller();
    const std::string help = Read(m_folder + "/GameHelp.txt");
    Offer({{"Version.xml", kNewVersion}, {"GameHelp.txt", "New help.\n", true}});
    std::vector<std::string> lines = DownloadLines("broken");
    lines.insert(lines.end(), {"await 1 5000", "dialog", "quit"});
    DruvelProcess run(m_folder, {"window"}, lines);
    EXPECT_EQ(run.Wait(kWait), 0) << run.Errors();
    const std::string errors = run.Errors();
    EXPECT_EQ(errors.find("test script:"), std::string::npos) << errors;
    EXPECT_EQ(Reports(errors, "dialog"), (std::vector<std::string>{"20", "22", "1"})) << errors;
    const std::vector<std::string> texts = Reports(errors, "text");
    ASSERT_EQ(texts.size(), 2u) << errors;
    EXPECT_EQ(texts[1], "Update failed. Download full new version at 127.0.0.1");
    EXPECT_EQ(Read(m_folder + "/Version.xml"), kOldVersion);
    EXPECT_EQ(Read(m_folder + "/GameHelp.txt"), help);
}

// An installer that cannot be started: box 22 says so, and its "ok" leads back to the start screen
// instead of trying again and again.
TEST_F(DruvelUpdate, AnInstallerThatCannotStartLeadsBackToTheStartScreen) {
    StartWeb(0);
    Offer({{"Version.xml", kNewVersion}});
    std::vector<std::string> lines = DownloadLines("noinstaller");
    lines.insert(lines.end(), {"await 22 5000", "dialog", "text", "awaitrest 10000",
                               "shot " + PicturePath("lobby_update_installer_failed.png"), "click 24", "await 1 5000",
                               "dialog", "quit"});
    DruvelProcess run(m_folder, {"window"}, lines);
    EXPECT_EQ(run.Wait(kWait), 0) << run.Errors();
    const std::string errors = run.Errors();
    EXPECT_EQ(errors.find("test script:"), std::string::npos) << errors;
    EXPECT_EQ(Reports(errors, "dialog"), (std::vector<std::string>{"20", "22", "22", "1"})) << errors;
    const std::vector<std::string> texts = Reports(errors, "text");
    ASSERT_EQ(texts.size(), 3u) << errors;
    EXPECT_EQ(texts[2], "Unexpected error during update. Download full new version at 127.0.0.1");
    EXPECT_EQ(Read(m_folder + "/Version.xml"), kOldVersion);
}

// Declining the update (box 20 "no") or cancelling its download (box 21) goes on to the web entry and
// the server list, and installs nothing; the update is offered once a run.
TEST_F(DruvelUpdate, DecliningOrCancellingTheUpdateGoesOnToTheServerList) {
    StartWeb(64);
    WithInstaller();
    Offer({{"Version.xml", kNewVersion}, {"Table.pak", Package()}});
    const std::vector<std::vector<std::string>> runs = {
        {"await 1 5000", "click 35", "await 20 20000", "click 26", "await 4 20000", "dialog", "click 44",
         "await 1 5000", "click 35", "await 4 20000", "dialog", "quit"},
        {"await 1 5000", "click 35", "await 20 20000", "click 25", "await 21 5000", "dialog", "click 27",
         "await 4 20000", "dialog", "quit"}};
    const std::vector<std::vector<std::string>> dialogs = {{"4", "4"}, {"21", "4"}};
    for (size_t i = 0; i < runs.size(); ++i) {
        DruvelProcess run(m_folder, {"window"}, runs[i]);
        EXPECT_EQ(run.Wait(kWait), 0) << run.Errors();
        const std::string errors = run.Errors();
        EXPECT_EQ(errors.find("test script:"), std::string::npos) << errors;
        EXPECT_EQ(Reports(errors, "dialog"), dialogs[i]) << errors;
    }
    EXPECT_EQ(Read(m_folder + "/Version.xml"), kOldVersion);
    EXPECT_FALSE(fs::exists(m_folder + "/Table.pak"));
}

}  // namespace
