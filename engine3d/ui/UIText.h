// One line of text of a cell, drawn with a font resource of the resource cache, with an optional
// dark shadow under it.
#pragma once

#include "engine3d/resources/RenderResource.h"
#include "engine3d/ui/UIElement.h"

#include <string>

class UIText : public UIElement {
public:
    // Shadow modes: none; shadow; shadow with a faint overlay shifted onto it.
    enum Shadow : uint32_t { ShadowNone = 0, ShadowPlain = 1, ShadowShifted = 2 };

    UIText(FontResource* font, uint32_t colour, uint32_t format, uint32_t shadow);

    void SetFont(FontResource* font) { m_font = font; }
    void SetColor(uint32_t colour) { m_colour = colour; }
    void SetShadow(uint32_t shadow) { m_shadow = shadow; }
    const std::string& GetText() const { return m_text; }
    FontResource* GetFont() const { return m_font; }
    uint32_t GetColor() const { return m_colour; }
    uint32_t GetFormat() const { return m_format; }
    uint32_t GetShadow() const { return m_shadow; }

    // With preload, a new non-empty text has its glyphs prepared now, or at the first draw once the
    // font object exists.
    void SetText(const std::string& text, bool preload);
    void Draw();
    // The rectangle the first count characters take (all for a negative count or one beyond the
    // length); returns its width, 0 without a font object or characters.
    int32_t Measure(win::RECT& rect, int count) const;

private:
    gfx::ID3DXFont* FontObject() const { return m_font ? m_font->GetObject() : nullptr; }
    win::RECT Rect(int32_t dx, int32_t dy) const;

    FontResource* m_font;
    std::string m_text;
    uint32_t m_colour;
    uint32_t m_format;
    bool m_preloadPending = false;
    uint32_t m_shadow;
};
