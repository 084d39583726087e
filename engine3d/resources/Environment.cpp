/*
 * Builds the room around the table: a floor plan of three inward-bowing arcs with a straight gap
 * between each pair, and the floor, podium, walls, ceilings, lamps, posters and backdrop meshes
 * that all read that plan. Init sets the fixed room sizes and Radius. Build then places the plan
 * around the table centre taken from TableGeometry. Both must run, in that order, before any
 * Build* mesh method, since each reads Outline, OutlineNormals, TableCentre or FloorLevel. Round
 * and flat walls are made for one sector only: the first arc, and the gap between the last and
 * first outline points. GetSectorTransform supplies the turn of 120 or 240 degrees about the table
 * centre for the other two. Most builders fill vertex and 16-bit index vectors for CreateBuiltMesh
 * and StoreBuiltMesh; the second ceiling lamp loads a model file and rewrites its vertices in
 * place.
 */
#include "engine3d/resources/Environment.h"

#include "engine3d/resources/BuiltMesh.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/scene/OutlineHelpers.h"
#include "engine3d/scene/TableGeometry.h"
#include "engine3d/scene/Triangulator.h"
#include "engine3d/resources/VertexFormats.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Points per wall arc. The literals 20 (steps per arc), 19, 42 (two per arc point) and the arc-end
// tests below all assume this value of 21.
constexpr int kArcPoints = 21;

// Copies one 0–255 level into the three low bytes and leaves the top byte 0; a level above 255
// would spill into the next byte.
uint32_t Grey(uint32_t level) { return (level << 16) | (level << 8) | level; }

// 0 away from the room's corners, 1 next to an arc end, 2 at an arc end (where a round wall meets a flat one).
int CornerClass(size_t index) {
    // Taken modulo the arc length, so any index in the 63-point outline gives its place within its
    // own arc.
    const size_t i = index % kArcPoints;
    if (i == 0 || i == kArcPoints - 1) return 2;
    if (i == 1 || i == kArcPoints - 2) return 1;
    return 0;
}

// Rotates p about centre by angle radians in the plan, counterclockwise in standard axes; posters
// use it to copy one wall's layout onto the other two.
Point2D Turn(const Point2D& p, const Point2D& centre, float angle) {
    const double dx = p.X - centre.X, dy = p.Y - centre.Y;
    const float c = std::cos(angle), s = std::sin(angle);
    return {centre.X + (dx * c - dy * s), centre.Y + (dx * s + dy * c)};
}

// How one room style places its posters: how many, their size, the height of their centre above
// the floor, how far each is centred from a wall end, and each poster's share of the texture
// width.
struct PosterLayout {
    int count;
    float width, height, centre, distance, uStep;  // distance 0: the middle of the wall
};

// Indexed by room style. A count of 3 gives each straight wall one poster; a count of 6 gives each
// wall two.
const PosterLayout kPosterLayouts[3] = {
    {3, 810.0f, 700.0f, 3284.0f, 0.0f, 0.33203f},
    {6, 340.0f, 920.0f, 1760.0f, 1470.0f, 0.1035f},
    {6, 600.0f, 870.0f, 2300.0f, 968.0f, 0.166f},
};

const Environment::RoundWallStyle kRoundWalls[3] = {
    {7, 650.0f, {0, 30, 2320, 2350}, {0, 30, 325, 620, 650}, (4000.0f - 2350.0f) * 0.7f, 400.0f, 240, {228, 228}, 1.5f, 0.02f, false},
    {4, 400.0f, {0, 5, 3995, 4000}, {0, 5, 200, 395, 400}, 0.0f, -100.0f, 255, {242, 242}, 0.5f, 0.0f, false},
    {3, 2100.0f, {0, 40, 2060, 2100}, {0, 40, 1050, 2060, 2100}, (4000.0f - 2100.0f) * 0.7f, 500.0f, 255, {229, 191}, -0.5f, 0.01f, true},
};

const Environment::FlatWallStyle kFlatWalls[3] = {
    {300.0f, 200.0f, 200.0f, 210, 168, 189, {185, 193}, {158, 136, 126}},
    {300.0f, 200.0f, 200.0f, 240, 144, 192, {211, 221}, {180, 156, 144}},
    {600.0f, 400.0f, 200.0f, 240, 168, 120, {168, 221}, {156, 120, 72}},
};

}  // namespace

// Radius must be recomputed after the floor sizes are set, because it is derived from them; for
// the 12000 square floor it is 6000·√2 ≈ 8485.3.
void Environment::Init() {
    FloorWidth = 12000.0;
    FloorLength = 12000.0;
    PodiumHeight = 200.0f;
    PodiumRadius = 4000.0f;
    WallHeight = 4000.0f;
    Radius = GetRadius();
}

// Half the floor diagonal. BuildOutline makes it the distance from the table centre to every arc
// end.
float Environment::GetRadius() const {
    const double halfWidth = FloorWidth * 0.5, halfLength = FloorLength * 0.5;
    return static_cast<float>(std::sqrt(halfWidth * halfWidth + halfLength * halfLength));
}

void Environment::Build() {
    const TableGeometry& g = TableGeometry::Instance();
    // Half the table's outer size, so table coordinates start at one outer corner of the rails.
    TableCentre = {g.PlayingWidth * 0.5 + g.CushionWidth + g.RailWidth, g.PlayingLength * 0.5 + g.CushionWidth + g.RailWidth};
    // Height 0 lies one table height above the podium top, and the floor lies one podium height
    // below that.
    FloorLevel = -(static_cast<float>(g.TableHeight) + PodiumHeight);
    // BuildOutline pushes and ScaleOutline appends, so both outlines are cleared first; a second
    // Build would otherwise double them.
    Outline.clear();
    OutlineNormals.clear();
    BuildOutline();
    PodiumOutline.clear();
    PodiumOutline.reserve(Outline.size());
    // The room plan shrunk about the table centre so that arc ends lie at PodiumRadius: 4000 /
    // 8485.3 ≈ 0.471.
    ScaleOutline(PodiumOutline, Outline, TableCentre, PodiumRadius / Radius);
}

