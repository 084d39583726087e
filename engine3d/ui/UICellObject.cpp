/*
 * Keeps a cell as four pre-transformed vertices plus a list of text lines. It draws the quad as a
 * two-triangle fan inside the effect, then draws the lines over it. The frame fields decide only
 * the texture coordinates, which are recomputed whenever the frame changes. Rectangle and vertices
 * are kept apart, so moving goes through MoveBy, which shifts both and the lines.
 */
#include "engine3d/ui/UICellObject.h"

#include "engine3d/render/RenderContext.h"
#include "platform/gfx/DrawPrimitive.h"

#include <algorithm>

void UICellObject::Create(const UIRect& rect, uint32_t colour, int32_t frameWidth, int32_t frameHeight,
                          uint32_t frameCount, uint32_t frame) {
    m_frameWidth = frameWidth;
    m_frameHeight = frameHeight;
    m_frameCount = frameCount;
    m_frame = frame;
    SetRect(rect.x, rect.y, rect.width, rect.height);
    const float left = float(m_x), top = float(m_y), right = float(m_x + m_width), bottom = float(m_y + m_height);
    // Corners run top-left, top-right, bottom-right, bottom-left, perimeter order for the fan in
    // DrawCell.
    m_quad[0] = {left, top, 0.5f, 1.0f, colour, 0, 0};
    m_quad[1] = {right, top, 0.5f, 1.0f, colour, 0, 0};
    m_quad[2] = {right, bottom, 0.5f, 1.0f, colour, 0, 0};
    m_quad[3] = {left, bottom, 0.5f, 1.0f, colour, 0, 0};
    SetFrameCoordinates();
}

// Frames lie side by side, each 1 / frame count of the texture wide, whatever the cell's own width:
// the cell's width only decides how much of its frame it shows.
void UICellObject::SetFrameCoordinates() {
    // Example: width 32, frame width 64, four frames and frame 2 give du 0.125 and u from 0.5 to
    // 0.625, which is the left half of frame 2.
    const float uScale = m_frameWidth != 0 ? float(m_width) / float(m_frameWidth) : 1.0f;
    const float vScale = m_frameHeight != 0 ? float(m_height) / float(m_frameHeight) : 1.0f;
    const float count = m_frameCount != 0 ? float(m_frameCount) : 1.0f;
    const float du = uScale / count;
    const float u0 = float(m_frame) / count;
    m_quad[0].u = u0;
    m_quad[0].v = 0;
    m_quad[1].u = u0 + du;
    m_quad[1].v = 0;
    m_quad[2].u = u0 + du;
    m_quad[2].v = vScale;
    m_quad[3].u = u0;
    m_quad[3].v = vScale;
}

void UICellObject::Render() {
    // Only a cell with both sides zero is skipped.
    if (!m_enabled || (m_width == 0 && m_height == 0))
        return;
    DrawCell();
}

void UICellObject::DrawCell() {
    BeginEffect();
    BindTextures();
    gfx::DrawPrimitiveUP(RenderContext::GetDevice(), gfx::D3DPT_TRIANGLEFAN, 2, m_quad.data(), sizeof(ScreenVertex));
    for (auto& text : m_texts)
        text->Draw();
    EndEffect();
}

void UICellObject::MoveBy(int32_t dx, int32_t dy) {
    UIElement::MoveBy(dx, dy);
    for (ScreenVertex& vertex : m_quad) {
        vertex.x += float(dx);
        vertex.y += float(dy);
    }
    for (auto& text : m_texts)
        text->MoveBy(dx, dy);
}

void UICellObject::SetColor(uint32_t colour) {
    for (ScreenVertex& vertex : m_quad)
        vertex.colour = colour;
}

void UICellObject::SetFrame(uint32_t frame) {
    m_enabled = true;
    // The cell is shown even when the frame is out of range or already current; such a frame is
    // ignored.
    if (frame >= m_frameCount || frame == m_frame)
        return;
    m_frame = frame;
    SetFrameCoordinates();
}

