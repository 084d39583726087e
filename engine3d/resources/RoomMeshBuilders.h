// The mesh builder's rows for the room: thin entries that run the Environment's builders.
#pragma once

class MeshBuilder;

void BindRoomMeshBuilders(MeshBuilder& builder);
