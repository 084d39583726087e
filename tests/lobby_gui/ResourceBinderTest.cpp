/*
 * Checks how the singleton ResourceBinder looks up colours, images and fonts by resource id and
 * variant index, using the resources the test environment registers. It also covers unknown ids
 * and out-of-range indexes. SetUp registers those resources, closes the shared ResourceStorage and
 * drains the recorded message boxes, so each test starts with the storage closed and no boxes
 * recorded. The last two tests register more sets at run time. They then read back the compound
 * file that the storage writes, to see which files became streams.
 */
#include "GuiTestEnvironment.h"
#include "lobby/gui/ResourceBinder.h"
#include "lobby/gui/ResourceStorage.h"
#include "platform/draw2d/FontFamily.h"
#include "platform/storage/CompoundFile.h"
#include "platform/sys/MessageBox.h"

#include <gtest/gtest.h>

namespace {

using lobby::ResourceBinder;

class ResourceBinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestResources();
        // Closing here means a storage left open by an earlier test cannot carry over into this
        // one.
        lobby::ResourceStorage::Instance().Close();
        // Draining the boxes shown so far lets a test that counts message boxes see only its own.
        sys::TakeShownMessageBoxes();
    }
};

TEST_F(ResourceBinderTest, ColoursBlendOnlyIndexZeroWithinRange) {
    ResourceBinder& binder = ResourceBinder::Instance();
    struct Case {
        int id, index;
        float blend;
        uint32_t expected;
    };
    // The expectations for id 12 index 0: a blend of 0 and a blend of 1.5 give the same value, and
    // a blend of 1 matches index 1. So only a blend inside 0 to 1 moves the colour. Index 1 and id
    // 11 index 3 ignore the blend. An unknown id, index 4 and index -1 all give 0xFF000000.
    const Case cases[] = {
        {12, 0, 0.5f, 0xFF5C523C},  {12, 0, 0.0f, 0xFF7B6E51},   {12, 0, 1.0f, 0xFF3D3728},  {12, 0, 1.5f, 0xFF7B6E51},
        {12, 1, 0.5f, 0xFF3D3728},  {11, 3, 0.5f, 0xD26E7D3C},   {11, 3, -1.0f, 0xD26E7D3C}, {99, 0, 0.5f, 0xFF000000},
        {12, 4, -1.0f, 0xFF000000}, {12, -1, -1.0f, 0xFF000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(binder.GetColor(c.id, c.index, c.blend), c.expected) << c.id << "/" << c.index << "/" << c.blend;
}

TEST_F(ResourceBinderTest, ImageVariantsAreClampedToTheList) {
    ResourceBinder& binder = ResourceBinder::Instance();
    const draw2d::Image* normal = binder.GetImage(45, 0);
    const draw2d::Image* pressed = binder.GetImage(45, 1);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(pressed, nullptr);
    EXPECT_NE(normal, pressed);
    EXPECT_GT(normal->Width(), 0);
    // For id 44, index 1 and index -3 give the same pointer as index 0, so an out-of-range variant
    // clamps instead of failing. An unknown id gives null.
    EXPECT_EQ(binder.GetImage(44, 1), binder.GetImage(44, 0));
    EXPECT_EQ(binder.GetImage(44, -3), binder.GetImage(44, 0));
    EXPECT_EQ(binder.GetImage(1234, 0), nullptr);
    ASSERT_NE(binder.GetImage(22, 0), nullptr);
    // Id 22 is the image that the test dialog uses as its background, and its width is checked
    // here.
    EXPECT_EQ(binder.GetImage(22, 0)->Width(), 1024);
}

TEST_F(ResourceBinderTest, FontsBySizeIndexWithTheirStyles) {
    ResourceBinder& binder = ResourceBinder::Instance();
    // A font set holds one font per index, each with its own size and style: index 0 and index 3
    // of set 3 differ in style.
    const draw2d::Font* title = binder.GetFont(3, 0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Size(), 21.0f);
    EXPECT_EQ(title->Style(), draw2d::FontBold);
    EXPECT_EQ(title->Family().Name(), "Liberation Serif") << "the private font from the loose folder";
    EXPECT_EQ(binder.GetFont(3, 3)->Style(), draw2d::FontRegular);

    const draw2d::Font* mono = binder.GetFont(9, 2);
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->Style(), draw2d::FontBoldItalic);
    EXPECT_EQ(mono->Size(), 17.0f);
    // The monospaced family depends on what the machine has installed, so the expected name is
    // chosen the same way at run time.
    const std::string expected = draw2d::FontFamily::Exists("Courier New") ? "Courier New" : "Monospace";
    EXPECT_EQ(mono->Family().Name(), expected);

    // An unknown id returns null quietly. A bad index within a known set shows exactly one error
    // box and falls back to index 0.
    EXPECT_EQ(binder.GetFont(77, 0), nullptr);
    EXPECT_TRUE(sys::TakeShownMessageBoxes().empty());
    EXPECT_EQ(binder.GetFont(3, 4), binder.GetFont(3, 0)) << "a bad index gives the first font";
    auto boxes = sys::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Application error");
    EXPECT_EQ(boxes[0].text, "Invalid font resource type");
}

TEST_F(ResourceBinderTest, MissingFontFileFallsBackToSansSerifAtTheRegisteredSizes) {
    ResourceBinder& binder = ResourceBinder::Instance();
    // The numbers act as per-index sizes: index 0 at 12, index 1 at 0 (left empty), index 2 at 30.
    // The file does not exist, so the sizes are kept with a sans-serif family.
    binder.RegisterFontSet(70, "nothere.ttf", 12, 0, 30, 0);
    ASSERT_NE(binder.GetFont(70, 0), nullptr);
    EXPECT_EQ(binder.GetFont(70, 0)->Family().Name(), "Sans");
    EXPECT_EQ(binder.GetFont(70, 1), nullptr) << "a size of 0 leaves the slot empty";
    EXPECT_EQ(binder.GetFont(70, 2)->Size(), 30.0f);
}

TEST_F(ResourceBinderTest, ImportedResourcesLandInTheCompoundFileAndMissingOnesLeaveNoStream) {
    ResourceBinder& binder = ResourceBinder::Instance();
    // One existing and one missing file become variants 0 and 1 of id 71.
    binder.RegisterImages(71, "sign_star.tif", "no_such_image.tif");
    const draw2d::Image* missing = binder.GetImage(71, 1);
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->IsEmpty()) << "a missing file gives an image without pixels";
    // The storage is closed here so that the compound file can be opened on its own below.
    lobby::ResourceStorage::Instance().Close();

    storage::CompoundFile file;
    ASSERT_TRUE(file.Open(WorkFolder() + "/guiresources.cmp", false));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(file.ReadStream("sign_star.tif", bytes));
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(file.ReadStream("beckett.ttf", bytes));
    EXPECT_FALSE(file.ReadStream("no_such_image.tif", bytes)) << "no empty stream for a missing file";
}

}  // namespace
