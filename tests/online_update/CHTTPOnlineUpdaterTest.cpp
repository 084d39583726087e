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

struct ScriptFile {
    std::string name;
    std::string content;
    bool wrongCrc = false;
};

class CHTTPOnlineUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(certificate_.Ok());
        setenv("SSL_CERT_FILE", certificate_.CertFile().c_str(), 1);
        ASSERT_TRUE(service_.Start({"--cert", certificate_.CertFile(), "--key", certificate_.KeyFile(), "--updates",
                                    server_.Path()}));
        previousFolder_ = fs::current_path();
        fs::current_path(install_.Path());
        install_.Write("Version.xml", "<Version Version='1' Description='installed'/>");
    }

    void TearDown() override
    {
        updater_.Stop();
        fs::current_path(previousFolder_);
        unsetenv("SSL_CERT_FILE");
    }

    std::string ScriptUrl() const
    {
        return "https://127.0.0.1:" + std::to_string(service_.Port()) + "/Downloads/Versions/UpdateScript.xml";
    }

    void WriteScript(const std::string& version, const std::vector<ScriptFile>& files)
    {
        std::string script = "<UpdateScript>\n<Version Version='" + version + "' Description='test'/>\n";
        for (const ScriptFile& file : files) {
            const uint32_t crc = crc_.Of(file.content.data(), file.content.size()) ^ (file.wrongCrc ? 1u : 0u);
            script += "<File Name='" + file.name + "' Size='" + std::to_string(file.content.size()) + "' CRC='" +
                      std::to_string(crc) + "'/>\n";
            if (UpdateScript::IsBareName(file.name))
                server_.Write(version + "/" + file.name, file.content);
        }
        server_.Write("UpdateScript.xml", script + "</UpdateScript>\n");
    }

    UpdateStatus WaitForDownload()
    {
        UpdateStatus status = updater_.GetStatus();
        for (int waited = 0; waited < 20000 && status.running; waited += 10) {
            sys::SleepMs(10);
            status = updater_.GetStatus();
        }
        return status;
    }

    TestCertificate certificate_;
    WebServiceProcess service_;
    InstallFolder install_;
    InstallFolder server_;
    fs::path previousFolder_;
    Crc32 crc_;
    CHTTPOnlineUpdater updater_;
};

TEST_F(CHTTPOnlineUpdaterTest, NoUpdateWhenVersionsMatch)
{
    WriteScript("1", {{"a.txt", "anything"}});
    ASSERT_TRUE(updater_.CheckForUpdate(ScriptUrl()));
    const UpdateStatus status = updater_.GetStatus();
    EXPECT_EQ(status.checked, 1);
    EXPECT_EQ(status.downloadNeeded, 0);
    EXPECT_EQ(status.installNeeded, 0);
    EXPECT_EQ(status.filesToDownload, 0);
    EXPECT_EQ(service_.CountOutput("GET /Downloads/Versions/1/"), 0);
}

