#include "engine3d/ui/UIText.h"

namespace {

constexpr uint32_t kShadowColour = 0x5F000000;
constexpr uint32_t kOverlayColour = 0x19000000;

} // namespace

UIText::UIText(FontResource* font, uint32_t colour, uint32_t format, uint32_t shadow)
    : font_(font), colour_(colour), format_(format), shadow_(shadow) {}

void UIText::SetText(const std::string& text, bool preload) {
    if (preload && !text.empty() && text != text_) {
        if (gfx::ID3DXFont* font = FontObject())
            font->PreloadTextA(text.c_str(), int(text.size()));
        else
            preloadPending_ = true;
    }
    text_ = text;
}

win::RECT UIText::Rect(int32_t dx, int32_t dy) const { return {x_ + dx, y_ + dy, x_ + width_ + dx, y_ + height_ + dy}; }

void UIText::Draw() {
    gfx::ID3DXFont* font = FontObject();
    if (!font || text_.empty()) return;
    if (preloadPending_) {
        font->PreloadTextA(text_.c_str(), int(text_.size()));
        preloadPending_ = false;
    }
    auto pass = [&](int32_t shift, uint32_t colour) {
        win::RECT rect = Rect(shift, shift);
        font->DrawTextA(nullptr, text_.c_str(), int(text_.size()), &rect, format_, colour);
    };
    if (shadow_ == ShadowNone) {
        pass(0, colour_);
        return;
    }
    pass(1, kShadowColour);
    pass(0, colour_);
    pass(shadow_ == ShadowPlain ? 0 : 1, kOverlayColour);
}

int32_t UIText::Measure(win::RECT& rect, int count) const {
    rect = Rect(0, 0);
    const int length = int(text_.size());
    const int n = count >= 0 && count <= length ? count : length;
    gfx::ID3DXFont* font = FontObject();
    if (!font || n <= 0) {
        rect.right = rect.left;
        return 0;
    }
    font->DrawTextA(nullptr, text_.c_str(), n, &rect, format_ | gfx::DT_CALCRECT, colour_);
    return rect.right - rect.left;
}
