/*
 * Builds, caches, draws and moves a rounded-rectangle mesh of 56 vertices and 86 triangles. Create
 * first tries to read the mesh back from two resource blobs named after the rectangle and colour.
 * Only when that read fails does it run Build and then store both blobs. Build lays out the
 * indices, turns the points of BuildPoints into coloured, textured screen vertices and snaps them
 * to pixels. The vertices stay in screen pixels, so Render hands them to the device unchanged and
 * MoveBy shifts them in place.
 */
#include "engine3d/ui/UIShapeObject.h"

#include "engine3d/render/RenderContext.h"
#include "engine3d/resources/ResourceController.h"
#include "platform/gfx/DrawPrimitive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

// Bases into the point array: 0-23 are the inner ring (six per corner), 24-47 the outer ring,
// 48-51 the corner centres and 52-55 the chord middles.
constexpr size_t kRingPoints = 24;
constexpr size_t kCentres = 48;
constexpr size_t kChordMiddles = 52;

// Returns the colour's byte at the given shift, passed through a 0-1 fraction and rounded back.
// For example 0x80 gives 128/255*255 + 0.5 = 128.5, stored as 128.
uint8_t Channel(uint32_t colour, int shift) {
    const double c = double((colour >> shift) & 0xFF) / 255.0;
    if (c >= 1.0)
        return 255;
    if (c <= 0.0)
        return 0;
    return uint8_t(c * 255.0 + 0.5);
}

}  // namespace

std::string UIShapeObject::CacheName(const UIRect& rect, uint32_t colour) {
    char name[96];
    std::snprintf(name, sizeof name, "shape_%x_%x_%x_%x_%x", uint32_t(rect.x), uint32_t(rect.y), uint32_t(rect.width),
                  uint32_t(rect.height), colour);
    return name;
}

void UIShapeObject::Create(const UIRect& rect, uint32_t colour, int32_t textureWidth, int32_t textureHeight) {
    m_textureWidth = textureWidth;
    m_textureHeight = textureHeight;
    SetRect(rect.x, rect.y, rect.width, rect.height);
    if (rect.width <= 0 || rect.height <= 0) {
        m_vertices.clear();
        m_indices.clear();
        return;
    }
    const std::string name = CacheName(rect, colour);
    if (ReadCache(name))
        return;
    Build(rect, colour);
    // A failed store costs only a rebuild at the next run.
    ResourceController& resources = ResourceController::Instance();
    resources.WriteBlob(name + "_vtx", m_vertices.data(), m_vertices.size() * sizeof(ScreenVertex));
    resources.WriteBlob(name + "_idx", m_indices.data(), m_indices.size() * sizeof(uint16_t));
}

// Both entries at their exact sizes, and every index naming a vertex; anything else is built anew.
bool UIShapeObject::ReadCache(const std::string& name) {
    m_vertices.clear();
    m_indices.clear();
    ResourceController& resources = ResourceController::Instance();
    std::vector<uint8_t> vertexBytes, indexBytes;
    if (!resources.ReadBlob(name + "_vtx", kVertexCount * sizeof(ScreenVertex), vertexBytes) ||
        !resources.ReadBlob(name + "_idx", kIndexCount * sizeof(uint16_t), indexBytes))
        return false;
    std::vector<uint16_t> indices(kIndexCount);
    std::memcpy(indices.data(), indexBytes.data(), indexBytes.size());
    // An index of 56 or more would reach past the vertex array when drawn, so such a blob is
    // rejected before any vertex is copied.
    if (std::any_of(indices.begin(), indices.end(), [](uint16_t index) { return index >= kVertexCount; }))
        return false;
    m_vertices.resize(kVertexCount);
    std::memcpy(m_vertices.data(), vertexBytes.data(), vertexBytes.size());
    m_indices = std::move(indices);
    return true;
}

