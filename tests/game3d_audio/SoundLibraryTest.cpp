// The sound library "sounds.dat": built from the source folder on first use, reused afterwards, rebuilt
// when it cannot be read, and never written over in place.
#include "SoundFolder.h"

#include "game3d/audio/SoundDevice.h"
#include "game3d/audio/SoundPlayer.h"
#include "platform/resmod/ResourceModule.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Returns 0 if stat fails. Comparing inodes tells a file replaced by rename apart from one
// rewritten in place.
ino_t Inode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Every file of the folder with its bytes, to show what a build left untouched.
std::map<std::string, std::vector<uint8_t>> Snapshot(const fs::path& folder) {
    // Lists the folder without descending, keyed by file name.
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = SoundFolder::ReadAll(entry.path());
    return files;
}

// Counts the indices whose sample exists and is not empty.
size_t LoadedSamples(const SoundPlayer& player) {
    size_t loaded = 0;
    for (size_t index = 0; index < SoundPlayer::SoundCount; ++index)
        loaded += player.Sample(index) && !player.Sample(index)->IsEmpty() ? 1 : 0;
    return loaded;
}

TEST(SoundLibrary, BuiltOnFirstUseThenReused) {
    SoundFolder folder;
    SoundPlayer& player = SoundPlayer::Instance();
    EXPECT_EQ(player.LibraryName(), "sounds.dat");
    ASSERT_FALSE(fs::exists("sounds.dat"));

    // No library exists yet, so Init has to build it from the sources.
    player.Init();
    ASSERT_TRUE(fs::exists("sounds.dat"));
    EXPECT_EQ(LoadedSamples(player), SoundPlayer::SoundCount);
    auto library = resmod::ResourceModule::Load("sounds.dat");
    ASSERT_NE(library, nullptr);
    for (size_t index = 0; index < SoundPlayer::SoundCount; ++index) {
        // Each sound is a raw-data entry with id index + 1 that holds the source file byte for
        // byte.
        const auto* entry = library->Find(resmod::kRtRcData, static_cast<uint32_t>(index + 1));
        ASSERT_NE(entry, nullptr) << index;
        EXPECT_EQ(*entry, SoundFolder::ReadAll(folder.Sources() / SoundPlayer::SourceFile(index))) << index;
    }
    player.Attach();
    EXPECT_TRUE(player.IsReady());

    // A second start reads the library as it is, without building it again.
    const ino_t built = Inode("sounds.dat");
    player.Shutdown();
    EXPECT_FALSE(player.IsReady());
    player.Init();
    player.Attach();
    EXPECT_TRUE(player.IsReady());
    // An unchanged inode shows the second Init reused the file instead of creating it again.
    EXPECT_EQ(Inode("sounds.dat"), built);
}

TEST(SoundLibrary, DamagedLibraryIsRebuiltBesideTheOldOne) {
    SoundFolder folder;
    // These few bytes cannot load as a library, which forces a rebuild.
    const std::vector<uint8_t> damaged = {'M', 'Z', 0, 0, 1, 2, 3};
    SoundFolder::WriteAll("sounds.dat", damaged);
    const auto sources = Snapshot(folder.Sources());
    const ino_t before = Inode("sounds.dat");

    SoundPlayer& player = SoundPlayer::Instance();
    player.Init();
    player.Attach();
    EXPECT_TRUE(player.IsReady());
    EXPECT_EQ(LoadedSamples(player), SoundPlayer::SoundCount);
    // Renamed into place: a new file, not the old one written over.
    EXPECT_NE(Inode("sounds.dat"), before);
    EXPECT_EQ(Snapshot(folder.Sources()), sources) << "the source folder is only read";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the sources and the library may remain, so the build file must be gone after the
    // rename.
    EXPECT_EQ(names, (std::vector<std::string>{"BuilderData", "sounds.dat"})) << "no temporary file is left";
}

TEST(SoundLibrary, FailedBuildLeavesTheOldFileAlone) {
    SoundFolder folder;
    const std::vector<uint8_t> damaged = {1, 2, 3, 4};
    SoundFolder::WriteAll("sounds.dat", damaged);
    // Without the template in the sources the build fails, so the damaged file must survive
    // unchanged and no "sounds.dat.build" may be left.
    fs::remove(folder.Sources() / "sounds.dat");

    SoundPlayer& player = SoundPlayer::Instance();
    player.Init();
    player.Attach();
    EXPECT_FALSE(player.IsReady()) << "no template: the game runs silent";
    EXPECT_EQ(SoundFolder::ReadAll("sounds.dat"), damaged);
    EXPECT_FALSE(fs::exists("sounds.dat.build"));
}

TEST(SoundLibrary, MissingSoundFilesLeaveThePlayerSilent) {
    SoundFolder folder;
    // With one wave missing, the library is still built from the rest but the player is not ready.
    // The Play, Stop and PlayFrame calls below must then simply return.
    fs::remove(folder.Sources() / "BALL_CUSHION.wav");
    SoundPlayer& player = SoundPlayer::Instance();
    player.Init();
    ASSERT_TRUE(fs::exists("sounds.dat")) << "the library is built with the sounds that exist";
    EXPECT_EQ(LoadedSamples(player), SoundPlayer::SoundCount - 1);
    player.Attach();
    EXPECT_FALSE(player.IsReady());
    player.Play(3, 1.0f);
    player.Stop(3);
    player.PlayFrame({0xFB});
}

TEST(SoundLibrary, AnExtendedHeaderLeavesThePlayerSilent) {
    SoundFolder folder;
    const fs::path wave = folder.Sources() / "HIT_CUE_BALL_2.wav";
    std::vector<uint8_t> bytes = SoundFolder::ReadAll(wave);
    ASSERT_GT(bytes.size(), 44u);
    // Sets the fmt chunk size to 18 and inserts its two extra bytes before "data". The file stays
    // a well-formed WAVE but no longer has the 44-byte layout.
    bytes[16] = 18;
    bytes.insert(bytes.begin() + 36, {0, 0});
    SoundFolder::WriteAll(wave, bytes);

    SoundPlayer& player = SoundPlayer::Instance();
    player.Init();
    player.Attach();
    EXPECT_FALSE(player.IsReady());
}

TEST(SoundLibrary, NoSourceFolderAndNoLibrary) {
    SoundFolder folder;
    // With neither sources nor a library, nothing can be built and no library file appears.
    fs::remove_all(folder.Path() / "BuilderData");
    SoundPlayer& player = SoundPlayer::Instance();
    player.Init();
    player.Attach();
    EXPECT_FALSE(player.IsReady());
    EXPECT_FALSE(fs::exists("sounds.dat"));
}

}  // namespace
