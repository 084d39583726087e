/*
 * Builds the table's body meshes from the TableGeometry singleton: the slate with its six pocket
 * holes, the cloth coats lining the first corner and first middle pocket, the apron under the bed,
 * and two leg styles. Outlines are 2D points whose X and Y become a vertex's x and z, with height
 * on y. Each builder fills MeshVertex and 16-bit index arrays, makes the mesh with CreateBuiltMesh
 * and hands it to the resource through StoreBuiltMesh. Legs are modelled once, at the corner
 * nearest the origin, and GetLegTransform moves that one mesh to each of six places.
 */
#include "engine3d/resources/TableBodyMeshes.h"

#include "engine3d/resources/BuiltMesh.h"
#include "engine3d/scene/OutlineHelpers.h"
#include "engine3d/scene/TableGeometry.h"
#include "engine3d/scene/Triangulator.h"
#include "engine3d/resources/VertexFormats.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Points per pocket arc in the slate; BuildTableSlate's indices rely on it, since index /
// kArcPoints names the arc and index % kArcPoints the place on it.
constexpr int kArcPoints = 30;

// Heights on y: the bed's underside lies BedDepth below the rail top, the pocket floor lies
// PocketFloorHeight above that, and the apron's bottom lies ApronHeight lower still.
double PocketFloor(const TableGeometry& g) { return g.RailHeight - g.BedDepth + g.PocketFloorHeight; }
double BedUnderside(const TableGeometry& g) { return g.RailHeight - g.BedDepth; }
double ApronBottom(const TableGeometry& g) { return BedUnderside(g) - g.ApronHeight; }

// Returns the zero vector for coinciding points, so a normal built from it keeps only its vertical
// part.
Point2D UnitFromTo(const Point2D& from, const Point2D& to) {
    const double dx = to.X - from.X;
    const double dy = to.Y - from.Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0)
        return {0.0, 0.0};
    return {dx / length, dy / length};
}

// Two triangles, b,b+1,b+2 and b,b+2,b+3, over four consecutive vertices given in order round the
// quad.
void AppendQuad(std::vector<uint16_t>& indices, uint16_t b) {
    indices.insert(indices.end(), {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)});
}

// A slate corner's shading: the ends of each hole arc darken where the cloth turns down into the hole.
uint32_t SlateArcColor(int i) {
    // fromEnd is the distance to the nearer end of the arc: with 30 points, i = 0 or 29 gives the
    // near-black 0x232323, i = 1 or 28 grey 80/255, i = 2 or 27 grey 135/255, and every other
    // point 0xFAFAFA.
    const int fromEnd = std::min(i, kArcPoints - 1 - i);
    if (fromEnd == 0)
        return 0x232323;
    if (fromEnd <= 2)
        return GreyColor(static_cast<float>(25 + 55 * fromEnd) / 255.0f);
    return 0xFAFAFA;
}

// One ring of a leg: size scales the section about its centre, step sets the ring's height (a
// positive step descends that far below the previous ring; zero or negative places the ring -step
// above the floor), and shade scales its grey.
struct LegProfileRow {
    float size;
    float step;
    float shade;
};

// Square pool leg, used with sizeFactor 1: the 50 in the second row puts that ring 50 below the
// apron, and {0.5, -80} puts a ring 80 above the floor.
constexpr LegProfileRow kPoolLeg[] = {{1.0f, 0, 0.9f},   {1.0f, 50, 1.0f},  {0.8f, 20, 0.75f},  {0.8f, 20, 0.8f},
                                      {1.0f, 20, 1.0f},  {1.0f, 20, 1.0f},  {0.8f, 20, 0.8f},   {0.5f, -80, 1.1f},
                                      {0.6f, -70, 1.0f}, {0.6f, -60, 1.0f}, {0.5f, -50, 0.75f}, {0.6f, -40, 0.9f},
                                      {0.6f, -1, 0.8f}};