// Each arc comes from a big circle of radius 2.5·Radius, centred at 30, 150 or 270 degrees around
// the table and bowing in toward it. D places that circle so the arc's chord has half-length h and
// both ends lie exactly Radius from the table centre. Neighbouring arc ends are then 2·alpha
// apart, a chord of 2·Radius·sin(alpha) = hw = 6000 for the straight walls. By default alpha ≈
// 20.7°, h ≈ 5373, beta ≈ 14.7°, and each arc's midpoint lies about 5875 from the centre.
void Environment::BuildOutline() {
    const auto hw = static_cast<float>(FloorWidth * 0.5);
    const float R = Radius;
    const float R2 = 2.5f * R;
    const float A = 2.0f * kPi / 3.0f;
    const float alpha = std::asin((0.5f * hw) / R);
    const float h = R * std::sin((A - 2.0f * alpha) * 0.5f);
    const float beta = std::asin(h / R2);
    const float h2 = h * h;
    const float D = std::sqrt(R * R - h2) + std::sqrt(R2 * R2 - h2);
    float theta = A - kPi / 2.0f;
    std::vector<Point2D> arcs[3], normals[3];
    for (int k = 0; k < 3; ++k, theta += A) {
        const Point2D centre{TableCentre.X + D * std::cos(theta), TableCentre.Y + D * std::sin(theta)};
        for (int i = 0; i < kArcPoints; ++i) {
            // phi sweeps pi+theta±beta, the side of the big circle that faces the table; 20 is
            // kArcPoints − 1.
            const float phi = (kPi + theta - beta) + 2.0f * beta * (static_cast<float>(i) / 20.0f);
            const float c = std::cos(phi), s = std::sin(phi);
            arcs[k].push_back({centre.X + static_cast<double>(R2 * c), centre.Y + static_cast<double>(R2 * s)});
            // Unit vectors from the big circle's centre through each point, which point back
            // toward the table, so they face into the room.
            normals[k].push_back({c, s});
        }
    }
    for (int k = 0; k < 3; ++k) {
        // Reversed so the outline runs on without a jump: each arc ends next to the following one.
        // The only gaps are the straight walls between points 20 and 21, 41 and 42, and 62 and 0.
        Outline.insert(Outline.end(), arcs[k].rbegin(), arcs[k].rend());
        OutlineNormals.insert(OutlineNormals.end(), normals[k].rbegin(), normals[k].rend());
    }
}

// Cleared first because ScaleOutline appends. The factor moves each arc end in by exactly inset
// and nearer points by less: with inset 1000 the factor is about 0.882, so a midpoint at 5875
// moves in about 692.
void Environment::GetInsetOutline(std::vector<Point2D>& out, float inset) const {
    out.clear();
    ScaleOutline(out, Outline, TableCentre, static_cast<float>(1.0 - static_cast<double>(inset) / Radius));
}

// Identity for sector 0 and any value other than 1 or 2. D3DX multiplies row vectors, so toCentre,
// turn, back moves the centre to the origin, turns by 120 or 240 degrees about the vertical axis,
// then moves it back.
void Environment::GetSectorTransform(gfx::D3DXMATRIX& out, int sector) const {
    gfx::D3DXMatrixIdentity(&out);
    if (sector != 1 && sector != 2) return;
    const auto cx = static_cast<float>(TableCentre.X), cy = static_cast<float>(TableCentre.Y);
    gfx::D3DXMATRIX toCentre, turn, back;
    gfx::D3DXMatrixTranslation(&toCentre, -cx, 0.0f, -cy);
    gfx::D3DXMatrixRotationY(&turn, static_cast<float>(sector) * (2.0f * kPi / 3.0f));
    gfx::D3DXMatrixTranslation(&back, cx, 0.0f, cy);
    gfx::D3DXMatrixMultiply(&out, &toCentre, &turn);
    gfx::D3DXMatrixMultiply(&out, &out, &back);
}

// Four ring levels from the podium outward, and the texture tile length.
bool Environment::BuildFloor1(MeshResource& resource) const {
    static constexpr uint32_t kLevels[4] = {176, 99, 220, 55};
    return BuildFloor(resource, kLevels, 3000.0f);
}

bool Environment::BuildFloor2(MeshResource& resource) const {
    static constexpr uint32_t kLevels[4] = {204, 115, 255, 64};
    return BuildFloor(resource, kLevels, 1000.0f);
}

