// The scene tree that SceneBuilder hangs for each room style, table and game: the effect it picks,
// the root's children in drawing order, the table group's children, the legs, and where the
// table-body copies land.
#include "tests/support/world/SceneFixture.h"

#include "engine3d/resources/TableBodyMeshes.h"

#include <cmath>
#include <cstring>

namespace {

using SceneBuilderTest = SceneFixture;

// One scene per row: the effect file expected, whether the snooker markings group is hung, and how
// many legs the table has.
struct SceneCase {
    uint32_t gameType;  // 0 eight-ball, 1 nine-ball, 2 snooker
    uint32_t roomStyle;
    const char* effect;
    bool markings;
    size_t legs;
};

// Game type 2 picks the 10ft effect, six legs and the markings. Styles 3 and 7 fall back to
// plaster, that is, style 0.
const SceneCase kScenes[] = {
    {0, 0, "rendermain_plaster_9ft.fx", false, 4}, {1, 1, "rendermain_wood_9ft.fx", false, 4},
    {0, 2, "rendermain_castle_9ft.fx", false, 4},  {2, 0, "rendermain_plaster_10ft.fx", true, 6},
    {2, 1, "rendermain_wood_10ft.fx", true, 6},    {2, 2, "rendermain_castle_10ft.fx", true, 6},
    {0, 3, "rendermain_plaster_9ft.fx", false, 4}, {2, 7, "rendermain_plaster_10ft.fx", true, 6},
};

// Each cast gives null when the object is of the other kind, so the null checks below also check
// which kind each node is.
const RenderItem* Item(const IRenderObject* object) { return dynamic_cast<const RenderItem*>(object); }
const RenderGroup* Group(const IRenderObject* object) { return dynamic_cast<const RenderGroup*>(object); }

TEST_F(SceneBuilderTest, TreeFollowsStyleTableAndGame) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(std::string(c.effect) + " for game type " + std::to_string(c.gameType) + ", style " +
                     std::to_string(c.roomStyle));
        RecordingGameParts parts(c.gameType);
        BuildScene(c.gameType, c.roomStyle, parts);
        EXPECT_EQ(SceneBuilder::Instance().RoomStyle, c.roomStyle < 3 ? c.roomStyle : 0u);
        EffectResource* effect = ResourceController::Instance().GetMainEffect();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetName(), c.effect);
        // The effect must come first in the resource cache. This holds only because each pass
        // empties the cache at its end.
        EXPECT_EQ(CacheStorage<IResourceBase>::Instance().Items().front(), effect)
            << "the scene effect is created first";

        const auto& root = SceneController::Instance().Children();
        // The root holds the slate, the snooker markings when hung, six table and game slots, and
        // fourteen room items: 7 + 14 = 21 children, or 22 for snooker.
        ASSERT_EQ(root.size(), (c.markings ? 8u : 7u) + 14u);
        size_t at = 0;
        const RenderItem* slate = Item(root[at++]);
        ASSERT_NE(slate, nullptr);
        EXPECT_EQ(slate->GetTechnique(), "RenderTable");
        EXPECT_EQ(slate->GetMesh()->GetName(), std::string("TableSlate") + (c.gameType == 2 ? "_10ft" : "_9ft"));
        if (c.markings) {
            const RenderGroup* markings = Group(root[at++]);
            ASSERT_NE(markings, nullptr);
            EXPECT_EQ(markings->GetTechnique(), "RenderTableMarker");
            ASSERT_EQ(markings->Children().size(), 3u);
            const char* names[] = {"BaulkMarker", "DZoneMarker", "SpotMarks"};
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(Item(markings->Children()[k])->GetMesh()->GetName(), names[k]);
        }
        // These six slots follow the slate (and the markings) in exactly this drawing order.
        EXPECT_EQ(root[at], parts.shadowGroup) << "ball shadows";
        EXPECT_EQ(root[at + 1], parts.slateShadowGroup) << "the cue's shadow on the slate";
        EXPECT_EQ(root[at + 2], CacheStorage<RenderGroup>::Instance().Find("GroupRenderTable"));
        EXPECT_EQ(root[at + 3], parts.railShadowGroup) << "the cue's shadow on the rails";
        EXPECT_EQ(root[at + 4], parts.ballGroup);
        EXPECT_EQ(root[at + 5], CacheStorage<RenderGroup>::Instance().Find("GroupBallsCueShadow"));
        // The game parts are asked for the balls, then the cue, then the intro track, and the
        // cue's own shadow group is left empty.
        EXPECT_EQ(parts.calls, (std::vector<std::string>{"balls", "cue", "intro"}));
        EXPECT_TRUE(parts.cueShadowGroupEmpty);

        const RenderGroup* table = Group(root[at + 2]);
        // The first four children are groups of six cushions, six pockets, six rails, and 4 or 6
        // legs, so the counts array has only four entries.
        ASSERT_EQ(table->Children().size(), 5u);
        const char* techniques[] = {"RenderCushion", "RenderPocket", "RenderRail", "RenderLeg", "RenderApron"};
        const size_t counts[] = {6, 6, 6, c.legs};
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(table->Children()[k]->GetTechnique(), techniques[k]) << k;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Group(table->Children()[k])->Children().size(), counts[k]) << techniques[k];
        EXPECT_NE(Item(table->Children()[4]), nullptr) << "the apron is an item of the table group";

        // The room after every table object: its fourteen items, the walls and backdrops in three sectors,
        // nearer before farther where one hides the other.
        const size_t room = at + 6;
        // Each of the three wall and backdrop kinds is a triple, one per sector.
        const char* roomItems[14][2] = {
            {"RoomPodium", "RenderRoomPodium"},       {"RoomFloor", "RenderRoomFloor"},
            {"RoomCeilLamp", "RenderRoomLamp"},       {"RoomCeil", "RenderRoomCeil"},
            {"RoomPosters", "RenderRoomPosters"},     {"RoomRoundWall", "RenderRoomRoundWall"},
            {"RoomRoundWall", "RenderRoomRoundWall"}, {"RoomRoundWall", "RenderRoomRoundWall"},
            {"RoomFlatWall", "RenderRoomFlatWall"},   {"RoomFlatWall", "RenderRoomFlatWall"},
            {"RoomFlatWall", "RenderRoomFlatWall"},   {"RoomFarDecor", "RenderRoomFarDecor"},
            {"RoomFarDecor", "RenderRoomFarDecor"},   {"RoomFarDecor", "RenderRoomFarDecor"}};
        for (size_t k = 0; k < 14; ++k) {
            const RenderItem* item = Item(root[room + k]);
            ASSERT_NE(item, nullptr) << k;
            EXPECT_EQ(item->GetMesh()->GetName(), roomItems[k][0]) << k;
            EXPECT_EQ(item->GetTechnique(), roomItems[k][1]) << k;
        }
        gfx::D3DXMATRIX sector;
        // The world matrices are compared byte for byte, so the flat wall of sector 2 (room + 10)
        // and the round wall of sector 1 (room + 6) must carry the sector transform unchanged.
        Environment::Instance().GetSectorTransform(sector, 2);
        EXPECT_EQ(root[room + 10], parts.introObject) << "the flat wall of sector 2 goes to the intro track";
        EXPECT_EQ(std::memcmp(&root[room + 10]->GetWorldMatrix(), &sector, sizeof sector), 0);
        Environment::Instance().GetSectorTransform(sector, 1);
        EXPECT_EQ(std::memcmp(&root[room + 6]->GetWorldMatrix(), &sector, sizeof sector), 0);
        // The scene, the main effect and the resource cache are cleared so that the next case
        // builds from empty.
        SceneController::Instance().Release();
        ResourceController::Instance().SetMainEffect(nullptr);
        CacheStorage<IResourceBase>::Instance().DeleteAll();
    }
}

