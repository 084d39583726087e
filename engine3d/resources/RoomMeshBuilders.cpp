#include "engine3d/resources/RoomMeshBuilders.h"

#include "engine3d/resources/Environment.h"
#include "engine3d/scene/MeshBuilder.h"

namespace {

bool BuildRoomFloor1(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildFloor1(resource); }
bool BuildRoomFloor2(MeshBuilder&, MeshResource& resource) { return Environment::Instance().BuildFloor2(resource); }

struct MeshRow {
    const char* name;
    MeshBuildFn builder;
};

// Floor 3 is built exactly as floor 2; each table size has names of its own.
constexpr MeshRow kRoomRows[] = {
    {"RoomFloor1_9ft", &BuildRoomFloor1},  {"RoomFloor1_10ft", &BuildRoomFloor1}, {"RoomFloor2_9ft", &BuildRoomFloor2},
    {"RoomFloor3_9ft", &BuildRoomFloor2},  {"RoomFloor2_10ft", &BuildRoomFloor2}, {"RoomFloor3_10ft", &BuildRoomFloor2},
};

}  // namespace

void BindRoomMeshBuilders(MeshBuilder& builder) {
    for (const MeshRow& row : kRoomRows) builder.AddBuilder(row.name, row.builder);
}
