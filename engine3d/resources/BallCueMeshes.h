// The things on and over the cloth: the ball from the modelled sphere and its two reduced copies, the
// ball's shadow quad, the cue, and the snooker table's baulk line, D and spot marks.
#pragma once

#include "engine3d/resources/RenderResource.h"

class MeshBuilder;

bool BuildBall(MeshBuilder& builder, MeshResource& resource);
bool BuildBallDraft(MeshBuilder& builder, MeshResource& resource);
// Coarser than the draft, for balls only a few pixels across.
bool BuildBallFar(MeshBuilder& builder, MeshResource& resource);
bool BuildBallShadow(MeshBuilder& builder, MeshResource& resource);
bool BuildCue(MeshBuilder& builder, MeshResource& resource);
bool BuildBaulkMarker(MeshBuilder& builder, MeshResource& resource);
bool BuildDZoneMarker(MeshBuilder& builder, MeshResource& resource);
bool BuildSpotMarks(MeshBuilder& builder, MeshResource& resource);