// An annulus of four rings from the podium's edge to far beyond the walls; the floor under the
// podium is never seen.
bool Environment::BuildFloor(MeshResource& resource, const uint32_t (&ringLevels)[4], float tile) const {
    const Point2D& c = TableCentre;
    const size_t n = Outline.size();
    std::vector<Point2D> rings;
    rings.reserve(4 * n);
    // Four rings of n points each, appended in order: just inside the podium edge, 0.8 podium
    // heights beyond the podium radius, on the walls, and at twice the wall distance.
    ScaleOutline(rings, Outline, c, 0.99f * PodiumRadius / Radius);
    ScaleOutline(rings, Outline, c, (PodiumRadius + 0.8f * PodiumHeight) / Radius);
    rings.insert(rings.end(), Outline.begin(), Outline.end());
    ScaleOutline(rings, Outline, c, 2.0f);
    // In the far ring, every point except the two arc ends is pushed out to 2.2·Radius from the
    // centre, while the ends keep 2·Radius. For a midpoint at 2 × 5875 = 11750, s = 2.2 × 8485.3 /
    // 11750 ≈ 1.59.
    for (size_t i = 0; i < n; ++i) {
        if (i % kArcPoints < 1 || i % kArcPoints > 19) continue;
        Point2D& p = rings[3 * n + i];
        const double s = 2.2 * Radius / std::hypot(p.X - c.X, p.Y - c.Y);
        p = {c.X * (1.0 - s) + p.X * s, c.Y * (1.0 - s) + p.Y * s};
    }
    const float height = FloorLevel + 5.0f;
    std::vector<MeshVertex> vertices;
    for (size_t k = 0; k < rings.size(); ++k) {
        const size_t ring = k / n;
        MeshVertex v{static_cast<float>(rings[k].X), height, static_cast<float>(rings[k].Y), 0.0f, 1.0f, 0.0f, 0, 0.0f, 0.0f};
        // Only the innermost ring leans its normal toward the table at height 0, weighted three
        // parts toward it and one part up; the other rings face straight up.
        if (ring == 0) {
            const Vec3 toTable = Normalize({static_cast<float>(c.X) - v.x, -v.y, static_cast<float>(c.Y) - v.z});
            const Vec3 n0 = Normalize({3.0f * toTable.x, 1.0f + 3.0f * toTable.y, 3.0f * toTable.z});
            v.nx = n0.x, v.ny = n0.y, v.nz = n0.z;
        }
        const uint32_t level = ringLevels[ring];
        v.color = (level << 16) | (level << 8) | level;
        // Planar mapping from the corner (centre − Radius), repeating every tile units.
        v.u = (v.x - static_cast<float>(c.X - Radius)) / tile;
        v.v = (v.z - static_cast<float>(c.Y - Radius)) / tile;
        vertices.push_back(v);
    }
    // Clockwise seen from above, so that the floor faces up and culling keeps it.
    std::vector<uint16_t> indices;
    // Three ring pairs of n quads each; j wraps point n − 1 to 0, closing each band across the
    // last gap. The 4n = 252 vertices fit 16-bit indices.
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        for (size_t r = 0; r < 3; ++r) {
            const auto a = uint16_t(i + r * n), b = uint16_t(i + (r + 1) * n), cc = uint16_t(j + (r + 1) * n), d = uint16_t(j + r * n);
            indices.insert(indices.end(), {a, cc, b, a, d, cc});
        }
    }
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, indices));
}

// Each wrapper builds with one room style's entry of the table above.
bool Environment::BuildRoundWall1(MeshResource& resource) const { return BuildRoundWall(resource, kRoundWalls[0]); }
bool Environment::BuildRoundWall2(MeshResource& resource) const { return BuildRoundWall(resource, kRoundWalls[1]); }
bool Environment::BuildRoundWall3(MeshResource& resource) const { return BuildRoundWall(resource, kRoundWalls[2]); }
bool Environment::BuildFlatWall1(MeshResource& resource) const { return BuildFlatWall(resource, kFlatWalls[0]); }
bool Environment::BuildFlatWall2(MeshResource& resource) const { return BuildFlatWall(resource, kFlatWalls[1]); }
bool Environment::BuildFlatWall3(MeshResource& resource) const { return BuildFlatWall(resource, kFlatWalls[2]); }

// Laid out flat (s along the first arc, t up), triangulated there, then bent onto the arc; each
// opening's back moves depth behind the face.
bool Environment::BuildRoundWall(MeshResource& resource, const RoundWallStyle& style) const {
    // Spacing of neighbouring arc points, equal along the arc because they step by equal angles;
    // the unrolled wall is 20 such chords long.
    const auto d = static_cast<float>(std::hypot(Outline[1].X - Outline[0].X, Outline[1].Y - Outline[0].Y));
    const float S = 20.0f * d;
    const float H = WallHeight;
    const auto m = static_cast<float>(style.openings);
    // The openings and m + 1 equal gaps share the length; for example S = 5000 with four openings
    // 800 wide gives gaps of (5000 − 3200)/5 = 360.
    const float gap = (S - m * style.width) / (m + 1.0f);
    std::vector<Point2D> points;
    // The first 42 points are the wall outline in the flat layout: for each arc point i, a bottom
    // point k = 2i and a top point 2i + 1. So k 0, 1 and 40, 41 are the two ends.
    for (int i = 0; i < kArcPoints; ++i) {
        points.push_back({static_cast<float>(i) * d, 0.0});
        points.push_back({static_cast<float>(i) * d, H});
    }
    // Each opening adds a grid of 20 points, heights in the outer loop and positions in the inner,
    // starting shift along the wall.
    for (int k = 0; k < style.openings; ++k) {
        const float shift = static_cast<float>(k + 1) * gap + static_cast<float>(k) * style.width;
        for (float height : style.gridHeights)
            for (float position : style.gridPositions) points.push_back({shift + position, style.bottom + height});
    }
    Triangulator triangulator(points);
    triangulator.Triangulate(true);

    std::vector<MeshVertex> vertices;
    for (size_t k = 0; k < points.size(); ++k) {
        const double s = points[k].X, t = points[k].Y;
        // The wall's far end lies at s = 20 d: it takes the arc's last point, never one past the arc.
        const int j = std::min(static_cast<int>(s / d), kArcPoints - 2);
        // f in [0, 1] blends neighbouring arc points and their normals, so each flat position
        // lands on the chord between them.
        const double f = s / d - j;
        Point2D base{Outline[j].X * (1 - f) + Outline[j + 1].X * f, Outline[j].Y * (1 - f) + Outline[j + 1].Y * f};
        const Vec3 n = Normalize({static_cast<float>(OutlineNormals[j].X * (1 - f) + OutlineNormals[j + 1].X * f), 0.0f,
                                  static_cast<float>(OutlineNormals[j].Y * (1 - f) + OutlineNormals[j + 1].Y * f)});
        uint32_t level = style.wallLevel;
        // Grid points follow the 42 outline points in blocks of 20, row being the height index and
        // column the position index. The inner 2 × 3 points move depth along −n, away from the
        // room, and take the inner levels; the grid's border stays on the face.
        if (k >= 42) {
            const size_t grid = (k - 42) % 20;
            const size_t row = grid / 5, column = grid % 5;
            if (row >= 1 && row <= 2 && column >= 1 && column <= 3) {
                base = {base.X - style.depth * n.x, base.Y - style.depth * n.z};
                level = style.innerLevels[row - 1];
            }
        }
        // u repeats once per opening plus gap, shifted by uGaps gaps; v runs from 1 at the floor
        // to 0 at the top. endCorrection nudges the far column, and the near one when
        // nearCorrected is set.
        float u = static_cast<float>((s + style.uGaps * gap) / (style.width + gap));
        if (k == 40 || k == 41) u -= style.endCorrection;
        if (style.nearCorrected && (k == 0 || k == 1)) u += style.endCorrection;
        vertices.push_back({static_cast<float>(base.X), FloorLevel + static_cast<float>(t), static_cast<float>(base.Y), n.x, 0.0f, n.z, Grey(level), u,
                            1.0f - static_cast<float>(t) / H});
    }
    std::vector<uint16_t> indices;
    // Winding is taken as a, c, b, the reverse of the triangulator's order.
    for (const TriangleIndices& tri : triangulator.Triangles()) indices.insert(indices.end(), {uint16_t(tri.a), uint16_t(tri.c), uint16_t(tri.b)});
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, indices));
}

