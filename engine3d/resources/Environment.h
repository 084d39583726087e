// The hall around the table: threefold symmetric about the table centre, its outline three arcs that
// bulge toward the table joined by three straight gaps (the flat walls), a podium under the table,
// and the floor builders. Filled once at start-up by Init then Build; read-only afterwards.
#pragma once

#include "common/Singleton.h"
#include "engine3d/resources/RenderResource.h"
#include "engine3d/resources/VertexFormats.h"
#include "engine3d/scene/Point2D.h"
#include "platform/gfx/Math.h"

#include <vector>

class Environment : public Singleton<Environment> {
public:
    double FloorWidth = 0.0;
    double FloorLength = 0.0;
    float PodiumHeight = 0.0f;
    float PodiumRadius = 0.0f;
    float WallHeight = 0.0f;
    float Radius = 0.0f;
    Point2D TableCentre;
    float FloorLevel = 0.0f;
    std::vector<Point2D> Outline;
    std::vector<Point2D> OutlineNormals;  // unit normals of the arcs, pointing into the room
    std::vector<Point2D> PodiumOutline;

    void Init();
    // Takes the table's centre and height; builds the outlines anew, so a second call leaves the same room.
    void Build();

    float GetRadius() const;
    // out receives the outline scaled about the table centre so that the arc ends move inset toward it.
    void GetInsetOutline(std::vector<Point2D>& out, float inset) const;
    // Sector 1 or 2: the turn about the table centre that carries the room into that sector; else identity.
    void GetSectorTransform(gfx::D3DXMATRIX& out, int sector) const;

    bool BuildFloor1(MeshResource& resource) const;
    bool BuildFloor2(MeshResource& resource) const;
    bool BuildRoundWall1(MeshResource& resource) const;
    bool BuildRoundWall2(MeshResource& resource) const;
    bool BuildRoundWall3(MeshResource& resource) const;
    bool BuildFlatWall1(MeshResource& resource) const;
    bool BuildFlatWall2(MeshResource& resource) const;
    bool BuildFlatWall3(MeshResource& resource) const;
    bool BuildPodium1(MeshResource& resource) const;
    bool BuildPodium2(MeshResource& resource) const;
    bool BuildCeil1(MeshResource& resource) const;
    bool BuildCeil3(MeshResource& resource) const;
    bool BuildCeilLamp1(MeshResource& resource) const;
    bool BuildCeilLamp2(MeshResource& resource) const;
    bool BuildPosters(MeshResource& resource) const;
    bool BuildFarDecor(MeshResource& resource) const;

    // The room style (0 plaster, 1 wood, 2 castle) whose posters the posters builder lays out; the
    // scene assembly sets it with its own.
    void SetRoomStyle(uint32_t style) { roomStyle_ = style; }

    // How one round wall's openings are shaped and shaded.
    struct RoundWallStyle {
        int openings;
        float width;
        float gridHeights[4];
        float gridPositions[5];
        float bottom;
        float depth;  // behind the face; negative stands into the room
        uint32_t wallLevel;
        uint32_t innerLevels[2];  // rows 1 and 2 of the opening's back
        float uGaps;              // u = (s + uGaps x g) / (w + g)
        float endCorrection;      // taken from u at the far end, added at the near end when nearCorrected
        bool nearCorrected;
    };
    // How one flat wall's doorway surround is shaped and shaded.
    struct FlatWallStyle {
        float surround;
        float front;
        float back;
        uint32_t surroundLevel, topCornerLevel, bottomCornerLevel;
        uint32_t ringLevels[2];
        uint32_t revealLevels[3];  // ring 2 at its ends, next to them, elsewhere
    };

protected:
    Environment() = default;

private:
    void BuildOutline();
    bool BuildFloor(MeshResource& resource, const uint32_t (&ringLevels)[4], float tile) const;
    bool BuildRoundWall(MeshResource& resource, const RoundWallStyle& style) const;
    bool BuildFlatWall(MeshResource& resource, const FlatWallStyle& style) const;
    struct CeilingStyle {
        float inset;
        float panelStep;
        float normalY[3];
        float brightness[3];
        float wallEndFactor, innerEndFactor, nextToEndFactor;
    };
    bool BuildCeiling(MeshResource& resource, const CeilingStyle& style) const;
    bool BuildPodium(MeshResource& resource, uint32_t base, uint32_t shadow, uint32_t lip, uint32_t foot, float tile) const;
    // Texture coordinates from above with every vertical step unrolled along the radius from the table centre.
    void UnfoldRadially(MeshVertex& vertex, float yRef, const Point2D& origin, float tile) const;

    uint32_t roomStyle_ = 0;
};
