/*
 * Holds one string and draws it with the font object of a font resource, in one to three passes
 * depending on the shadow mode, and measures the width of a prefix of it. A glyph preload asked
 * for before the font object exists is remembered and done at the first Draw.
 */
#include "engine3d/ui/UIText.h"

namespace {

constexpr uint32_t kShadowColour = 0x5F000000;
constexpr uint32_t kOverlayColour = 0x19000000;

}  // namespace

UIText::UIText(FontResource* font, uint32_t colour, uint32_t format, uint32_t shadow)
    : m_font(font), m_colour(colour), m_format(format), m_shadow(shadow) {}

void UIText::SetText(const std::string& text, bool preload) {
    if (preload && !text.empty() && text != m_text) {
        if (gfx::ID3DXFont* font = FontObject())
            font->PreloadTextA(text.c_str(), int(text.size()));
        else
            m_preloadPending = true;
    }
    m_text = text;
}

win::RECT UIText::Rect(int32_t dx, int32_t dy) const {
    return {m_x + dx, m_y + dy, m_x + m_width + dx, m_y + m_height + dy};
}

void UIText::Draw() {
    gfx::ID3DXFont* font = FontObject();
    if (!font || m_text.empty())
        return;
    if (m_preloadPending) {
        font->PreloadTextA(m_text.c_str(), int(m_text.size()));
        m_preloadPending = false;
    }
    auto pass = [&](int32_t shift, uint32_t colour) {
        win::RECT rect = Rect(shift, shift);
        font->DrawTextA(nullptr, m_text.c_str(), int(m_text.size()), &rect, m_format, colour);
    };
    if (m_shadow == ShadowNone) {
        pass(0, m_colour);
        return;
    }
    // With a shadow: a pass shifted one pixel right and down, then the text, then an overlay at
    // the text's place for a plain shadow or shifted like the shadow.
    pass(1, kShadowColour);
    pass(0, m_colour);
    pass(m_shadow == ShadowPlain ? 0 : 1, kOverlayColour);
}

int32_t UIText::Measure(win::RECT& rect, int count) const {
    rect = Rect(0, 0);
    const int length = int(m_text.size());
    const int n = count >= 0 && count <= length ? count : length;
    gfx::ID3DXFont* font = FontObject();
    if (!font || n <= 0) {
        rect.right = rect.left;
        return 0;
    }
    // DT_CALCRECT makes the font compute the rectangle's extent without drawing.
    font->DrawTextA(nullptr, m_text.c_str(), n, &rect, m_format | gfx::DT_CALCRECT, m_colour);
    return rect.right - rect.left;
}
