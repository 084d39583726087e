// Painting into a window's client area: a device context from BeginPaint or GetDC, filled and written
// on, and shown in the window when it is handed back (EndPaint, ReleaseDC). Text is Windows-1252, drawn
// in the system font on a transparent background. What a context leaves unpainted shows black.
#pragma once

#include <string>

#include "platform/win/Types.h"

namespace win {

using COLORREF = DWORD;

// COLORREF layout: red in the low byte, then green, then blue.
constexpr COLORREF RGB(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}

// DrawText formats.
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_WORDBREAK = 0x0010;

// Validates the window; null for an invalid or message-only window.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
bool EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);
// Shows what was painted and frees the context.
bool ReleaseDC(HWND window, HDC dc);

bool FillRect(HDC dc, const RECT* rect, COLORREF colour);
COLORREF SetTextColor(HDC dc, COLORREF colour);
// Lines break at "\r\n" and, with DT_WORDBREAK, between words that pass the rectangle's right edge;
// the text is clipped to the rectangle.
bool DrawText(HDC dc, const std::string& text, const RECT* rect, UINT format);

}  // namespace win
