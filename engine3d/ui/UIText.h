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

    void SetFont(FontResource* font) { font_ = font; }
    void SetColor(uint32_t colour) { colour_ = colour; }
    void SetShadow(uint32_t shadow) { shadow_ = shadow; }
    const std::string& GetText() const { return text_; }
    FontResource* GetFont() const { return font_; }
    uint32_t GetColor() const { return colour_; }
    uint32_t GetFormat() const { return format_; }
    uint32_t GetShadow() const { return shadow_; }

    // With preload, a new non-empty text has its glyphs prepared now, or at the first draw once the
    // font object exists.
    void SetText(const std::string& text, bool preload);
    void Draw();
    // The rectangle the first count characters take (all for a negative count or one beyond the
    // length); returns its width, 0 without a font object or characters.
    int32_t Measure(win::RECT& rect, int count) const;

private:
    gfx::ID3DXFont* FontObject() const { return font_ ? font_->GetObject() : nullptr; }
    win::RECT Rect(int32_t dx, int32_t dy) const;

    FontResource* font_;
    std::string text_;
    uint32_t colour_;
    uint32_t format_;
    bool preloadPending_ = false;
    uint32_t shadow_;
};
