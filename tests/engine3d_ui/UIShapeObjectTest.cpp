// The procedural shape without a device: its outline points, triangles, colours, pixel snapping,
// and its cache entries in the resource pack (read back, refused when damaged, rebuilt when half there).
#include "tests/support/resources/WorkingFolder.h"

#include "engine3d/render/SceneController.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/ui/UIFactories.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Each test gets its own working folder. TearDown releases the scene controller and closes the
// pack before the folder is dropped, so no shape or pack entry from one test is still there for
// the next.
class UIShapeObjectTest : public ::testing::Test {
protected:
    void SetUp() override { m_folder = std::make_unique<WorkingFolder>(); }
    void TearDown() override {
        SceneController::Instance().Release();
        ResourceController::Instance().ClosePack();
        m_folder.reset();
    }

    // Makes a shape with a null parent and an empty name, then builds it. A texture size of zero
    // stands for a shape drawn without a texture.
    UIShapeObject* Shape(const UIRect& rect, uint32_t colour, int32_t textureWidth = 0, int32_t textureHeight = 0) {
        UIShapeObject* shape = CreateShapeObject(nullptr, "");
        shape->Create(rect, colour, textureWidth, textureHeight);
        return shape;
    }

    // True only when the pack gives back an entry under that name. The bytes that were read are
    // thrown away.
    static bool HasEntry(const std::string& name) {
        std::vector<uint8_t> data;
        return ResourceController::Instance().ReadBlob(name, data);
    }

    std::unique_ptr<WorkingFolder> m_folder;
};

// For a 200 by 100 panel, each ring is four six-point arcs: 0–5 round (30, 70), 6–11 round (170,
// 70), 18–23 round (30, 30). The inner ring 0–23 has radius 22.5 and the outer ring 24–47 has
// radius 30, so point 35 lies at (200, 70). Points 48–51 are the corners of the flat centre, 30 in
// from each side, and point 52 is the midpoint of points 0 and 5.
TEST_F(UIShapeObjectTest, OutlinePointsOfA200By100Panel) {
    const auto points = UIShapeObject::BuildPoints({0, 0, 200, 100});
    struct Case {
        size_t index;
        double x, y;
    };
    const Case cases[] = {
        {0, 7.5, 70},  {5, 30, 92.5}, {24, 0, 70},        {29, 30, 100},  {48, 30, 70},    {49, 170, 70},
        {50, 170, 30}, {51, 30, 30},  {52, 18.75, 81.25}, {6, 170, 92.5}, {11, 192.5, 70}, {30, 170, 100},
        {35, 200, 70}, {18, 30, 7.5}, {23, 7.5, 30},      {47, 0, 30},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(points[c.index].x, c.x, 1e-9) << "point " << c.index;
        EXPECT_NEAR(points[c.index].y, c.y, 1e-9) << "point " << c.index;
    }
}

