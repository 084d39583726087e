// CRC-32 and the update script's reading and refusals.
#include "online/update/Crc32.h"
#include "online/update/UpdateScript.h"
#include "tests/support/services/InstallFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(Crc32Test, StandardCheckValueForDataAndFiles) {
    InstallFolder folder;
    const Crc32 crc;
    // "123456789" must give 0xCBF43926, the standard CRC-32 check value, and empty input gives 0.
    EXPECT_EQ(crc.Of("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc.Of("", 0), 0u);
    // The file is five bytes longer than one read chunk, so OfFile must carry the CRC across a
    // chunk boundary and still match the in-memory result.
    folder.Write("big.bin", std::string(Crc32::kFileChunk + 5, 'z'));
    const std::string big(Crc32::kFileChunk + 5, 'z');
    EXPECT_EQ(crc.OfFile(folder.Path() + "/big.bin"), crc.Of(big.data(), big.size()));
    // A missing file gives 0, the same as empty data.
    EXPECT_EQ(crc.OfFile(folder.Path() + "/missing"), 0u);
}

TEST(UpdateScriptTest, BareNames) {
    // Dots inside a name and blanks are allowed. Names that are empty, start with a dot, contain
    // either kind of separator or are absolute are refused, and so is a name of 256 characters.
    for (const char* name : {"a.txt", "Druvel.exe", "x..y", "name with blank"})
        EXPECT_TRUE(UpdateScript::IsBareName(name)) << name;
    for (const char* name : {"", ".", "..", "../x", ".hidden", "a/b", "a\\b", "/etc/passwd"})
        EXPECT_FALSE(UpdateScript::IsBareName(name)) << name;
    EXPECT_FALSE(UpdateScript::IsBareName(std::string(256, 'a')));
}

TEST(UpdateScriptTest, ReadsVersionAndEveryFile) {
    InstallFolder folder;
    folder.Write("s.xml",
                 "<Update><Version Version='7' Description='news'/>"
                 "<File Name='a.txt' Size='12' CRC='3000000000' Run='yes'/>"
                 "<Group><File Name='b.bin' Package='b.pak' PackageSize='4' PackageCRC='5'/></Group>"
                 "</Update>");
    UpdateScript script;
    // A File nested inside a Group is still read, and a CRC above the int32 range, 3000000000, is
    // kept as unsigned. Run='yes' sets run, and an absent Run leaves it false.
    ASSERT_TRUE(script.Load(folder.Path() + "/s.xml"));
    EXPECT_EQ(script.Version(), "7");
    EXPECT_EQ(script.Description(), "news");
    ASSERT_EQ(script.Files().size(), 2u);
    EXPECT_EQ(script.Files()[0].size, 12u);
    EXPECT_EQ(script.Files()[0].crc, 3000000000u);
    EXPECT_TRUE(script.Files()[0].run);
    EXPECT_EQ(script.Files()[1].package, "b.pak");
    EXPECT_EQ(script.Files()[1].packageSize, 4u);
    EXPECT_EQ(script.Files()[1].packageCrc, 5u);
    EXPECT_FALSE(script.Files()[1].run);
}

TEST(UpdateScriptTest, RefusesWholeScriptsWithPathsInNames) {
    // Each text has a single flaw: a path in the version, a path in a later file name, a path in a
    // package, a missing Version, or text that is not XML. A valid earlier File must not survive
    // the refusal.
    const char* scripts[] = {
        "<Version Version='../2'/>",
        "<r><Version Version='2'/><File Name='ok.txt'/><File Name='../x'/></r>",
        "<r><Version Version='2'/><File Name='ok.txt' Package='sub/p.exe'/></r>",
        "<r><File Name='ok.txt'/></r>",
        "not xml at all",
    };
    InstallFolder folder;
    for (const char* text : scripts) {
        SCOPED_TRACE(text);
        folder.Write("s.xml", text);
        UpdateScript script;
        EXPECT_FALSE(script.Load(folder.Path() + "/s.xml"));
        EXPECT_FALSE(script.Error().empty());
        EXPECT_TRUE(script.Files().empty());
    }
}

}  // namespace
