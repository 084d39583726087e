/*
 * Fills with either one solid colour or a Cairo mesh gradient. The mesh is built from four bands
 * that run from the rectangle's edges to an inner focus rectangle, plus a solid centre patch when
 * that inner rectangle has area. Colours are 0xAARRGGBB, converted to Cairo's 0..1 components.
 */
#include "platform/draw2d/Brush.h"

#include <cairo.h>

#include <algorithm>

namespace draw2d {

namespace {

void SetCornerColour(cairo_pattern_t* mesh, unsigned corner, uint32_t argb) {
    // For example, 0x80FF0000 gives red 1.0, green 0, blue 0 and alpha 128/255, about 0.502.
    cairo_mesh_pattern_set_corner_color_rgba(mesh, corner, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                                             (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

// One band between an outer edge (a, b) and the matching inner edge (c, d).
void AddBand(cairo_pattern_t* mesh, PointF a, PointF b, PointF c, PointF d, uint32_t centre, uint32_t surround) {
    cairo_mesh_pattern_begin_patch(mesh);
    cairo_mesh_pattern_move_to(mesh, a.x, a.y);
    cairo_mesh_pattern_line_to(mesh, b.x, b.y);
    // The path runs a, b, d, c, so corners 0 and 1 are the outer edge and corners 2 and 3 the
    // inner edge.
    cairo_mesh_pattern_line_to(mesh, d.x, d.y);
    cairo_mesh_pattern_line_to(mesh, c.x, c.y);
    SetCornerColour(mesh, 0, surround);
    SetCornerColour(mesh, 1, surround);
    SetCornerColour(mesh, 2, centre);
    SetCornerColour(mesh, 3, centre);
    cairo_mesh_pattern_end_patch(mesh);
}

}  // namespace

Brush Brush::Solid(uint32_t argb) {
    Brush brush;
    brush.m_colour = argb;
    return brush;
}

uint32_t Brush::Mix(uint32_t a, uint32_t b, float t) {
    auto channel = [&](int shift) {
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        // Adding 0.5 rounds to the nearest value, and the clamp keeps t outside 0..1 in range; for
        // a channel going from 0 to 255 at t = 0.5, 127.5 + 0.5 gives 128.
        return uint32_t(std::clamp(ca + (cb - ca) * t + 0.5f, 0.0f, 255.0f)) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

Brush Brush::RectGradient(const RectF& rect, uint32_t centre, uint32_t surround, float focusX, float focusY) {
    Brush brush;
    brush.m_gradient = true;
    brush.m_colour = centre;
    brush.m_surround = surround;
    brush.m_rect = rect;
    // Clamped so the inner rectangle never reaches outside the outer one.
    brush.m_focusX = std::clamp(focusX, 0.0f, 1.0f);
    brush.m_focusY = std::clamp(focusY, 0.0f, 1.0f);
    return brush;
}

void Brush::Apply(cairo_t* cr) const {
    if (!m_gradient) {
        cairo_set_source_rgba(cr, ((m_colour >> 16) & 0xFF) / 255.0, ((m_colour >> 8) & 0xFF) / 255.0,
                              (m_colour & 0xFF) / 255.0, (m_colour >> 24) / 255.0);
        return;
    }
    const RectF& r = m_rect;
    const float cx = r.x + r.width / 2;
    const float cy = r.y + r.height / 2;
    // hw and hh are half the inner rectangle's size; for a width of 100 and focusX 0.4, hw is 20,
    // so the centre colour spans from cx − 20 to cx + 20.
    const float hw = r.width * m_focusX / 2;
    const float hh = r.height * m_focusY / 2;
    const PointF o[4] = {{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}};
    const PointF in[4] = {{cx - hw, cy - hh}, {cx + hw, cy - hh}, {cx + hw, cy + hh}, {cx - hw, cy + hh}};
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    // Band 0 pairs the top edge o[0]–o[1] with in[0]–in[1], and so on clockwise; band 3 wraps back
    // to corner 0.
    for (int side = 0; side < 4; ++side) {
        int next = (side + 1) % 4;
        AddBand(mesh, o[side], o[next], in[side], in[next], m_colour, m_surround);
    }
    // With a zero focus on either axis, the inner rectangle collapses and no centre patch is
    // added.
    if (hw > 0 && hh > 0)
        AddBand(mesh, in[0], in[1], in[3], in[2], m_colour, m_colour);
    cairo_set_source(cr, mesh);
    // cairo_set_source keeps its own reference, so the pattern can be released here.
    cairo_pattern_destroy(mesh);
}

}  // namespace draw2d
