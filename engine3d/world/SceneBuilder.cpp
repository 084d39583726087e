/*
 * Builds the render tree through the SceneController and ResourceController singletons. Build
 * fixes the room style and the main effect. BuildTable then lays the slate, the snooker markings
 * when they apply, the top-level groups and the table body, and BuildRoom adds the room's
 * surfaces. NewGroup and NewItem give every group and item one shared set of begin flags. The
 * order of creation matters, because what is hung first is drawn first. Game-side items come from
 * the SceneGameParts object when one is set; without it only the table and room are built.
 */
#include "engine3d/world/SceneBuilder.h"

#include "engine3d/render/SceneController.h"
#include "engine3d/resources/Environment.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/resources/TableBodyMeshes.h"
#include "engine3d/scene/TableGeometry.h"
#include "engine3d/world/PlacementTransforms.h"
#include "engine3d/world/SceneGameParts.h"

namespace {

// One set of begin flags shared by every group and item made here.
constexpr uint32_t kBeginFlags = 2;
// The game type that GetGameType reports for snooker; the markings are built only for this value.
constexpr uint32_t kSnooker = 2;
// Indexed by room style (0 plaster, 1 wood, 2 castle); callers map styles of 3 and above to 0
// before indexing.
const char* const kStyleStems[] = {"rendermain_plaster", "rendermain_wood", "rendermain_castle"};

// The name defaults to empty; only GroupRenderTable and GroupBallsCueShadow are given names in
// this code.
RenderGroup* NewGroup(RenderGroup* parent, const std::string& technique, const std::string& name = "") {
    RenderGroup* group = SceneController::Instance().CreateGroup(parent, name);
    group->SetTechnique(technique);
    group->SetBeginFlags(kBeginFlags);
    return group;
}

// Items are always unnamed. A null texture leaves the item's texture list untouched, and the world
// matrix is set before the mesh.
RenderItem* NewItem(RenderGroup* parent, MeshResource* mesh, TextureResource* texture, const gfx::D3DXMATRIX& world,
                    const std::string& technique = "") {
    RenderItem* item = SceneController::Instance().CreateRenderItem(parent, "");
    item->SetTechnique(technique);
    item->SetBeginFlags(kBeginFlags);
    if (texture)
        item->Textures().push_back(texture);
    item->SetWorldMatrix(world);
    item->SetMesh(mesh);
    return item;
}

gfx::D3DXMATRIX Identity() {
    gfx::D3DXMATRIX m;
    gfx::D3DXMatrixIdentity(&m);
    return m;
}

}  // namespace

// Styles of 3 and above fall back to the plaster stem; style 1, for example, gives
// "rendermain_wood" followed by the table suffix and ".fx".
std::string SceneBuilder::EffectFileName(uint32_t roomStyle) {
    return kStyleStems[roomStyle < 3 ? roomStyle : 0] + TableGeometry::Instance().GetTableSuffix() + ".fx";
}

bool SceneBuilder::Build(uint32_t roomStyle) {
    // The clamped style is stored and passed to Environment before the effect is chosen. The main
    // effect is set before BuildTable and BuildRoom run, since the room's mesh names resolve
    // through it.
    RoomStyle = roomStyle < 3 ? roomStyle : 0;
    Environment::Instance().SetRoomStyle(RoomStyle);
    ResourceController::Instance().SetMainEffect(ResourceController::RegisterEffect(EffectFileName(RoomStyle)));
    BuildTable();
    BuildRoom();
    // Always reports true; the results of BuildTable and BuildRoom are not looked at.
    return true;
}

bool SceneBuilder::BuildTable() {
    const std::string suffix = TableGeometry::Instance().GetTableSuffix();
    // The cloth texture is registered but attached to no item here; the slate's item gets no
    // texture.
    ResourceController::RegisterTexture("txtr_tissue");
    MeshResource* slate = ResourceController::RegisterMesh("TableSlate" + suffix);
    // The slate is the first item made, at identity, with the RenderTable technique.
    NewItem(nullptr, slate, nullptr, Identity(), "RenderTable");
    // The markings need the game parts to learn the game type, so none are laid when no parts are
    // set.
    if (m_parts && m_parts->GetGameType() == kSnooker)
        BuildMarkings();

    // Six top-level groups are made in this order before any is filled: ball shadows, the cue's
    // slate shadow, the table, the cue's rail shadow, the balls, and GroupBallsCueShadow, which
    // gets no items here.
    RenderGroup* ballShadows = NewGroup(nullptr, "");
    RenderGroup* slateCueShadow = NewGroup(nullptr, "");
    RenderGroup* table = NewGroup(nullptr, "", "GroupRenderTable");
    RenderGroup* railCueShadow = NewGroup(nullptr, "");
    RenderGroup* balls = NewGroup(nullptr, "");
    NewGroup(nullptr, "", "GroupBallsCueShadow");
    // The balls are filled in before the table body and the cue after it; both calls are skipped
    // without game parts.
    if (m_parts)
        m_parts->CreateBallItems(balls, ballShadows);
    BuildTableBody(table);
    if (m_parts)
        m_parts->CreateCueItems(slateCueShadow, railCueShadow);
    return true;
}

