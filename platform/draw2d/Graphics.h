// Drawing on an image: fills, lines, outlines, images, text; with a clip made of rectangles.
// Text is Windows-1252 and is drawn, measured and trimmed by the same layout.
#pragma once

#include "platform/draw2d/Brush.h"
#include "platform/draw2d/Font.h"
#include "platform/draw2d/Geometry.h"
#include "platform/draw2d/Image.h"
#include "platform/draw2d/Path.h"
#include "platform/draw2d/Pen.h"
#include "platform/draw2d/StringFormat.h"

#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace draw2d {

class Graphics {
public:
    // The image must outlive the graphics.
    explicit Graphics(Image& target);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    bool IsValid() const { return m_cr != nullptr; }

    void ResetClip();
    void SetClip(const RectF& rect);
    // The union of the rectangles; an empty list clips everything away.
    void SetClipRects(const std::vector<RectF>& rects);
    // Narrows the clip to the path's inside (or the rectangle) until the matching PopClip, which puts
    // the clip back as it stood.
    void PushClip(const Path& path);
    void PushClip(const RectF& rect);
    void PopClip();
    // Copy mode replaces the pixels (alpha included) instead of blending over them.
    void SetCopyMode(bool copy);

    void FillRect(const RectF& rect, const Brush& brush);
    void FillEllipse(const RectF& box, uint32_t argb);
    void DrawLine(const Pen& pen, PointF from, PointF to);
    void DrawPath(const Pen& pen, const Path& path);
    void FillPath(const Brush& brush, const Path& path);
    // The whole image scaled into the rectangle; an image without pixels draws nothing.
    void DrawImage(const Image& image, const RectF& dest);
    // The image at 1:1 scale with its top-left corner at origin, only inside the area.
    void DrawImageArea(const Image& image, PointF origin, const RectF& area);

    void DrawString(const std::string& text, const Font& font, const RectF& layout, const StringFormat& format,
                    uint32_t argb);
    RectF MeasureString(const std::string& text, const Font& font, const RectF& layout, const StringFormat& format);
    // The box of the characters first .. first + length - 1 as DrawString would place them.
    RectF MeasureRange(const std::string& text, const Font& font, const RectF& layout, const StringFormat& format,
                       int first, int length);

private:
    cairo_t* m_cr = nullptr;
};

}  // namespace draw2d
