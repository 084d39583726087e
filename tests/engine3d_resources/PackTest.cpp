// The resource pack: identifiers, blobs and files written and read back, the pack made from its
// template when missing and replaced from it when damaged, and no two names the installation packs
// sharing an identifier.
#include "tests/support/resources/WorkingFolder.h"

#include "engine3d/resources/PackResourceId.h"
#include "engine3d/resources/ResourceController.h"
#include "platform/gfx/EffectSource.h"
#include "platform/sys/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

class PackTest : public ::testing::Test {
protected:
    // The controller is a singleton, so each test closes the pack it may have opened.
    void TearDown() override { ResourceController::Instance().ClosePack(); }
    ResourceController& m_controller = ResourceController::Instance();
};

// 3299 is 97 × 33 + 98 for 'a' and 'b'. "\xE9" read as a signed char is −23, which wraps to 65536
// − 23 in 16 bits.
TEST(PackResourceIdTest, HashesBySignedCharacters) {
    EXPECT_EQ(PackResourceId("ab"), 3299);
    EXPECT_EQ(PackResourceId(""), 0);
    EXPECT_EQ(PackResourceId(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(PackResourceId("\xE9"), 65536 - 23);
}

TEST_F(PackTest, BlobsAndFilesReadBackUnderTheirNames) {
    // Each test runs in a fresh working folder, where resources.dat is absent until something
    // opens the pack.
    WorkingFolder folder;
    EXPECT_FALSE(std::filesystem::exists("resources.dat"));
    std::vector<uint8_t> data;
    // The read fails because the name was never written, yet it makes the pack from BuilderData's
    // template first.
    EXPECT_FALSE(m_controller.ReadBlob("shape_0_0_100_80_ffffffff_vtx", data));
    EXPECT_TRUE(std::filesystem::exists("resources.dat")) << "made from the template";
    EXPECT_TRUE(m_controller.IsPackOpen()) << "reading leaves the pack open";

    const std::string blob(1568, 'v');
    ASSERT_TRUE(m_controller.WriteBlob("shape_0_0_100_80_ffffffff_vtx", blob.data(), blob.size()));
    EXPECT_TRUE(m_controller.IsPackOpen()) << "reopened after the write";
    ASSERT_TRUE(m_controller.ReadBlob("shape_0_0_100_80_ffffffff_vtx", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), blob);
    // The sized read succeeds only when the stored blob has exactly that length: 1568 matches,
    // while 516 does not.
    EXPECT_TRUE(m_controller.ReadBlob("shape_0_0_100_80_ffffffff_vtx", 1568, data));
    EXPECT_FALSE(m_controller.ReadBlob("shape_0_0_100_80_ffffffff_vtx", 516, data))
        << "a blob of another size is refused";
    EXPECT_FALSE(m_controller.WriteBlob("empty", blob.data(), 0));

    WorkingFolder::Write("BuilderData/note.txt", "file bytes");
    // AddFile stores the file's bytes under its path as given. The pack is closed before reading,
    // showing that the read reopens it and finds the entry.
    ASSERT_TRUE(m_controller.AddFile("BuilderData/note.txt"));
    m_controller.ClosePack();
    ASSERT_TRUE(m_controller.ReadBlob("BuilderData/note.txt", data)) << "AddFile and ReadBlob use one identifier";
    EXPECT_EQ(std::string(data.begin(), data.end()), "file bytes");
    WorkingFolder::Write("BuilderData/empty.txt", "");
    // An empty file is refused just like a missing one.
    EXPECT_FALSE(m_controller.AddFile("BuilderData/empty.txt"));
    EXPECT_FALSE(m_controller.AddFile("BuilderData/missing.txt"));
}

TEST_F(PackTest, DamagedPackIsReplacedFromTheTemplate) {
    WorkingFolder folder;
    // The file exists but is no valid pack. OpenPack still succeeds and names the pack on stderr,
    // and afterwards the pack holds exactly the template's bytes.
    WorkingFolder::Write("resources.dat", "MZ this is no module image");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(m_controller.OpenPack());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("resources.dat"), std::string::npos);
    m_controller.ClosePack();
    std::vector<uint8_t> pack, templ;
    sys::ReadFile("resources.dat", pack);
    sys::ReadFile("BuilderData/resources.dat", templ);
    EXPECT_EQ(pack, templ);
}

TEST_F(PackTest, NoPackWithoutItsTemplate) {
    WorkingFolder folder;
    // With the template gone there is nothing to make the pack from, so both opening it and
    // creating all resources fail.
    std::filesystem::remove("BuilderData/resources.dat");
    EXPECT_FALSE(m_controller.OpenPack());
    EXPECT_FALSE(m_controller.CreateAll());
}

// Names of the meshes the mesh builder makes, each cached as "BuilderData/Meshes/" + name + ".x".
std::vector<std::string> BuiltMeshNames() {
    // Twelve shared meshes come first. Each table size then adds 14 stems plus 6 stems in three
    // numbered variants, 14 + 18 = 32, so two sizes give 12 + 64 = 76.
    std::vector<std::string> names = {
        "Cue",           "Ball_572mm",       "Ball_525mm",       "BallDraft_572mm", "BallDraft_525mm", "BallFar_572mm",
        "BallFar_525mm", "BallShadow_572mm", "BallShadow_525mm", "BaulkMarker",     "DZoneMarker",     "SpotMarks"};
    for (std::string size : {"_9ft", "_10ft"}) {
        for (const char* stem :
             {"TableSlate", "CushionLongA", "CushionLongB", "CushionShort", "CoatCorner", "CoatMiddle", "RailShort",
              "RailLong", "Apron", "Leg", "RoomFarDecor", "RoomCeilLamp1", "RoomCeilLamp2", "RoomCeilLamp3"})
            names.push_back(stem + size);
        for (const char* stem : {"RoomFloor", "RoomRoundWall", "RoomFlatWall", "RoomPodium", "RoomCeil", "RoomPosters"})
            for (int i = 1; i <= 3; ++i)
                names.push_back(stem + std::to_string(i) + size);
    }
    return names;
}

// Every name the installation packs: the files of the installed source folder (generated textures
// and meshes, assembled scene effects), the built meshes, and the files that the scene effects'
// descriptions name.
TEST(PackIdentifierTest, NoTwoPackedNamesShareAnIdentifier) {
    std::vector<std::string> names;
    const std::filesystem::path source = std::filesystem::path(PV_DIST_DIR) / "BuilderData";
    // Walks the installed source folder. The pack itself is skipped, and so is Meshes/, since the
    // built meshes are added by name afterwards.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
        const std::string relative = std::filesystem::relative(entry.path(), source).generic_string();
        if (!entry.is_regular_file() || relative == "resources.dat" || relative.starts_with("Meshes/"))
            continue;
        names.push_back("BuilderData/" + relative);
        if (entry.path().extension() != ".fx")
            continue;
        std::vector<uint8_t> bytes;
        sys::ReadFile(entry.path().string(), bytes);
        gfx::EffectSource effect;
        std::string error;
        // _DEFINITIONS is replaced by typedefs so the font and mesh declarations parse as ints.
        ASSERT_TRUE(effect.Parse(std::string(bytes.begin(), bytes.end()),
                                 {{"_DEFINITIONS", "typedef const int font; typedef const int mesh;"}}, error))
            << relative << ": " << error;
        for (const gfx::EffectValue& parameter : effect.parameters)
            for (const gfx::EffectValue& annotation : parameter.annotations) {
                // Only file annotations name packed files, and render_target names none.
                if (annotation.name != "file" || annotation.text == "render_target")
                    continue;
                bool texture = parameter.type == gfx::EffectValueType::Texture ||
                               parameter.type == gfx::EffectValueType::CubeTexture;
                // Textures are packed under their file name, meshes under BuilderData/Meshes/ with
                // .x, as BuiltMeshNames names them.
                names.push_back(texture ? "BuilderData/" + annotation.text
                                        : "BuilderData/Meshes/" + annotation.text + ".x");
            }
    }
    EXPECT_GE(names.size(), 6u) << "the six scene effects at least";
    for (const std::string& mesh : BuiltMeshNames())
        names.push_back("BuilderData/Meshes/" + mesh + ".x");
    EXPECT_EQ(BuiltMeshNames().size(), 76u);
    // Maps each identifier to the first name seen, so one name met twice, as when two effects name
    // the same file, is no clash.
    std::map<uint16_t, std::string> seen;
    for (const std::string& name : names) {
        auto [at, fresh] = seen.emplace(PackResourceId(name), name);
        EXPECT_TRUE(fresh || at->second == name) << name << " and " << at->second << " share identifier " << at->first;
    }
}

}  // namespace
