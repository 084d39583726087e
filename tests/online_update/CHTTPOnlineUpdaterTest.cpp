// The online updater against the stand-in web service over HTTPS, and the real installer after it.
#include "online/update/CHTTPOnlineUpdater.h"
#include "online/update/Crc32.h"
#include "online/update/StartUpdateInstaller.h"
#include "online/update/UpdateScript.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Process.h"
#include "tests/support/services/InstallFolder.h"
#include "tests/support/services/TestCertificate.h"
#include "tests/support/services/WebServiceProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Setting wrongCrc makes the script list a CRC whose lowest bit is flipped, so the downloaded file
// can never pass the check.
struct ScriptFile {
    std::string name;
    std::string content;
    bool wrongCrc = false;
};

class CHTTPOnlineUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SSL_CERT_FILE points certificate checks at the test certificate so that the HTTPS
        // service on loopback is accepted. The service serves updates from the m_server folder.
        ASSERT_TRUE(m_certificate.Ok());
        setenv("SSL_CERT_FILE", m_certificate.CertFile().c_str(), 1);
        ASSERT_TRUE(m_service.Start(
            {"--cert", m_certificate.CertFile(), "--key", m_certificate.KeyFile(), "--updates", m_server.Path()}));
        m_previousFolder = fs::current_path();
        // The working folder becomes the install folder, because the updater reads Version.xml and
        // writes Updates/<version>/ relative to it. Installed version is 1.
        fs::current_path(m_install.Path());
        m_install.Write("Version.xml", "<Version Version='1' Description='installed'/>");
    }

    void TearDown() override {
        // The updater is stopped before the working folder is restored, so a download still
        // running cannot resolve its relative paths against the old folder.
        m_updater.Stop();
        fs::current_path(m_previousFolder);
        unsetenv("SSL_CERT_FILE");
    }

    std::string ScriptUrl() const {
        return "https://127.0.0.1:" + std::to_string(m_service.Port()) + "/Downloads/Versions/UpdateScript.xml";
    }

    void WriteScript(const std::string& version, const std::vector<ScriptFile>& files) {
        // Builds a script with a Version element followed by one File element for each entry,
        // giving its name, byte size and decimal CRC.
        std::string script = "<UpdateScript>\n<Version Version='" + version + "' Description='test'/>\n";
        for (const ScriptFile& file : files) {
            const uint32_t crc = m_crc.Of(file.content.data(), file.content.size()) ^ (file.wrongCrc ? 1u : 0u);
            script += "<File Name='" + file.name + "' Size='" + std::to_string(file.content.size()) + "' CRC='" +
                      std::to_string(crc) + "'/>\n";
            // Only bare names get content on the server, under the version's subfolder; a name
            // such as "../x" is listed in the script but never written outside the server folder.
            if (UpdateScript::IsBareName(file.name))
                m_server.Write(version + "/" + file.name, file.content);
        }
        m_server.Write("UpdateScript.xml", script + "</UpdateScript>\n");
    }

    UpdateStatus WaitForDownload() {
        UpdateStatus status = m_updater.GetStatus();
        // Polls every 10 ms for up to about 20 s. If the download is still running at the
        // deadline, the last status is returned as it is.
        for (int waited = 0; waited < 20000 && status.running; waited += 10) {
            sys::SleepMs(10);
            status = m_updater.GetStatus();
        }
        return status;
    }

    TestCertificate m_certificate;
    WebServiceProcess m_service;
    InstallFolder m_install;
    InstallFolder m_server;
    fs::path m_previousFolder;
    Crc32 m_crc;
    CHTTPOnlineUpdater m_updater;
};

TEST_F(CHTTPOnlineUpdaterTest, NoUpdateWhenVersionsMatch) {
    // The script's version "1" equals the installed Version.xml, so nothing is counted and no file
    // under the versions folder is requested.
    WriteScript("1", {{"a.txt", "anything"}});
    ASSERT_TRUE(m_updater.CheckForUpdate(ScriptUrl()));
    const UpdateStatus status = m_updater.GetStatus();
    EXPECT_EQ(status.checked, 1);
    EXPECT_EQ(status.downloadNeeded, 0);
    EXPECT_EQ(status.installNeeded, 0);
    EXPECT_EQ(status.filesToDownload, 0);
    EXPECT_EQ(m_service.CountOutput("GET /Downloads/Versions/1/"), 0);
}

