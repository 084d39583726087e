/*
 * Computes the measures and pocket outlines of one of two tables and answers geometry queries from
 * them. Init picks the pool or snooker measures and converts inches to millimetres; Build then
 * places the centre and spots, constructs corner pocket 0 and middle pocket 0 beside the
 * small-coordinate corner, mirrors them into the other four pockets and collects the pocket
 * centres. The getters read these results, so Build must follow Init before any query; a second
 * Build without Init leaves the pocket list as it was.
 */
#include "engine3d/scene/TableGeometry.h"

#include <cmath>

namespace {

// A zero vector gives NaN components.
Point2D UnitOf(double x, double y) {
    const double length = std::sqrt(x * x + y * y);
    return {x / length, y / length};
}

// The facing of a jaw as seen from the playing area; the sign picks which side of it the balls run on.
Point2D JawNormal(const Point2D& start, const Point2D& end, double sign) {
    const double dx = end.X - start.X;
    const double dy = end.Y - start.Y;
    // A quarter turn of (dx, dy) gives (-dy, dx); for a jaw running (0, 10), sign 1 yields (-1, 0)
    // and sign -1 yields (1, 0).
    return UnitOf(-dy * sign, dx * sign);
}

// The measures that differ between the two tables; lengths given in inches are stored as millimetres.
struct TableMeasures {
    // 1 for the pool table, 2 for snooker; Init copies it into both TableKind and BallKind.
    uint32_t kind;
    double pocketSpanWidthIn;
    double pocketSpanLengthIn;
    double playingWidthIn;
    double playingLengthIn;
    double cushionWidthIn;
    double railWidthIn;
    // Fields without the In suffix are already millimetres and are copied unchanged.
    double cornerHalfMouth;
    double middlePocketRadius;
    double longCushionLengthIn;
    double middleGap;
    double apronHeight;
    double legInset;
    double legWidth;
    double ballRadius;
};

// Values follow TableMeasures' field order; the pool playing area is 50 by 100 inches, 1270 by
// 2540 mm.
constexpr TableMeasures kPoolTable{1, 57, 107, 50, 100, 2, 4, 67.5, 69.0, 46.5, 10.0, 150.0, 50.0, 200.0, 28.6};
constexpr TableMeasures kSnookerTable{2, 63, 119, 56, 112, 1.8, 3.2, 65.0, 67.5, 52.5, 20.0, 100.0, 30.0, 190.0, 26.25};

}  // namespace

// 50 inches give 1270 mm.
void TableGeometry::InchesToMm(double& mm, double inches) { mm = inches * 25.4; }

void TableGeometry::DegreesToRadians(double& radians, double degrees) { radians = degrees * 0.0174532925199432; }

void TableGeometry::Init(uint32_t gameType) {
    // A new table starts from nothing: the pocket list is only ever filled while empty.
    Pockets.clear();
    Spots.clear();
    // Every game type other than GameTypeSnooker gets the pool table.
    const TableMeasures& m = gameType == GameTypeSnooker ? kSnookerTable : kPoolTable;
    TableKind = m.kind;
    BallKind = m.kind;
    InchesToMm(PocketSpanWidth, m.pocketSpanWidthIn);
    InchesToMm(PocketSpanLength, m.pocketSpanLengthIn);
    InchesToMm(PlayingWidth, m.playingWidthIn);
    InchesToMm(PlayingLength, m.playingLengthIn);
    InchesToMm(CushionWidth, m.cushionWidthIn);
    InchesToMm(RailWidth, m.railWidthIn);
    CornerHalfMouth = m.cornerHalfMouth;
    MiddlePocketRadius = m.middlePocketRadius;
    InchesToMm(LongCushionLength, m.longCushionLengthIn);
    MiddleGap = m.middleGap;
    ApronHeight = m.apronHeight;
    LegInset = m.legInset;
    LegWidth = m.legWidth;
    BallRadius = m.ballRadius;
    CornerJawAngle = 9.0;
    MiddleJawAngle = 17.0;
    RailHeight = 42.0;
    CushionNoseHeight = 36.0;
    HoleWallDepth = 20.0;
    // One ball diameter plus 67 mm: 2 * 28.6 + 67 = 124.2 for pool.
    BedDepth = 2.0 * BallRadius + 67.0;
    PocketFloorHeight = 5.0;
    TableHeight = 750.0;
    // For pool 2540 / 5 = 508 mm; DRadius is a sixth of the width, 1270 / 6 ≈ 211.7.
    BaulkDistance = PlayingLength / 5.0;
    DRadius = PlayingWidth / 6.0;
    BallGap = 2.0;
}

