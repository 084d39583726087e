/*
 * Registers the room's meshes with a MeshBuilder by name. A table pairs each mesh name with a
 * builder function, and BindRoomMeshBuilders hands every row to MeshBuilder::AddBuilder in table
 * order. Each builder ignores the MeshBuilder it receives, forwards the MeshResource to the
 * matching method of the Environment singleton and returns that method's result. Names carry a
 * _9ft or _10ft suffix, but both sizes map to the same builder, so nothing passed here tells the
 * two sizes apart.
 */
#include "engine3d/resources/RoomMeshBuilders.h"

#include "engine3d/resources/Environment.h"
#include "engine3d/resources/MeshBuilder.h"

namespace {

// The unnamed MeshBuilder parameter exists only to fit the MeshBuildFn signature that the table
// stores; only the resource is passed on.
bool BuildRoomFloor1(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildFloor1(resource); }
bool BuildRoomFloor2(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildFloor2(resource); }
bool BuildRoomRoundWall1(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildRoundWall1(resource); }
bool BuildRoomRoundWall2(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildRoundWall2(resource); }
bool BuildRoomRoundWall3(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildRoundWall3(resource); }
bool BuildRoomFlatWall1(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildFlatWall1(resource); }
bool BuildRoomFlatWall2(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildFlatWall2(resource); }
bool BuildRoomFlatWall3(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildFlatWall3(resource); }
bool BuildRoomPodium1(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildPodium1(resource); }
bool BuildRoomPodium2(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildPodium2(resource); }
bool BuildRoomCeil1(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildCeil1(resource); }
bool BuildRoomCeil3(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildCeil3(resource); }
bool BuildRoomCeilLamp1(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildCeilLamp1(resource); }
bool BuildRoomCeilLamp2(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildCeilLamp2(resource); }
// All six poster names, three styles by two sizes, run this one builder.
bool BuildRoomPosters(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildPosters(resource); }
bool BuildRoomFarDecor(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildFarDecor(resource); }

// Pairs a registered name with the function that builds that mesh; name points at a string
// literal, so a row needs no storage of its own.
struct MeshRow {
    const char* name;
    MeshBuildFn builder;
};

// Floor 3 is built exactly as floor 2, podium 3 as podium 2, ceiling 2 as ceiling 1; each table size
// has names of its own (the lamps too: each hangs over its own table's centre), and each room style
// names posters of its own in its scene effect.
constexpr MeshRow kRoomRows[] = {
    {"RoomFloor1_9ft", &BuildRoomFloor1},  {"RoomFloor1_10ft", &BuildRoomFloor1}, {"RoomFloor2_9ft", &BuildRoomFloor2},
    {"RoomFloor3_9ft", &BuildRoomFloor2},  {"RoomFloor2_10ft", &BuildRoomFloor2}, {"RoomFloor3_10ft", &BuildRoomFloor2},
    {"RoomRoundWall1_9ft", &BuildRoomRoundWall1}, {"RoomRoundWall1_10ft", &BuildRoomRoundWall1},
    {"RoomRoundWall2_9ft", &BuildRoomRoundWall2}, {"RoomRoundWall2_10ft", &BuildRoomRoundWall2},
    {"RoomRoundWall3_9ft", &BuildRoomRoundWall3}, {"RoomRoundWall3_10ft", &BuildRoomRoundWall3},
    {"RoomFlatWall1_9ft", &BuildRoomFlatWall1},   {"RoomFlatWall1_10ft", &BuildRoomFlatWall1},
    {"RoomFlatWall2_9ft", &BuildRoomFlatWall2},   {"RoomFlatWall2_10ft", &BuildRoomFlatWall2},
    {"RoomFlatWall3_9ft", &BuildRoomFlatWall3},   {"RoomFlatWall3_10ft", &BuildRoomFlatWall3},
    {"RoomPodium1_9ft", &BuildRoomPodium1},       {"RoomPodium1_10ft", &BuildRoomPodium1},
    {"RoomPodium2_9ft", &BuildRoomPodium2},       {"RoomPodium2_10ft", &BuildRoomPodium2},
    {"RoomPodium3_9ft", &BuildRoomPodium2},       {"RoomPodium3_10ft", &BuildRoomPodium2},
    {"RoomCeil1_9ft", &BuildRoomCeil1},           {"RoomCeil1_10ft", &BuildRoomCeil1},
    {"RoomCeil2_9ft", &BuildRoomCeil1},           {"RoomCeil2_10ft", &BuildRoomCeil1},
    {"RoomCeil3_9ft", &BuildRoomCeil3},           {"RoomCeil3_10ft", &BuildRoomCeil3},
    {"RoomCeilLamp1_9ft", &BuildRoomCeilLamp1},   {"RoomCeilLamp1_10ft", &BuildRoomCeilLamp1},
    {"RoomCeilLamp2_9ft", &BuildRoomCeilLamp2},   {"RoomCeilLamp2_10ft", &BuildRoomCeilLamp2},
    {"RoomCeilLamp3_9ft", &BuildRoomCeilLamp2},   {"RoomCeilLamp3_10ft", &BuildRoomCeilLamp2},
    {"RoomPosters1_9ft", &BuildRoomPosters},      {"RoomPosters2_9ft", &BuildRoomPosters},
    {"RoomPosters3_9ft", &BuildRoomPosters},      {"RoomPosters1_10ft", &BuildRoomPosters},
    {"RoomPosters2_10ft", &BuildRoomPosters},     {"RoomPosters3_10ft", &BuildRoomPosters},
    {"RoomFarDecor_9ft", &BuildRoomFarDecor},     {"RoomFarDecor_10ft", &BuildRoomFarDecor},
};

}  // namespace

// Walks all 44 rows in order; adding a row to kRoomRows registers its name with no other change
// here.
void BindRoomMeshBuilders(MeshBuilder& builder) {
    for (const MeshRow& row : kRoomRows) builder.AddBuilder(row.name, row.builder);
}
