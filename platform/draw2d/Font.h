// A typeface at a size in pixels with a style.
#pragma once

#include "platform/draw2d/FontFamily.h"

namespace draw2d {

enum FontStyle : unsigned { FontRegular = 0, FontBold = 1, FontItalic = 2, FontBoldItalic = 3 };

class Font {
public:
    Font(const FontFamily& family, float pixelSize, unsigned style)
        : m_family(family), m_size(pixelSize), m_style(style) {}

    const FontFamily& Family() const { return m_family; }
    float Size() const { return m_size; }
    unsigned Style() const { return m_style; }

private:
    FontFamily m_family;
    float m_size;
    unsigned m_style;
};

}  // namespace draw2d
