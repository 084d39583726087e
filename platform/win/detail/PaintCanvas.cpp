/*
 * Paints device-context drawing onto an in-memory picture of a window's client area and then
 * pushes that picture to the window. The picture starts black at the client size. Fill and
 * DrawText each open a fresh draw2d::Graphics on it, and DrawText uses the colour last given to
 * SetTextColour. Show hands the pixels to PresentPixels for the window's SDL window.
 */
#include "platform/win/detail/PaintCanvas.h"

#include "platform/draw2d/Graphics.h"
#include "platform/win/SdlBackEnd.h"
#include "platform/win/Win.h"
#include "platform/win/detail/WindowPixels.h"

namespace win {

namespace {

// Stands in for the system font of a device context: a plain bold face of about 16 pixels a line.
const draw2d::Font& SystemFont() {
    static const draw2d::Font font(draw2d::FontFamily("Liberation Sans"), 13.0f, draw2d::FontBold);
    return font;
}

uint32_t Argb(COLORREF colour) {
    // COLORREF keeps red in its low byte, so this swaps red and blue and makes the pixel opaque:
    // RGB(0x12, 0x34, 0x56), stored as 0x00563412, becomes 0xFF123456.
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

draw2d::RectF ToRectF(const RECT& rect) {
    return draw2d::RectF{static_cast<float>(rect.left), static_cast<float>(rect.top),
                         static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top)};
}

draw2d::Image ClientPicture(HWND window) {
    RECT client;
    if (!GetClientRect(window, &client))
        return draw2d::Image();
    // Client rectangles start at 0, 0, so right and bottom give the width and height.
    draw2d::Image image(client.right, client.bottom);
    draw2d::Graphics graphics(image);
    graphics.FillRect(ToRectF(client), draw2d::Brush::Solid(0xFF000000u));
    return image;
}

}  // namespace

PaintCanvas::PaintCanvas(HWND window) : m_window(window), m_image(ClientPicture(window)) {}

bool PaintCanvas::Fill(const RECT& rect, COLORREF colour) {
    draw2d::Graphics graphics(m_image);
    if (!graphics.IsValid())
        return false;
    graphics.FillRect(ToRectF(rect), draw2d::Brush::Solid(Argb(colour)));
    return true;
}

COLORREF PaintCanvas::SetTextColour(COLORREF colour) {
    COLORREF previous = m_textColour;
    m_textColour = colour;
    return previous;
}

bool PaintCanvas::DrawText(const std::string& text, const RECT& rect, UINT format) {
    draw2d::Graphics graphics(m_image);
    if (!graphics.IsValid())
        return false;
    draw2d::RectF box = ToRectF(rect);
    draw2d::StringFormat layout;
    // Only DT_CENTER and DT_WORDBREAK are read. Without DT_WORDBREAK the text stays on one line,
    // and the clip keeps it inside the rectangle.
    layout.alignment = (format & DT_CENTER) ? draw2d::TextAlign::Center : draw2d::TextAlign::Near;
    layout.noWrap = (format & DT_WORDBREAK) == 0;
    graphics.SetClip(box);
    graphics.DrawString(text, SystemFont(), box, layout, Argb(m_textColour));
    return true;
}

bool PaintCanvas::Show() const {
    if (m_image.IsEmpty())
        return false;
    return PresentPixels(SdlWindowOf(m_window), m_image.Data(), m_image.Width(), m_image.Height(), m_image.Stride());
}

}  // namespace win