// The wall across the gap at 330 degrees, with an arched doorway whose surround stands out from the
// wall and whose reveal runs back behind it.
bool Environment::BuildFlatWall(MeshResource& resource, const FlatWallStyle& style) const {
    // The wall spans the gap between the last and first outline points; in the default room it is
    // 6000 long.
    const Point2D& p0 = Outline.front();
    const Point2D& pl = Outline.back();
    const Point2D e{pl.X - p0.X, pl.Y - p0.Y};
    const double length = std::hypot(e.X, e.Y);
    // e turned a quarter turn. Positive out values move along it, the side the surround stands out
    // on, and negative ones move to the reveal's side.
    const Point2D N{e.Y / length, -e.X / length};
    const Point2D M{(p0.X + pl.X) * 0.5, (p0.Y + pl.Y) * 0.5};
    const float H = WallHeight;
    // The arch radius is 7.5% of the wall length (450 for 6000), centred mid-wall so that its top
    // is at 0.6 of the wall height.
    const auto r = static_cast<float>(0.15 * length * 0.5);
    const Point2D C{length * 0.5, 0.6f * H - r};

    std::vector<Point2D> inner, outer;
    // inner is the arch from angle 0 to pi around C; outer is the same arch grown by surround
    // about C.
    AppendArc(0.0f, kPi, 21, C.X, C.Y, r, inner);
    ScaleOutline(outer, inner, C, 1.0f + style.surround / r);
    // A floor point under each end turns the arch into a doorway outline: up one jamb, over the
    // arch, down the other. nA counts these points.
    for (std::vector<Point2D>* arc : {&inner, &outer}) {
        arc->insert(arc->begin(), Point2D{arc->front().X, 0.0});
        arc->push_back({arc->back().X, 0.0});
    }
    const size_t nA = inner.size();
    // The outer doorway outline comes first, then the four wall corners, so indices below nA are
    // outline points.
    std::vector<Point2D> points = outer;
    points.insert(points.end(), {{0.0, 0.0}, {0.0, H}, {length, 0.0}, {length, H}});
    Triangulator triangulator(points);
    triangulator.Triangulate(true);

    const auto place = [&](const Point2D& q, double out) {
        return Point2D{p0.X + q.X / length * e.X + out * N.X, p0.Y + q.X / length * e.Y + out * N.Y};
    };
    const auto vertex = [&](const Point2D& q, double out, const Vec3& normal, uint32_t level) {
        const Point2D at = place(q, out);
        return MeshVertex{static_cast<float>(at.X), FloorLevel + static_cast<float>(q.Y), static_cast<float>(at.Y), normal.x, normal.y, normal.z,
                          Grey(level), static_cast<float>(2.0 * q.X / length), 1.0f - static_cast<float>(q.Y) / H};
    };
    std::vector<MeshVertex> vertices;
    const Vec3 face{static_cast<float>(N.X), 0.0f, static_cast<float>(N.Y)};
    for (size_t k = 0; k < points.size(); ++k) {
        uint32_t level = style.surroundLevel;
        // Outline points take the surround level; the corners, indices nA to nA + 3, take the
        // bottom or top level by height.
        if (k >= nA) level = points[k].Y == 0.0 ? style.bottomCornerLevel : style.topCornerLevel;
        vertices.push_back(vertex(points[k], 0.0, face, level));
    }
    const float centreHeight = 0.6f * H - r;
    // Ring normals lean away from a reference point at the arch centre's height, then blend toward
    // the face and up by each ring's weight. The two front rings use a point 200 behind the wall
    // middle; the reveal uses one at the surround's front.
    const Point2D frontRef{M.X + style.front * N.X, M.Y + style.front * N.Y};
    const Point2D backRef{M.X - 200.0 * N.X, M.Y - 200.0 * N.Y};
    struct Ring {
        const std::vector<Point2D>* arc;
        double out;
        const Point2D* reference;
        float weight;
    };
    // In vertex order: the outer arch in front, the inner arch in front, and the inner arch pushed
    // back. Each ring holds nA vertices after the nA + 4 face vertices.
    const Ring rings[3] = {{&outer, style.front, &backRef, 5.0f}, {&inner, style.front, &backRef, 3.0f}, {&inner, -style.back, &frontRef, 2.0f}};
    for (int q = 0; q < 3; ++q)
        for (size_t i = 0; i < nA; ++i) {
            MeshVertex v = vertex((*rings[q].arc)[i], rings[q].out, face, 0);
            const Vec3 toPoint = Normalize({v.x - static_cast<float>(rings[q].reference->X), v.y - centreHeight,
                                            v.z - static_cast<float>(rings[q].reference->Y)});
            const float w = rings[q].weight;
            const Vec3 n = Normalize({toPoint.x + w * face.x, toPoint.y + w * 0.8f, toPoint.z + w * face.z});
            v.nx = n.x, v.ny = n.y, v.nz = n.z;
            // The reveal's two floor points take revealLevels[0], their neighbours [1], and all
            // others [2].
            uint32_t level = q < 2 ? style.ringLevels[q] : style.revealLevels[2];
            if (q == 2 && (i == 1 || i == nA - 2)) level = style.revealLevels[1];
            if (q == 2 && (i == 0 || i == nA - 1)) level = style.revealLevels[0];
            v.color = Grey(level);
            vertices.push_back(v);
        }

    std::vector<uint16_t> indices;
    // A triangle with all three corners on the doorway outline lies inside the doorway, so
    // dropping these leaves the opening.
    for (const TriangleIndices& tri : triangulator.Triangles())
        if (!(tri.a < nA && tri.b < nA && tri.c < nA)) indices.insert(indices.end(), {uint16_t(tri.a), uint16_t(tri.b), uint16_t(tri.c)});
    // Joins arc point i at base to point i at base + step. The strips do not wrap, because the
    // doorway is open at the floor.
    const auto band = [&](size_t base, size_t step) {
        for (size_t i = 0; i + 1 < nA; ++i) {
            const auto v = static_cast<uint16_t>(base + i);
            const auto st = static_cast<uint16_t>(step);
            indices.insert(indices.end(), {v, uint16_t(v + st), uint16_t(v + 1), uint16_t(v + 1), uint16_t(v + st), uint16_t(v + st + 1)});
        }
    };
    // Face outline to the surround's front edge, then the surround's front from outer to inner
    // arch, then the reveal from front to back.
    band(0, points.size());
    band(points.size(), nA);
    band(points.size() + nA, nA);
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, indices));
}

