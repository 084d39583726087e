/*
 * Builds outlines as the current path of a private cairo context that draws on an unbounded
 * recording surface. Arcs, lines, rounded rectangles and text outlines are added with cairo's own
 * path calls. Each builder applies its transform only for its own segments, so stored points are
 * always surface coordinates. ApplyTo copies the path into another context, which Graphics then
 * strokes, fills or clips with. If the context cannot be made, every method does nothing.
 */
#include "platform/draw2d/Path.h"

#include "platform/draw2d/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

namespace draw2d {

namespace {
constexpr double kRadiansPerDegree = M_PI / 180.0;
}

// If context creation fails, m_cr stays null and the path stays empty.
Path::Path() {
    // An unbounded surface: cairo leaves out glyphs that fall outside a bounded one, even in paths.
    m_scratch = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cairo_t* cr = cairo_create(m_scratch);
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS)
        m_cr = cr;
    else
        cairo_destroy(cr);
}

Path::~Path() {
    if (m_cr)
        cairo_destroy(m_cr);
    cairo_surface_destroy(m_scratch);
}

// Empty only when the extents have no width and no height. A horizontal line has no height but a
// positive width, so it is not empty.
bool Path::IsEmpty() const {
    if (!m_cr)
        return true;
    double x1, y1, x2, y2;
    cairo_path_extents(m_cr, &x1, &y1, &x2, &y2);
    return x2 <= x1 && y2 <= y1;
}

void Path::AddArc(const RectF& box, float startDegrees, float sweepDegrees) {
    if (!m_cr || box.width <= 0 || box.height <= 0)
        return;
    const double start = startDegrees * kRadiansPerDegree;
    const double end = (startDegrees + sweepDegrees) * kRadiansPerDegree;
    // Maps the unit circle onto the box: the centre is moved to the box centre, then the axes are
    // scaled to its half-sizes. For box {0,0,20,10}, a start of 0 with a sweep of 90 runs from
    // (20,5) to (10,10). The restore keeps the scale off later segments. cairo_arc joins the arc
    // to any current point with a line.
    cairo_save(m_cr);
    cairo_translate(m_cr, box.x + box.width / 2.0, box.y + box.height / 2.0);
    cairo_scale(m_cr, box.width / 2.0, box.height / 2.0);
    if (sweepDegrees >= 0)
        cairo_arc(m_cr, 0, 0, 1, start, end);
    else
        cairo_arc_negative(m_cr, 0, 0, 1, start, end);
    cairo_restore(m_cr);
}

void Path::AddLine(PointF from, PointF to) {
    if (!m_cr)
        return;
    // With a current point, from is joined by a line instead of starting a new figure.
    if (cairo_has_current_point(m_cr))
        cairo_line_to(m_cr, from.x, from.y);
    else
        cairo_move_to(m_cr, from.x, from.y);
    cairo_line_to(m_cr, to.x, to.y);
}

void Path::CloseFigure() {
    if (m_cr && cairo_has_current_point(m_cr))
        cairo_close_path(m_cr);
}

void Path::AddRoundedRect(const RectF& box, float radius) {
    // The four corner arcs go clockwise from the top-left, and each joins the last with a straight
    // edge. A radius of 0 or less makes d non-positive, so every AddArc returns and nothing is
    // added.
    const float d = 2 * radius;
    AddArc({box.x, box.y, d, d}, 180, 90);
    AddArc({box.Right() - d, box.y, d, d}, 270, 90);
    AddArc({box.Right() - d, box.Bottom() - d, d, d}, 0, 90);
    AddArc({box.x, box.Bottom() - d, d, d}, 90, 90);
    CloseFigure();
}

void Path::AddString(const std::string& text, const FontFamily& family, unsigned style, float emSize,
                     const RectF& layout, const StringFormat& format) {
    if (!m_cr || text.empty())
        return;
    // The layout is built on m_cr, so its origin and glyph outlines match what DrawString places.
    TextLayout laid(m_cr, text, Font(family, emSize, style), layout, format);
    if (!laid.Native())
        return;
    cairo_move_to(m_cr, laid.Origin().x, laid.Origin().y);
    pango_cairo_layout_path(m_cr, laid.Native());
}

void Path::Translate(float dx, float dy) {
    if (!m_cr)
        return;
    // Copies the path, clears it, then re-appends it under a translation. cairo_append_path maps
    // the points through the current transform, which shifts every point by (dx, dy).
    cairo_path_t* path = cairo_copy_path(m_cr);
    cairo_new_path(m_cr);
    cairo_save(m_cr);
    cairo_translate(m_cr, dx, dy);
    cairo_append_path(m_cr, path);
    cairo_restore(m_cr);
    cairo_path_destroy(path);
}

void Path::ApplyTo(cairo_t* cr) const {
    // Clears cr's path first, so a path without a context applies as empty.
    cairo_new_path(cr);
    if (!m_cr)
        return;
    cairo_path_t* path = cairo_copy_path(m_cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

}  // namespace draw2d
