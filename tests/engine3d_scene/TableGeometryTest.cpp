/*
 * Checks the table singleton after Init and Build for both the pool and snooker game types. The
 * measures and reference positions are compared with fixed values, and the tests also cover the
 * mirror symmetry of the six pockets, the tangency of the mouth arcs, the outer, inner and playing
 * rectangles, the spots, the zone flags and the outline and collision lists. TableFor
 * re-initialises and rebuilds the one shared instance before every use, so each check sees the
 * game type it asked for, whatever ran before.
 */
#include "engine3d/scene/TableGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPool = 0;
constexpr uint32_t kSnooker = TableGeometry::GameTypeSnooker;

// Instance returns the same object every time, so the reference stays valid and always reflects
// the most recent Init and Build, including ones made by other tests.
TableGeometry& TableFor(uint32_t gameType) {
    TableGeometry& table = TableGeometry::Instance();
    table.Init(gameType);
    table.Build();
    return table;
}

double Distance(const Point2D& a, const Point2D& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// Takes the absolute cross product of p - a with the line direction and divides it by the line's
// length, giving the perpendicular distance from p to the infinite line through a and b.
double DistanceToLine(const Point2D& p, const Point2D& a, const Point2D& b) {
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    return std::fabs((p.X - a.X) * dy - (p.Y - a.Y) * dx) / std::hypot(dx, dy);
}

// One reference check: the game type to build, a lambda that reads one quantity from the built
// table, the value it must match, and an absolute tolerance. Exact results use 1e-9, and values
// rounded to fewer digits use wider tolerances such as 5e-3.
struct ReferenceCase {
    const char* name;
    uint32_t gameType;
    std::function<double(const TableGeometry&)> value;
    double expected;
    double tolerance;
};

// Lets gtest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

// Millimetres per inch, used to state the expected sizes in whole inches.
const double kIn = 25.4;

const ReferenceCase kReferenceCases[] = {
    {"pool playing width", kPool, [](const TableGeometry& t) { return t.PlayingWidth; }, 1270.0, 1e-9},
    {"pool playing length", kPool, [](const TableGeometry& t) { return t.PlayingLength; }, 2540.0, 1e-9},
    {"pool outer width", kPool,
     [](const TableGeometry& t) {
         Point2D s;
         t.GetOuterSize(s);
         return s.X;
     },
     62 * kIn, 1e-9},
    {"pool outer length", kPool,
     [](const TableGeometry& t) {
         Point2D s;
         t.GetOuterSize(s);
         return s.Y;
     },
     112 * kIn, 1e-9},
    {"pool centre x", kPool, [](const TableGeometry& t) { return t.Centre.X; }, 31 * kIn, 1e-9},
    {"pool centre y", kPool, [](const TableGeometry& t) { return t.Centre.Y; }, 56 * kIn, 1e-9},
    {"pool corner 0 centre x", kPool, [](const TableGeometry& t) { return t.CornerPockets[0].Centre.X; }, 131.0, 1e-9},
    {"pool corner 0 centre y", kPool, [](const TableGeometry& t) { return t.CornerPockets[0].Centre.Y; }, 131.0, 1e-9},
    {"pool jaw 1 mouth x", kPool, [](const TableGeometry& t) { return t.CornerPockets[0].Jaw1Mouth.X; }, 152.4, 1e-9},
    {"pool jaw 1 mouth y", kPool, [](const TableGeometry& t) { return t.CornerPockets[0].Jaw1Mouth.Y; }, 247.86, 5e-3},
    {"pool jaw 2 mouth x", kPool, [](const TableGeometry& t) { return t.CornerPockets[0].Jaw2Mouth.X; }, 247.86, 5e-3},
    {"pool jaw 2 mouth y", kPool, [](const TableGeometry& t) { return t.CornerPockets[0].Jaw2Mouth.Y; }, 152.4, 1e-9},
    {"pool corner mouth width", kPool,
     [](const TableGeometry& t) { return Distance(t.CornerPockets[0].Jaw1Mouth, t.CornerPockets[0].Jaw2Mouth); }, 135.0,
     1e-9},
    {"pool corner arc radius", kPool, [](const TableGeometry& t) { return t.CornerArcRadius; }, 48.385, 5e-4},
    {"pool middle 0 centre x", kPool, [](const TableGeometry& t) { return t.MiddlePockets[0].Centre.X; }, 74.279, 5e-4},
    {"pool middle 0 centre y", kPool, [](const TableGeometry& t) { return t.MiddlePockets[0].Centre.Y; }, 56 * kIn,
     1e-9},
    {"pool middle opening at rail", kPool,
     [](const TableGeometry& t) { return t.MiddlePockets[0].Jaw2Back.Y - t.MiddlePockets[0].Jaw1Back.Y; }, 126.72,
     5e-3},
    {"pool middle opening at nose", kPool,
     [](const TableGeometry& t) { return t.MiddlePockets[0].Jaw2Mouth.Y - t.MiddlePockets[0].Jaw1Mouth.Y; }, 157.78,
     5e-3},
    {"pool middle arc radius", kPool, [](const TableGeometry& t) { return t.MiddleArcRadius; }, 58.377, 5e-4},
    {"pool spot 1 y", kPool, [](const TableGeometry& t) { return t.Spots[1].Y; }, 728.2, 1e-9},
    {"pool ball radius", kPool, [](const TableGeometry& t) { return t.BallRadius; }, 28.6, 1e-12},
    {"pool bed depth", kPool, [](const TableGeometry& t) { return t.BedDepth; }, 57.2 + 67.0, 1e-12},
    {"snooker playing width", kSnooker, [](const TableGeometry& t) { return t.PlayingWidth; }, 56 * kIn, 1e-9},
    {"snooker playing length", kSnooker, [](const TableGeometry& t) { return t.PlayingLength; }, 112 * kIn, 1e-9},
    {"snooker outer width", kSnooker,
     [](const TableGeometry& t) {
         Point2D s;
         t.GetOuterSize(s);
         return s.X;
     },
     66 * kIn, 1e-9},
    {"snooker outer length", kSnooker,
     [](const TableGeometry& t) {
         Point2D s;
         t.GetOuterSize(s);
         return s.Y;
     },
     122 * kIn, 1e-9},
    {"snooker centre x", kSnooker, [](const TableGeometry& t) { return t.Centre.X; }, 33 * kIn, 1e-9},
    {"snooker centre y", kSnooker, [](const TableGeometry& t) { return t.Centre.Y; }, 61 * kIn, 1e-9},
    {"snooker corner 0 centre x", kSnooker, [](const TableGeometry& t) { return t.CornerPockets[0].Centre.X; }, 103.1,
     1e-9},
    {"snooker corner 0 centre y", kSnooker, [](const TableGeometry& t) { return t.CornerPockets[0].Centre.Y; }, 103.1,
     1e-9},
    {"snooker corner arc radius", kSnooker, [](const TableGeometry& t) { return t.CornerArcRadius; }, 45.730, 1e-3},
    {"snooker middle arc radius", kSnooker, [](const TableGeometry& t) { return t.MiddleArcRadius; }, 54.670, 5e-4},
    {"snooker spot 7 x", kSnooker, [](const TableGeometry& t) { return t.Spots[7].X; }, 838.2, 1e-9},
    {"snooker spot 7 y", kSnooker, [](const TableGeometry& t) { return t.Spots[7].Y; }, 385.618, 5e-4},
    {"snooker spot 0 beyond centre", kSnooker, [](const TableGeometry& t) { return t.Spots[0].Y - t.Centre.Y; },
     971.973, 5e-4},
    {"snooker baulk distance", kSnooker, [](const TableGeometry& t) { return t.BaulkDistance; }, 568.96, 1e-9},
    {"snooker D radius", kSnooker, [](const TableGeometry& t) { return t.DRadius; }, 237.067, 5e-4},
    {"snooker baulk line", kSnooker,
     [](const TableGeometry& t) { return t.Centre.Y + t.PlayingLength / 2.0 - t.BaulkDistance - t.Spots[4].Y; }, 0.0,
     1e-9},
    {"snooker ball radius", kSnooker, [](const TableGeometry& t) { return t.BallRadius; }, 26.25, 1e-12},
};

class TableReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

}  // namespace