// Round leg rows; BuildLeg10ft multiplies each size by 0.65/11, so size 11 gives 0.65 and size 17
// about 1.0 of the circle's radius.
constexpr LegProfileRow kSnookerLeg[] = {
    {17, 0, 1.0f},     {17, 40, 1.0f},         {11, 0.5f, 0.5f}, {11, 25, 0.7f},    {14.1f, 12, 0.9f},
    {15.6f, 9, 1.0f},  {16, 8, 1.1f},          {16, 15, 1.2f},   {15.6f, 8, 0.9f},  {14.1f, 9, 0.4f},
    {11, 12, 0.5f},    {11, 25, 0.7f},         {15, 10, 1.1f},   {17, 12, 1.2f},    {17, 40, 1.3f},
    {16, 50, 1.0f},    {10.5f, -100.5f, 0.7f}, {9, -100, 0.4f},  {9, -78.5f, 0.6f}, {10.5f, -78, 0.8f},
    {12, -68, 1.0f},   {13, -63, 1.1f},        {13, -43, 1.0f},  {12, -38, 0.7f},   {10.5f, -30, 0.4f},
    {9, -29.5f, 0.6f}, {9, -0.1f, 0.7f}};

// A turned leg: the section scaled for each profile row, rings stacked from the apron to the floor.
gfx::ID3DXMesh* BuildLeg(uint32_t options, const std::vector<Point2D>& section, const LegProfileRow* rows,
                         size_t rowCount, float sizeFactor, float colorFactor) {
    const TableGeometry& g = TableGeometry::Instance();
    // x0 is the leg's near edge on both axes and q its centre; the leg is built at the corner
    // nearest the origin.
    const double x0 = g.RailWidth + g.LegInset;
    const double q = x0 + g.LegWidth / 2.0;
    const double top = ApronBottom(g);
    const double floor = -g.TableHeight;
    const size_t M = section.size();
    std::vector<MeshVertex> vertices;
    double height = top;
    for (size_t j = 0; j < rowCount; ++j) {
        // The first ring stays at the apron's bottom and the last is pinned to the floor, whatever
        // their steps say; with kPoolLeg the ring for {0.5, -80} lands at floor + 80.
        if (j == rowCount - 1)
            height = floor;
        else if (j > 0)
            height = rows[j].step > 0.0f ? height - rows[j].step : floor - rows[j].step;
        std::vector<Point2D> ring;
        ScaleOutline(ring, section, {q, q}, rows[j].size * sizeFactor);
        // t runs from 0 at the top ring to 1 at the floor, and min(2t, 1) darkens the upper half:
        // the top ring is black, and with 13 rows ring 3 (t = 0.25) gets half its shade.
        const float t = static_cast<float>(j) / static_cast<float>(rowCount - 1);
        const uint32_t color = GreyColor(rows[j].shade * std::min(2.0f * t, 1.0f) * colorFactor);
        for (const Point2D& p : ring) {
            // Normals point out from the leg's axis and tilt further downward the nearer the ring
            // is to the floor.
            const Vec3 n = Normalize({static_cast<float>(p.X - q), -0.5f * t, static_cast<float>(p.Y - q)});
            // u alternates 0 and 1 by vertex index; both sections have an even point count, so
            // each ring starts at u = 0.
            const auto u = static_cast<float>(vertices.size() % 2);
            // v is the ring's share of the drop from the apron to the floor.
            const auto v = static_cast<float>((top - height) / (top - floor));
            vertices.push_back({static_cast<float>(p.X), static_cast<float>(height), static_cast<float>(p.Y), n.x, n.y,
                                n.z, color, u, v});
        }
    }
    std::vector<uint16_t> indices;
    // Each section edge of each ring pair becomes two triangles, and (p + 1) % M joins the last
    // point to the first; all vertex indices must fit in 16 bits.
    for (size_t j = 0; j + 1 < rowCount; ++j)
        for (size_t p = 0; p < M; ++p) {
            const auto b = static_cast<uint16_t>(j * M);
            const auto p0 = static_cast<uint16_t>(p);
            const auto p1 = static_cast<uint16_t>((p + 1) % M);
            const auto m = static_cast<uint16_t>(M);
            indices.insert(indices.end(), {uint16_t(b + p0), uint16_t(b + p1), uint16_t(b + m + p0), uint16_t(b + p1),
                                           uint16_t(b + m + p1), uint16_t(b + m + p0)});
        }
    // Unlike the coats, a leg uses the options its caller takes from the resource.
    return CreateBuiltMesh(options, vertices, indices);
}

}  // namespace