std::array<UIShapeObject::Point, UIShapeObject::kVertexCount> UIShapeObject::BuildPoints(const UIRect& rect) {
    const double x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    // For a 200 by 100 rectangle the outer radius is 0.3*100 = 30 and the inner radius 30 - 7.5 =
    // 22.5. The corner centres sit 30 pixels in from each side, so the outer ring reaches the
    // rectangle's edges.
    const double outer = 0.3 * std::min(w, h);
    const double inner = outer - 0.25 * outer;
    const double left = x + outer, top = y + outer, right = x + w - outer, bottom = y + h - outer;
    const Point centres[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    std::array<Point, kVertexCount> points{};
    for (size_t c = 0; c < 4; ++c) {
        for (size_t k = 0; k < 6; ++k) {
            // Six angles from 0 to 90 degrees in steps of 18, so each corner's arc ends on the
            // axes.
            const double theta = double(k) * (std::numbers::pi / 2.0) / 5.0;
            // The first corner's direction, turned by (a, b) -> (b, -a) once per corner.
            double a = -std::cos(theta), b = std::sin(theta);
            // Each turn is a quarter turn. Corner 0 sweeps from left (-1, 0) to down (0, 1) in
            // screen coordinates, and corner 1, turned once, sweeps from down to right.
            for (size_t turn = 0; turn < c; ++turn) {
                const double previous = a;
                a = b;
                b = -previous;
            }
            points[6 * c + k] = {centres[c].x + inner * a, centres[c].y + inner * b};
            points[kRingPoints + 6 * c + k] = {centres[c].x + outer * a, centres[c].y + outer * b};
        }
        points[kCentres + c] = centres[c];
    }
    for (size_t c = 0; c < 4; ++c) {
        const Point& first = points[6 * c];
        const Point& last = points[6 * c + 5];
        points[kChordMiddles + c] = {(first.x + last.x) * 0.5, (first.y + last.y) * 0.5};
    }
    return points;
}

void UIShapeObject::Build(const UIRect& rect, uint32_t colour) {
    m_vertices.clear();
    m_indices.clear();
    auto triangle = [this](size_t a, size_t b, size_t c) {
        m_indices.insert(m_indices.end(), {uint16_t(a), uint16_t(b), uint16_t(c)});
    };
    triangle(48, 50, 49);
    triangle(48, 51, 50);
    for (size_t c = 0; c < 4; ++c) {
        const size_t n = (c + 1) % 4;
        triangle(48 + c, 6 * n, 6 * c + 5);
        triangle(48 + c, 48 + n, 6 * n);
    }
    for (size_t c = 0; c < 4; ++c) {
        const size_t middle = kChordMiddles + c;
        // Two triangles join the corner centre to its chord middle, and five from the arc points
        // to that middle fill the arc: 7 per corner.
        triangle(6 * c, 48 + c, middle);
        triangle(middle, 48 + c, 6 * c + 5);
        for (size_t j = 6 * c + 5; j >= 6 * c + 1; --j)
            triangle(j, j - 1, middle);
    }
    // Two triangles per ring segment make the 48-triangle rim band, and the modulo joins point 23
    // back to 0. In all 2 + 8 + 28 + 48 = 86 triangles, 258 indices.
    for (size_t k = 0; k < kRingPoints; ++k) {
        const size_t n = (k + 1) % kRingPoints;
        triangle(k, n, n + kRingPoints);
        triangle(k, n + kRingPoints, k + kRingPoints);
    }

    const double x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    // With a texture width of 64 and w of 200, uScale is 3.125. A vertex 32 pixels in gets u =
    // 32/200*3.125 = 0.5, so the texture keeps its own size and u is clamped to 1 past 64 pixels.
    const double uScale = m_textureWidth != 0 ? w / double(m_textureWidth) : 1.0;
    const double vScale = m_textureHeight != 0 ? h / double(m_textureHeight) : 1.0;
    const uint32_t rgb =
        (uint32_t(Channel(colour, 16)) << 16) | (uint32_t(Channel(colour, 8)) << 8) | Channel(colour, 0);
    const std::array<Point, kVertexCount> points = BuildPoints(rect);
    for (size_t i = 0; i < kVertexCount; ++i) {
        const double px = std::clamp(points[i].x, std::min(x, x + w), std::max(x, x + w));
        const double py = std::clamp(points[i].y, std::min(y, y + h), std::max(y, y + h));
        // Outer-ring vertices get alpha 0 and all others full alpha, so the colour fades across
        // the rim band; the colour's own top byte is dropped.
        const bool rim = i >= kRingPoints && i < kCentres;
        const double u = std::clamp((px - x) / w * uScale, 0.0, 1.0);
        const double v = std::clamp((py - y) / h * vScale, 0.0, 1.0);
        m_vertices.push_back({float(px), float(py), 0.5f, 1.0f, (rim ? 0u : 0xFF000000u) | rgb, float(u), float(v)});
    }
    SnapToPixels();
}

// Each vertex goes to its pixel's corner, and every vertex within half a pixel of that column or row
// follows it with the same texture coordinate, so that edges meet exactly.
void UIShapeObject::SnapToPixels() {
    // Vertices are handled in array order, and each snap can move later vertices, so the result
    // depends on that order. Each of the 56 vertices is compared with all 56.
    for (ScreenVertex& vertex : m_vertices) {
        const float fx = std::floor(vertex.x), fy = std::floor(vertex.y);
        const float ui = vertex.u, vi = vertex.v;
        vertex.x = fx;
        vertex.y = fy;
        for (ScreenVertex& other : m_vertices) {
            if (std::fabs(other.x - fx) < 0.5f) {
                other.x = fx;
                other.u = ui;
                // When the other vertex's v mirrors this one's (1 - v within 0.01 of it), it is
                // set to the exact mirror value.
                if (std::fabs((1.0f - other.v) - vi) < 0.01f)
                    other.v = 1.0f - vi;
            }
            if (std::fabs(other.y - fy) < 0.5f) {
                other.y = fy;
                other.v = vi;
                if (std::fabs((1.0f - other.u) - ui) < 0.01f)
                    other.u = 1.0f - ui;
            }
        }
    }
}

void UIShapeObject::Render() {
    if (!m_enabled || (m_width == 0 && m_height == 0) || m_vertices.empty() || m_indices.empty())
        return;
    BeginEffect();
    BindTextures();
    gfx::DrawIndexedPrimitiveUP(RenderContext::GetDevice(), gfx::D3DPT_TRIANGLELIST, 0, gfx::UINT(m_vertices.size()),
                                gfx::UINT(m_indices.size() / 3), m_indices.data(), gfx::D3DFMT_INDEX16,
                                m_vertices.data(), sizeof(ScreenVertex));
    EndEffect();
}

void UIShapeObject::MoveBy(int32_t dx, int32_t dy) {
    UIElement::MoveBy(dx, dy);
    for (ScreenVertex& vertex : m_vertices) {
        vertex.x += float(dx);
        vertex.y += float(dy);
    }
}
