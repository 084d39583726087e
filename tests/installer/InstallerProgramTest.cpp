// The real "Zevevavudu.bin" in a temporary installation folder, restarting a test program that
// stands in for the lobby client.
#include "platform/sys/Clock.h"
#include "platform/sys/Process.h"
#include "tests/support/services/InstallFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Each test gets its own InstallFolder holding a copy of the installer and of the restarted test
// program, and the installer is started with that folder as its working folder, so every path it
// resolves lands inside it.
class InstallerProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(PV_DIST_DIR "/Zevevavudu.bin", m_folder.Path() + "/Zevevavudu.bin");
        // The test program is copied under the name "Druvel.exe" because that is the program the
        // settings resolve to when no "-run:" token is given.
        fs::copy_file(PV_BIN_DIR "/pv-restarted-program", m_folder.Path() + "/Druvel.exe");
    }

    // A restarted program is let go and waited for, so that it does not outlive the test.
    void TearDown() override {
        // Writing "release.txt" ends the restarted program, and the loop then polls every 20 ms
        // for up to 10000 ms (500 checks) until it has removed "restarted.txt".
        m_folder.Write("release.txt", "");
        for (int waited = 0; waited < 10000 && m_folder.Exists("restarted.txt"); waited += 20)
            sys::SleepMs(20);
    }

    // The installer's exit code, or StillActive when it has not ended in time.
    int RunInstaller(const std::vector<std::string>& arguments) {
        sys::Process installer;
        // -100 marks a failed start, kept apart from the installer's own codes that the tests
        // expect, 0 and -1.
        if (!installer.Start(m_folder.Path() + "/Zevevavudu.bin", arguments, m_folder.Path()))
            return -100;
        int code = sys::Process::StillActive;
        // Polls every 20 ms for up to 30000 ms; the loop stops as soon as GetExitCode gives
        // anything other than StillActive.
        for (int waited = 0; waited < 30000 && code == sys::Process::StillActive; waited += 20) {
            sys::SleepMs(20);
            installer.GetExitCode(&code);
        }
        return code;
    }

    InstallFolder m_folder;
};

TEST_F(InstallerProgramTest, MovesTheUpdateAfterTheLobbyEndsAndRestartsIt) {
    m_folder.Write("GameHelp.txt", "old help");
    m_folder.Write("Updates/2/GameHelp.txt", "new help");
    m_folder.Write("Updates/2/Version.xml", "<Version Version=\"2\"/>");
    sys::Process lobby;
    // A short sleep stands in for the lobby, and its id goes in "-pid:", so the installer has a
    // live process to wait for before it moves anything.
    ASSERT_TRUE(lobby.Start("/bin/sleep", {"0.3"}, m_folder.Path()));
    EXPECT_EQ(RunInstaller({"-pid:" + std::to_string(lobby.Id()), "-src:Updates/2/"}), 0);
    EXPECT_TRUE(m_folder.Exists("restarted.txt"));
    EXPECT_EQ(m_folder.Read("GameHelp.txt"), "new help");
    EXPECT_EQ(m_folder.Read("Version.xml"), "<Version Version=\"2\"/>");
    EXPECT_FALSE(m_folder.Exists("Updates/2"));
}

TEST_F(InstallerProgramTest, EmptyUpdateFolderIsRemovedAndTheProgramStarted) {
    // With no "-src:" the source defaults to "Updates", so this empty folder is the one that is
    // removed.
    fs::create_directory(m_folder.Path() + "/Updates");
    EXPECT_EQ(RunInstaller({}), 0);
    EXPECT_TRUE(m_folder.Exists("restarted.txt"));
    EXPECT_FALSE(m_folder.Exists("Updates"));
}

TEST_F(InstallerProgramTest, MissingUpdateFolderMovesNothingAndRestartsTheProgram) {
    m_folder.Write("GameHelp.txt", "old help");
    const std::vector<std::string> before = m_folder.Names();
    EXPECT_EQ(RunInstaller({"-src:Updates/9/"}), 0);
    EXPECT_TRUE(m_folder.Exists("restarted.txt"));
    EXPECT_EQ(m_folder.Read("GameHelp.txt"), "old help");
    EXPECT_FALSE(m_folder.Exists("Updates"));
    std::vector<std::string> after = m_folder.Names();
    // The restarted program's file is the only new name, so dropping it must leave the listing as
    // it was before the run.
    std::erase(after, "restarted.txt");
    EXPECT_EQ(after, before);
}

TEST_F(InstallerProgramTest, FailedSecondMoveLeavesTheInstallationAsBefore) {
    m_folder.Write("a.txt", "old a");
    // Writing a file inside "b.txt" turns it into a folder, so moving "Updates/b.txt" fails after
    // "a.txt" has already moved; exit code -1 then requires the first move to be undone and the
    // program not to be restarted.
    m_folder.Write("b.txt/inside", "in the way");
    m_folder.Write("Updates/a.txt", "new a");
    m_folder.Write("Updates/b.txt", "new b");
    const std::vector<std::string> before = m_folder.Names();
    EXPECT_EQ(RunInstaller({}), -1);
    EXPECT_EQ(m_folder.Names(), before);
    EXPECT_EQ(m_folder.Read("a.txt"), "old a");
    EXPECT_EQ(m_folder.Read("b.txt/inside"), "in the way");
    EXPECT_EQ(m_folder.Read("Updates/a.txt"), "new a");
    EXPECT_EQ(m_folder.Read("Updates/b.txt"), "new b");
    EXPECT_FALSE(m_folder.Exists("restarted.txt"));
}

}  // namespace
