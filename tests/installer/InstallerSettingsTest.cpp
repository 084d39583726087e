// The installer's command line and settings, and moving with backup and roll-back.
#include "installer/InstallerSettings.h"
#include "installer/UpdateMover.h"
#include "tests/support/services/InstallFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(InstallerSettingsTest, TakesTheLobbyClientsCommandLine)
{
    InstallFolder folder;
    folder.Write("Updates/2/a.txt", "a");
    InstallerSettings settings;
    settings.Tokenise({"Zevevavudu.bin", "-pid:1234 ", "-src:Updates/2/"});
    EXPECT_EQ(settings.Tokens(), (std::vector<std::string>{"pid:1234 ", "src:Updates/2/"}));
    ASSERT_TRUE(settings.Resolve(folder.Path()));
    EXPECT_EQ(settings.ProcessId(), 1234);
    EXPECT_EQ(settings.Source(), folder.Path() + "/Updates/2/");
    EXPECT_EQ(settings.Target(), folder.Path());
    EXPECT_EQ(settings.Program(), folder.Path() + "/Druvel.exe");
    EXPECT_EQ(settings.Files(), std::vector<std::string>{"a.txt"});
}

TEST(InstallerSettingsTest, DefaultsAndWholeTokens)
{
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

    settings.Tokenise({"Zevevavudu.bin", "-src:my-update", "--dst:new-target", "-run:other", "-bogus", "-pid:7"});
    ASSERT_TRUE(settings.Resolve(folder.Path()));
    EXPECT_EQ(settings.Source(), folder.Path() + "/my-update");
    EXPECT_EQ(settings.Target(), folder.Path() + "/new-target");
    EXPECT_TRUE(fs::is_directory(settings.Target()));
    EXPECT_EQ(settings.Program(), folder.Path() + "/other");
    EXPECT_EQ(settings.ProcessId(), 7);
    EXPECT_EQ(settings.Files(), std::vector<std::string>{"z.bin"});
}

TEST(InstallerSettingsTest, MissingSourceFolderFails)
{
    InstallFolder folder;
    InstallerSettings settings;
    settings.Tokenise({"Zevevavudu.bin", "-src:nowhere"});
    EXPECT_FALSE(settings.Resolve(folder.Path()));
    EXPECT_FALSE(settings.Resolve(""));
}

TEST(InstallerSettingsTest, JoinsWithOneSeparator)
{
    EXPECT_EQ(InstallerSettings::Join("a", "b"), "a/b");
    EXPECT_EQ(InstallerSettings::Join("a/", "b"), "a/b");
    EXPECT_EQ(InstallerSettings::Join("a", "/b"), "a/b");
    EXPECT_EQ(InstallerSettings::Join("", "b"), "b");
    EXPECT_EQ(InstallerSettings::Join("a", ""), "a");
}

class UpdateMoverTest : public ::testing::Test {
protected:
    UpdateMover mover_{[this](uint32_t) { ++sleeps_; }};
    InstallFolder folder_;
    int sleeps_ = 0;
};

TEST_F(UpdateMoverTest, ReplacedProgramsKeepTheirPermissions)
{
    folder_.Write("Druvel.exe", "old program");
    fs::permissions(folder_.Path() + "/Druvel.exe", fs::perms(0755));
    folder_.Write("Updates/Druvel.exe", "new program");
    folder_.Write("Updates/new.txt", "new file");
    ASSERT_TRUE(mover_.MoveAll(folder_.Path() + "/Updates", folder_.Path(), {"Druvel.exe", "new.txt"}));
    EXPECT_EQ(folder_.Read("Druvel.exe"), "new program");
    EXPECT_EQ(fs::status(folder_.Path() + "/Druvel.exe").permissions(), fs::perms(0755));
    EXPECT_EQ(folder_.Read("new.txt"), "new file");
    EXPECT_TRUE(fs::is_empty(folder_.Path() + "/Updates"));
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"Druvel.exe", "Updates", "new.txt"}));
    EXPECT_EQ(sleeps_, 0);
}

TEST_F(UpdateMoverTest, SecondFailingMoveRestoresEverything)
{
    folder_.Write("a.txt", "old a");
    fs::permissions(folder_.Path() + "/a.txt", fs::perms(0750));
    folder_.Write("b.txt/inside", "a folder in the way");
    folder_.Write("Updates/a.txt", "new a");
    folder_.Write("Updates/b.txt", "new b");
    EXPECT_FALSE(mover_.MoveAll(folder_.Path() + "/Updates", folder_.Path(), {"a.txt", "b.txt"}));
    EXPECT_EQ(folder_.Read("a.txt"), "old a");
    EXPECT_EQ(fs::status(folder_.Path() + "/a.txt").permissions(), fs::perms(0750));
    EXPECT_EQ(folder_.Read("b.txt/inside"), "a folder in the way");
    EXPECT_EQ(folder_.Read("Updates/a.txt"), "new a");
    EXPECT_EQ(folder_.Read("Updates/b.txt"), "new b");
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"Updates", "a.txt", "b.txt"}));
    EXPECT_EQ(sleeps_, UpdateMover::kAttempts - 1);
}

}  // namespace
