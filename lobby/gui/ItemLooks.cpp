/*
 * Drawing helpers for the lobby's items: they turn item rectangles into float rectangles and style
 * bits into text formats, and draw rounded frames, dotted and dashed lines, a glow, and three
 * looks of text. Text is drawn as a path so it can be shifted by fractions of a pixel and filled
 * or stroked more than once. Each helper draws straight onto the Graphics it is given and keeps no
 * state between calls.
 */
#include "lobby/gui/ItemLooks.h"

#include "lobby/gui/FrameItem.h"
#include "lobby/gui/ReportError.h"

#include <algorithm>

namespace lobby {

namespace {

// Colour without an alpha byte; DrawGlow ORs its alpha into the top byte.
constexpr uint32_t kGlowCentre = 0xFFEBAF;

// A text outline of the item's text in its layout rectangle.
void AddTextPath(draw2d::Path& path, const std::string& text, const draw2d::Font& font, float emSize, unsigned style,
                 const ItemRect& rect, uint32_t itemStyle) {
    // The text goes into the path in its layout rectangle, aligned by the item's style bits.
    path.AddString(text, font.Family(), style, emSize, ItemLooks::ToRectF(rect), ItemLooks::TextFormat(itemStyle));
}

}  // namespace

draw2d::RectF ItemLooks::ToRectF(const ItemRect& rect) {
    return draw2d::RectF{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
                         static_cast<float>(rect.height)};
}

draw2d::StringFormat ItemLooks::TextFormat(uint32_t style) {
    draw2d::StringFormat format;
    // TextCentre wins over TextRight and TextMiddle over TextBottom; with neither flag the text
    // sits at the near edge. Overlong text always ends in an ellipsis.
    format.alignment = (style & Style::TextCentre)  ? draw2d::TextAlign::Center
                       : (style & Style::TextRight) ? draw2d::TextAlign::Far
                                                    : draw2d::TextAlign::Near;
    format.lineAlignment = (style & Style::TextMiddle)   ? draw2d::TextAlign::Center
                           : (style & Style::TextBottom) ? draw2d::TextAlign::Far
                                                         : draw2d::TextAlign::Near;
    format.ellipsis = true;
    return format;
}

bool ItemLooks::AddFramePath(draw2d::Path& path, const ItemRect& rect) {
    // d is the side of each corner arc's square, so the corner radius is d / 2. A 200 x 40
    // rectangle gives d = 20; anything under 2 pixels on a side gives 0 and leaves the path
    // untouched.
    const int d = std::min({rect.width / 2, rect.height / 2, 30});
    if (d <= 0 || !path.IsValid())
        return false;
    const float x = static_cast<float>(rect.x), y = static_cast<float>(rect.y);
    const float r = static_cast<float>(rect.x + rect.width - d), b = static_cast<float>(rect.y + rect.height - d);
    const float side = static_cast<float>(d);
    // The four arcs run clockwise from the top-left corner, and CloseFigure joins them with the
    // straight sides.
    path.AddArc({x, y, side, side}, 180, 90);
    path.AddArc({r, y, side, side}, 270, 90);
    path.AddArc({r, b, side, side}, 0, 90);
    path.AddArc({x, b, side, side}, 90, 90);
    path.CloseFigure();
    return true;
}

bool ItemLooks::DrawFrame(draw2d::Graphics& g, const ItemRect& rect, uint32_t argb, bool thick) {
    draw2d::Path path;
    if (!path.IsValid())
        return ReportError("Memory error", false, nullptr);
    // A rectangle too small for a frame draws nothing yet still counts as success.
    if (AddFramePath(path, rect))
        g.DrawPath(draw2d::Pen{argb, thick ? 1.55f : 1.0f}, path);
    return true;
}

void ItemLooks::FillFrame(draw2d::Graphics& g, const ItemRect& rect, uint32_t argb) {
    draw2d::Path path;
    // The fill uses alpha 0x7D whatever alpha argb carries.
    if (AddFramePath(path, rect))
        g.FillPath(draw2d::Brush::Solid(WithAlpha(argb, 0x7D)), path);
}

void ItemLooks::DrawDottedLine(draw2d::Graphics& g, const ItemRect& rect, int fontSize, uint32_t argb) {
    // Dots are 2, 3 or 4 pixels for font sizes 0, 1 and anything else, spaced 2c apart. A width of
    // 100 with c = 3 gives (33 + 1) / 2 = 17 dots, the last at x + 96.
    const int c = fontSize == 0 ? 2 : fontSize == 1 ? 3 : 4;
    const int n = (rect.width / c + 1) / 2;
    const float y = static_cast<float>(rect.y + rect.height - c - 1);
    for (int i = 0; i < n; ++i)
        g.FillEllipse({static_cast<float>(rect.x + 2 * c * i), y, static_cast<float>(c), static_cast<float>(c)},
                      WithAlpha(argb, 0x96));
}

void ItemLooks::DrawDashedSides(draw2d::Graphics& g, const ItemRect& rect, uint32_t style, uint32_t argb) {
    const draw2d::Pen pen{argb, 1.0f, true, true, true};
    const float x = static_cast<float>(rect.x), y = static_cast<float>(rect.y);
    const float r = static_cast<float>(rect.x + rect.width), b = static_cast<float>(rect.y + rect.height);
    // Each side is drawn only when its own flag is set, along the rectangle's outer edge.
    if (style & Style::DashLeft)
        g.DrawLine(pen, {x, y}, {x, b});
    if (style & Style::DashRight)
        g.DrawLine(pen, {r, y}, {r, b});
    if (style & Style::DashTop)
        g.DrawLine(pen, {x, y}, {r, y});
    if (style & Style::DashBottom)
        g.DrawLine(pen, {x, b}, {r, b});
}

void ItemLooks::DrawGlow(draw2d::Graphics& g, const draw2d::RectF& textBox, float level) {
    // The glow box starts 2 pixels below the text box and is 5 pixels shorter, but at least 1
    // high.
    draw2d::RectF box{textBox.x, textBox.y + 2, textBox.width, std::max(1.0f, textBox.height - 5)};
    // level 1 gives alpha 180, level 0.5 gives 90.
    const uint32_t alpha = static_cast<uint32_t>(level * 180);
    g.FillRect(box, draw2d::Brush::RectGradient(box, (alpha << 24) | kGlowCentre, 0, 0.2f * level, 0.2f * level));
}

void ItemLooks::DrawOutlineText(draw2d::Graphics& g, const std::string& text, const draw2d::Font& font, int fontSize,
                                const ItemRect& rect, uint32_t style, uint32_t argb) {
    // Font sizes 0 to 3 are tuned: 0 is bold at full size shifted 2 down, 1 is regular one point
    // smaller shifted 2 down, 2 and 3 are one point smaller shifted 3 down. Any other size draws
    // regular at full size, unshifted.
    const bool known = fontSize >= 0 && fontSize <= 3;
    const float emSize = known && fontSize > 0 ? font.Size() - 1 : font.Size();
    draw2d::Path path;
    AddTextPath(path, text, font, emSize, fontSize == 0 ? draw2d::FontBold : draw2d::FontRegular, rect, style);
    if (known)
        path.Translate(0, fontSize <= 1 ? 2.0f : 3.0f);
    g.DrawPath(draw2d::Pen{argb, 1.5f}, path);
}

void ItemLooks::DrawEmbossedText(draw2d::Graphics& g, const std::string& text, const draw2d::Font& font,
                                 const ItemRect& rect, uint32_t style, uint32_t argb) {
    draw2d::Path path;
    AddTextPath(path, text, font, font.Size() - 1, draw2d::FontRegular, rect, style);
    // Translations add up: the fill lands at (1.5, 3.5), the 2 pixel stroke at (1, 4) and the 1
    // pixel stroke at (2, 3).
    path.Translate(1.5f, 3.5f);
    g.FillPath(draw2d::Brush::Solid(WithAlpha(argb, 0x64)), path);
    path.Translate(-0.5f, 0.5f);
    g.DrawPath(draw2d::Pen{0x960A0A0A, 2.0f}, path);
    path.Translate(1.0f, -1.0f);
    g.DrawPath(draw2d::Pen{0x78D4C091, 1.0f}, path);
}

void ItemLooks::DrawShadowedText(draw2d::Graphics& g, const std::string& text, const draw2d::Font& font,
                                 const ItemRect& rect, uint32_t style, uint32_t argb) {
    draw2d::Path path;
    AddTextPath(path, text, font, font.Size() - 1, draw2d::FontBold, rect, style);
    // Bold text shifted one pixel left and down, filled at alpha 0x7D and outlined with a 1 pixel
    // pen.
    path.Translate(-1.0f, 1.0f);
    g.FillPath(draw2d::Brush::Solid(WithAlpha(argb, 0x7D)), path);
    g.DrawPath(draw2d::Pen{0xAF0A0A0A, 1.0f}, path);
}

}  // namespace lobby