TEST_F(UIShapeObjectTest, TrianglesColoursAndSnappedVertices) {
    UIShapeObject* shape = Shape({0, 0, 200, 100}, 0x40FF8000);
    ASSERT_EQ(shape->GetVertices().size(), 56u);
    // 258 indices make 86 triangles: 2 for the centre, 8 for the side strips, 4 corner fans of 7,
    // and 48 for the 24 rim quads.
    ASSERT_EQ(shape->GetIndices().size(), 258u);
    // Two centre triangles come first, then the strip joining the centre to the inner ring between
    // arcs 0–5 and 6–11. That puts the first fan at index 30.
    const std::vector<uint16_t> head = {48, 50, 49, 48, 51, 50, 48, 6, 5, 48, 49, 6};
    EXPECT_EQ(std::vector<uint16_t>(shape->GetIndices().begin(), shape->GetIndices().begin() + 12), head);
    // The first corner fan: (0, 48, 52), (52, 48, 5), then (5, 4, 52) ... (1, 0, 52).
    const std::vector<uint16_t> fan = {0, 48, 52, 52, 48, 5, 5, 4, 52, 4, 3, 52, 3, 2, 52, 2, 1, 52, 1, 0, 52};
    EXPECT_EQ(std::vector<uint16_t>(shape->GetIndices().begin() + 30, shape->GetIndices().begin() + 51), fan);
    const std::vector<uint16_t> lastRim = {23, 0, 24, 23, 24, 47};
    // The last rim quad closes the ring by joining points 23 and 0 to their outer partners 47 and
    // 24.
    EXPECT_EQ(std::vector<uint16_t>(shape->GetIndices().end() - 6, shape->GetIndices().end()), lastRim);

    for (size_t i = 0; i < 56; ++i) {
        const ScreenVertex& v = shape->GetVertices()[i];
        // The outer ring 24–47 fades to fully transparent and every other vertex is opaque,
        // whatever alpha the argument holds.
        const uint32_t alpha = i >= 24 && i < 48 ? 0x00 : 0xFF;
        EXPECT_EQ(v.colour, (alpha << 24) | 0xFF8000u) << "vertex " << i << ": the argument's alpha is not used";
        EXPECT_EQ(v.z, 0.5f);
        EXPECT_EQ(v.rhw, 1.0f);
        // Positions are floored to whole pixels. For example, 7.5 becomes 7, 92.5 becomes 92, and
        // 18.75 becomes 18.
        EXPECT_EQ(v.x, std::floor(v.x)) << "vertex " << i << " on a pixel corner";
        EXPECT_EQ(v.y, std::floor(v.y)) << "vertex " << i << " on a pixel corner";
        EXPECT_GE(v.u, 0.0f);
        EXPECT_LE(v.u, 1.0f);
    }
    struct Case {
        size_t index;
        float x, y;
    };
    const Case snapped[] = {{0, 7, 70},   {5, 30, 92},  {24, 0, 70},  {29, 30, 100},
                            {48, 30, 70}, {52, 18, 81}, {35, 200, 70}};
    for (const Case& c : snapped) {
        EXPECT_EQ(shape->GetVertices()[c.index].x, c.x) << "vertex " << c.index;
        EXPECT_EQ(shape->GetVertices()[c.index].y, c.y) << "vertex " << c.index;
    }
    // u runs across the rectangle, from 0 at the left edge (vertex 24, x 0) to 1 at the right edge
    // (vertex 35, x 200).
    EXPECT_FLOAT_EQ(shape->GetVertices()[24].u, 0.0f);
    EXPECT_FLOAT_EQ(shape->GetVertices()[35].u, 1.0f);
}

TEST_F(UIShapeObjectTest, CacheEntriesHoldTheArraysAndServeTheNextCreate) {
    // The name holds x, y, width, height and colour in lower-case hex: 256 is 100 and 128 is 80.
    // The texture size is not part of the name.
    EXPECT_EQ(UIShapeObject::CacheName({0, 0, 256, 128}, 0xFFFFFFFF), "shape_0_0_100_80_ffffffff");
    const UIRect rect{10, 20, 200, 100};
    const std::string name = UIShapeObject::CacheName(rect, 0xFF336699);
    EXPECT_EQ(name, "shape_a_14_c8_64_ff336699");

    UIShapeObject* first = Shape(rect, 0xFF336699, 256, 128);
    std::vector<uint8_t> vertices, indices;
    ASSERT_TRUE(ResourceController::Instance().ReadBlob(name + "_vtx", vertices));
    ASSERT_TRUE(ResourceController::Instance().ReadBlob(name + "_idx", indices));
    // 56 vertices of 28 bytes each make 1568 bytes, and 258 indices of two bytes each make 516.
    EXPECT_EQ(vertices.size(), 1568u);
    EXPECT_EQ(indices.size(), 516u);
    EXPECT_EQ(std::memcmp(vertices.data(), first->GetVertices().data(), 1568), 0);
    // The third index, 49, is stored low byte first at bytes 4 and 5.
    EXPECT_EQ(indices[2 * 2], 49) << "little-endian 16-bit indices";
    EXPECT_EQ(indices[2 * 2 + 1], 0);

    // Another texture size: the cached arrays come back, texture coordinates of the first build included.
    UIShapeObject* second = Shape(rect, 0xFF336699, 0, 0);
    EXPECT_EQ(std::memcmp(second->GetVertices().data(), first->GetVertices().data(), 1568), 0);
    // A height of 101 changes the name, so nothing cached is found and the arrays are built anew.
    UIShapeObject* stretched = Shape({10, 20, 200, 101}, 0xFF336699, 0, 0);
    EXPECT_NE(stretched->GetVertices()[35].u, first->GetVertices()[35].u) << "built anew for another rectangle";

    // Moving shifts every vertex and the stored rectangle by the same offset, so (10, 20) becomes
    // (15, 17).
    second->MoveBy(5, -3);
    EXPECT_EQ(second->GetVertices()[0].x, first->GetVertices()[0].x + 5);
    EXPECT_EQ(second->GetVertices()[0].y, first->GetVertices()[0].y - 3);
    EXPECT_EQ(second->GetRect(), (UIRect{15, 17, 200, 100}));
}