// Texture coordinates that carry on across a bend: the drop below yRef is added to the distance
// from the table centre. A point 200 below the podium top maps 200 farther out, as if the skirt
// were laid flat outward. A vertex on the centre line maps to the centre itself, which avoids
// dividing by zero.
void Environment::UnfoldRadially(MeshVertex& vertex, float yRef, const Point2D& origin, float tile) const {
    const double dx = vertex.x - TableCentre.X, dy = vertex.z - TableCentre.Y;
    const auto dist = static_cast<float>(std::hypot(dx, dy));
    if (dist == 0.0f) {
        vertex.u = static_cast<float>(TableCentre.X - origin.X) / tile;
        vertex.v = static_cast<float>(TableCentre.Y - origin.Y) / tile;
        return;
    }
    const float s = dist + (yRef - vertex.y);
    const auto qx = static_cast<float>(TableCentre.X + dx / dist * s);
    const auto qy = static_cast<float>(TableCentre.Y + dy / dist * s);
    vertex.u = (qx - static_cast<float>(origin.X)) / tile;
    vertex.v = (qy - static_cast<float>(origin.Y)) / tile;
}

// A positive panelStep raises the central panel above the band; a negative one lowers it.
bool Environment::BuildCeil1(MeshResource& resource) const {
    static constexpr CeilingStyle kStyle{1000.0f, 200.0f, {-2.0f, -0.5f, -0.1f}, {1.0f, 1.0f, 1.0f}, 0.94f, 0.94f, 0.97f};
    return BuildCeiling(resource, kStyle);
}

bool Environment::BuildCeil3(MeshResource& resource) const {
    static constexpr CeilingStyle kStyle{6500.0f, -350.0f, {-0.5f, -0.2f, -0.1f}, {1.0f, 0.5f, 0.7f}, 0.85f, 0.95f, 0.97f};
    return BuildCeiling(resource, kStyle);
}

// A band along the walls, a step and a central panel, all facing down into the room.
bool Environment::BuildCeiling(MeshResource& resource, const CeilingStyle& style) const {
    const size_t n = Outline.size();
    std::vector<Point2D> inner;
    // Ring 0 is the wall line, and rings 1 and 2 both lie on the inset line, one at band height
    // and one at panel height, so the band between rings 1 and 2 is the vertical step.
    GetInsetOutline(inner, style.inset);
    const float low = FloorLevel + WallHeight - 10.0f;
    const float panel = low + style.panelStep;
    const Point2D origin{TableCentre.X - Radius, TableCentre.Y - Radius};
    std::vector<MeshVertex> vertices;
    for (size_t i = 0; i < 3 * n; ++i) {
        const size_t j = i % n, ring = i / n;
        const Point2D& p = ring == 0 ? Outline[j] : inner[j];
        const Vec3 normal = Normalize({static_cast<float>(OutlineNormals[j].X), style.normalY[ring], static_cast<float>(OutlineNormals[j].Y)});
        float corner = 1.0f;
        // Arc ends and their neighbours take their own brightness factors. Wall-line ends use a
        // different factor from inset ends.
        if (CornerClass(j) == 2) corner = ring == 0 ? style.wallEndFactor : style.innerEndFactor;
        if (CornerClass(j) == 1) corner = style.nextToEndFactor;
        MeshVertex v{static_cast<float>(p.X), ring == 2 ? panel : low, static_cast<float>(p.Y), normal.x, normal.y, normal.z,
                     GreyColor(200.0f / 255.0f * style.brightness[ring] * corner), 0.0f, 0.0f};
        // With yRef at the panel, band vertices shift radially in texture by panelStep: 200
        // outward for the first style, 350 inward for the second.
        UnfoldRadially(v, panel, origin, 1000.0f);
        vertices.push_back(v);
    }
    // Its u and v match what UnfoldRadially gives at the centre: (TableCentre − origin)/1000 =
    // Radius/1000.
    MeshVertex centre{static_cast<float>(TableCentre.X), panel, static_cast<float>(TableCentre.Y), 0.0f, -1.0f, 0.0f, 0xFFFFFF, Radius / 1000.0f,
                      Radius / 1000.0f};
    vertices.push_back(centre);
    std::vector<uint16_t> indices;
    // Two closed bands, wall to inset and inset to panel, then a fan from the centre vertex (index
    // 3n) over ring 2.
    for (size_t m = 0; m < 2; ++m)
        for (size_t k = 0; k < n; ++k) {
            const size_t k1 = (k + 1) % n;
            indices.insert(indices.end(), {uint16_t(m * n + k), uint16_t((m + 1) * n + k1), uint16_t((m + 1) * n + k), uint16_t(m * n + k),
                                           uint16_t(m * n + k1), uint16_t((m + 1) * n + k1)});
        }
    for (size_t k = 0; k < n; ++k) indices.insert(indices.end(), {uint16_t(3 * n), uint16_t(2 * n + k), uint16_t(2 * n + (k + 1) % n)});
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, indices));
}