void TableGeometry::Build() {
    // a is cushion plus rail, where the cloth begins; for pool 50.8 + 101.6 = 152.4, so Centre is
    // (787.4, 1422.4).
    const double a = CushionWidth + RailWidth;
    Centre = {a + PlayingWidth / 2.0, a + PlayingLength / 2.0};
    HeadSpot = {Centre.X, Centre.Y + PlayingLength / 4.0};
    FootSpot = {Centre.X, Centre.Y - PlayingLength / 4.0};
    // The middle pocket reads corner pocket 0's Jaw1Back, and mirroring needs both pocket-0
    // shapes, so these steps keep this order.
    BuildCornerPocket();
    BuildMiddlePocket();
    MirrorPockets();
    BuildSpots();
    BuildPocketList();
}

void TableGeometry::BuildCornerPocket() {
    const double c = CushionWidth;
    const double r = RailWidth;
    const double a = c + r;
    // q is where the pocket span starts: for pool (57 - 50) inches is 177.8 mm, half is 88.9, so q
    // = 152.4 - 88.9 = 63.5.
    const double q = a - (PocketSpanWidth - PlayingWidth) / 2.0;
    const double m = CornerHalfMouth;
    const double s = std::sqrt(2.0);
    double angle = 0.0;
    DegreesToRadians(angle, 45.0 + CornerJawAngle);
    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);

    PocketShape& pocket = CornerPockets[0];
    // Centre lies on the diagonal x = y; the two mouths sit on the cushion lines x = a and y = a,
    // s*m from the corner, mirrors of each other across that diagonal.
    pocket.Centre = {q + m, q + m};
    pocket.Jaw1Mouth = {a, a + s * m};
    pocket.Jaw2Mouth = {a + s * m, a};
    // From the mouth at x = a to the rail at x = r the jaw drops c*tan(angle) in Y, so it runs at
    // 45 + CornerJawAngle degrees to the X axis.
    const double b = s * m + r + (1.0 - std::tan(angle)) * c;
    pocket.Jaw1Back = {r, b};
    pocket.Jaw2Back = {b, r};

    const double e = (s - 1.0) * m;
    CornerArcRadius = (s * ((a + s * m - q) * cosA - (a - q) * sinA) - (cosA - sinA) * e) / (s + cosA - sinA);
    // Like Centre, ArcCentre stays on the diagonal, which the mirrors carry to the other corners.
    const double t = (CornerArcRadius + e) / s + q;
    pocket.ArcCentre = {t, t};
}

void TableGeometry::BuildMiddlePocket() {
    const double c = CushionWidth;
    const double r = RailWidth;
    const double a = c + r;
    const double q = a - (PocketSpanWidth - PlayingWidth) / 2.0;
    // B is where the long cushion ends, measured from corner 0's back point; Y is the span's
    // middle (pool: 1358.9 + 63.5 = 1422.4, equal to Centre.Y); h is how far each jaw back sits
    // from Y.
    const double B = LongCushionLength + CornerPockets[0].Jaw1Back.Y;
    const double Y = PocketSpanLength / 2.0 + q;
    const double h = Y - B;
    double angle = 0.0;
    DegreesToRadians(angle, MiddleJawAngle);
    const double T = std::tan(angle) * c;

    PocketShape& pocket = MiddlePockets[0];
    pocket.Jaw1Back = {r, B};
    pocket.Jaw1Mouth = {a, B - T};
    // Jaw 2 mirrors jaw 1 across Y: its back at Y + h and its mouth a further T =
    // c*tan(MiddleJawAngle) out, so the mouth is wider than the back.
    pocket.Jaw2Back = {r, Y + h};
    pocket.Jaw2Mouth = {a, Y + h + T};
    MiddleArcRadius = std::cos(angle) * (T + h) / (1.0 + std::sin(angle));
    pocket.ArcCentre = {a - MiddleArcRadius, Y};
    // Centre lies behind the rail line x = r on the circle of MiddlePocketRadius through both jaw
    // backs: they are h from Y, so the offset is sqrt(R² - h²); h above R gives NaN.
    pocket.Centre = {r - std::sqrt(MiddlePocketRadius * MiddlePocketRadius - h * h), Y};
}

