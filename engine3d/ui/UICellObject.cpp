#include "engine3d/ui/UICellObject.h"

#include "engine3d/render/RenderContext.h"
#include "platform/gfx/DrawPrimitive.h"

#include <algorithm>

void UICellObject::Create(const UIRect& rect, uint32_t colour, int32_t frameWidth, int32_t frameHeight, uint32_t frameCount, uint32_t frame) {
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    frameCount_ = frameCount;
    frame_ = frame;
    SetRect(rect.x, rect.y, rect.width, rect.height);
    const float left = float(x_), top = float(y_), right = float(x_ + width_), bottom = float(y_ + height_);
    quad_[0] = {left, top, 0.5f, 1.0f, colour, 0, 0};
    quad_[1] = {right, top, 0.5f, 1.0f, colour, 0, 0};
    quad_[2] = {right, bottom, 0.5f, 1.0f, colour, 0, 0};
    quad_[3] = {left, bottom, 0.5f, 1.0f, colour, 0, 0};
    SetFrameCoordinates();
}

// Frames lie side by side, each 1 / frame count of the texture wide, whatever the cell's own width:
// the cell's width only decides how much of its frame it shows.
void UICellObject::SetFrameCoordinates() {
    const float uScale = frameWidth_ != 0 ? float(width_) / float(frameWidth_) : 1.0f;
    const float vScale = frameHeight_ != 0 ? float(height_) / float(frameHeight_) : 1.0f;
    const float count = frameCount_ != 0 ? float(frameCount_) : 1.0f;
    const float du = uScale / count;
    const float u0 = float(frame_) / count;
    quad_[0].u = u0;
    quad_[0].v = 0;
    quad_[1].u = u0 + du;
    quad_[1].v = 0;
    quad_[2].u = u0 + du;
    quad_[2].v = vScale;
    quad_[3].u = u0;
    quad_[3].v = vScale;
}

void UICellObject::Render() {
    if (!enabled_ || (width_ == 0 && height_ == 0)) return;
    DrawCell();
}

void UICellObject::DrawCell() {
    BeginEffect();
    BindTextures();
    gfx::DrawPrimitiveUP(RenderContext::GetDevice(), gfx::D3DPT_TRIANGLEFAN, 2, quad_.data(), sizeof(ScreenVertex));
    for (auto& text : texts_) text->Draw();
    EndEffect();
}

void UICellObject::MoveBy(int32_t dx, int32_t dy) {
    UIElement::MoveBy(dx, dy);
    for (ScreenVertex& vertex : quad_) {
        vertex.x += float(dx);
        vertex.y += float(dy);
    }
    for (auto& text : texts_) text->MoveBy(dx, dy);
}

void UICellObject::SetColor(uint32_t colour) {
    for (ScreenVertex& vertex : quad_) vertex.colour = colour;
}

void UICellObject::SetFrame(uint32_t frame) {
    enabled_ = true;
    if (frame >= frameCount_ || frame == frame_) return;
    frame_ = frame;
    SetFrameCoordinates();
}

void UICellObject::Inset(int32_t dx, int32_t dy) {
    quad_[0].x += float(dx);
    quad_[3].x += float(dx);
    quad_[0].y += float(dy);
    quad_[1].y += float(dy);
    quad_[1].x -= float(2 * dx);
    quad_[2].x -= float(2 * dx);
    quad_[2].y -= float(2 * dy);
    quad_[3].y -= float(2 * dy);
    for (auto& text : texts_) text->MoveBy(0, -dy);
}

void UICellObject::CreateTexts(size_t count, FontResource* font, uint32_t colour, uint32_t format, uint32_t shadow) {
    texts_.resize(std::min(count, texts_.size()));
    while (texts_.size() < count) texts_.push_back(std::make_unique<UIText>(font, colour, format, shadow));
}

void UICellObject::ArrangeTexts(int32_t mx, int32_t my, int32_t mw, int32_t mh, int32_t lineStep) {
    const int32_t n = int32_t(texts_.size());
    if (n == 0) return;
    const int32_t left = x_ + mx, top = y_ + my;
    const int32_t width = mw != 0 ? mw : width_ - 2 * mx;
    const int32_t height = mh != 0 ? mh : (height_ - (n - 1) * lineStep - my) / n;
    for (int32_t i = 0; i < n; ++i) texts_[size_t(i)]->SetRect(left, top + i * lineStep, width, height);
}

template <class Setter>
void UICellObject::ForLines(int line, Setter setter) {
    if (line >= 0 && size_t(line) < texts_.size()) {
        setter(*texts_[size_t(line)]);
        return;
    }
    for (auto& text : texts_) setter(*text);
}

void UICellObject::SetTextFont(FontResource* font, int line) {
    ForLines(line, [font](UIText& text) { text.SetFont(font); });
}

void UICellObject::SetTextColor(uint32_t colour, int line) {
    ForLines(line, [colour](UIText& text) { text.SetColor(colour); });
}

void UICellObject::SetTextShadow(uint32_t shadow, int line) {
    ForLines(line, [shadow](UIText& text) { text.SetShadow(shadow); });
}

void UICellObject::SetText(const std::string& text, size_t line, bool preload) {
    if (line < texts_.size()) texts_[line]->SetText(text, preload);
}

bool UICellObject::GetText(std::string& text, size_t line) const {
    if (line >= texts_.size()) {
        text.clear();
        return false;
    }
    text = texts_[line]->GetText();
    return true;
}

void UICellObject::MeasureText(win::RECT& rect, int count, size_t line) const {
    if (line < texts_.size()) texts_[line]->Measure(rect, count);
}

void UICellObject::Scroll(const std::string& text) {
    for (size_t i = 0; i + 1 < texts_.size(); ++i) texts_[i]->SetText(texts_[i + 1]->GetText(), false);
    texts_.back()->SetText(text, false);
}

void UICellObject::AppendLine(const std::string& text) {
    if (texts_.empty()) return;
    const UIText& last = *texts_.back();
    const int32_t width = last.GetRect().width;
    UIText probe(last.GetFont(), last.GetColor(), last.GetFormat(), UIText::ShadowNone);
    probe.SetRect(last.GetRect().x, last.GetRect().y, width, last.GetRect().height);
    probe.SetText(text, false);
    win::RECT rect;
    size_t k = text.size();
    if (probe.Measure(rect, -1) > width) {
        k = text.size() > 1 ? text.size() - 1 : 1;
        while (k > 1 && probe.Measure(rect, int(k)) > width) --k;
    }
    if (k < text.size()) {
        Scroll(text.substr(0, k));
        Scroll(text.substr(k));
        return;
    }
    Scroll(text);
}
