// The cushions and wooden rails of both tables, each built for one stretch in table coordinates
// (the scene places the copies), and the plan outlines of the table that the cue and cameras ask for.
#pragma once

#include "engine3d/resources/RenderResource.h"
#include "engine3d/scene/Point2D.h"

#include <vector>

class MeshBuilder;

bool BuildCushionLongA(MeshBuilder& builder, MeshResource& resource);
bool BuildCushionLongB(MeshBuilder& builder, MeshResource& resource);
bool BuildCushionShort(MeshBuilder& builder, MeshResource& resource);
bool BuildRailShort(MeshBuilder& builder, MeshResource& resource);
bool BuildRailLong(MeshBuilder& builder, MeshResource& resource);

// A cushion from the jaw at its start to the jaw at its end; null when the device cannot make it.
gfx::ID3DXMesh* BuildCushion(const Point2D& noseStart, const Point2D& backStart, const Point2D& noseEnd,
                             const Point2D& backEnd);
// A rail box over the plan rectangle with the two opposite corners; null when the device cannot make it.
gfx::ID3DXMesh* BuildRail(const Point2D& first, const Point2D& second);

// Replaces points with the outer edge of the rails, rounded at the corners, with or without the
// notches beside the middle pockets.
void GetRailOutline(std::vector<Point2D>& points, bool skipMiddleNotches);
// Replaces points with the outline along the cushion noses, the jaws and round the back of each pocket mouth.
void GetCushionOutline(std::vector<Point2D>& points);
// Replaces points with the closed outline made of one quarter (corner 0) and one middle part (middle pocket 0).
void MirrorOutline(std::vector<Point2D>& points, const std::vector<Point2D>& quarter,
                   const std::vector<Point2D>& middle);