void TableGeometry::MirrorPockets() {
    // Corner 1 mirrors corner 0 across X = Centre.X, corners 2 and 3 mirror corners 0 and 1 across
    // Y = Centre.Y, and middle 1 mirrors middle 0; corner 0 has small X and Y, 1 large X, 2 large
    // Y, 3 both large.
    CornerPockets[1].CopyPoints(CornerPockets[0]);
    CornerPockets[1].MirrorX(Centre.X);
    CornerPockets[2].CopyPoints(CornerPockets[0]);
    CornerPockets[2].MirrorY(Centre.Y);
    CornerPockets[3].CopyPoints(CornerPockets[1]);
    CornerPockets[3].MirrorY(Centre.Y);
    MiddlePockets[1].CopyPoints(MiddlePockets[0]);
    MiddlePockets[1].MirrorX(Centre.X);
}

void TableGeometry::BuildSpots() {
    const double W = PlayingWidth;
    const double L = PlayingLength;
    // baulkY lies 0.3 L past the centre toward larger Y: 1422.4 + 762 = 2184.4 for pool.
    const double baulkY = Centre.Y + 0.3 * L;
    Spots.assign(8, Point2D{});
    // 0 lies W/12 past the baulk line, 1 a ball diameter plus BallGap short of the foot spot, 2
    // and 3 at the ends of the D, 4 mid baulk line, 5 centre, 6 foot spot, 7 L/11 in from the
    // small-Y cushion line.
    Spots[0] = {Centre.X, baulkY + W / 12.0};
    Spots[1] = {Centre.X, FootSpot.Y - 2.0 * BallRadius - BallGap};
    Spots[2] = {Centre.X - DRadius, baulkY};
    Spots[3] = {Centre.X + DRadius, baulkY};
    Spots[4] = {Centre.X, baulkY};
    Spots[5] = Centre;
    Spots[6] = FootSpot;
    Spots[7] = {Centre.X, Centre.Y - L / 2.0 + L / 11.0};
}

void TableGeometry::BuildPocketList() {
    // Init empties the list, so it is filled once per table: corners 0 to 3, then middles 0 and 1.
    if (!Pockets.empty())
        return;
    for (const PocketShape& pocket : CornerPockets)
        Pockets.push_back(pocket.Centre);
    for (const PocketShape& pocket : MiddlePockets)
        Pockets.push_back(pocket.Centre);
}

// Every kind other than 1 yields the 10-foot suffix; both strings match suffixes of the registered
// mesh names.
std::string TableGeometry::GetTableSuffix() const { return TableKind == 1 ? "_9ft" : "_10ft"; }

std::string TableGeometry::GetBallSuffix() const { return BallKind == 1 ? "_572mm" : "_525mm"; }

// index must be below the eight entries BuildSpots makes.
const Point2D& TableGeometry::GetSpot(Point2D& out, uint32_t index) const {
    out = Spots[index];
    return out;
}

void TableGeometry::GetOuterCorners(Point2D& min, Point2D& max) const {
    // Corner 0's Jaw1Back has X = r and its Jaw2Back Y = r, so min is (r, r), and max is its
    // mirror at corner 3.
    min = {CornerPockets[0].Jaw1Back.X, CornerPockets[0].Jaw2Back.Y};
    max = {CornerPockets[3].Jaw1Back.X, CornerPockets[3].Jaw2Back.Y};
}

void TableGeometry::GetInnerCorners(Point2D& min, Point2D& max) const {
    GetOuterCorners(min, max);
    // Stepping one cushion width in from (r, r) reaches (a, a), the edge of the cloth.
    min = {min.X + CushionWidth, min.Y + CushionWidth};
    max = {max.X - CushionWidth, max.Y - CushionWidth};
}

void TableGeometry::GetPlayingRect(Rect2D& out) const {
    Point2D min;
    Point2D max;
    GetInnerCorners(min, max);
    out = Rect2D(min, max);
}

void TableGeometry::GetOuterSize(Point2D& out) const {
    // Counts the border on both sides: 1270 + 2 * 152.4 = 1574.8 by 2844.8 for pool.
    const double border = 2.0 * (CushionWidth + RailWidth);
    out = {PlayingWidth + border, PlayingLength + border};
}

