// Module images written by our updater read back exactly, and damaged images fail cleanly.
#include "platform/resmod/ImageFile.h"
#include "platform/resmod/ImageFormat.h"
#include "platform/resmod/ResourceModule.h"
#include "platform/resmod/ResourceUpdate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace resmod {
namespace {

namespace fs = std::filesystem;

class ResourceModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the directory name keeps test processes that run at the same time
        // apart.
        m_dir = fs::temp_directory_path() / ("resmod_test_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_path = (m_dir / "pack.dat").string();
        ASSERT_TRUE(CreateEmptyModule(m_path));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Each call is one whole update session: Begin with false keeps the existing entries, and
    // End(false) writes the change.
    void Add(uint32_t type, uint32_t id, uint16_t language, const std::string& text) {
        auto update = ResourceUpdate::Begin(m_path, false);
        ASSERT_TRUE(update);
        ASSERT_TRUE(update->Update(type, id, language, text.data(), text.size()));
        ASSERT_TRUE(update->End(false));
    }

    static std::string Text(const std::vector<uint8_t>* bytes) {
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
    }

    fs::path m_dir;
    std::string m_path;
};

TEST_F(ResourceModuleTest, EmptyModuleHasNoEntries) {
    auto module = ResourceModule::Load(m_path);
    ASSERT_TRUE(module);
    EXPECT_TRUE(module->Entries().empty());
    EXPECT_EQ(module->Find(kRtRcData, 1), nullptr);
}

TEST_F(ResourceModuleTest, EntriesAddedInSeveralUpdatesReadBack) {
    Add(kRtRcData, 3299, kLangEnUs, "first");
    Add(kRtRcData, 7, kLangEnUs, std::string(1000, 'x'));
    Add(kRtRcData, 65535, kLangEnUs, "odd");
    Add(6, 1, kLangEnUs, "other type");
    // Replaces the first entry, so five updates leave four distinct entries.
    Add(kRtRcData, 3299, kLangEnUs, "replaced");
    auto module = ResourceModule::Load(m_path);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->Entries().size(), 4u);
    EXPECT_EQ(Text(module->Find(kRtRcData, 3299)), "replaced");
    EXPECT_EQ(Text(module->Find(kRtRcData, 7)), std::string(1000, 'x'));
    EXPECT_EQ(Text(module->Find(kRtRcData, 65535)), "odd");
    EXPECT_EQ(Text(module->Find(6, 1)), "other type");
    EXPECT_EQ(module->Find(kRtRcData, 1), nullptr);
}

TEST_F(ResourceModuleTest, FindPrefersEnglishAndElseTakesAnyLanguage) {
    // 1031 is a language other than kLangEnUs; id 5 has both languages, id 6 only this one.
    Add(kRtRcData, 5, 1031, "german");
    Add(kRtRcData, 5, kLangEnUs, "english");
    Add(kRtRcData, 6, 1031, "only german");
    auto module = ResourceModule::Load(m_path);
    ASSERT_TRUE(module);
    EXPECT_EQ(Text(module->Find(kRtRcData, 5)), "english");
    EXPECT_EQ(Text(module->Find(kRtRcData, 6)), "only german");
}

TEST_F(ResourceModuleTest, DeleteExistingDropsOldEntriesAndDiscardWritesNothing) {
    Add(kRtRcData, 1, kLangEnUs, "old");
    // End(true) discards the session, so id 2 is never written.
    auto discarded = ResourceUpdate::Begin(m_path, false);
    ASSERT_TRUE(discarded);
    ASSERT_TRUE(discarded->Update(kRtRcData, 2, kLangEnUs, "x", 1));
    ASSERT_TRUE(discarded->End(true));
    // Passing true drops the entries already in the image, so id 1 goes and only id 3 remains.
    auto fresh = ResourceUpdate::Begin(m_path, true);
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(fresh->Update(kRtRcData, 3, kLangEnUs, "new", 3));
    ASSERT_TRUE(fresh->End(false));
    auto module = ResourceModule::Load(m_path);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->Entries().size(), 1u);
    EXPECT_EQ(Text(module->Find(kRtRcData, 3)), "new");
}

