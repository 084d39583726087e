/*
 * Tests storage::CompoundFile, a container of named byte streams kept in one file. Each test
 * writes through one object, closes it, then reopens the path with a fresh object, so only what
 * Close put on disk is checked. A missing file is created even when opened for reading, while an
 * existing file that fails to parse is refused in both modes and left byte for byte as it was. The
 * fixture gives each test its own temporary folder, named from the process id and the test name,
 * and removes it afterwards.
 */
#include "platform/storage/CompoundFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class CompoundFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("cmp-test-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears any folder left by an earlier run with the same process id and test name.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_path = (m_dir / "guiresources.cmp").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    std::string m_path;
};

TEST_F(CompoundFileTest, StreamsWrittenAreReadBackAfterReopening) {
    // Each byte is i * 7 truncated to eight bits, so a shifted or misplaced block would not
    // compare equal.
    std::vector<uint8_t> big(70000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    {
        storage::CompoundFile file;
        ASSERT_TRUE(file.Open(m_path, true));
        EXPECT_TRUE(file.CreateStream("beckett.ttf", big));
        EXPECT_TRUE(file.CreateStream("GameHelp.txt", {'a', 'b'}));
        EXPECT_TRUE(file.CreateStream("empty.tif", {}));
        EXPECT_TRUE(file.Close());
    }
    storage::CompoundFile file;
    ASSERT_TRUE(file.Open(m_path, false));
    // Names come back in byte order: 'G' sorts before 'b', so GameHelp.txt precedes beckett.ttf.
    EXPECT_EQ(file.StreamNames(), (std::vector<std::string>{"GameHelp.txt", "beckett.ttf", "empty.tif"}));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(file.ReadStream("beckett.ttf", bytes));
    EXPECT_EQ(bytes, big);
    // ReadStream replaces the vector's contents: it still held the 70000 bytes of beckett.ttf and
    // must come back empty.
    ASSERT_TRUE(file.ReadStream("empty.tif", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(file.ReadStream("missing.jpg", bytes));
    EXPECT_FALSE(file.CreateStream("new.jpg", {1})) << "a file opened for reading takes no stream";
}

TEST_F(CompoundFileTest, ExistingStreamIsNeverReplacedAndOldStreamsSurviveAnAddition) {
    {
        storage::CompoundFile file;
        ASSERT_TRUE(file.Open(m_path, true));
        ASSERT_TRUE(file.CreateStream("a.jpg", {1, 2, 3}));
        ASSERT_TRUE(file.Close());
    }
    {
        storage::CompoundFile file;
        ASSERT_TRUE(file.Open(m_path, true));
        // A second stream with an existing name is refused, and the original bytes survive, as the
        // final read checks.
        EXPECT_FALSE(file.CreateStream("a.jpg", {9}));
        EXPECT_TRUE(file.CreateStream("b.jpg", {4}));
        ASSERT_TRUE(file.Close());
    }
    storage::CompoundFile file;
    ASSERT_TRUE(file.Open(m_path, false));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(file.ReadStream("a.jpg", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
    ASSERT_TRUE(file.ReadStream("b.jpg", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{4}));
}

TEST_F(CompoundFileTest, MissingFileIsCreatedEmptyEvenForReading) {
    storage::CompoundFile file;
    ASSERT_TRUE(file.Open(m_path, false));
    EXPECT_TRUE(fs::exists(m_path));
    EXPECT_TRUE(file.StreamNames().empty());
    file.Close();
    EXPECT_TRUE(file.Open(m_path, false)) << "the created file is a valid compound file";
}

TEST_F(CompoundFileTest, UnreadableExistingFileIsLeftUntouched) {
    storage::CompoundFile good;
    ASSERT_TRUE(good.Open(m_path, true));
    ASSERT_TRUE(good.CreateStream("a.jpg", std::vector<uint8_t>(5000, 7)));
    ASSERT_TRUE(good.Close());
    std::vector<uint8_t> valid = FileBytes(m_path);

    // Three damaged forms: text that is no compound file, a valid file cut to its first 600 bytes,
    // and an empty file; the empty one is refused even though a missing file would be created.
    const std::vector<std::vector<uint8_t>> damaged = {
        {'n', 'o', 't', ' ', 'o', 'l', 'e'},
        std::vector<uint8_t>(valid.begin(), valid.begin() + 600),
        {},
    };
    for (const auto& bytes : damaged) {
        WriteBytes(m_path, bytes);
        for (bool write : {false, true}) {
            storage::CompoundFile file;
            EXPECT_FALSE(file.Open(m_path, write)) << "size " << bytes.size() << " write " << write;
            EXPECT_FALSE(file.IsOpen());
            EXPECT_EQ(FileBytes(m_path), bytes);
        }
    }
}

}  // namespace
