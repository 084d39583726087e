#include "engine3d/resources/Environment.h"

#include "engine3d/resources/BuiltMesh.h"
#include "engine3d/scene/OutlineHelpers.h"
#include "engine3d/scene/TableGeometry.h"
#include "engine3d/scene/VertexFormats.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kArcPoints = 21;

}  // namespace

void Environment::Init() {
    FloorWidth = 12000.0;
    FloorLength = 12000.0;
    PodiumHeight = 200.0f;
    PodiumRadius = 4000.0f;
    WallHeight = 4000.0f;
    Radius = GetRadius();
}

float Environment::GetRadius() const {
    const double halfWidth = FloorWidth * 0.5, halfLength = FloorLength * 0.5;
    return static_cast<float>(std::sqrt(halfWidth * halfWidth + halfLength * halfLength));
}

void Environment::Build() {
    const TableGeometry& g = TableGeometry::Instance();
    TableCentre = {g.PlayingWidth * 0.5 + g.CushionWidth + g.RailWidth, g.PlayingLength * 0.5 + g.CushionWidth + g.RailWidth};
    FloorLevel = -(static_cast<float>(g.TableHeight) + PodiumHeight);
    Outline.clear();
    OutlineNormals.clear();
    BuildOutline();
    PodiumOutline.clear();
    PodiumOutline.reserve(Outline.size());
    ScaleOutline(PodiumOutline, Outline, TableCentre, PodiumRadius / Radius);
}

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
            const float phi = (kPi + theta - beta) + 2.0f * beta * (static_cast<float>(i) / 20.0f);
            const float c = std::cos(phi), s = std::sin(phi);
            arcs[k].push_back({centre.X + static_cast<double>(R2 * c), centre.Y + static_cast<double>(R2 * s)});
            normals[k].push_back({c, s});
        }
    }
    for (int k = 0; k < 3; ++k) {
        Outline.insert(Outline.end(), arcs[k].rbegin(), arcs[k].rend());
        OutlineNormals.insert(OutlineNormals.end(), normals[k].rbegin(), normals[k].rend());
    }
}

void Environment::GetInsetOutline(std::vector<Point2D>& out, float inset) const {
    out.clear();
    ScaleOutline(out, Outline, TableCentre, static_cast<float>(1.0 - static_cast<double>(inset) / Radius));
}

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
    ScaleOutline(rings, Outline, c, 0.99f * PodiumRadius / Radius);
    ScaleOutline(rings, Outline, c, (PodiumRadius + 0.8f * PodiumHeight) / Radius);
    rings.insert(rings.end(), Outline.begin(), Outline.end());
    ScaleOutline(rings, Outline, c, 2.0f);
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
        if (ring == 0) {
            const Vec3 toTable = Normalize({static_cast<float>(c.X) - v.x, -v.y, static_cast<float>(c.Y) - v.z});
            const Vec3 n0 = Normalize({3.0f * toTable.x, 1.0f + 3.0f * toTable.y, 3.0f * toTable.z});
            v.nx = n0.x, v.ny = n0.y, v.nz = n0.z;
        }
        const uint32_t level = ringLevels[ring];
        v.color = (level << 16) | (level << 8) | level;
        v.u = (v.x - static_cast<float>(c.X - Radius)) / tile;
        v.v = (v.z - static_cast<float>(c.Y - Radius)) / tile;
        vertices.push_back(v);
    }
    // Clockwise seen from above, so that the floor faces up and culling keeps it.
    std::vector<uint16_t> indices;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        for (size_t r = 0; r < 3; ++r) {
            const auto a = uint16_t(i + r * n), b = uint16_t(i + (r + 1) * n), cc = uint16_t(j + (r + 1) * n), d = uint16_t(j + r * n);
            indices.insert(indices.end(), {a, cc, b, a, d, cc});
        }
    }
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, indices));
}