TEST_F(ResourceModuleTest, UpdateRefusesMissingDataAndMissingImage) {
    auto update = ResourceUpdate::Begin(m_path, false);
    ASSERT_TRUE(update);
    // A null pointer and a zero size are both refused.
    EXPECT_FALSE(update->Update(kRtRcData, 1, kLangEnUs, nullptr, 4));
    EXPECT_FALSE(update->Update(kRtRcData, 1, kLangEnUs, "x", 0));
    std::string error;
    EXPECT_FALSE(ResourceUpdate::Begin((m_dir / "missing.dat").string(), false, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ResourceModuleTest, WritingLeavesNoTemporaryFileBehind) {
    Add(kRtRcData, 1, kLangEnUs, "data");
    int files = 0;
    // Only pack.dat may remain after an update.
    for (const auto& entry : fs::directory_iterator(m_dir))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(ResourceModuleTest, FailedWriteKeepsTheOldImage) {
    Add(kRtRcData, 1, kLangEnUs, "kept");
    std::string error;
    // The target's directories do not exist, so the write fails with a message. pack.dat, written
    // before, must still load with its entry.
    EXPECT_FALSE(WriteImageFile((m_dir / "no" / "such" / "dir.dat").string(), {1, 2, 3}, error));
    EXPECT_FALSE(error.empty());
    auto module = ResourceModule::Load(m_path);
    ASSERT_TRUE(module);
    EXPECT_EQ(Text(module->Find(kRtRcData, 1)), "kept");
}

TEST(ResourceImageTest, EveryTruncationFailsCleanly) {
    ResourceTable table;
    table[{kRtRcData, 1, kLangEnUs}] = {1, 2, 3, 4, 5};
    table[{kRtRcData, 2, kLangEnUs}] = std::vector<uint8_t>(100, 9);
    std::vector<uint8_t> image = BuildImage(table);
    ResourceTable parsed;
    std::string error;
    ASSERT_TRUE(ParseImage(image, parsed, error));
    EXPECT_EQ(parsed, table);
    // The last bytes are section padding; everything before the data's end is needed.
    size_t needed = image.size() - 1;
    while (needed > 0 && image[needed] == 0)
        --needed;
    for (size_t size = 0; size <= needed; ++size) {
        std::vector<uint8_t> cut(image.begin(), image.begin() + size);
        EXPECT_FALSE(ParseImage(cut, parsed, error)) << size;
        // A failed parse must leave the table empty, not half filled.
        EXPECT_TRUE(parsed.empty());
    }
}

TEST(ResourceImageTest, CorruptedBytesNeverCrash) {
    ResourceTable table;
    table[{kRtRcData, 1, kLangEnUs}] = std::vector<uint8_t>(40, 1);
    table[{kRtRcData, 9, kLangEnUs}] = std::vector<uint8_t>(24, 2);
    const std::vector<uint8_t> image = BuildImage(table);
    ResourceTable parsed;
    std::string error;
    // Each of the first 0x280 bytes is set to four values in turn. The results are ignored; the
    // test only needs ParseImage to return.
    for (size_t at = 0; at < 0x200 + 0x80; ++at) {
        for (uint8_t value : {uint8_t(0x00), uint8_t(0x7F), uint8_t(0x80), uint8_t(0xFF)}) {
            std::vector<uint8_t> damaged = image;
            damaged[at] = value;
            ParseImage(damaged, parsed, error);
        }
    }
    // 600 bytes of 'Z' have no MZ signature, and the error must name it.
    std::vector<uint8_t> notAnImage(600, 'Z');
    EXPECT_FALSE(ParseImage(notAnImage, parsed, error));
    EXPECT_NE(error.find("MZ"), std::string::npos);
}

TEST(ResourceImageTest, HeadersDescribeAResourceOnlyPe32Dll) {
    std::vector<uint8_t> image = BuildImage({});
    ASSERT_GE(image.size(), 0x200u);
    // The PE header offset is stored little-endian at 0x3C. From that offset the test reads the
    // signature, the machine field, the characteristics at byte 18 of the file header with the DLL
    // flag 0x2000, and the PE32 optional header magic 0x10B.
    uint32_t pe = image[0x3C] | image[0x3D] << 8;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&image[pe]), 2), "PE");
    EXPECT_EQ(image[pe + 4] | image[pe + 5] << 8, 0x014C);
    EXPECT_TRUE((image[pe + 4 + 19] << 8 | image[pe + 4 + 18]) & 0x2000);
    EXPECT_EQ(image[pe + 24] | image[pe + 25] << 8, 0x10B);
}

}  // namespace
}  // namespace resmod
