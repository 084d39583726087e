/*
 * Registers the table, ball, cue and snooker-marking meshes by name with a MeshBuilder, pairing
 * each name with the function that builds that mesh. The pairs live in one constant table and are
 * handed over in table order. Names that differ only in their size suffix share one builder
 * function, so the mesh each builds depends on the current table's measures when it runs, not on
 * the name it was registered under.
 */
#include "engine3d/resources/TableMeshBuilders.h"

#include "engine3d/resources/BallCueMeshes.h"
#include "engine3d/resources/CushionRailMeshes.h"
#include "engine3d/resources/TableBodyMeshes.h"
#include "engine3d/resources/MeshBuilder.h"

namespace {

// One registration: the mesh name given to AddBuilder and the function that builds the mesh.
struct MeshRow {
    const char* name;
    MeshBuildFn builder;
};

// A size suffix only names the table a mesh stands for; every builder reads the current table's measures.
constexpr MeshRow kTableRows[] = {
    {"Cue", &BuildCue},
    {"Ball_572mm", &BuildBall},
    {"Ball_525mm", &BuildBall},
    {"BallDraft_572mm", &BuildBallDraft},
    {"BallDraft_525mm", &BuildBallDraft},
    {"BallFar_572mm", &BuildBallFar},
    {"BallFar_525mm", &BuildBallFar},
    {"BallShadow_572mm", &BuildBallShadow},
    {"BallShadow_525mm", &BuildBallShadow},
    {"TableSlate_9ft", &BuildTableSlate},
    {"TableSlate_10ft", &BuildTableSlate},
    {"CushionLongA_9ft", &BuildCushionLongA},
    {"CushionLongA_10ft", &BuildCushionLongA},
    {"CushionLongB_9ft", &BuildCushionLongB},
    {"CushionLongB_10ft", &BuildCushionLongB},
    {"CushionShort_9ft", &BuildCushionShort},
    {"CushionShort_10ft", &BuildCushionShort},
    {"CoatCorner_9ft", &BuildCoatCorner},
    {"CoatCorner_10ft", &BuildCoatCorner},
    {"CoatMiddle_9ft", &BuildCoatMiddle},
    {"CoatMiddle_10ft", &BuildCoatMiddle},
    {"RailShort_9ft", &BuildRailShort},
    {"RailShort_10ft", &BuildRailShort},
    {"RailLong_9ft", &BuildRailLong},
    {"RailLong_10ft", &BuildRailLong},
    {"Apron_9ft", &BuildApron},
    {"Apron_10ft", &BuildApron},
    {"Leg_9ft", &BuildLeg9ft},
    {"Leg_10ft", &BuildLeg10ft},
    {"BaulkMarker", &BuildBaulkMarker},
    {"DZoneMarker", &BuildDZoneMarker},
    {"SpotMarks", &BuildSpotMarks},
};

}  // namespace

// Hands every row to AddBuilder in table order; calling it twice on one builder offers each name
// again, with whatever AddBuilder does for a repeated name.
void BindTableMeshBuilders(MeshBuilder& builder) {
    for (const MeshRow& row : kTableRows)
        builder.AddBuilder(row.name, row.builder);
}