// A shallow cone under the ceiling over the table, its rim shaped like the room, its corners tinted blue.
bool Environment::BuildCeilLamp1(MeshResource& resource) const {
    const size_t n = Outline.size();
    std::vector<Point2D> rim;
    // The rim is the room plan shrunk so that arc ends lie 350 from the table centre. The appended
    // last point becomes the cone's white tip, 125 below the rim.
    ScaleOutline(rim, Outline, TableCentre, 350.0f / Radius);
    rim.push_back(TableCentre);
    const float height = FloorLevel + WallHeight + PodiumHeight;
    static constexpr uint32_t kCornerColours[3] = {0xFFFFFF, 0x6E6EC8, 0x7878FF};
    std::vector<MeshVertex> vertices;
    for (size_t i = 0; i <= n; ++i) {
        const uint32_t colour = i < n ? kCornerColours[CornerClass(i)] : 0xFFFFFF;
        vertices.push_back({static_cast<float>(rim[i].X), i < n ? height : height - 125.0f, static_cast<float>(rim[i].Y), 0.0f, -1.0f, 0.0f, colour,
                            0.0f, 0.0f});
    }
    std::vector<uint16_t> indices;
    // A fan from the tip (index n) over each rim edge, closed by the wrap.
    for (size_t k = 0; k < n; ++k) indices.insert(indices.end(), {uint16_t(n), uint16_t(k), uint16_t((k + 1) % n)});
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, indices));
}

// Pictures on the straight walls, laid out by the room style: three in the middle of the walls, or six in pairs.
bool Environment::BuildPosters(MeshResource& resource) const {
    // Room styles above 2 fall back to layout 0.
    const PosterLayout& layout = kPosterLayouts[roomStyle_ < 3 ? roomStyle_ : 0];
    const Point2D& p0 = Outline.front();
    const Point2D& pl = Outline.back();
    const double length = std::hypot(pl.X - p0.X, pl.Y - p0.Y);
    const Point2D e{(pl.X - p0.X) / length, (pl.Y - p0.Y) / length};
    // Distance 0 centres the poster on the wall; otherwise each poster is centred that far from a
    // wall end.
    const double d = layout.distance > 0.0f ? layout.distance : length / 2.0;
    const double halfWidth = layout.width / 2.0;
    // first[0] is centred d from p0 toward pl, and first[1] is its mirror, centred d from pl
    // toward p0. With one poster per wall only first[0] is used.
    const Point2D first[2][2] = {{{p0.X + e.X * (d - halfWidth), p0.Y + e.Y * (d - halfWidth)}, {p0.X + e.X * (d + halfWidth), p0.Y + e.Y * (d + halfWidth)}},
                                 {{pl.X - e.X * (d + halfWidth), pl.Y - e.Y * (d + halfWidth)}, {pl.X - e.X * (d - halfWidth), pl.Y - e.Y * (d - halfWidth)}}};
    const int perWall = layout.count / 3;
    const float top = FloorLevel + layout.centre + layout.height / 2.0f;
    const float bottom = FloorLevel + layout.centre - layout.height / 2.0f;
    std::vector<FlatVertex> vertices;
    std::vector<uint16_t> indices;
    for (int k = 0; k < layout.count; ++k) {
        // k / perWall picks the wall, turned 0, 120 or 240 degrees about the table centre; k %
        // perWall picks which end's poster.
        const float angle = static_cast<float>(k / perWall) * (2.0f * kPi / 3.0f);
        const Point2D a = Turn(first[k % perWall][0], TableCentre, angle);
        const Point2D b = Turn(first[k % perWall][1], TableCentre, angle);
        // Each poster takes the next uStep of the texture width: with three posters, 0–0.332,
        // 0.332–0.664 and 0.664–0.996.
        const float u0 = static_cast<float>(k) * layout.uStep, u1 = u0 + layout.uStep;
        const auto q = static_cast<uint16_t>(vertices.size());
        const auto ax = static_cast<float>(a.X), az = static_cast<float>(a.Y), bx = static_cast<float>(b.X), bz = static_cast<float>(b.Y);
        vertices.push_back({ax, top, az, 0xFFF0F0F0, u0, 0.0f});
        vertices.push_back({bx, top, bz, 0xFFF0F0F0, u1, 0.0f});
        vertices.push_back({bx, bottom, bz, 0xFFF0F0F0, u1, 1.0f});
        vertices.push_back({ax, bottom, az, 0xFFF0F0F0, u0, 1.0f});
        // Corners in order: a top, b top, b bottom, a bottom, split along the top-a to bottom-b
        // diagonal.
        indices.insert(indices.end(), {q, uint16_t(q + 1), uint16_t(q + 2), q, uint16_t(q + 2), uint16_t(q + 3)});
    }
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, indices));
}

