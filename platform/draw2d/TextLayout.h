// One piece of text laid out in a rectangle by Pango: wrapping, line breaks, alignment, ellipsis.
// Drawing, measuring, caret positions and text outlines all go through it, so they agree.
#pragma once

#include "platform/draw2d/Font.h"
#include "platform/draw2d/Geometry.h"
#include "platform/draw2d/StringFormat.h"

#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace draw2d {

class TextLayout {
public:
    // The text is in Windows-1252; cr is the context the layout will be drawn on.
    TextLayout(cairo_t* cr, const std::string& text, const Font& font, const RectF& rect, const StringFormat& format);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Top-left corner of the laid-out text on the surface.
    PointF Origin() const { return m_origin; }
    // The lines' extent, including trailing spaces.
    RectF Bounds() const;
    // The box around the characters first .. first + length - 1 (an empty box at a position for length 0).
    RectF RangeBounds(int first, int length) const;

    PangoLayout* Native() const { return m_layout; }

private:
    int ByteIndex(int character) const;

    PangoLayout* m_layout = nullptr;
    std::vector<int> m_byteOffsets;  // UTF-8 offset of every character, and the total length last
    PointF m_origin;
};

}  // namespace draw2d