// The slate top lies at y = 0, its outline made of the six pocket arcs and the jaw mouth points,
// and each hole gets a wall that drops to -HoleWallDepth.
bool BuildTableSlate(MeshBuilder&, MeshResource& resource) {
    const TableGeometry& g = TableGeometry::Instance();
    // Order matters: arcs 0 to 3 are corners and 4 and 5 middles, and arc k belongs to pockets[k].
    const PocketShape* pockets[6] = {&g.CornerPockets[0], &g.CornerPockets[1], &g.CornerPockets[2],
                                     &g.CornerPockets[3], &g.MiddlePockets[0], &g.MiddlePockets[1]};
    const auto chm = static_cast<float>(g.CornerHalfMouth);
    const auto mpr = static_cast<float>(g.MiddlePocketRadius);
    // a1 is the angle at which the corner's mouth circle meets its first jaw; the corner arc
    // sweeps from -a1 to π/2 + a1, a quarter turn widened by a1 at each end, while the middle arc
    // sweeps from -a2 to a2.
    const float a1 = std::asin(
        static_cast<float>((g.CornerPockets[0].Centre.X - g.CornerPockets[0].Jaw1Back.X) / g.CornerHalfMouth));
    const float a2 = std::acos(
        static_cast<float>((g.MiddlePockets[0].Jaw1Back.X - g.MiddlePockets[0].Centre.X) / g.MiddlePocketRadius));

    std::vector<Point2D> arcs[6];
    for (int i = 0; i < kArcPoints; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kArcPoints - 1);
        const float u = -a1 + t * (2.0f * a1 + kPi / 2.0f);
        const float w = -a2 + t * (2.0f * a2);
        const double cx = chm * std::cos(u), cy = chm * std::sin(u);
        const double mx = mpr * std::cos(w), my = mpr * std::sin(w);
        // The first corner's offsets are mirrored by sign for the other corners, and the first
        // middle's for the second: arcs 1, 2 and 5 flip one axis and arc 3 flips both.
        const double offsets[6][2] = {{cx, cy}, {-cx, cy}, {cx, -cy}, {-cx, -cy}, {mx, my}, {-mx, my}};
        for (int k = 0; k < 6; ++k)
            arcs[k].push_back({pockets[k]->Centre.X + offsets[k][0], pockets[k]->Centre.Y + offsets[k][1]});
    }
    // Layout: 180 arc points, arc by arc, then the two jaw mouth points of each pocket; the vertex
    // array follows the same order.
    std::vector<Point2D> points;
    for (const auto& arc : arcs)
        points.insert(points.end(), arc.begin(), arc.end());
    for (const PocketShape* pocket : pockets) {
        points.push_back(pocket->Jaw1Mouth);
        points.push_back(pocket->Jaw2Mouth);
    }
    Triangulator triangulator(points);
    triangulator.Triangulate(false);

    const double centreX = g.RailWidth + g.CushionWidth + g.PlayingWidth / 2.0;
    const double centreY = g.RailWidth + g.CushionWidth + g.PlayingLength / 2.0;
    // Planar mapping of x and z at 1/120 per unit. A vertex below the top is first pushed away
    // from the playing area's centre by s = 1 - 1.5*y/d, so a wall bottom at y = -4 lying 100
    // units out maps as if 106 out; without this a wall's top and bottom would share their texture
    // coordinates.
    const auto texCoord = [&](MeshVertex& v) {
        double x = v.x, y = v.z;
        if (v.y != 0.0f) {
            const double d = std::sqrt((x - centreX) * (x - centreX) + (y - centreY) * (y - centreY));
            const double s = 1.0 - 1.5 * v.y / d;
            x = centreX + (x - centreX) * s;
            y = centreY + (y - centreY) * s;
        }
        v.u = static_cast<float>(x / 120.0);
        v.v = static_cast<float>(y / 120.0);
    };
    std::vector<MeshVertex> vertices;
    for (size_t i = 0; i < points.size(); ++i) {
        // Top vertices face straight up, and only the arc points take shaded colours, set by their
        // place on their own arc.
        const uint32_t color = i < 6 * kArcPoints ? SlateArcColor(int(i % kArcPoints)) : 0xFAFAFA;
        MeshVertex v{static_cast<float>(points[i].X),
                     0.0f,
                     static_cast<float>(points[i].Y),
                     0.0f,
                     1.0f,
                     0.0f,
                     color,
                     0.0f,
                     0.0f};
        texCoord(v);
        vertices.push_back(v);
    }
    // The wall's lower ring repeats each arc point at -HoleWallDepth in black, with a normal
    // toward its pocket's centre tilted slightly up; point i's copy has index points.size() + i.
    const auto holeBottom = static_cast<float>(-g.HoleWallDepth);
    for (size_t i = 0; i < 6 * kArcPoints; ++i) {
        const Point2D toCentre = UnitFromTo(points[i], pockets[i / kArcPoints]->Centre);
        const Vec3 n = Normalize({static_cast<float>(toCentre.X), 0.2f, static_cast<float>(toCentre.Y)});
        MeshVertex v{
            static_cast<float>(points[i].X), holeBottom, static_cast<float>(points[i].Y), n.x, n.y, n.z, 0, 0.0f, 0.0f};
        texCoord(v);
        vertices.push_back(v);
    }

    std::vector<uint16_t> indices;
    for (const TriangleIndices& t : triangulator.Triangles()) {
        // A triangle with all three corners on one arc would cover that pocket's hole, so it is
        // dropped.
        const bool oneArc = t.a < 6 * kArcPoints && t.b < 6 * kArcPoints && t.c < 6 * kArcPoints &&
                            t.a / kArcPoints == t.b / kArcPoints && t.b / kArcPoints == t.c / kArcPoints;
        if (!oneArc)
            indices.insert(indices.end(), {uint16_t(t.a), uint16_t(t.b), uint16_t(t.c)});
    }
    const auto wall = static_cast<uint16_t>(points.size());
    for (int arc = 0; arc < 6; ++arc) {
        // Arcs mirrored on a single axis run the other way round, so their wall triangles take the
        // reverse winding to face the same way as the rest.
        const bool mirrored = arc == 1 || arc == 2 || arc == 5;
        for (int j = 0; j + 1 < kArcPoints; ++j) {
            const auto i = static_cast<uint16_t>(arc * kArcPoints + j);
            if (!mirrored)
                indices.insert(indices.end(), {i, uint16_t(wall + i), uint16_t(i + 1), uint16_t(i + 1),
                                               uint16_t(wall + i), uint16_t(wall + i + 1)});
            else
                indices.insert(indices.end(), {i, uint16_t(i + 1), uint16_t(wall + i), uint16_t(i + 1),
                                               uint16_t(wall + i + 1), uint16_t(wall + i)});
        }
    }
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, indices));
}

