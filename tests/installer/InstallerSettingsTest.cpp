// The installer's command line and settings, and moving with backup and roll-back.
#include "installer/InstallerSettings.h"
#include "installer/UpdateMover.h"
#include "tests/support/services/InstallFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(InstallerSettingsTest, TakesTheLobbyClientsCommandLine) {
    InstallFolder folder;
    folder.Write("Updates/2/a.txt", "a");
    InstallerSettings settings;
    // Tokenise skips the program name and strips the leading dash, keeping each token whole,
    // trailing space included; Resolve still reads 1234 from "pid:1234 ".
    settings.Tokenise({"Zevevavudu.bin", "-pid:1234 ", "-src:Updates/2/"});
    EXPECT_EQ(settings.Tokens(), (std::vector<std::string>{"pid:1234 ", "src:Updates/2/"}));
    ASSERT_TRUE(settings.Resolve(folder.Path()));
    EXPECT_EQ(settings.ProcessId(), 1234);
    EXPECT_EQ(settings.Source(), folder.Path() + "/Updates/2/");
    EXPECT_EQ(settings.Target(), folder.Path());
    EXPECT_EQ(settings.Program(), folder.Path() + "/Druvel.exe");
    EXPECT_EQ(settings.Files(), std::vector<std::string>{"a.txt"});
}

// Without tokens the process id is 0 and the source is "Updates"; Files keeps only plain top-level
// names, so ".hidden" and the subfolder "sub" with its "y.bin" are left out.
TEST(InstallerSettingsTest, DefaultsAndWholeTokens) {
    InstallFolder folder;
    folder.Write("Updates/x.bin", "x");
    folder.Write("Updates/.hidden", "h");
    folder.Write("Updates/sub/y.bin", "y");
    folder.Write("my-update/z.bin", "z");
    InstallerSettings settings;
    settings.Tokenise({"Zevevavudu.bin"});
    ASSERT_TRUE(settings.Resolve(folder.Path()));
    EXPECT_EQ(settings.ProcessId(), 0);
    EXPECT_EQ(settings.Source(), folder.Path() + "/Updates");
    EXPECT_EQ(settings.Files(), std::vector<std::string>{"x.bin"});

    // A second Tokenise replaces the first set of tokens; "--dst:" with two dashes is still read,
    // "-bogus" is ignored, and Resolve creates the missing target folder.
    settings.Tokenise({"Zevevavudu.bin", "-src:my-update", "--dst:new-target", "-run:other", "-bogus", "-pid:7"});
    ASSERT_TRUE(settings.Resolve(folder.Path()));
    EXPECT_EQ(settings.Source(), folder.Path() + "/my-update");
    EXPECT_EQ(settings.Target(), folder.Path() + "/new-target");
    EXPECT_TRUE(fs::is_directory(settings.Target()));
    EXPECT_EQ(settings.Program(), folder.Path() + "/other");
    EXPECT_EQ(settings.ProcessId(), 7);
    EXPECT_EQ(settings.Files(), std::vector<std::string>{"z.bin"});
}

// A missing source folder still resolves, and its empty listing replaces the earlier one; only an
// empty current folder makes Resolve fail.
TEST(InstallerSettingsTest, MissingSourceFolderListsNothingAndNoCurrentFolderFails) {
    InstallFolder folder;
    folder.Write("Updates/x.bin", "x");
    InstallerSettings settings;
    settings.Tokenise({"Zevevavudu.bin"});
    ASSERT_TRUE(settings.Resolve(folder.Path()));
    ASSERT_EQ(settings.Files(), std::vector<std::string>{"x.bin"});
    settings.Tokenise({"Zevevavudu.bin", "-src:nowhere"});
    EXPECT_TRUE(settings.Resolve(folder.Path()));
    EXPECT_EQ(settings.Source(), folder.Path() + "/nowhere");
    EXPECT_TRUE(settings.Files().empty());
    EXPECT_FALSE(settings.Resolve(""));
}

// Join leaves exactly one slash between the parts, and returns the other part unchanged when one
// side is empty.
TEST(InstallerSettingsTest, JoinsWithOneSeparator) {
    EXPECT_EQ(InstallerSettings::Join("a", "b"), "a/b");
    EXPECT_EQ(InstallerSettings::Join("a/", "b"), "a/b");
    EXPECT_EQ(InstallerSettings::Join("a", "/b"), "a/b");
    EXPECT_EQ(InstallerSettings::Join("", "b"), "b");
    EXPECT_EQ(InstallerSettings::Join("a", ""), "a");
}

class UpdateMoverTest : public ::testing::Test {
protected:
    // The mover's wait callback only counts calls, so retries are counted without the test really
    // sleeping.
    UpdateMover m_mover{[this](uint32_t) { ++m_sleeps; }};
    InstallFolder m_folder;
    int m_sleeps = 0;
};

// The replaced program must keep mode 0755; the emptied "Updates" folder stays, and no waits means
// the first attempt of every move succeeded.
TEST_F(UpdateMoverTest, ReplacedProgramsKeepTheirPermissions) {
    m_folder.Write("Druvel.exe", "old program");
    fs::permissions(m_folder.Path() + "/Druvel.exe", fs::perms(0755));
    m_folder.Write("Updates/Druvel.exe", "new program");
    m_folder.Write("Updates/new.txt", "new file");
    ASSERT_TRUE(m_mover.MoveAll(m_folder.Path() + "/Updates", m_folder.Path(), {"Druvel.exe", "new.txt"}));
    EXPECT_EQ(m_folder.Read("Druvel.exe"), "new program");
    EXPECT_EQ(fs::status(m_folder.Path() + "/Druvel.exe").permissions(), fs::perms(0755));
    EXPECT_EQ(m_folder.Read("new.txt"), "new file");
    EXPECT_TRUE(fs::is_empty(m_folder.Path() + "/Updates"));
    EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"Druvel.exe", "Updates", "new.txt"}));
    EXPECT_EQ(m_sleeps, 0);
}

// "b.txt" is a folder, so moving the new "b.txt" onto it fails on every attempt, after "a.txt" has
// already been replaced.
TEST_F(UpdateMoverTest, SecondFailingMoveRestoresEverything) {
    m_folder.Write("a.txt", "old a");
    fs::permissions(m_folder.Path() + "/a.txt", fs::perms(0750));
    m_folder.Write("b.txt/inside", "a folder in the way");
    m_folder.Write("Updates/a.txt", "new a");
    m_folder.Write("Updates/b.txt", "new b");
    EXPECT_FALSE(m_mover.MoveAll(m_folder.Path() + "/Updates", m_folder.Path(), {"a.txt", "b.txt"}));
    EXPECT_EQ(m_folder.Read("a.txt"), "old a");
    EXPECT_EQ(fs::status(m_folder.Path() + "/a.txt").permissions(), fs::perms(0750));
    EXPECT_EQ(m_folder.Read("b.txt/inside"), "a folder in the way");
    EXPECT_EQ(m_folder.Read("Updates/a.txt"), "new a");
    EXPECT_EQ(m_folder.Read("Updates/b.txt"), "new b");
    EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"Updates", "a.txt", "b.txt"}));
    // kAttempts tries have kAttempts - 1 waits between them; no wait follows the last try before
    // the roll-back.
    EXPECT_EQ(m_sleeps, UpdateMover::kAttempts - 1);
}

}  // namespace