TEST_F(CHTTPOnlineUpdaterTest, TwoFileUpdateIsDownloadedCheckedAndInstalled)
{
    install_.Write("GameHelp.txt", "old help");
    install_.Write("same.txt", "unchanged");
    fs::copy_file(PV_DIST_DIR "/Zevevavudu.bin", install_.Path() + "/Zevevavudu.bin");
    fs::copy_file(PV_BIN_DIR "/pv-restarted-program", install_.Path() + "/Druvel.exe");
    const std::string help = "new help\r\n" + std::string(3000, 'h');
    const std::string data(5000, '\x7f');
    WriteScript("2", {{"GameHelp.txt", help}, {"same.txt", "unchanged"}, {"Data.bin", data}});

    ASSERT_TRUE(updater_.CheckForUpdate(ScriptUrl()));
    UpdateStatus status = updater_.GetStatus();
    EXPECT_EQ(status.downloadNeeded, 1);
    EXPECT_EQ(status.installNeeded, 1);
    EXPECT_EQ(status.filesToDownload, 2);
    EXPECT_EQ(status.bytesToDownload, static_cast<int32_t>(help.size() + data.size()));
    EXPECT_EQ(status.updateFolder, "Updates/2/");

    ASSERT_TRUE(updater_.StartDownload());
    status = WaitForDownload();
    EXPECT_EQ(status.failures, UpdateStatus::None);
    EXPECT_EQ(status.filesDone, 2);
    EXPECT_EQ(status.bytesDone, status.bytesToDownload);
    EXPECT_EQ(service_.CountOutput("GET /Downloads/Versions/2/same.txt"), 0);
    EXPECT_EQ(install_.Names(), (std::vector<std::string>{"Druvel.exe", "GameHelp.txt", "Updates", "Version.xml",
                                                          "Zevevavudu.bin", "same.txt"}));

    sys::Process lobby;
    ASSERT_TRUE(lobby.Start("/bin/true", {}, install_.Path()));
    int code = sys::Process::StillActive;
    while (code == sys::Process::StillActive && lobby.GetExitCode(&code))
        sys::SleepMs(10);
    ASSERT_TRUE(StartUpdateInstaller(lobby.Id(), status.updateFolder));
    for (int waited = 0; waited < 20000 && !install_.Exists("restarted.txt"); waited += 20)
        sys::SleepMs(20);
    EXPECT_TRUE(install_.Exists("restarted.txt"));
    EXPECT_EQ(install_.Read("GameHelp.txt"), help);
    EXPECT_EQ(install_.Read("Data.bin"), data);
    EXPECT_EQ(install_.Read("same.txt"), "unchanged");
    EXPECT_FALSE(install_.Exists("Updates/2"));
    install_.Write("release.txt", "");
    for (int waited = 0; waited < 10000 && install_.Exists("restarted.txt"); waited += 20)
        sys::SleepMs(20);
}

TEST_F(CHTTPOnlineUpdaterTest, WrongCrcIsTriedThreeTimesThenFails)
{
    WriteScript("3", {{"a.txt", "good"}, {"b.txt", "bad crc", true}});
    ASSERT_TRUE(updater_.CheckForUpdate(ScriptUrl()));
    ASSERT_TRUE(updater_.StartDownload());
    const UpdateStatus status = WaitForDownload();
    EXPECT_EQ(status.failures, UpdateStatus::FileFailed);
    EXPECT_EQ(status.filesDone, 1);
    EXPECT_EQ(service_.CountOutput("GET /Downloads/Versions/3/b.txt"), CHTTPOnlineUpdater::kTries);
    EXPECT_EQ(install_.Read("Updates/3/a.txt"), "good");
    EXPECT_EQ(InstallFolder::NamesIn(install_.Path() + "/Updates/3"), std::vector<std::string>{"a.txt"});
}

TEST_F(CHTTPOnlineUpdaterTest, ScriptWithAPathIsRefusedAndTouchesNothing)
{
    WriteScript("4", {{"a.txt", "fine"}, {"../x", "escape"}});
    EXPECT_FALSE(updater_.CheckForUpdate(ScriptUrl()));
    EXPECT_FALSE(updater_.Refusal().empty());
    EXPECT_EQ(updater_.GetStatus().filesToDownload, 0);
    EXPECT_EQ(InstallFolder::NamesIn(install_.Path() + "/Updates"), std::vector<std::string>{"UpdateScript.xml"});
    EXPECT_FALSE(fs::exists(install_.Path() + "/../x"));
    EXPECT_EQ(service_.CountOutput("GET /Downloads/Versions/4/"), 0);
}

TEST_F(CHTTPOnlineUpdaterTest, PackagesAndPlainHttpAreRefused)
{
    server_.Write("UpdateScript.xml", "<r><Version Version='5'/><File Name='a.txt' Size='1' CRC='1' Package='a.exe'/></r>");
    EXPECT_FALSE(updater_.CheckForUpdate(ScriptUrl()));
    EXPECT_NE(updater_.Refusal().find("a.exe"), std::string::npos);
    EXPECT_EQ(updater_.GetStatus().downloadNeeded, 0);

    std::string plain = ScriptUrl();
    plain.replace(0, 5, "http");
    EXPECT_FALSE(updater_.CheckForUpdate(plain));
    EXPECT_EQ(service_.CountOutput("GET /Downloads/Versions/UpdateScript.xml"), 1);
}

}  // namespace