// Unfolds a coat into texture space, in the same order as BuildCoat's vertices: N top points, then
// N lower points, then the pocket-floor point and the underside point. The first mouthCount
// outline points are the mouth and the rest the outer body; outline[0] must differ from
// outline[mouthCount - 1], since their chord sets the unfolding direction.
void MakeCoatTexCoords(const std::vector<Point2D>& outline, size_t mouthCount, std::vector<Point2D>& texCoords) {
    const TableGeometry& g = TableGeometry::Instance();
    const size_t c = mouthCount;
    const double dx = outline[0].X - outline[c - 1].X;
    const double dy = outline[0].Y - outline[c - 1].Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // n is perpendicular to the chord from the mouth's last point to its first.
    const Point2D n{dy / length, -dx / length};
    const double mouthDepth = g.BedDepth - g.PocketFloorHeight;
    texCoords.assign(outline.begin(), outline.end());
    // Lower mouth points move along n by their drop to the pocket floor, and body points move
    // against n by the bed's depth, so each wall opens out flat beside the top.
    for (size_t i = 0; i < c; ++i)
        texCoords.push_back({outline[i].X + n.X * mouthDepth, outline[i].Y + n.Y * mouthDepth});
    for (size_t i = c; i < outline.size(); ++i)
        texCoords.push_back({outline[i].X - n.X * g.BedDepth, outline[i].Y - n.Y * g.BedDepth});

    double minX = texCoords[0].X, maxX = minX, minY = texCoords[0].Y;
    for (const Point2D& p : texCoords) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
    }
    // One scale, taken from the X span, serves both axes, so X spans 0 to 1 and Y starts at 0 and
    // keeps its proportion.
    const auto scale = static_cast<float>(1.0 / (maxX - minX));
    for (Point2D& p : texCoords)
        p = {(p.X - minX) * scale, (p.Y - minY) * scale};
    // A chord along the table leaves the texture's v half used: the coat then runs it twice.
    const bool alongTable = std::fabs(dx) / length <= 0.1;
    // The pocket-floor point takes u = 1 and, along the table, v midway between the mouth's ends;
    // the underside point takes (0, 0).
    texCoords.push_back(alongTable ? Point2D{1.0, (texCoords[c - 1].Y + texCoords[0].Y) / 2.0} : Point2D{1.0, 1.0});
    texCoords.push_back({0.0, 0.0});
    if (alongTable)
        for (Point2D& p : texCoords)
            p.Y *= 2.0;
}