// One tall strip far beyond the straight wall of sector 0, seen through its doorway.
bool Environment::BuildFarDecor(MeshResource& resource) const {
    const Point2D& p0 = Outline.front();
    const Point2D& pl = Outline.back();
    const double length = std::hypot(pl.X - p0.X, pl.Y - p0.Y);
    // The same quarter turn of the wall direction as N in BuildFlatWall.
    const Point2D nrm{(pl.Y - p0.Y) / length, -(pl.X - p0.X) / length};
    // a and b extend the wall line one wall length past each end, so the strip is three wall
    // lengths long (18000 by default), and they sit 7900 to the side opposite nrm.
    const Point2D a{2 * p0.X - pl.X - 7900.0 * nrm.X, 2 * p0.Y - pl.Y - 7900.0 * nrm.Y};
    const Point2D b{2 * pl.X - p0.X - 7900.0 * nrm.X, 2 * pl.Y - p0.Y - 7900.0 * nrm.Y};
    const float top = FloorLevel + 1.7f * WallHeight;
    const auto nx = static_cast<float>(nrm.X), nz = static_cast<float>(nrm.Y);
    // u runs 0 to 15 and v 0 to 1.5, so the texture repeats 15 times along the strip and one and a
    // half times up.
    const std::vector<MeshVertex> vertices{
        {static_cast<float>(a.X), FloorLevel, static_cast<float>(a.Y), nx, 0.0f, nz, 0xFFFFFF, 0.0f, 0.0f},
        {static_cast<float>(b.X), FloorLevel, static_cast<float>(b.Y), nx, 0.0f, nz, 0xFFFFFF, 15.0f, 0.0f},
        {static_cast<float>(a.X), top, static_cast<float>(a.Y), nx, 0.0f, nz, 0xFFFFFF, 0.0f, 1.5f},
        {static_cast<float>(b.X), top, static_cast<float>(b.Y), nx, 0.0f, nz, 0xFFFFFF, 15.0f, 1.5f}};
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, std::vector<uint16_t>{0, 2, 3, 0, 3, 1}));
}

// Colours for top, shadow, lip and foot, then the texture tile.
bool Environment::BuildPodium1(MeshResource& resource) const { return BuildPodium(resource, 0xC8C8C8, 0x969696, 0x3C3C3C, 0x8C8C8C, 2000.0f); }
bool Environment::BuildPodium2(MeshResource& resource) const { return BuildPodium(resource, 0xFFFFFF, 0xA6A6A6, 0x4D4D4D, 0xB2B2B2, 1000.0f); }

// The platform under the table: its top bounded by the podium outline, darker in a ring under the
// table, a 30 mm lip and a skirt down to the floor.
bool Environment::BuildPodium(MeshResource& resource, uint32_t base, uint32_t shadow, uint32_t lip, uint32_t foot, float tile) const {
    const TableGeometry& g = TableGeometry::Instance();
    const size_t n = Outline.size();
    std::vector<Point2D> edge, outer;
    // edge is the podium rim; outer lies 20% beyond it.
    ScaleOutline(edge, Outline, TableCentre, PodiumRadius / Radius);
    ScaleOutline(outer, edge, TableCentre, 1.2f);

    // In table coordinates the rectangle from (0, 0) to (wo, lo) is the table's outer edge, rails
    // included.
    const float a = static_cast<float>(g.CushionWidth) + static_cast<float>(g.RailWidth);
    const float wo = static_cast<float>(g.PlayingWidth) + 2.0f * a, lo = static_cast<float>(g.PlayingLength) + 2.0f * a;
    const Point2D corners[4] = {{0, 0}, {wo, 0}, {0, lo}, {wo, lo}};
    const float r = static_cast<float>(g.CornerArcRadius) * (g.GetTableKind() == 1 ? 3.0f : 5.0f);
    std::vector<Point2D> quarter;
    // Ten points of a quarter circle in the (−, −) quadrant, mirrored by sx and sy so each corner
    // bulges outward. Points alternate between the four corners.
    AppendArc(kPi, 3.0f * kPi / 2.0f, 10, 0.0, 0.0, r, quarter);
    std::vector<Point2D> points;
    for (const Point2D& q : quarter)
        for (int j = 0; j < 4; ++j) {
            const double sx = (j == 0 || j == 2) ? 1.0 : -1.0, sy = j < 2 ? 1.0 : -1.0;
            points.push_back({corners[j].X + sx * q.X, corners[j].Y + sy * q.Y});
        }
    // Three extra points along each straight side, r out from it, at a quarter, a half and three
    // quarters.
    const std::pair<Point2D, Point2D> sides[4] = {{{0, -r}, {wo, -r}}, {{wo + r, 0}, {wo + r, lo}}, {{-r, lo}, {-r, 0}}, {{wo, lo + r}, {0, lo + r}}};
    for (const auto& [from, to] : sides)
        for (double t : {0.25, 0.5, 0.75}) points.push_back({from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t});
    const size_t tableCount = points.size();
    const std::vector<Point2D> tableRing(points.begin(), points.end());
    // The shadow ring: the footprint shrunk about the table centre. Triangles inside it are all
    // shadow-coloured, and those between it and the footprint blend from base to shadow.
    ScaleOutline(points, tableRing, TableCentre, g.GetTableKind() == 1 ? 0.96f : 0.959f);
    // Point indices are footprint [0, T), shadow [T, 2T), edge [2T, 2T + n) and outer [2T + n, 2T
    // + 2n). The vertices share the first three ranges, then hold the lip and foot rings.
    points.insert(points.end(), edge.begin(), edge.end());
    points.insert(points.end(), outer.begin(), outer.end());
    Triangulator triangulator(points);
    triangulator.Triangulate(true);

    const float top = FloorLevel + PodiumHeight;
    // The offset is PodiumRadius + 2·PodiumHeight = 4400. The farthest unfolded point, a rim end
    // dropped the full podium height, lies 4200 out, so u and v stay positive.
    const Point2D origin{TableCentre.X - (PodiumRadius + 2.0f * PodiumHeight), TableCentre.Y - (PodiumRadius + 2.0f * PodiumHeight)};
    std::vector<MeshVertex> vertices;
    const auto add = [&](const Point2D& p, float height, const Vec3& normal, uint32_t colour) {
        MeshVertex v{static_cast<float>(p.X), height, static_cast<float>(p.Y), normal.x, normal.y, normal.z, colour, 0.0f, 0.0f};
        UnfoldRadially(v, top, origin, tile);
        vertices.push_back(v);
    };
    const Vec3 up{0.0f, 1.0f, 0.0f};
    for (size_t i = 0; i < tableCount; ++i) add(points[i], top, up, base);
    for (size_t i = tableCount; i < 2 * tableCount; ++i) add(points[i], top, up, shadow);
    for (size_t j = 0; j < n; ++j) add(edge[j], top, up, base);
    for (size_t j = 0; j < n; ++j) add(edge[j], top - 30.0f, {static_cast<float>(OutlineNormals[j].X), 0.0f, static_cast<float>(OutlineNormals[j].Y)}, lip);
    for (size_t j = 0; j < n; ++j) add(edge[j], FloorLevel, {static_cast<float>(OutlineNormals[j].X), 0.0f, static_cast<float>(OutlineNormals[j].Y)}, foot);

    // The outer ring only shapes the triangulation of the top. Its triangles, mapped onto the lip ring
    // that stands under the edge, would fold over one another; the lip is a band of its own instead.
    const size_t lipStart = 2 * tableCount + n;
    std::vector<uint16_t> indices;
    for (const TriangleIndices& t : triangulator.Triangles())
        if (t.a < lipStart && t.b < lipStart && t.c < lipStart) indices.insert(indices.end(), {uint16_t(t.a), uint16_t(t.b), uint16_t(t.c)});
    // Joins ring upper to ring lower with wrap: rim to lip, then lip to foot.
    const auto band = [&](size_t upper, size_t lower) {
        for (size_t k = 0; k < n; ++k) {
            const size_t k1 = (k + 1) % n;
            const auto f0 = uint16_t(lower + k), f1 = uint16_t(lower + k1), l0 = uint16_t(upper + k), l1 = uint16_t(upper + k1);
            indices.insert(indices.end(), {f0, l0, l1, f0, l1, f1});
        }
    };
    band(2 * tableCount, lipStart);
    band(lipStart, lipStart + n);
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, indices));
}

