// The mesh builder's rows for the table, its balls, the cue and the snooker markings.
#pragma once

class MeshBuilder;

void BindTableMeshBuilders(MeshBuilder& builder);