// Builds a pocket's cloth. A top face at rail height covers the whole outline, walls run down to
// the pocket floor round the mouth and to the bed's underside round the body, and two fans close
// the bottoms. Vertices [0, N) are the top, [N, 2N) the lower copy, 2N the pocket-floor point and
// 2N + 1 the underside point.
gfx::ID3DXMesh* BuildCoat(const std::vector<Point2D>& outline, size_t mouthCount, const Point2D& floorPoint,
                          const Point2D& mouthCentre, const Point2D& bodyCentre) {
    const TableGeometry& g = TableGeometry::Instance();
    const size_t N = outline.size();
    const size_t c = mouthCount;
    // Table kind 1 uses a slightly darker cloth base.
    const uint32_t base = g.TableKind == 1 ? 0xF5F5F5 : 0xFAFAFA;
    std::vector<Point2D> texCoords;
    MakeCoatTexCoords(outline, c, texCoords);
    Triangulator triangulator(outline);
    triangulator.Triangulate(false);

    const auto top = static_cast<float>(g.RailHeight);
    const auto pocketFloor = static_cast<float>(PocketFloor(g));
    const auto bedUnderside = static_cast<float>(BedUnderside(g));
    std::vector<MeshVertex> vertices(2 * N + 2);
    for (size_t i = 0; i < N; ++i) {
        const bool mouth = i < c;
        const bool mouthEnd = i == 0 || i == c - 1;
        // Mouth normals lean toward mouthCentre and body normals away from bodyCentre; the lower
        // ring's normals keep less of their upward part (0.5 at the mouth, 0.25 on the body).
        const Point2D u = mouth ? UnitFromTo(outline[i], mouthCentre) : UnitFromTo(bodyCentre, outline[i]);
        const Vec3 n = Normalize({static_cast<float>(u.X), 1.0f, static_cast<float>(u.Y)});
        const Vec3 lower = Normalize({n.x, n.y * (mouth ? 0.5f : 0.25f), n.z});
        const auto x = static_cast<float>(outline[i].X);
        const auto y = static_cast<float>(outline[i].Y);
        // The mouth's top is brightest, with its two end points at 0.95, and its lower ring is
        // dark (0.4, ends 0.2); the body is 0.8 on top and full base below.
        const uint32_t topColor = mouth ? ScaleColor(base, mouthEnd ? 0.95f : 1.0f) : ScaleColor(base, 0.8f);
        const uint32_t lowerColor = mouth ? ScaleColor(base, mouthEnd ? 0.2f : 0.4f) : base;
        vertices[i] = {x, top, y, n.x, n.y, n.z, topColor, 0.0f, 0.0f};
        vertices[N + i] = {x, mouth ? pocketFloor : bedUnderside, y, lower.x, lower.y, lower.z, lowerColor, 0.0f, 0.0f};
    }
    const auto fx = static_cast<float>(floorPoint.X);
    const auto fy = static_cast<float>(floorPoint.Y);
    vertices[2 * N] = {fx, pocketFloor, fy, 0.0f, 1.0f, 0.0f, ScaleColor(base, 0.1f), 0.0f, 0.0f};
    vertices[2 * N + 1] = {fx, bedUnderside, fy, 0.0f, -1.0f, 0.0f, base, 0.0f, 0.0f};
    for (size_t k = 0; k < vertices.size(); ++k) {
        vertices[k].u = static_cast<float>(texCoords[k].X);
        vertices[k].v = static_cast<float>(texCoords[k].Y);
    }

    std::vector<uint16_t> indices;
    const auto add = [&](size_t a, size_t b, size_t d) {
        indices.insert(indices.end(), {uint16_t(a), uint16_t(b), uint16_t(d)});
    };
    // The top cap comes from triangulating the outline, whose indices match the top vertices;
    // triangles lying wholly on the mouth would cap the pocket opening and are skipped.
    for (const TriangleIndices& t : triangulator.Triangles())
        if (!(t.a < c && t.b < c && t.c < c))
            add(t.a, t.b, t.c);
    // Fan over the pocket floor from point 2N across the lower mouth points.
    for (size_t k = 0; k + 1 < c; ++k)
        add(2 * N, N + k + 1, N + k);
    // Fan under the bed from point 2N + 1 across the lower body points N + c to 2N - 1, giving N -
    // c - 1 triangles.
    for (size_t k = 0; k + 2 < N - c + 1; ++k)
        add(2 * N + 1, N + c + k, N + c + k + 1);
    // Mouth and body wall strips, two triangles per outline edge between a top point and its lower
    // copy.
    for (size_t k = 0; k + 1 < c; ++k) {
        add(k, N + k, k + 1);
        add(k + 1, N + k, N + k + 1);
    }
    for (size_t k = c; k + 1 < N; ++k) {
        add(k, k + 1, N + k);
        add(k + 1, N + k + 1, N + k);
    }
    // The last four triangles close the seams where the mouth's ends meet the body: between points
    // 0 and c, and between c - 1 and N - 1.
    add(0, N + c, N);
    add(N + c, 0, c);
    add(c - 1, N + c - 1, N - 1);
    add(N - 1, N + c - 1, 2 * N - 1);
    // A coat always uses the managed pool, whatever the resource asks for.
    return CreateBuiltMesh(gfx::D3DXMESH_MANAGED, vertices, indices);
}

