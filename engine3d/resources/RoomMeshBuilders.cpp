#include "engine3d/resources/RoomMeshBuilders.h"

#include "engine3d/resources/Environment.h"
#include "engine3d/resources/MeshBuilder.h"

namespace {

bool BuildRoomFloor1(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildFloor1(resource); }
bool BuildRoomFloor2(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildFloor2(resource); }
bool BuildRoomRoundWall1(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildRoundWall1(resource); }
bool BuildRoomRoundWall2(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildRoundWall2(resource); }
bool BuildRoomRoundWall3(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildRoundWall3(resource); }
bool BuildRoomFlatWall1(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildFlatWall1(resource); }
bool BuildRoomFlatWall2(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildFlatWall2(resource); }
bool BuildRoomFlatWall3(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildFlatWall3(resource); }

struct MeshRow {
    const char* name;
    MeshBuildFn builder;
};

// Floor 3 is built exactly as floor 2; each table size has names of its own.
constexpr MeshRow kRoomRows[] = {
    {"RoomFloor1_9ft", &BuildRoomFloor1},  {"RoomFloor1_10ft", &BuildRoomFloor1}, {"RoomFloor2_9ft", &BuildRoomFloor2},
    {"RoomFloor3_9ft", &BuildRoomFloor2},  {"RoomFloor2_10ft", &BuildRoomFloor2}, {"RoomFloor3_10ft", &BuildRoomFloor2},
    {"RoomRoundWall1_9ft", &BuildRoomRoundWall1}, {"RoomRoundWall1_10ft", &BuildRoomRoundWall1},
    {"RoomRoundWall2_9ft", &BuildRoomRoundWall2}, {"RoomRoundWall2_10ft", &BuildRoomRoundWall2},
    {"RoomRoundWall3_9ft", &BuildRoomRoundWall3}, {"RoomRoundWall3_10ft", &BuildRoomRoundWall3},
    {"RoomFlatWall1_9ft", &BuildRoomFlatWall1},   {"RoomFlatWall1_10ft", &BuildRoomFlatWall1},
    {"RoomFlatWall2_9ft", &BuildRoomFlatWall2},   {"RoomFlatWall2_10ft", &BuildRoomFlatWall2},
    {"RoomFlatWall3_9ft", &BuildRoomFlatWall3},   {"RoomFlatWall3_10ft", &BuildRoomFlatWall3},
};

}  // namespace

void BindRoomMeshBuilders(MeshBuilder& builder) {
    for (const MeshRow& row : kRoomRows) builder.AddBuilder(row.name, row.builder);
}