bool SceneBuilder::BuildMarkings() {
    // All three marking meshes sit at identity in one group with the RenderTableMarker technique;
    // the marking texture is registered but attached to no item.
    MeshResource* baulk = ResourceController::RegisterMesh("BaulkMarker");
    MeshResource* d = ResourceController::RegisterMesh("DZoneMarker");
    MeshResource* spots = ResourceController::RegisterMesh("SpotMarks");
    ResourceController::RegisterTexture("txtr_table_mark");
    RenderGroup* markings = NewGroup(nullptr, "RenderTableMarker");
    for (MeshResource* mesh : {baulk, d, spots})
        NewItem(markings, mesh, nullptr, Identity());
    return true;
}

// Each body piece is modelled once for one quarter of the table. It is placed at identity first,
// then transformed copies cover the other stretches, corners and pockets, and further legs are
// added.
bool SceneBuilder::BuildTableBody(RenderGroup* tableGroup) {
    const TableGeometry& g = TableGeometry::Instance();
    const std::string suffix = g.GetTableSuffix();
    // The apron and leg textures are registered but attached to no item; only the coats and rails
    // carry a texture.
    TextureResource* coatCorner = ResourceController::RegisterTexture("txtr_coat_corner");
    TextureResource* coatMiddle = ResourceController::RegisterTexture("txtr_coat_middle");
    ResourceController::RegisterTexture("txtr_apron");
    TextureResource* railShort = ResourceController::RegisterTexture("txtr_rail_short");
    TextureResource* railLong = ResourceController::RegisterTexture("txtr_rail_long");
    ResourceController::RegisterTexture("txtr_leg");
    MeshResource* cushionA = ResourceController::RegisterMesh("CushionLongA" + suffix);
    MeshResource* cushionB = ResourceController::RegisterMesh("CushionLongB" + suffix);
    MeshResource* cushionShort = ResourceController::RegisterMesh("CushionShort" + suffix);
    MeshResource* cornerCoat = ResourceController::RegisterMesh("CoatCorner" + suffix);
    MeshResource* middleCoat = ResourceController::RegisterMesh("CoatMiddle" + suffix);
    MeshResource* longRail = ResourceController::RegisterMesh("RailLong" + suffix);
    MeshResource* shortRail = ResourceController::RegisterMesh("RailShort" + suffix);
    MeshResource* apron = ResourceController::RegisterMesh("Apron" + suffix);
    MeshResource* leg = ResourceController::RegisterMesh("Leg" + suffix);

    // Four child groups of the table group, one per technique; the apron goes straight into the
    // table group with its own technique.
    RenderGroup* cushions = NewGroup(tableGroup, "RenderCushion");
    RenderGroup* pockets = NewGroup(tableGroup, "RenderPocket");
    RenderGroup* rails = NewGroup(tableGroup, "RenderRail");
    RenderGroup* legs = NewGroup(tableGroup, "RenderLeg");

    // The base copies, one of each piece, at identity.
    const gfx::D3DXMATRIX identity = Identity();
    NewItem(cushions, cushionA, nullptr, identity);
    NewItem(cushions, cushionB, nullptr, identity);
    NewItem(cushions, cushionShort, nullptr, identity);
    NewItem(pockets, cornerCoat, coatCorner, identity);
    NewItem(pockets, middleCoat, coatMiddle, identity);
    NewItem(rails, longRail, railLong, identity);
    NewItem(rails, shortRail, railShort, identity);
    NewItem(tableGroup, apron, nullptr, identity, "RenderApron");
    NewItem(legs, leg, nullptr, identity);

    // The transforms take two points and use only their sum, so the pair fixes the centre of the
    // turn.
    const auto& c = g.CornerPockets;
    const auto& m = g.MiddlePockets;
    gfx::D3DXMATRIX t;
    // The comma operator evaluates left to right, so t is filled before NewItem reads it; t is
    // refilled on every such line.
    HalfTurnTransform(t, c[1].Jaw2Back, c[2].Jaw2Back), NewItem(cushions, cushionShort, nullptr, t);
    HalfTurnTransform(t, c[2].Jaw1Back, c[1].Jaw1Back), NewItem(cushions, cushionB, nullptr, t);
    HalfTurnTransform(t, c[0].Jaw1Back, c[3].Jaw1Back), NewItem(cushions, cushionA, nullptr, t);
    // Three more corner coats, one half-turned and two quarter-turned, which with the identity
    // copy make four.
    HalfTurnTransform(t, c[0].Centre, c[3].Centre), NewItem(pockets, cornerCoat, coatCorner, t);
    QuarterTurnXTransform(t, c[0].Centre, c[1].Centre), NewItem(pockets, cornerCoat, coatCorner, t);
    QuarterTurnZTransform(t, c[0].Centre, c[2].Centre), NewItem(pockets, cornerCoat, coatCorner, t);
    // A half-turned middle coat joins the identity copy, one for each middle pocket.
    HalfTurnTransform(t, m[0].Centre, m[1].Centre), NewItem(pockets, middleCoat, coatMiddle, t);
    // The right rail's foot half turns end for end about the middle of its own stretch.
    HalfTurnTransform(t, c[0].Jaw1Back, {m[1].Jaw1Back.X, m[1].Jaw1Back.Y - g.MiddleGap}),
        NewItem(rails, longRail, railLong, t);
    // Shifts the rail along the table by the distance from c[0].Jaw1Back.Y to m[1].Jaw2Back.Y plus
    // MiddleGap; for example, 1.2 - 0.1 + 0.05 = 1.15.
    LengthShiftTransform(t, {0.0, m[1].Jaw2Back.Y - c[0].Jaw1Back.Y + g.MiddleGap}),
        NewItem(rails, longRail, railLong, t);
    // The last long rail and the short rail are half turned about midpoints of the jaw points of
    // corners 0 and 3.
    HalfTurnTransform(t, c[0].Jaw1Back, c[3].Jaw1Back), NewItem(rails, longRail, railLong, t);
    HalfTurnTransform(t, c[0].Jaw2Back, c[3].Jaw2Back), NewItem(rails, shortRail, railShort, t);
    // Table kind 2 has six legs and every other kind four. Index 0 is the identity copy, so the
    // loop adds legCount - 1 legs.
    const int legCount = g.GetTableKind() == 2 ? 6 : 4;
    for (int index = 1; index < legCount; ++index)
        GetLegTransform(t, index), NewItem(legs, leg, nullptr, t);
    return true;
}