// Corner coat for the first corner pocket: the mouth is Jaw1Back, an arc about ArcCentre from π/2
// + A to 2π - A with A = 45° + CornerJawAngle, and then Jaw2Back.
bool BuildCoatCorner(MeshBuilder&, MeshResource& resource) {
    const TableGeometry& g = TableGeometry::Instance();
    const PocketShape& pocket = g.CornerPockets[0];
    float A = 0.0f;
    DegreesToRadians(A, 45.0 + g.CornerJawAngle);
    // rc rounds the body's outer corner: a quarter circle centred at (rc, rc) between the edge
    // points on x = 0 and y = 0.
    const auto rc = static_cast<float>((g.TableKind == 1 ? 2.5 : 2.2) * g.CornerArcRadius);
    std::vector<Point2D> outline{pocket.Jaw1Back};
    AppendArc(kPi / 2.0f + A, 2.0f * kPi - A, 20, pocket.ArcCentre.X, pocket.ArcCentre.Y,
              static_cast<float>(g.CornerArcRadius), outline);
    outline.push_back(pocket.Jaw2Back);
    const size_t mouthCount = outline.size();
    outline.push_back({0.0, pocket.Jaw1Back.Y});
    AppendArc(kPi, 3.0f * kPi / 2.0f, 22, rc, rc, rc, outline);
    outline.push_back({pocket.Jaw2Back.X, 0.0});
    // The pocket-floor point sits where the two jaw backs' coordinates cross, and the pocket
    // centre orients both the mouth and the body normals.
    return StoreBuiltMesh(
        resource, BuildCoat(outline, mouthCount, {pocket.Jaw2Back.X, pocket.Jaw1Back.Y}, pocket.Centre, pocket.Centre));
}