// The modelled lamp, centred on the vertical axis in its file, hung over the current table's centre
// and shaded in height bands: frosted diffuser, dark rim, enamel shade, stem and canopy.
bool Environment::BuildCeilLamp2(MeshResource& resource) const {
    // Drops any mesh the resource already holds before the clone writes into its slot.
    resource.ReleaseObject();
    gfx::ID3DXMesh* model = nullptr;
    // The file is loaded into system memory only as a source. The clone takes the resource's pool
    // or options and the MeshVertex layout, so the loop below can write MeshVertex fields.
    if (gfx::D3DXLoadMeshFromXA(ResourceController::GetSourceFolder() + "LampModel2.x", gfx::D3DXMESH_SYSTEMMEM, BuilderDevice(), &model) != gfx::S_OK ||
        !model)
        return false;
    const gfx::HRESULT cloned = model->CloneMeshFVF(resource.GetPoolOrOptions(), MeshVertex::FVF, BuilderDevice(), &resource.ObjectSlot());
    // Released whether or not the clone succeeded; the clone is a separate mesh.
    model->Release();
    gfx::ID3DXMesh* lamp = resource.GetObject();
    if (cloned != gfx::S_OK || !lamp) return false;
    MeshVertex* vertices = nullptr;
    if (lamp->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices)) != gfx::S_OK || !vertices) return false;
    const size_t count = lamp->GetNumVertices();
    Vec3 low{vertices[0].x, vertices[0].y, vertices[0].z}, high = low;
    for (size_t i = 1; i < count; ++i) {
        low = {std::min(low.x, vertices[i].x), std::min(low.y, vertices[i].y), std::min(low.z, vertices[i].z)};
        high = {std::max(high.x, vertices[i].x), std::max(high.y, vertices[i].y), std::max(high.z, vertices[i].z)};
    }
    const Vec3 centre{(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f, (low.z + high.z) / 2.0f};
    const Vec3 size{high.x - low.x, high.y - low.y, high.z - low.z};
    // Half the box's horizontal diagonal, so rho is at most 1.
    const float reach = std::sqrt(size.x * size.x + size.z * size.z) / 2.0f;
    for (size_t i = 0; i < count; ++i) {
        MeshVertex& v = vertices[i];
        // A model flat in height or a single point has no bands to tell apart: it counts as their middle.
        const float t = size.y > 0.0f ? (v.y - centre.y) / size.y : 0.0f;
        const float rho = reach > 0.0f ? std::hypot(v.x - centre.x, v.z - centre.z) / reach : 0.0f;
        // t runs from −0.5 at the bottom to 0.5 at the top. The lowest fifth and the band from
        // −0.3 to −0.26 each split by radius into an outer and an inner colour; above that, the
        // rest of the lower half and the upper half take one colour each.
        if (t < -0.3f)
            v.color = rho > 0.65f ? 0x363600 : 0x4D804D;
        else if (t < -0.26f)
            v.color = rho >= 0.67f ? 0x333300 : 0x4D804D;
        else
            v.color = t < 0.0f ? 0x333300 : 0x666600;
        // Only x and z move, so the lamp hangs at the height modelled in the file.
        v.x += static_cast<float>(TableCentre.X);
        v.z += static_cast<float>(TableCentre.Y);
    }
    lamp->UnlockVertexBuffer();
    return true;
}
