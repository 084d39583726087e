/*
 * Draws on an Image through one cairo context that it creates on the image's surface. If the
 * context cannot be created, m_cr stays null and every method returns at once, draws nothing and
 * measures an empty box. Clips are pushed with cairo_save and popped with cairo_restore, so
 * PushClip and PopClip must come in matching pairs. Lines, fills and text all build the context's
 * current path and then consume it. Text is drawn and measured by the same TextLayout, so measured
 * boxes match what is drawn.
 */
#include "platform/draw2d/Graphics.h"

#include "platform/draw2d/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

namespace draw2d {

namespace {

// Colours go through a solid Brush, so lines, diamonds and text are coloured the same way fills
// are.
void SetColour(cairo_t* cr, uint32_t argb) { Brush::Solid(argb).Apply(cr); }

// Strokes and uses up the current path. A dashed pen of width 2 gives dashes 6 long with gaps of
// 2. Afterwards the dash is cleared, so the context is not left dashed for later cairo calls that
// do not set a dash of their own.
void StrokeWith(cairo_t* cr, const Pen& pen) {
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, pen.roundDashCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    if (pen.dashed) {
        const double dashes[2] = {3.0 * pen.width, 1.0 * pen.width};
        cairo_set_dash(cr, dashes, 2, 0);
    } else {
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    SetColour(cr, pen.argb);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Fills a square turned 45 degrees whose corners lie half away from p. With half 3 the diamond is
// 6 pixels across.
void DiamondAt(cairo_t* cr, PointF p, float half, uint32_t argb) {
    cairo_move_to(cr, p.x - half, p.y);
    cairo_line_to(cr, p.x, p.y - half);
    cairo_line_to(cr, p.x + half, p.y);
    cairo_line_to(cr, p.x, p.y + half);
    cairo_close_path(cr);
    SetColour(cr, argb);
    cairo_fill(cr);
}

}  // namespace

// On an empty target, or if cairo cannot create the context, m_cr stays null and IsValid reports
// false.
Graphics::Graphics(Image& target) {
    if (target.IsEmpty())
        return;
    cairo_t* cr = cairo_create(target.Native());
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return;
    }
    m_cr = cr;
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GOOD);
}

Graphics::~Graphics() {
    if (m_cr) {
        // Flushes pending drawing into the target surface before the context is released.
        cairo_surface_flush(cairo_get_target(m_cr));
        cairo_destroy(m_cr);
    }
}

void Graphics::ResetClip() {
    if (m_cr)
        cairo_reset_clip(m_cr);
}

void Graphics::SetClip(const RectF& rect) { SetClipRects({rect}); }

void Graphics::SetClipRects(const std::vector<RectF>& rects) {
    if (!m_cr)
        return;
    // The clip is reset first, so the new rectangles replace the old clip instead of narrowing it.
    cairo_reset_clip(m_cr);
    cairo_new_path(m_cr);
    for (const RectF& r : rects)
        if (!r.IsEmpty())
            cairo_rectangle(m_cr, r.x, r.y, r.width, r.height);
    // The winding rule joins overlapping rectangles into a union. With no non-empty rectangle the
    // path is empty and cairo_clip clips everything away.
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cr);
}

void Graphics::PushClip(const Path& path) {
    if (!m_cr)
        return;
    // The matching cairo_restore in PopClip also restores anything else set in between, such as
    // the operator from SetCopyMode.
    cairo_save(m_cr);
    path.ApplyTo(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cr);
}

void Graphics::PushClip(const RectF& rect) {
    if (!m_cr)
        return;
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    // An empty rectangle leaves an empty path, which clips everything away until PopClip.
    if (!rect.IsEmpty())
        cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(m_cr);
}

void Graphics::PopClip() {
    if (m_cr)
        cairo_restore(m_cr);
}

void Graphics::SetCopyMode(bool copy) {
    if (m_cr)
        cairo_set_operator(m_cr, copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
}

void Graphics::FillRect(const RectF& rect, const Brush& brush) {
    if (!m_cr || rect.IsEmpty())
        return;
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height);
    brush.Apply(m_cr);
    cairo_fill(m_cr);
}

