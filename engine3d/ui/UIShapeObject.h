// A rounded rectangle with a rim that fades to nothing, filled with a texture: a small indexed
// triangle list built from the rectangle and colour, kept in the resource pack under a name made of
// them, so that later runs read it back instead of building it again.
#pragma once

#include "engine3d/render/IRenderObject.h"
#include "engine3d/ui/ScreenVertex.h"
#include "engine3d/ui/UIElement.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIShapeObject : public UIElement, public IRenderObject {
public:
    static constexpr size_t kVertexCount = 56;
    static constexpr size_t kIndexCount = 258;

    struct Point {
        double x, y;
    };

    // Texture size 0 in a direction stretches the texture over the shape in that direction. The
    // rectangle must have a width and height above 0.
    void Create(const UIRect& rect, uint32_t colour, int32_t textureWidth, int32_t textureHeight);
    void Render() override;
    void MoveBy(int32_t dx, int32_t dy) override;

    const std::vector<ScreenVertex>& GetVertices() const { return m_vertices; }
    const std::vector<uint16_t>& GetIndices() const { return m_indices; }

    // "shape_" and the rectangle and colour in lower-case hexadecimal.
    static std::string CacheName(const UIRect& rect, uint32_t colour);
    // The outline points before they become vertices: inner ring, outer ring, corner centres and the
    // middles of the inner arcs' chords.
    static std::array<Point, kVertexCount> BuildPoints(const UIRect& rect);

private:
    bool ReadCache(const std::string& name);
    void Build(const UIRect& rect, uint32_t colour);
    void SnapToPixels();

    std::vector<ScreenVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    int32_t m_textureWidth = 0;
    int32_t m_textureHeight = 0;
};
