// The pixels behind a device context: a picture of the window's client area that the context paints on
// and that is shown in the window when the context is handed back.
#pragma once

#include <string>

#include "platform/draw2d/Image.h"
#include "platform/win/Paint.h"

namespace win {

class PaintCanvas {
public:
    // A black picture of the window's client-area size.
    explicit PaintCanvas(HWND window);
    PaintCanvas(const PaintCanvas&) = delete;
    PaintCanvas& operator=(const PaintCanvas&) = delete;

    HWND Window() const { return m_window; }

    bool Fill(const RECT& rect, COLORREF colour);
    COLORREF SetTextColour(COLORREF colour);
    bool DrawText(const std::string& text, const RECT& rect, UINT format);

    // Shows the picture in the client area; false when the window cannot show pixels.
    bool Show() const;

private:
    HWND m_window;
    draw2d::Image m_image;
    COLORREF m_textColour = RGB(0, 0, 0);
};

}  // namespace win