// Maps the table-plane point (x, z), at height 0, through the matrix as a position. The 2D
// geometry's Y becomes z here.
gfx::D3DXVECTOR3 Apply(const gfx::D3DXMATRIX& m, double x, double z) {
    const gfx::D3DXVECTOR3 v(float(x), 0.0f, float(z));
    gfx::D3DXVECTOR3 out;
    gfx::D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

// The copies of the foot-left quarter's meshes land on their mirror places.
TEST_F(SceneBuilderTest, BodyCopiesLandOnTheirMirrorPlaces) {
    // The check runs on both the 9ft table (game 0) and the 10ft table (game 2).
    for (uint32_t gameType : {0u, 2u}) {
        RecordingGameParts parts(gameType);
        BuildScene(gameType, 0, parts);
        const TableGeometry& g = TableGeometry::Instance();
        const RenderGroup* table = Group(CacheStorage<RenderGroup>::Instance().Find("GroupRenderTable"));
        ASSERT_NE(table, nullptr);
        const auto& pockets = Group(table->Children()[1])->Children();
        const auto& rails = Group(table->Children()[2])->Children();
        const double cx = g.Centre.X, cy = g.Centre.Y;
        // The back of corner pocket 0's first jaw serves as the probe point.
        const double x = g.CornerPockets[0].Jaw1Back.X, z = g.CornerPockets[0].Jaw1Back.Y;

        // Pocket copy 2 turns the quarter half a turn about the centre, so (x, z) lands at (2cx −
        // x, 2cy − z).
        gfx::D3DXVECTOR3 p = Apply(pockets[2]->GetWorldMatrix(), x, z);  // corner pocket 3
        EXPECT_NEAR(p.x, 2 * cx - x, 0.01);
        EXPECT_NEAR(p.z, 2 * cy - z, 0.01);
        // Pocket copy 3 maps (x, z) to (2cx − z, x) and carries pocket 0's centre onto pocket 1's
        // x.
        p = Apply(pockets[3]->GetWorldMatrix(), x, z);  // corner pocket 1
        EXPECT_NEAR(p.x, 2 * cx - z, 0.01);
        EXPECT_NEAR(p.z, x, 0.01);
        EXPECT_NEAR(Apply(pockets[3]->GetWorldMatrix(), g.CornerPockets[0].Centre.X, g.CornerPockets[0].Centre.Y).x,
                    g.CornerPockets[1].Centre.X, 0.01);

        // Rail copies: item 18 shifts the left rail along the table, item 17 turns it end for end.
        const double shiftedTo = Apply(rails[3]->GetWorldMatrix(), 0.0, z).z;
        EXPECT_NEAR(shiftedTo, g.MiddlePockets[1].Jaw2Back.Y + g.MiddleGap, 0.01);
        const double turnedTo = Apply(rails[2]->GetWorldMatrix(), 0.0, z).z;
        EXPECT_NEAR(turnedTo, g.MiddlePockets[1].Jaw1Back.Y - g.MiddleGap, 0.01);

        const auto& legs = Group(table->Children()[3])->Children();
        gfx::D3DXMATRIX expected;
        // Only the x and z translations (_41 and _43) must match the leg transform exactly.
        for (size_t leg = 0; leg < legs.size(); ++leg) {
            GetLegTransform(expected, int(leg));
            EXPECT_EQ(legs[leg]->GetWorldMatrix()._41, expected._41) << leg;
            EXPECT_EQ(legs[leg]->GetWorldMatrix()._43, expected._43) << leg;
        }
        // The pass is cleared so that the second table type builds from empty.
        SceneController::Instance().Release();
        ResourceController::Instance().SetMainEffect(nullptr);
        CacheStorage<IResourceBase>::Instance().DeleteAll();
    }
}

}  // namespace