// Middle coat: the mouth runs Jaw2Back, the arc about ArcCentre, then Jaw1Back; the body reaches
// gap beyond each jaw back along y and turns to x = 0 through two quarter circles of radius rm.
bool BuildCoatMiddle(MeshBuilder&, MeshResource& resource) {
    const TableGeometry& g = TableGeometry::Instance();
    const PocketShape& pocket = g.MiddlePockets[0];
    float B = 0.0f;
    DegreesToRadians(B, g.MiddleJawAngle);
    const double h = pocket.Jaw2Back.Y - pocket.Centre.Y;
    // rm is a share of h, the centre-to-jaw distance: 0.7 for table kind 1, 0.5 otherwise.
    const auto rm = static_cast<float>((g.TableKind == 1 ? 0.7 : 0.5) * h);
    const double gap = g.MiddleGap;
    std::vector<Point2D> outline{pocket.Jaw2Back};
    AppendArc(kPi / 2.0f + B, 3.0f * kPi / 2.0f - B, 20, pocket.ArcCentre.X, pocket.ArcCentre.Y,
              static_cast<float>(g.MiddleArcRadius), outline);
    outline.push_back(pocket.Jaw1Back);
    const size_t mouthCount = outline.size();
    outline.push_back({pocket.Jaw2Back.X, pocket.Jaw2Back.Y + gap});
    AppendArc(kPi / 2.0f, kPi, 10, rm, pocket.Jaw2Back.Y + gap - rm, rm, outline);
    AppendArc(kPi, 3.0f * kPi / 2.0f, 10, rm, pocket.Jaw1Back.Y - gap + rm, rm, outline);
    outline.push_back({pocket.Jaw1Back.X, pocket.Jaw1Back.Y - gap});
    // Mouth normals lean toward ArcCentre, while body normals lean away from the pocket's Centre.
    return StoreBuiltMesh(resource, BuildCoat(outline, mouthCount, {pocket.Jaw2Back.X, pocket.Centre.Y},
                                              pocket.ArcCentre, pocket.Centre));
}

// Apron: a box narrowing downward from the bed's underside to the apron's bottom; its top corners
// sit 5 units into the rail from its inner edge, and the bottom ones sit LegInset further in.
bool BuildApron(MeshBuilder&, MeshResource& resource) {
    const TableGeometry& g = TableGeometry::Instance();
    const double r = g.RailWidth;
    const double i = g.LegInset;
    const double Wo = g.PlayingWidth + 2.0 * (g.CushionWidth + r);
    const double Lo = g.PlayingLength + 2.0 * (g.CushionWidth + r);
    const auto top = static_cast<float>(BedUnderside(g));
    const auto bottom = static_cast<float>(ApronBottom(g));
    const auto corner = [&](double x, double y, float h) {
        return Vec3{static_cast<float>(x), h, static_cast<float>(y)};
    };
    const Vec3 P[8] = {corner(r - 5, r - 5, top),
                       corner(Wo - r + 5, r - 5, top),
                       corner(Wo - r + 5, Lo - r + 5, top),
                       corner(r - 5, Lo - r + 5, top),
                       corner(r - 5 + i, r - 5 + i, bottom),
                       corner(Wo - r + 5 - i, r - 5 + i, bottom),
                       corner(Wo - r + 5 - i, Lo - r + 5 - i, bottom),
                       corner(r - 5 + i, Lo - r + 5 - i, bottom)};
    // Quad 0 is the top, 1 the bottom and 2 to 5 the sides; each quad gets four vertices of its
    // own, so it keeps a flat normal from the cross product of its first two edges.
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {3, 0, 4, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}};
    constexpr float kSideU[4] = {0, 1, 1, 0};
    constexpr float kSideV[4] = {0, 0, 1, 1};
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    for (int q = 0; q < 6; ++q) {
        const Vec3& a = P[quads[q][0]];
        const Vec3& b = P[quads[q][1]];
        const Vec3& c = P[quads[q][2]];
        const Vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z};
        const Vec3 e2{c.x - a.x, c.y - a.y, c.z - a.z};
        const Vec3 normal =
            Normalize({e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x});
        AppendQuad(indices, static_cast<uint16_t>(vertices.size()));
        for (int k = 0; k < 4; ++k) {
            const Vec3& p = P[quads[q][k]];
            MeshVertex v{p.x, p.y, p.z, normal.x, normal.y, normal.z, 0, 0.0f, 0.0f};
            // The top keeps colour 0 and the bottom takes 0xC8C8C8, both untextured. The sides get
            // full colour, a 0 to 1 texture square with v = 0 on the top edge, and normals whose
            // vertical part is set to 0.3 at the top edge and 0.5 at the bottom.
            if (q == 1)
                v.color = 0xC8C8C8;
            if (q >= 2) {
                const Vec3 n = Normalize({normal.x, k < 2 ? 0.3f : 0.5f, normal.z});
                v = {p.x, p.y, p.z, n.x, n.y, n.z, 0xFAFAFA, kSideU[k], kSideV[k]};
            }
            vertices.push_back(v);
        }
    }
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, indices));
}