// Each case rebuilds the singleton for its own game type before reading its value, so pool and
// snooker cases can be mixed in any order.
TEST_P(TableReferenceTest, MatchesTheReferenceValue) {
    const ReferenceCase& c = GetParam();
    EXPECT_NEAR(c.value(TableFor(c.gameType)), c.expected, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(BothTables, TableReferenceTest, ::testing::ValuesIn(kReferenceCases));

namespace {

// Runs every test in the suite once for pool and once for snooker, using the parameter as the game
// type.
class TableGeometryTest : public ::testing::TestWithParam<uint32_t> {
protected:
    // The member initialiser runs when each test object is constructed, so the shared table is
    // re-initialised for that run's game type before the test body starts.
    TableGeometry& table = TableFor(GetParam());
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(BothTables, TableGeometryTest, ::testing::Values(kPool, kSnooker));

TEST_P(TableGeometryTest, KindsAndSuffixesFollowTheGameType) {
    const bool snooker = GetParam() == kSnooker;
    // Pool gives kind 1 with the 9 ft and 57.2 mm (2 × 28.6) suffixes, and snooker gives kind 2
    // with the 10 ft and 52.5 mm suffixes, for both table and balls.
    EXPECT_EQ(table.GetTableKind(), snooker ? 2u : 1u);
    EXPECT_EQ(table.BallKind, snooker ? 2u : 1u);
    EXPECT_EQ(table.GetTableSuffix(), snooker ? "_10ft" : "_9ft");
    EXPECT_EQ(table.GetBallSuffix(), snooker ? "_525mm" : "_572mm");
}

TEST_P(TableGeometryTest, MeasuresOfBothTables) {
    const bool pool = GetParam() == kPool;
    // Each entry pairs by position with the same index in actual below, and the failure message
    // reports that index. Only the values with a pool ? alternative differ between the two tables.
    // The eighth measure (index 12) is derived from BallRadius: for pool it is 57.2 + 67.
    const double expected[] = {(pool ? 57 : 63) * kIn,
                               (pool ? 107 : 119) * kIn,
                               (pool ? 2 : 1.8) * kIn,
                               (pool ? 4 : 3.2) * kIn,
                               pool ? 67.5 : 65.0,
                               pool ? 69.0 : 67.5,
                               9.0,
                               17.0,
                               (pool ? 46.5 : 52.5) * kIn,
                               42.0,
                               36.0,
                               20.0,
                               2 * table.BallRadius + 67.0,
                               5.0,
                               pool ? 10.0 : 20.0,
                               pool ? 150.0 : 100.0,
                               pool ? 50.0 : 30.0,
                               750.0,
                               pool ? 200.0 : 190.0,
                               2.0};
    const double actual[] = {
        table.PocketSpanWidth,   table.PocketSpanLength,   table.CushionWidth,      table.RailWidth,
        table.CornerHalfMouth,   table.MiddlePocketRadius, table.CornerJawAngle,    table.MiddleJawAngle,
        table.LongCushionLength, table.RailHeight,         table.CushionNoseHeight, table.HoleWallDepth,
        table.BedDepth,          table.PocketFloorHeight,  table.MiddleGap,         table.ApronHeight,
        table.LegInset,          table.TableHeight,        table.LegWidth,          table.BallGap};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "measure " << i;
}

TEST_P(TableGeometryTest, OtherGameTypesUseThePoolTable) {
    // Each call re-initialises the object that table refers to, so the checks read the state for
    // that type: every type other than snooker falls back to the pool table's kind and ball
    // radius.
    for (uint32_t type : {1u, 3u, 7u}) {
        TableFor(type);
        EXPECT_EQ(table.GetTableKind(), 1u) << type;
        EXPECT_DOUBLE_EQ(table.BallRadius, 28.6) << type;
    }
}

TEST_P(TableGeometryTest, CountsOfTheOutlineLists) {
    std::vector<Segment2D> lines;
    // The second call must not append: each getter replaces the vector's contents, as the
    // pre-sized vectors below also show. Twelve jaw segments (two per pocket) plus six noses make
    // the 18 collision segments.
    table.GetCushionLines(lines);
    table.GetCushionLines(lines);
    EXPECT_EQ(lines.size(), 12u);

    std::vector<Segment2D> segments(3);
    std::vector<Point2D> normals(5);
    table.GetCollisionSegments(segments, normals);
    table.GetCollisionSegments(segments, normals);
    EXPECT_EQ(segments.size(), 18u);
    EXPECT_EQ(normals.size(), 18u);

    std::vector<Point2D> jaws(2);
    table.GetJawPoints(jaws);
    table.GetJawPoints(jaws);
    EXPECT_EQ(jaws.size(), 12u);
    EXPECT_EQ(table.Spots.size(), 8u);
}

TEST_P(TableGeometryTest, PocketListHoldsTheCentresAndSurvivesASecondBuild) {
    ASSERT_EQ(table.GetPockets().size(), 6u);
    const PocketShape* shapes[6] = {&table.CornerPockets[0], &table.CornerPockets[1], &table.CornerPockets[2],
                                    &table.CornerPockets[3], &table.MiddlePockets[0], &table.MiddlePockets[1]};
    // Pockets holds a copy of each pocket centre, in the order of the four corners followed by the
    // two middle pockets.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Distance(table.Pockets[i], shapes[i]->Centre), 0.0) << i;
    table.Pockets[0] = {1.0, 2.0};
    // A second Build keeps an existing Pockets list as it is: it neither appends six more entries
    // nor overwrites the changed first entry.
    table.Build();
    EXPECT_EQ(table.Pockets.size(), 6u);
    EXPECT_DOUBLE_EQ(table.Pockets[0].X, 1.0);
}

// Corner 1 mirrors corner 0 across the vertical centre line, corner 2 across the horizontal one
// and corner 3 across both. Middle pocket 1 mirrors middle pocket 0 across the vertical line, and
// middle pocket 0 sits at the centre's Y.
TEST_P(TableGeometryTest, MirroredPocketsSitInTheirCorners) {
    const Point2D& c = table.Centre;
    const Point2D& p0 = table.CornerPockets[0].Centre;
    EXPECT_DOUBLE_EQ(table.CornerPockets[1].Centre.X, 2 * c.X - p0.X);
    EXPECT_DOUBLE_EQ(table.CornerPockets[1].Centre.Y, p0.Y);
    EXPECT_DOUBLE_EQ(table.CornerPockets[2].Centre.X, p0.X);
    EXPECT_DOUBLE_EQ(table.CornerPockets[2].Centre.Y, 2 * c.Y - p0.Y);
    EXPECT_DOUBLE_EQ(table.CornerPockets[3].Centre.X, 2 * c.X - p0.X);
    EXPECT_DOUBLE_EQ(table.CornerPockets[3].Centre.Y, 2 * c.Y - p0.Y);
    EXPECT_DOUBLE_EQ(table.MiddlePockets[1].Centre.X, 2 * c.X - table.MiddlePockets[0].Centre.X);
    EXPECT_DOUBLE_EQ(table.MiddlePockets[0].Centre.Y, c.Y);
}

// Each mouth arc is tangent to both jaw facings: the arc centre lies one arc radius from each jaw
// line. The middle arc centre is also one radius to the left of Jaw1Mouth, and both middle jaw
// backs lie on the MiddlePocketRadius circle around the pocket centre.
TEST_P(TableGeometryTest, MouthArcsTouchTheJawFacings) {
    const PocketShape& corner = table.CornerPockets[0];
    EXPECT_NEAR(DistanceToLine(corner.ArcCentre, corner.Jaw1Mouth, corner.Jaw1Back), table.CornerArcRadius, 1e-9);
    EXPECT_NEAR(DistanceToLine(corner.ArcCentre, corner.Jaw2Mouth, corner.Jaw2Back), table.CornerArcRadius, 1e-9);
    const PocketShape& middle = table.MiddlePockets[0];
    EXPECT_NEAR(DistanceToLine(middle.ArcCentre, middle.Jaw1Mouth, middle.Jaw1Back), table.MiddleArcRadius, 1e-9);
    EXPECT_NEAR(DistanceToLine(middle.ArcCentre, middle.Jaw2Mouth, middle.Jaw2Back), table.MiddleArcRadius, 1e-9);
    EXPECT_NEAR(middle.Jaw1Mouth.X - middle.ArcCentre.X, table.MiddleArcRadius, 1e-9);
    EXPECT_NEAR(Distance(middle.Centre, middle.Jaw1Back), table.MiddlePocketRadius, 1e-9);
    EXPECT_NEAR(Distance(middle.Centre, middle.Jaw2Back), table.MiddlePocketRadius, 1e-9);
}

// The outer corners are inset by the rail on every side, and the inner corners and playing
// rectangle start at rail + cushion. For pool that is 4 + 2 = 6 in = 152.4 mm. The max sides use a
// tolerance because they are reached through sums.
TEST_P(TableGeometryTest, CornersAndRectangles) {
    Point2D outerMin, outerMax, innerMin, innerMax, size;
    table.GetOuterCorners(outerMin, outerMax);
    table.GetInnerCorners(innerMin, innerMax);
    table.GetOuterSize(size);
    EXPECT_DOUBLE_EQ(outerMin.X, table.RailWidth);
    EXPECT_DOUBLE_EQ(outerMin.Y, table.RailWidth);
    EXPECT_NEAR(outerMax.X, size.X - table.RailWidth, 1e-9);
    EXPECT_NEAR(outerMax.Y, size.Y - table.RailWidth, 1e-9);
    const double a = table.RailWidth + table.CushionWidth;
    EXPECT_DOUBLE_EQ(innerMin.X, a);
    EXPECT_NEAR(innerMax.Y, a + table.PlayingLength, 1e-9);
    Rect2D rect;
    table.GetPlayingRect(rect);
    EXPECT_DOUBLE_EQ(rect.X, a);
    EXPECT_NEAR(rect.Width, table.PlayingWidth, 1e-9);
    EXPECT_NEAR(rect.Height, table.PlayingLength, 1e-9);
}

TEST_P(TableGeometryTest, SpotsFollowTheCentreLine) {
    const double L = table.PlayingLength;
    // Spot 5 is the centre, spot 6 the foot spot, and the head spot lies a quarter length beyond
    // the centre. Spot 4 lies at 0.3 L beyond the centre on the centre line, and spots 2 and 3 are
    // the D's width (2 × DRadius) apart. GetSpot returns the point it fills.
    EXPECT_DOUBLE_EQ(table.Spots[5].Y, table.Centre.Y);
    EXPECT_DOUBLE_EQ(table.Spots[6].Y, table.FootSpot.Y);
    EXPECT_DOUBLE_EQ(table.HeadSpot.Y - table.Centre.Y, L / 4);
    EXPECT_DOUBLE_EQ(table.Spots[1].Y, table.FootSpot.Y - 2 * table.BallRadius - table.BallGap);
    EXPECT_DOUBLE_EQ(table.Spots[3].X - table.Spots[2].X, 2 * table.DRadius);
    Point2D spot;
    EXPECT_DOUBLE_EQ(table.GetSpot(spot, 4).Y, table.Centre.Y + 0.3 * L);
    EXPECT_DOUBLE_EQ(spot.X, table.Centre.X);
}

// Points exactly on the head line or the baulk line get no flag; only a point 1e-6 further along Y
// does. ZoneInD depends only on the distance from Spots[4], on either side of the baulk line:
// DRadius - 1e-6 is inside, DRadius + 1e-6 is outside, and an offset of (DRadius, 1) is outside.
TEST_P(TableGeometryTest, ZoneFlagsUseStrictComparisons) {
    const Point2D d = table.Spots[4];
    const double above = 1e-6;
    struct Case {
        Point2D point;
        uint32_t flags;
    } cases[] = {
        {table.Centre, 0},
        {{table.Centre.X + table.PlayingWidth / 3, table.HeadSpot.Y}, 0},
        {{table.Centre.X + table.PlayingWidth / 3, table.HeadSpot.Y + above}, ZoneBehindHeadLine},
        {{table.Centre.X, table.HeadSpot.Y}, ZoneInD},
        {d, ZoneBehindHeadLine | ZoneInD},
        {{d.X, d.Y + above}, ZoneBehindHeadLine | ZoneBehindBaulkLine | ZoneInD},
        {{d.X, d.Y + table.DRadius + above}, ZoneBehindHeadLine | ZoneBehindBaulkLine},
        {{d.X, d.Y + table.DRadius - above}, ZoneBehindHeadLine | ZoneBehindBaulkLine | ZoneInD},
        {{d.X + table.DRadius, d.Y + 1.0}, ZoneBehindHeadLine | ZoneBehindBaulkLine},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.GetZoneFlags(c.point), c.flags) << c.point.X << ", " << c.point.Y;
}

// Every collision normal has unit length and is perpendicular to its segment. It also points
// toward something the ball side can see: for a jaw that is the opposite jaw's mouth, and for a
// nose (segments 12 to 17) the table centre. Each jaw segment starts at the jaw point with the
// same index.
TEST_P(TableGeometryTest, CollisionNormalsAreUnitAndFaceTheBalls) {
    std::vector<Segment2D> segments;
    std::vector<Point2D> normals;
    table.GetCollisionSegments(segments, normals);
    std::vector<Point2D> jaws;
    table.GetJawPoints(jaws);
    const PocketShape* shapes[6] = {&table.CornerPockets[0], &table.CornerPockets[1], &table.CornerPockets[2],
                                    &table.CornerPockets[3], &table.MiddlePockets[0], &table.MiddlePockets[1]};
    for (size_t i = 0; i < segments.size(); ++i) {
        const Point2D& n = normals[i];
        EXPECT_NEAR(std::hypot(n.X, n.Y), 1.0, 1e-12) << i;
        const Point2D& start = segments[i].Start;
        const Point2D along = {segments[i].End.X - start.X, segments[i].End.Y - start.Y};
        EXPECT_NEAR(along.X * n.X + along.Y * n.Y, 0.0, 1e-9) << i;
        // A jaw faces the other jaw of its pocket, a nose faces the table centre.
        const Point2D target =
            i < 12 ? (i % 2 == 0 ? shapes[i / 2]->Jaw2Mouth : shapes[i / 2]->Jaw1Mouth) : table.Centre;
        EXPECT_GT((target.X - start.X) * n.X + (target.Y - start.Y) * n.Y, 0.0) << i;
    }
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(Distance(segments[i].Start, jaws[i]), 0.0) << i;
}

// Each cushion line is axis-aligned and lies on the rectangle of the outer corners. The min sides
// are compared exactly, and the max sides with a tolerance because they come from sums. The first
// line runs toward smaller Y over exactly LongCushionLength.
TEST_P(TableGeometryTest, CushionLinesRunAlongTheRailLine) {
    std::vector<Segment2D> lines;
    table.GetCushionLines(lines);
    Point2D min, max;
    table.GetOuterCorners(min, max);
    for (const Segment2D& line : lines) {
        const bool alongX = line.Start.X == line.End.X;
        const double fixed = alongX ? line.Start.X : line.Start.Y;
        const bool onRail = alongX ? (fixed == min.X || std::fabs(fixed - max.X) < 1e-9)
                                   : (fixed == min.Y || std::fabs(fixed - max.Y) < 1e-9);
        EXPECT_TRUE(onRail) << line.Start.X << ", " << line.Start.Y;
    }
    EXPECT_NEAR(lines[0].Start.Y - lines[0].End.Y, table.LongCushionLength, 1e-9);
}

// Both conversions write into their first argument: 2 in becomes 50.8 mm, and 180 degrees becomes
// π.
TEST(TableGeometryConversionTest, InchesAndDegrees) {
    double value = 0.0;
    TableGeometry::InchesToMm(value, 2);
    EXPECT_DOUBLE_EQ(value, 50.8);
    TableGeometry::InchesToMm(value, 1.8);
    EXPECT_DOUBLE_EQ(value, 1.8 * 25.4);
    TableGeometry::DegreesToRadians(value, 180.0);
    EXPECT_NEAR(value, M_PI, 1e-12);
}