uint32_t TableGeometry::GetZoneFlags(const Point2D& point) const {
    uint32_t flags = 0;
    // Both line tests are strict, so a point exactly on a line is not behind it.
    if (point.Y > HeadSpot.Y)
        flags |= ZoneBehindHeadLine;
    if (point.Y > Spots[4].Y)
        flags |= ZoneBehindBaulkLine;
    const double dx = point.X - Spots[4].X;
    const double dy = point.Y - Spots[4].Y;
    // The D test is a full circle about Spots[4], so it also holds in front of the baulk line.
    if (std::sqrt(dx * dx + dy * dy) < DRadius)
        flags |= ZoneInD;
    return flags;
}

void TableGeometry::GetCushionLines(std::vector<Segment2D>& lines) const {
    const PocketShape* corner = CornerPockets;
    const PocketShape* middle = MiddlePockets;
    // Appends without clearing: six stretches along the rail line x = r, y = r and their mirrors,
    // between jaw backs, two per long side split by the middle pocket and one per short side.
    lines.push_back({middle[0].Jaw1Back, corner[0].Jaw1Back});
    lines.push_back({corner[0].Jaw2Back, corner[1].Jaw2Back});
    lines.push_back({corner[1].Jaw1Back, middle[1].Jaw1Back});
    lines.push_back({middle[1].Jaw2Back, corner[3].Jaw1Back});
    lines.push_back({corner[3].Jaw2Back, corner[2].Jaw2Back});
    lines.push_back({corner[2].Jaw1Back, middle[0].Jaw2Back});
}

void TableGeometry::GetCollisionSegments(std::vector<Segment2D>& segments, std::vector<Point2D>& normals) const {
    segments.clear();
    normals.clear();
    segments.reserve(18);
    normals.reserve(18);
    // Mirrored shapes turn their jaw facings the other way round. The middle pocket's jaws run against
    // the corner pocket's sense (its first jaw lies below the opening), so middle pocket 0 takes the
    // rotations that make its facings look into the opening, like every other jaw.
    const PocketShape* shapes[6] = {&CornerPockets[0], &CornerPockets[1], &CornerPockets[2],
                                    &CornerPockets[3], &MiddlePockets[0], &MiddlePockets[1]};
    // For corner 0 these give jaw 1 a normal toward +X, -Y and jaw 2 one toward -X, +Y, both
    // facing the diagonal through the pocket.
    const double signs[6] = {1.0, -1.0, -1.0, 1.0, -1.0, 1.0};
    for (int i = 0; i < 6; ++i) {
        const PocketShape& pocket = *shapes[i];
        segments.push_back({pocket.Jaw1Mouth, pocket.Jaw1Back});
        normals.push_back(JawNormal(pocket.Jaw1Mouth, pocket.Jaw1Back, signs[i]));
        segments.push_back({pocket.Jaw2Mouth, pocket.Jaw2Back});
        normals.push_back(JawNormal(pocket.Jaw2Mouth, pocket.Jaw2Back, -signs[i]));
    }
    const PocketShape* corner = CornerPockets;
    const PocketShape* middle = MiddlePockets;
    // Six cushion noses between jaw mouths, on the lines x = a, y = a and their mirrors, with axis
    // normals pointing into the cloth; 12 jaw and 6 nose entries make the 18 reserved.
    segments.push_back({corner[0].Jaw2Mouth, corner[1].Jaw2Mouth});
    normals.push_back({0.0, 1.0});
    segments.push_back({corner[2].Jaw2Mouth, corner[3].Jaw2Mouth});
    normals.push_back({0.0, -1.0});
    segments.push_back({middle[0].Jaw1Mouth, corner[0].Jaw1Mouth});
    normals.push_back({1.0, 0.0});
    segments.push_back({middle[0].Jaw2Mouth, corner[2].Jaw1Mouth});
    normals.push_back({1.0, 0.0});
    segments.push_back({middle[1].Jaw1Mouth, corner[1].Jaw1Mouth});
    normals.push_back({-1.0, 0.0});
    segments.push_back({middle[1].Jaw2Mouth, corner[3].Jaw1Mouth});
    normals.push_back({-1.0, 0.0});
}

void TableGeometry::GetJawPoints(std::vector<Point2D>& points) const {
    // Twelve points after clearing, in pocket order, jaw 1 before jaw 2.
    points.clear();
    for (const PocketShape& pocket : CornerPockets) {
        points.push_back(pocket.Jaw1Mouth);
        points.push_back(pocket.Jaw2Mouth);
    }
    for (const PocketShape& pocket : MiddlePockets) {
        points.push_back(pocket.Jaw1Mouth);
        points.push_back(pocket.Jaw2Mouth);
    }
}
