// An outline made of figures: arcs joined by lines, and the outlines of text.
#pragma once

#include "platform/draw2d/Font.h"
#include "platform/draw2d/Geometry.h"
#include "platform/draw2d/StringFormat.h"

#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace draw2d {

class Path {
public:
    Path();
    ~Path();
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;

    // False when the path could not be allocated; such a path stays empty.
    bool IsValid() const { return m_cr != nullptr; }
    bool IsEmpty() const;

    // An elliptic arc in the box, angles in degrees clockwise from the +x axis; joined to the
    // figure so far by a line.
    void AddArc(const RectF& box, float startDegrees, float sweepDegrees);
    // A straight segment, joined to the figure so far by a line.
    void AddLine(PointF from, PointF to);
    void CloseFigure();
    // A closed rectangle whose corners are quarter circles of the radius.
    void AddRoundedRect(const RectF& box, float radius);
    // The outline of text laid out in the rectangle as Graphics::DrawString would draw it.
    void AddString(const std::string& text, const FontFamily& family, unsigned style, float emSize, const RectF& layout,
                   const StringFormat& format);
    void Translate(float dx, float dy);

    // Replaces the current path of cr by this path.
    void ApplyTo(cairo_t* cr) const;

private:
    cairo_surface_t* m_scratch = nullptr;
    cairo_t* m_cr = nullptr;  // holds the figures as its current path
};

}  // namespace draw2d