// Pool leg: a square section LegWidth across, with its greys scaled to 200/255.
bool BuildLeg9ft(MeshBuilder&, MeshResource& resource) {
    const TableGeometry& g = TableGeometry::Instance();
    const double x0 = g.RailWidth + g.LegInset;
    const double x1 = x0 + g.LegWidth;
    const std::vector<Point2D> square{{x0, x0}, {x1, x0}, {x1, x1}, {x0, x1}};
    return StoreBuiltMesh(
        resource, BuildLeg(resource.GetPoolOrOptions(), square, kPoolLeg, std::size(kPoolLeg), 1.0f, 200.0f / 255.0f));
}

// Round leg, built from a circle of diameter LegWidth at full shade.
bool BuildLeg10ft(MeshBuilder&, MeshResource& resource) {
    const TableGeometry& g = TableGeometry::Instance();
    const double q = g.RailWidth + g.LegInset + g.LegWidth / 2.0;
    // Fourteen distinct points round the circle: a closing point that repeated the first would
    // give every ring pair two triangles of no area.
    std::vector<Point2D> circle;
    AppendArc(0.0f, 2.0f * kPi * 13.0f / 14.0f, 14, q, q, static_cast<float>(g.LegWidth / 2.0), circle);
    return StoreBuiltMesh(resource, BuildLeg(resource.GetPoolOrOptions(), circle, kSnookerLeg, std::size(kSnookerLeg),
                                             0.65f / 11.0f, 1.0f));
}

// Indices 0 to 3 move the leg to the four corners in turn round the table, and 4 and 5 move it to
// mid-length on either side; any other index is treated as 0. XP = W + 2c - 2i - e puts leg 1's
// far edge RailWidth + LegInset in from the table's far outer edge, mirroring leg 0.
void GetLegTransform(gfx::D3DXMATRIX& out, int legIndex) {
    const TableGeometry& g = TableGeometry::Instance();
    const double W = g.PlayingWidth, L = g.PlayingLength, c = g.CushionWidth, i = g.LegInset, e = g.LegWidth;
    const double XP = W + 2 * c - 2 * i - e;
    const double ZP = L + 2 * c - 2 * i - e;
    const double ZM = (L + 2 * c - 2 * i) / 2 - e;
    const double offsets[6][2] = {{0, 0}, {XP, 0}, {XP, ZP}, {0, ZP}, {0, ZM}, {XP, ZM}};
    if (legIndex < 0 || legIndex > 5)
        legIndex = 0;
    gfx::D3DXMatrixTranslation(&out, static_cast<float>(offsets[legIndex][0]), 0.0f,
                               static_cast<float>(offsets[legIndex][1]));
}
