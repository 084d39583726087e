// The drawing routines that give the toolkit's items their look: rounded frames, dotted underlines,
// dashed sides, and the normal, glowing, outlined, embossed, translucent and shadowed texts.
#pragma once

#include "lobby/gui/ItemRect.h"
#include "platform/draw2d/Font.h"
#include "platform/draw2d/Graphics.h"
#include "platform/draw2d/StringFormat.h"

#include <cstdint>
#include <string>

namespace lobby {

class ItemLooks {
public:
    static uint32_t WithAlpha(uint32_t argb, uint32_t alpha) { return (argb & 0x00FFFFFF) | (alpha << 24); }
    static draw2d::RectF ToRectF(const ItemRect& rect);
    // Alignment and line alignment from the item style; trimming with an ellipsis.
    static draw2d::StringFormat TextFormat(uint32_t style);

    // The rounded frame's outline: four quarter arcs in corner boxes of min(w / 2, h / 2, 30). False
    // when the path could not be made or the rectangle is too small for corners.
    static bool AddFramePath(draw2d::Path& path, const ItemRect& rect);
    // False when the path could not be made.
    static bool DrawFrame(draw2d::Graphics& g, const ItemRect& rect, uint32_t argb, bool thick);
    // The frame's inside filled with the colour at alpha 0x7D (the slider buttons' pressed and hover look).
    static void FillFrame(draw2d::Graphics& g, const ItemRect& rect, uint32_t argb);
    static void DrawDottedLine(draw2d::Graphics& g, const ItemRect& rect, int fontSize, uint32_t argb);
    static void DrawDashedSides(draw2d::Graphics& g, const ItemRect& rect, uint32_t style, uint32_t argb);

    static void DrawGlow(draw2d::Graphics& g, const draw2d::RectF& textBox, float level);
    // The disabled look: the outline of the text.
    static void DrawOutlineText(draw2d::Graphics& g, const std::string& text, const draw2d::Font& font, int fontSize,
                                const ItemRect& rect, uint32_t style, uint32_t argb);
    static void DrawEmbossedText(draw2d::Graphics& g, const std::string& text, const draw2d::Font& font,
                                 const ItemRect& rect, uint32_t style, uint32_t argb);
    static void DrawShadowedText(draw2d::Graphics& g, const std::string& text, const draw2d::Font& font,
                                 const ItemRect& rect, uint32_t style, uint32_t argb);
};

}  // namespace lobby
