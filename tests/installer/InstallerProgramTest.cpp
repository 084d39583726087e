// The real "Zevevavudu.bin" in a temporary installation folder, restarting a test program that
// stands in for the lobby client.
#include "platform/sys/Clock.h"
#include "platform/sys/Process.h"
#include "tests/support/services/InstallFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class InstallerProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy_file(PV_DIST_DIR "/Zevevavudu.bin", folder_.Path() + "/Zevevavudu.bin");
        fs::copy_file(PV_BIN_DIR "/pv-restarted-program", folder_.Path() + "/Druvel.exe");
    }

    // A restarted program is let go and waited for, so that it does not outlive the test.
    void TearDown() override
    {
        folder_.Write("release.txt", "");
        for (int waited = 0; waited < 10000 && folder_.Exists("restarted.txt"); waited += 20)
            sys::SleepMs(20);
    }

    // The installer's exit code, or StillActive when it has not ended in time.
    int RunInstaller(const std::vector<std::string>& arguments)
    {
        sys::Process installer;
        if (!installer.Start(folder_.Path() + "/Zevevavudu.bin", arguments, folder_.Path()))
            return -100;
        int code = sys::Process::StillActive;
        for (int waited = 0; waited < 30000 && code == sys::Process::StillActive; waited += 20) {
            sys::SleepMs(20);
            installer.GetExitCode(&code);
        }
        return code;
    }

    InstallFolder folder_;
};

TEST_F(InstallerProgramTest, MovesTheUpdateAfterTheLobbyEndsAndRestartsIt)
{
    folder_.Write("GameHelp.txt", "old help");
    folder_.Write("Updates/2/GameHelp.txt", "new help");
    folder_.Write("Updates/2/Version.xml", "<Version Version=\"2\"/>");
    sys::Process lobby;
    ASSERT_TRUE(lobby.Start("/bin/sleep", {"0.3"}, folder_.Path()));
    EXPECT_EQ(RunInstaller({"-pid:" + std::to_string(lobby.Id()), "-src:Updates/2/"}), 0);
    EXPECT_TRUE(folder_.Exists("restarted.txt"));
    EXPECT_EQ(folder_.Read("GameHelp.txt"), "new help");
    EXPECT_EQ(folder_.Read("Version.xml"), "<Version Version=\"2\"/>");
    EXPECT_FALSE(folder_.Exists("Updates/2"));
}

TEST_F(InstallerProgramTest, EmptyUpdateFolderIsRemovedAndTheProgramStarted)
{
    fs::create_directory(folder_.Path() + "/Updates");
    EXPECT_EQ(RunInstaller({}), 0);
    EXPECT_TRUE(folder_.Exists("restarted.txt"));
    EXPECT_FALSE(folder_.Exists("Updates"));
}

TEST_F(InstallerProgramTest, MissingUpdateFolderFailsWithoutRestart)
{
    EXPECT_EQ(RunInstaller({"-src:Updates/9/"}), -1);
    EXPECT_FALSE(folder_.Exists("restarted.txt"));
}

TEST_F(InstallerProgramTest, FailedSecondMoveLeavesTheInstallationAsBefore)
{
    folder_.Write("a.txt", "old a");
    folder_.Write("b.txt/inside", "in the way");
    folder_.Write("Updates/a.txt", "new a");
    folder_.Write("Updates/b.txt", "new b");
    const std::vector<std::string> before = folder_.Names();
    EXPECT_EQ(RunInstaller({}), -1);
    EXPECT_EQ(folder_.Names(), before);
    EXPECT_EQ(folder_.Read("a.txt"), "old a");
    EXPECT_EQ(folder_.Read("b.txt/inside"), "in the way");
    EXPECT_EQ(folder_.Read("Updates/a.txt"), "new a");
    EXPECT_EQ(folder_.Read("Updates/b.txt"), "new b");
    EXPECT_FALSE(folder_.Exists("restarted.txt"));
}

}  // namespace