TEST_F(CHTTPOnlineUpdaterTest, TwoFileUpdateIsDownloadedCheckedAndInstalled) {
    m_install.Write("GameHelp.txt", "old help");
    m_install.Write("same.txt", "unchanged");
    fs::copy_file(PV_DIST_DIR "/Zevevavudu.bin", m_install.Path() + "/Zevevavudu.bin");
    fs::copy_file(PV_BIN_DIR "/pv-restarted-program", m_install.Path() + "/Druvel.exe");
    // help is 10 + 3000 = 3010 bytes and data is 5000 bytes, so bytesToDownload should be 8010.
    // same.txt already matches and is not counted.
    const std::string help = "new help\r\n" + std::string(3000, 'h');
    const std::string data(5000, '\x7f');
    WriteScript("2", {{"GameHelp.txt", help}, {"same.txt", "unchanged"}, {"Data.bin", data}});

    ASSERT_TRUE(m_updater.CheckForUpdate(ScriptUrl()));
    UpdateStatus status = m_updater.GetStatus();
    EXPECT_EQ(status.downloadNeeded, 1);
    EXPECT_EQ(status.installNeeded, 1);
    EXPECT_EQ(status.filesToDownload, 2);
    EXPECT_EQ(status.bytesToDownload, static_cast<int32_t>(help.size() + data.size()));
    EXPECT_EQ(status.updateFolder, "Updates/2/");

    ASSERT_TRUE(m_updater.StartDownload());
    status = WaitForDownload();
    EXPECT_EQ(status.failures, UpdateStatus::None);
    EXPECT_EQ(status.filesDone, 2);
    EXPECT_EQ(status.bytesDone, status.bytesToDownload);
    // The unchanged file is never fetched. Downloads go only into Updates/2/, so apart from the
    // new Updates folder the install folder looks as before.
    EXPECT_EQ(m_service.CountOutput("GET /Downloads/Versions/2/same.txt"), 0);
    EXPECT_EQ(m_install.Names(), (std::vector<std::string>{"Druvel.exe", "GameHelp.txt", "Updates", "Version.xml",
                                                           "Zevevavudu.bin", "same.txt"}));

    // /bin/true is started and waited on until GetExitCode no longer reports StillActive, so the
    // id given to the installer is that of a process that has already ended.
    sys::Process lobby;
    ASSERT_TRUE(lobby.Start("/bin/true", {}, m_install.Path()));
    int code = sys::Process::StillActive;
    while (code == sys::Process::StillActive && lobby.GetExitCode(&code))
        sys::SleepMs(10);
    ASSERT_TRUE(StartUpdateInstaller(lobby.Id(), status.updateFolder));
    // restarted.txt marks that the installer has started the program again; by then the files must
    // be replaced and Updates/2 removed.
    for (int waited = 0; waited < 20000 && !m_install.Exists("restarted.txt"); waited += 20)
        sys::SleepMs(20);
    EXPECT_TRUE(m_install.Exists("restarted.txt"));
    EXPECT_EQ(m_install.Read("GameHelp.txt"), help);
    EXPECT_EQ(m_install.Read("Data.bin"), data);
    EXPECT_EQ(m_install.Read("same.txt"), "unchanged");
    EXPECT_FALSE(m_install.Exists("Updates/2"));
    // Writing release.txt is followed by a wait of up to 10 s for restarted.txt to disappear
    // before TearDown runs. The result of that wait is not asserted.
    m_install.Write("release.txt", "");
    for (int waited = 0; waited < 10000 && m_install.Exists("restarted.txt"); waited += 20)
        sys::SleepMs(20);
}

TEST_F(CHTTPOnlineUpdaterTest, WrongCrcIsTriedThreeTimesThenFails) {
    WriteScript("3", {{"a.txt", "good"}, {"b.txt", "bad crc", true}});
    ASSERT_TRUE(m_updater.CheckForUpdate(ScriptUrl()));
    ASSERT_TRUE(m_updater.StartDownload());
    const UpdateStatus status = WaitForDownload();
    EXPECT_EQ(status.failures, UpdateStatus::FileFailed);
    EXPECT_EQ(status.filesDone, 1);
    // The file with the bad CRC is requested exactly kTries times before the download reports
    // FileFailed.
    EXPECT_EQ(m_service.CountOutput("GET /Downloads/Versions/3/b.txt"), CHTTPOnlineUpdater::kTries);
    EXPECT_EQ(m_install.Read("Updates/3/a.txt"), "good");
    // Only the file that passed its check stays in the update folder; the failed file leaves
    // nothing behind.
    EXPECT_EQ(InstallFolder::NamesIn(m_install.Path() + "/Updates/3"), std::vector<std::string>{"a.txt"});
}

TEST_F(CHTTPOnlineUpdaterTest, ScriptWithAPathIsRefusedAndTouchesNothing) {
    WriteScript("4", {{"a.txt", "fine"}, {"../x", "escape"}});
    // One path-like name makes the whole script refused. Updates then holds only the fetched
    // script, no file is counted, and no file is requested.
    EXPECT_FALSE(m_updater.CheckForUpdate(ScriptUrl()));
    EXPECT_FALSE(m_updater.Refusal().empty());
    EXPECT_EQ(m_updater.GetStatus().filesToDownload, 0);
    EXPECT_EQ(InstallFolder::NamesIn(m_install.Path() + "/Updates"), std::vector<std::string>{"UpdateScript.xml"});
    EXPECT_FALSE(fs::exists(m_install.Path() + "/../x"));
    EXPECT_EQ(m_service.CountOutput("GET /Downloads/Versions/4/"), 0);
}

TEST_F(CHTTPOnlineUpdaterTest, PackagesAndPlainHttpAreRefused) {
    m_server.Write("UpdateScript.xml",
                   "<r><Version Version='5'/><File Name='a.txt' Size='1' CRC='1' Package='a.exe'/></r>");
    EXPECT_FALSE(m_updater.CheckForUpdate(ScriptUrl()));
    EXPECT_NE(m_updater.Refusal().find("a.exe"), std::string::npos);
    EXPECT_EQ(m_updater.GetStatus().downloadNeeded, 0);

    std::string plain = ScriptUrl();
    // Replacing the first five characters, "https", with "http" makes the URL plain HTTP. The
    // script request count stays at 1, so the plain URL is refused without any request being sent.
    plain.replace(0, 5, "http");
    EXPECT_FALSE(m_updater.CheckForUpdate(plain));
    EXPECT_EQ(m_service.CountOutput("GET /Downloads/Versions/UpdateScript.xml"), 1);
}

}  // namespace