void Graphics::FillEllipse(const RectF& box, uint32_t argb) {
    if (!m_cr || box.IsEmpty())
        return;
    Path path;
    path.AddArc(box, 0, 360);
    path.CloseFigure();
    FillPath(Brush::Solid(argb), path);
}

// The diamonds are filled after the stroke because StrokeWith consumes the line's path. Their
// half-size is 1.5 times the pen width.
void Graphics::DrawLine(const Pen& pen, PointF from, PointF to) {
    if (!m_cr)
        return;
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, from.x, from.y);
    cairo_line_to(m_cr, to.x, to.y);
    StrokeWith(m_cr, pen);
    if (pen.diamondAnchors) {
        DiamondAt(m_cr, from, 1.5f * pen.width, pen.argb);
        DiamondAt(m_cr, to, 1.5f * pen.width, pen.argb);
    }
}

void Graphics::DrawPath(const Pen& pen, const Path& path) {
    if (!m_cr)
        return;
    path.ApplyTo(m_cr);
    StrokeWith(m_cr, pen);
}

void Graphics::FillPath(const Brush& brush, const Path& path) {
    if (!m_cr)
        return;
    path.ApplyTo(m_cr);
    brush.Apply(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(m_cr);
}

void Graphics::DrawImage(const Image& image, const RectF& dest) {
    if (!m_cr || image.IsEmpty() || dest.IsEmpty())
        return;
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    // The rectangle is added before the transform, so it stays at dest in surface coordinates.
    cairo_rectangle(m_cr, dest.x, dest.y, dest.width, dest.height);
    cairo_translate(m_cr, dest.x, dest.y);
    // Maps image pixels onto dest. A 100x50 image drawn into a 200x100 rectangle is scaled by 2 on
    // both axes. cairo_restore later undoes the scale and the source.
    cairo_scale(m_cr, dest.width / image.Width(), dest.height / image.Height());
    cairo_set_source_surface(m_cr, image.Native(), 0, 0);
    cairo_pattern_t* source = cairo_get_source(m_cr);
    cairo_pattern_set_filter(source, CAIRO_FILTER_GOOD);
    // Edge pixels are repeated outwards, so scaling does not fade the borders to transparent.
    cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void Graphics::DrawImageArea(const Image& image, PointF origin, const RectF& area) {
    if (!m_cr || image.IsEmpty() || area.IsEmpty())
        return;
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, area.x, area.y, area.width, area.height);
    // The clip limits painting to area. The fill covers the image's own rectangle at origin, so
    // only the overlap of the two gets painted.
    cairo_clip(m_cr);
    cairo_set_source_surface(m_cr, image.Native(), origin.x, origin.y);
    cairo_rectangle(m_cr, origin.x, origin.y, image.Width(), image.Height());
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void Graphics::DrawString(const std::string& text, const Font& font, const RectF& layout, const StringFormat& format,
                          uint32_t argb) {
    if (!m_cr || text.empty())
        return;
    TextLayout laid(m_cr, text, font, layout, format);
    if (!laid.Native())
        return;
    cairo_new_path(m_cr);
    SetColour(m_cr, argb);
    // pango_cairo_show_layout draws at the current point, so the point is first moved to the
    // origin the layout computed.
    cairo_move_to(m_cr, laid.Origin().x, laid.Origin().y);
    pango_cairo_show_layout(m_cr, laid.Native());
}

RectF Graphics::MeasureString(const std::string& text, const Font& font, const RectF& layout,
                              const StringFormat& format) {
    if (!m_cr)
        return RectF{layout.x, layout.y, 0, 0};
    return TextLayout(m_cr, text, font, layout, format).Bounds();
}

RectF Graphics::MeasureRange(const std::string& text, const Font& font, const RectF& layout, const StringFormat& format,
                             int first, int length) {
    if (!m_cr)
        return RectF{layout.x, layout.y, 0, 0};
    return TextLayout(m_cr, text, font, layout, format).RangeBounds(first, length);
}

}  // namespace draw2d