// The room's meshes are registered under description names: the style's effect file names the variant.
bool SceneBuilder::BuildRoom() {
    // The room textures are only registered; no room item is given a texture.
    for (const char* texture : {"txtr_room_floor", "txtr_room_podium", "txtr_room_round_wall", "txtr_room_flat_wall",
                                "txtr_room_ceil", "txtr_room_posters", "txtr_far_decor"})
        ResourceController::RegisterTexture(texture);
    MeshResource* floor = ResourceController::RegisterMesh("RoomFloor");
    MeshResource* podium = ResourceController::RegisterMesh("RoomPodium");
    MeshResource* roundWall = ResourceController::RegisterMesh("RoomRoundWall");
    MeshResource* flatWall = ResourceController::RegisterMesh("RoomFlatWall");
    MeshResource* ceiling = ResourceController::RegisterMesh("RoomCeil");
    MeshResource* posters = ResourceController::RegisterMesh("RoomPosters");
    MeshResource* farDecor = ResourceController::RegisterMesh("RoomFarDecor");
    MeshResource* lamp = ResourceController::RegisterMesh("RoomCeilLamp");

    const Environment& environment = Environment::Instance();
    // Together with identity, the two sector transforms place three copies each of the round wall,
    // the flat wall and the far decor.
    gfx::D3DXMATRIX sector1, sector2;
    environment.GetSectorTransform(sector1, 1);
    environment.GetSectorTransform(sector2, 2);
    const gfx::D3DXMATRIX identity = Identity();
    // Nearer before farther wherever one hides the other, so that the depth test spares the hidden part
    // its shading: the podium before the floor it stands on, the lamp before the ceiling it hangs from,
    // the posters before the walls they hang on, and the backdrops behind the doorways last.
    NewItem(nullptr, podium, nullptr, identity, "RenderRoomPodium");
    NewItem(nullptr, floor, nullptr, identity, "RenderRoomFloor");
    NewItem(nullptr, lamp, nullptr, identity, "RenderRoomLamp");
    NewItem(nullptr, ceiling, nullptr, identity, "RenderRoomCeil");
    NewItem(nullptr, posters, nullptr, identity, "RenderRoomPosters");
    NewItem(nullptr, roundWall, nullptr, identity, "RenderRoomRoundWall");
    NewItem(nullptr, roundWall, nullptr, sector1, "RenderRoomRoundWall");
    NewItem(nullptr, roundWall, nullptr, sector2, "RenderRoomRoundWall");
    NewItem(nullptr, flatWall, nullptr, identity, "RenderRoomFlatWall");
    NewItem(nullptr, flatWall, nullptr, sector1, "RenderRoomFlatWall");
    // Only this item, the flat wall in sector 2, is kept, so that it can be handed to the intro
    // track.
    RenderItem* introWall = NewItem(nullptr, flatWall, nullptr, sector2, "RenderRoomFlatWall");
    NewItem(nullptr, farDecor, nullptr, identity, "RenderRoomFarDecor");
    NewItem(nullptr, farDecor, nullptr, sector1, "RenderRoomFarDecor");
    NewItem(nullptr, farDecor, nullptr, sector2, "RenderRoomFarDecor");
    // Without game parts this wall is not added to any intro track.
    if (m_parts)
        m_parts->AddToIntroTrack(introWall);
    return true;
}
