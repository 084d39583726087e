// The table body below and beside the cloth: the slate with its six pocket holes, the pocket coats,
// the apron and the legs of both tables, and where each leg stands.
#pragma once

#include "engine3d/resources/RenderResource.h"
#include "engine3d/scene/Point2D.h"
#include "platform/gfx/Math.h"

#include <vector>

class MeshBuilder;

bool BuildTableSlate(MeshBuilder& builder, MeshResource& resource);
bool BuildCoatCorner(MeshBuilder& builder, MeshResource& resource);
bool BuildCoatMiddle(MeshBuilder& builder, MeshResource& resource);
bool BuildApron(MeshBuilder& builder, MeshResource& resource);
bool BuildLeg9ft(MeshBuilder& builder, MeshResource& resource);
bool BuildLeg10ft(MeshBuilder& builder, MeshResource& resource);

// The coat of one pocket: the first mouthCount outline points run along the pocket mouth, the rest
// along the coat's outer edge. Null when the device cannot make the mesh.
gfx::ID3DXMesh* BuildCoat(const std::vector<Point2D>& outline, size_t mouthCount, const Point2D& floorPoint,
                          const Point2D& mouthCentre, const Point2D& bodyCentre);
// One texture point per coat vertex (2 N + 2 for N outline points): the walls unfolded into the top's plane.
void MakeCoatTexCoords(const std::vector<Point2D>& outline, size_t mouthCount, std::vector<Point2D>& texCoords);

// The world matrix that moves the leg mesh (built for the foot-left corner) to leg 0 to 5.
void GetLegTransform(gfx::D3DXMATRIX& out, int legIndex);