TEST_F(UIShapeObjectTest, DamagedOrHalfPresentCacheIsRebuiltAndWrittenAgain) {
    const UIRect rect{0, 0, 120, 60};
    const std::string name = UIShapeObject::CacheName(rect, 0xFFFFFFFF);
    // The first of these builds writes the cache entries and the second reads them back. Both give
    // the reference arrays.
    const std::vector<ScreenVertex> built = Shape(rect, 0xFFFFFFFF)->GetVertices();
    const std::vector<uint16_t> builtIndices = Shape(rect, 0xFFFFFFFF)->GetIndices();
    ResourceController& resources = ResourceController::Instance();

    std::vector<uint16_t> outOfRange(258, 3);
    outOfRange[100] = 56;
    std::vector<uint8_t> shortVertices(1500, 0);
    std::vector<ScreenVertex> garbage(56, ScreenVertex{-1000, -1000, 0, 0, 0, 0, 0});
    struct Case {
        const char* what;
        std::string entry;
        const void* data;
        size_t size;
    };
    // Each case begins from a well-sized pair, then spoils one entry with an index of 56 (one past
    // vertex 55), 1500 vertex bytes, or 514 index bytes.
    const Case cases[] = {
        {"an index beyond the vertices", name + "_idx", outOfRange.data(), 516},
        {"vertices of the wrong size", name + "_vtx", shortVertices.data(), shortVertices.size()},
        {"indices of the wrong size", name + "_idx", outOfRange.data(), 514},
    };
    for (const Case& c : cases) {
        // The garbage vertex entry has the right size, so it can only be told apart by comparing
        // it with the rebuild.
        ASSERT_TRUE(resources.WriteBlob(name + "_vtx", garbage.data(), 1568));
        ASSERT_TRUE(resources.WriteBlob(name + "_idx", builtIndices.data(), 516));
        ASSERT_TRUE(resources.WriteBlob(c.entry, c.data, c.size));
        UIShapeObject* shape = Shape(rect, 0xFFFFFFFF);
        EXPECT_EQ(std::memcmp(shape->GetVertices().data(), built.data(), 1568), 0) << c.what;
        EXPECT_EQ(shape->GetIndices(), builtIndices) << c.what;
        std::vector<uint8_t> stored;
        ASSERT_TRUE(resources.ReadBlob(name + "_vtx", 1568, stored)) << c.what;
        EXPECT_EQ(std::memcmp(stored.data(), built.data(), 1568), 0) << c.what << ": written again";
    }
}

TEST_F(UIShapeObjectTest, OnlyTheVertexEntryPresentBuildsAndWritesBoth) {
    const UIRect rect{0, 0, 90, 40};
    const std::string name = UIShapeObject::CacheName(rect, 0xFF00FF00);
    std::vector<ScreenVertex> garbage(56, ScreenVertex{-5, -5, 0, 0, 0, 0, 0});
    // The pack is opened here because no shape has been created yet in this test.
    ASSERT_TRUE(ResourceController::Instance().OpenPack());
    ASSERT_TRUE(ResourceController::Instance().WriteBlob(name + "_vtx", garbage.data(), 1568));
    EXPECT_FALSE(HasEntry(name + "_idx"));
    UIShapeObject* shape = Shape(rect, 0xFF00FF00);
    // x 0 is the outer left edge of the 90 by 40 rectangle, while the lone entry holds −5.
    EXPECT_EQ(shape->GetVertices()[24].x, 0.0f) << "built, not taken from the lone vertex entry";
    EXPECT_TRUE(HasEntry(name + "_idx"));
    std::vector<uint8_t> stored;
    ASSERT_TRUE(ResourceController::Instance().ReadBlob(name + "_vtx", 1568, stored));
    EXPECT_EQ(std::memcmp(stored.data(), shape->GetVertices().data(), 1568), 0);
}

TEST_F(UIShapeObjectTest, ShapeWithoutAreaHasNothingToDraw) {
    // With a width of zero, Create leaves both arrays empty, and Render is then run on the empty
    // shape.
    UIShapeObject* shape = Shape({0, 0, 0, 50}, 0xFFFFFFFF);
    EXPECT_TRUE(shape->GetVertices().empty());
    EXPECT_TRUE(shape->GetIndices().empty());
    shape->Render();
}

}  // namespace