void UICellObject::Inset(int32_t dx, int32_t dy) {
    // With dx 2 and dy 1, a quad 40 wide and 20 high becomes 34 wide and 17 high, and its top-left
    // corner moves by 2, 1.
    m_quad[0].x += float(dx);
    m_quad[3].x += float(dx);
    m_quad[0].y += float(dy);
    m_quad[1].y += float(dy);
    m_quad[1].x -= float(2 * dx);
    m_quad[2].x -= float(2 * dx);
    m_quad[2].y -= float(2 * dy);
    m_quad[3].y -= float(2 * dy);
    for (auto& text : m_texts)
        text->MoveBy(0, -dy);
}

void UICellObject::CreateTexts(size_t count, FontResource* font, uint32_t colour, uint32_t format, uint32_t shadow) {
    // Shrinks first, so only lines past the kept ones are made with the new style.
    m_texts.resize(std::min(count, m_texts.size()));
    while (m_texts.size() < count)
        m_texts.push_back(std::make_unique<UIText>(font, colour, format, shadow));
}

void UICellObject::ArrangeTexts(int32_t mx, int32_t my, int32_t mw, int32_t mh, int32_t lineStep) {
    const int32_t n = int32_t(m_texts.size());
    if (n == 0)
        return;
    const int32_t left = m_x + mx, top = m_y + my;
    const int32_t width = mw != 0 ? mw : m_width - 2 * mx;
    // A shared height divides what is left after the steps and the top margin: 2 lines, height 50,
    // step 20 and margin 5 give 12 pixels each.
    const int32_t height = mh != 0 ? mh : (m_height - (n - 1) * lineStep - my) / n;
    for (int32_t i = 0; i < n; ++i)
        m_texts[size_t(i)]->SetRect(left, top + i * lineStep, width, height);
}

template <class Setter>
void UICellObject::ForLines(int line, Setter setter) {
    if (line >= 0 && size_t(line) < m_texts.size()) {
        setter(*m_texts[size_t(line)]);
        return;
    }
    for (auto& text : m_texts)
        setter(*text);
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
    if (line < m_texts.size())
        m_texts[line]->SetText(text, preload);
}

bool UICellObject::GetText(std::string& text, size_t line) const {
    if (line >= m_texts.size()) {
        text.clear();
        return false;
    }
    text = m_texts[line]->GetText();
    return true;
}

void UICellObject::MeasureText(win::RECT& rect, int count, size_t line) const {
    if (line < m_texts.size())
        m_texts[line]->Measure(rect, count);
}

void UICellObject::Scroll(const std::string& text) {
    // Each line takes the next one's text, so the first line's text is dropped. AppendLine checks
    // that a last line exists before calling.
    for (size_t i = 0; i + 1 < m_texts.size(); ++i)
        m_texts[i]->SetText(m_texts[i + 1]->GetText(), false);
    m_texts.back()->SetText(text, false);
}

void UICellObject::AppendLine(const std::string& text) {
    if (m_texts.empty())
        return;
    const UIText& last = *m_texts.back();
    const int32_t width = last.GetRect().width;
    // The probe measures with the last line's font, format and rectangle but without a shadow, so
    // the real line is not touched.
    UIText probe(last.GetFont(), last.GetColor(), last.GetFormat(), UIText::ShadowNone);
    probe.SetRect(last.GetRect().x, last.GetRect().y, width, last.GetRect().height);
    probe.SetText(text, false);
    win::RECT rect;
    size_t k = text.size();
    if (probe.Measure(rect, -1) > width) {
        // Drops characters from the end until the first k fit: a 10-character text that fits only
        // 6 starts at 9 and stops at 6.
        k = text.size() > 1 ? text.size() - 1 : 1;
        while (k > 1 && probe.Measure(rect, int(k)) > width)
            --k;
    }
    if (k < text.size()) {
        // The head fills one line, and the rest goes whole into the next without being measured
        // again.
        Scroll(text.substr(0, k));
        Scroll(text.substr(k));
        return;
    }
    Scroll(text);
}
