/*
 * Lays out Windows-1252 text with Pango inside a rectangle. Each byte is converted to UTF-8 on its
 * own while its UTF-8 offset is recorded, so character indices can later be mapped to Pango byte
 * indices. The layout uses a context from FontRegistry fitted to the target cr. Width, wrap,
 * height and ellipsis are set from the StringFormat. The constructor computes the origin from the
 * alignments, and Bounds and RangeBounds add that origin to Pango's extents.
 */
#include "platform/draw2d/TextLayout.h"

#include "platform/draw2d/FontRegistry.h"
#include "platform/sys/CodePage.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace draw2d {

namespace {

PangoAlignment ToPango(TextAlign align) {
    return align == TextAlign::Center ? PANGO_ALIGN_CENTER
           : align == TextAlign::Far  ? PANGO_ALIGN_RIGHT
                                      : PANGO_ALIGN_LEFT;
}

// The share of the spare space that goes before the text. With a height of 40, text 16 high and
// Center, the text starts 12 down.
float Share(TextAlign align) { return align == TextAlign::Center ? 0.5f : align == TextAlign::Far ? 1.0f : 0.0f; }

PangoFontDescription* Describe(const Font& font) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, font.Family().Name().c_str());
    // Sizes below 1 are raised to 1 pixel, and the size is set in Pango units. Only the bold and
    // italic bits of the style are read.
    pango_font_description_set_absolute_size(desc, std::max(1.0f, font.Size()) * PANGO_SCALE);
    pango_font_description_set_weight(desc, (font.Style() & FontBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, (font.Style() & FontItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return desc;
}

}  // namespace

TextLayout::TextLayout(cairo_t* cr, const std::string& text, const Font& font, const RectF& rect,
                       const StringFormat& format) {
    std::string utf8;
    // One entry per input byte, because Windows-1252 is single-byte. "aé" gives offsets 0 and 1,
    // and then a total of 3, since é takes two UTF-8 bytes.
    for (char c : text) {
        m_byteOffsets.push_back(static_cast<int>(utf8.size()));
        utf8 += sys::Cp1252ToUtf8(std::string(1, c));
    }
    m_byteOffsets.push_back(static_cast<int>(utf8.size()));

    // Without a context m_layout stays null, and callers check Native(). The offsets are already
    // filled in.
    PangoContext* context = FontRegistry::Instance().CreateContext();
    if (!context)
        return;
    // Matches the context's font options and transform to cr, so the metrics fit the surface the
    // text is drawn on.
    pango_cairo_update_context(cr, context);
    m_layout = pango_layout_new(context);
    // The layout keeps its own reference to the context.
    g_object_unref(context);

    PangoFontDescription* desc = Describe(font);
    pango_layout_set_font_description(m_layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(m_layout, utf8.c_str(), static_cast<int>(utf8.size()));

    // A width of 0 or less means no limit. Text then stays unwrapped, alignment is left to the
    // origin, and there is no ellipsis.
    const bool bounded = rect.width > 0;
    if (bounded && !format.noWrap) {
        pango_layout_set_width(m_layout, static_cast<int>(rect.width * PANGO_SCALE));
        pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(m_layout, ToPango(format.alignment));
        // The height is set only with an ellipsis, so that Pango cuts off the lines that do not
        // fit and ends the last one with "…".
        if (format.ellipsis && rect.height > 0)
            pango_layout_set_height(m_layout, static_cast<int>(rect.height * PANGO_SCALE));
    } else if (bounded && format.ellipsis) {
        // No wrap mode is set here. With the default height, each paragraph stays on one line and
        // is trimmed to the width.
        pango_layout_set_width(m_layout, static_cast<int>(rect.width * PANGO_SCALE));
        pango_layout_set_alignment(m_layout, ToPango(format.alignment));
    }
    if (format.ellipsis && bounded)
        pango_layout_set_ellipsize(m_layout, PANGO_ELLIPSIZE_END);

    PangoRectangle logical;
    pango_layout_get_extents(m_layout, nullptr, &logical);
    const float textWidth = static_cast<float>(logical.width) / PANGO_SCALE;
    const float textHeight = static_cast<float>(logical.height) / PANGO_SCALE;
    // With Center or Far alignment, text taller than the rectangle starts above rect.y. Horizontal
    // offset: an unwrapped rectangle 100 wide holding text 60 wide with Far alignment moves x by
    // 40.
    m_origin = {rect.x, rect.y + (rect.height - textHeight) * Share(format.lineAlignment)};
    // An unwrapped layout without a width knows no alignment of its own.
    if (pango_layout_get_width(m_layout) < 0 && bounded)
        m_origin.x += (rect.width - textWidth) * Share(format.alignment);
}

TextLayout::~TextLayout() {
    if (m_layout)
        g_object_unref(m_layout);
}

RectF TextLayout::Bounds() const {
    if (!m_layout)
        return RectF{m_origin.x, m_origin.y, 0, 0};
    PangoRectangle logical;
    pango_layout_get_extents(m_layout, nullptr, &logical);
    // logical.x can be positive when Pango aligns lines within a set width, so it is added to the
    // origin.
    return RectF{m_origin.x + static_cast<float>(logical.x) / PANGO_SCALE,
                 m_origin.y + static_cast<float>(logical.y) / PANGO_SCALE,
                 static_cast<float>(logical.width) / PANGO_SCALE, static_cast<float>(logical.height) / PANGO_SCALE};
}

int TextLayout::ByteIndex(int character) const {
    const int last = static_cast<int>(m_byteOffsets.size()) - 1;
    // Clamping maps indices below 0 to the first character and indices past the end to the total
    // length. For "aé", character 5 gives byte 3.
    return m_byteOffsets[std::clamp(character, 0, last)];
}

RectF TextLayout::RangeBounds(int first, int length) const {
    if (!m_layout)
        return RectF{m_origin.x, m_origin.y, 0, 0};
    const int start = ByteIndex(first);
    // A negative length counts as 0.
    const int end = ByteIndex(first + std::max(0, length));
    // For an empty range, returns a box of zero width and one line high at that position, like a
    // caret.
    if (end <= start) {
        PangoRectangle pos;
        pango_layout_index_to_pos(m_layout, start, &pos);
        return RectF{m_origin.x + static_cast<float>(pos.x) / PANGO_SCALE,
                     m_origin.y + static_cast<float>(pos.y) / PANGO_SCALE, 0,
                     static_cast<float>(pos.height) / PANGO_SCALE};
    }
    // Visits every line, gathers the x ranges the byte span covers, and joins them with the lines'
    // vertical extents into one box in layout coordinates.
    float left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        int* ranges = nullptr;
        int count = 0;
        pango_layout_line_get_x_ranges(line, start, end, &ranges, &count);
        if (count > 0) {
            PangoRectangle lineRect;
            pango_layout_iter_get_line_extents(iter, nullptr, &lineRect);
            for (int i = 0; i < count; ++i) {
                left = std::min(left, static_cast<float>(ranges[2 * i]) / PANGO_SCALE);
                right = std::max(right, static_cast<float>(ranges[2 * i + 1]) / PANGO_SCALE);
            }
            top = std::min(top, static_cast<float>(lineRect.y) / PANGO_SCALE);
            bottom = std::max(bottom, static_cast<float>(lineRect.y + lineRect.height) / PANGO_SCALE);
        }
        // Freed on every line, including lines where the range does not appear.
        g_free(ranges);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    // If no line overlaps the range, the result is an empty box at the origin.
    if (left > right)
        return RectF{m_origin.x, m_origin.y, 0, 0};
    return RectF{m_origin.x + left, m_origin.y + top, right - left, bottom - top};
}

}  // namespace draw2d
