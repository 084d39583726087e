// A textured screen-space quad: one frame of a texture strip (frames side by side), with text lines
// drawn on top of it. A node of the render tree; shown while its render part is enabled.
#pragma once

#include "engine3d/render/IRenderObject.h"
#include "engine3d/ui/ScreenVertex.h"
#include "engine3d/ui/UIElement.h"
#include "engine3d/ui/UIText.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class UICellObject : public UIElement, public IRenderObject {
public:
    // Frame size 0 in a direction stands for the whole texture in that direction.
    void Create(const UIRect& rect, uint32_t colour, int32_t frameWidth, int32_t frameHeight, uint32_t frameCount,
                uint32_t frame);
    void Render() override;
    void MoveBy(int32_t dx, int32_t dy) override;

    void SetColor(uint32_t colour);
    // Shows the cell; takes the frame when it exists.
    void SetFrame(uint32_t frame);
    uint32_t GetFrame() const { return m_frame; }
    // Left and top edges in by dx, dy; right and bottom edges in by 2 dx, 2 dy; text lines up by dy.
    void Inset(int32_t dx, int32_t dy);

    // Sets the number of lines; added lines take the given style, kept lines keep theirs.
    void CreateTexts(size_t count, FontResource* font, uint32_t colour, uint32_t format, uint32_t shadow);
    // Margins mx, my from the cell's corner; line width mw and height mh, or 0 to share the cell.
    void ArrangeTexts(int32_t mx, int32_t my, int32_t mw, int32_t mh, int32_t lineStep);
    // A negative line, or one beyond the last, sets every line.
    void SetTextFont(FontResource* font, int line);
    void SetTextColor(uint32_t colour, int line);
    void SetTextShadow(uint32_t shadow, int line);
    void SetText(const std::string& text, size_t line, bool preload);
    bool GetText(std::string& text, size_t line) const;
    size_t GetLineCount() const { return m_texts.size(); }
    UIText* GetLine(size_t line) const { return line < m_texts.size() ? m_texts[line].get() : nullptr; }
    void MeasureText(win::RECT& rect, int count, size_t line) const;
    // Scrolls the lines up by one and writes the text into the last, breaking it once when it is
    // wider than the line.
    void AppendLine(const std::string& text);

    const std::array<ScreenVertex, 4>& GetQuad() const { return m_quad; }

protected:
    void DrawCell();

    std::array<ScreenVertex, 4> m_quad{};

private:
    void SetFrameCoordinates();
    template <class Setter>
    void ForLines(int line, Setter setter);
    void Scroll(const std::string& text);

    int32_t m_frameWidth = 0;
    int32_t m_frameHeight = 0;
    uint32_t m_frameCount = 1;
    uint32_t m_frame = 0;
    std::vector<std::unique_ptr<UIText>> m_texts;
};
