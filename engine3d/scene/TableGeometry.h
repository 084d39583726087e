// The one description of the billiards table: its kind and ball size, every measure in millimetres,
// the six pocket shapes, the spots and the straight stretches of the cushion outline.
// Filled once at start-up by Init then Build; read-only afterwards.
#pragma once

#include "common/Singleton.h"
#include "engine3d/scene/PocketShape.h"
#include "engine3d/scene/Point2D.h"
#include "engine3d/scene/Rect2D.h"
#include "engine3d/scene/Segment2D.h"

#include <cstdint>
#include <string>
#include <vector>

// Bits of GetZoneFlags.
enum TableZone : uint32_t {
    ZoneBehindHeadLine = 1,
    ZoneBehindBaulkLine = 2,
    ZoneInD = 4,
};

class TableGeometry : public Singleton<TableGeometry> {
public:
    static constexpr uint32_t GameTypeSnooker = 2;

    uint32_t TableKind = 0;  // 1 the 9-foot pool table, 2 the 10-foot snooker table
    uint32_t BallKind = 0;  // 1 the 57.2 mm balls, 2 the 52.5 mm balls

    double PocketSpanWidth = 0.0;
    double PocketSpanLength = 0.0;
    double PlayingWidth = 0.0;
    double PlayingLength = 0.0;
    double CushionWidth = 0.0;
    double RailWidth = 0.0;
    double CornerHalfMouth = 0.0;
    double MiddlePocketRadius = 0.0;
    double CornerJawAngle = 0.0;  // degrees
    double MiddleJawAngle = 0.0;  // degrees
    double LongCushionLength = 0.0;
    double RailHeight = 0.0;
    double CushionNoseHeight = 0.0;
    double HoleWallDepth = 0.0;
    double BedDepth = 0.0;
    double PocketFloorHeight = 0.0;
    double MiddleGap = 0.0;
    double ApronHeight = 0.0;
    double LegInset = 0.0;
    double TableHeight = 0.0;
    double LegWidth = 0.0;
    double BallRadius = 0.0;

    double CornerArcRadius = 0.0;
    double MiddleArcRadius = 0.0;
    PocketShape CornerPockets[4];
    PocketShape MiddlePockets[2];
    Point2D Centre;
    Point2D FootSpot;
    Point2D HeadSpot;
    std::vector<Point2D> Spots;
    double BaulkDistance = 0.0;
    double DRadius = 0.0;
    double BallGap = 0.0;
    std::vector<Point2D> Pockets;

    // Chooses the table for the rule set's game type: the snooker table for type 2, else the pool table.
    void Init(uint32_t gameType);
    void Build();

    uint32_t GetTableKind() const { return TableKind; }
    std::string GetTableSuffix() const;
    std::string GetBallSuffix() const;
    const Point2D& GetSpot(Point2D& out, uint32_t index) const;
    const std::vector<Point2D>& GetPockets() const { return Pockets; }
    void GetOuterCorners(Point2D& min, Point2D& max) const;
    void GetInnerCorners(Point2D& min, Point2D& max) const;
    void GetPlayingRect(Rect2D& out) const;
    void GetOuterSize(Point2D& out) const;
    uint32_t GetZoneFlags(const Point2D& point) const;
    void GetCushionLines(std::vector<Segment2D>& lines) const;
    void GetCollisionSegments(std::vector<Segment2D>& segments, std::vector<Point2D>& normals) const;
    void GetJawPoints(std::vector<Point2D>& points) const;

    static void InchesToMm(double& mm, double inches);
    static void DegreesToRadians(double& radians, double degrees);

protected:
    TableGeometry() = default;

private:
    void BuildCornerPocket();
    void BuildMiddlePocket();
    void MirrorPockets();
    void BuildSpots();
    void BuildPocketList();
};
