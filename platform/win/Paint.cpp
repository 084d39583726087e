// Device contexts over PaintCanvas.
#include "platform/win/Paint.h"

#include "platform/win/detail/PaintCanvas.h"
#include "platform/win/SdlBackEnd.h"
#include "platform/win/Win.h"

namespace win {

namespace {

// A window counts as paintable only while the window system holds it and it has an SDL window, so
// message-only windows never get a context.
bool Paintable(HWND window) { return SdlWindowOf(window) != nullptr; }

}  // namespace

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!paint || !Paintable(window))
        return nullptr;
    // Clearing the paint flag first stops PeekMessage from producing the same WM_PAINT again; the
    // whole client area is reported as the area to paint.
    ValidateRect(window, nullptr);
    *paint = PAINTSTRUCT{};
    GetClientRect(window, &paint->rcPaint);
    // The context lives on the heap until EndPaint or ReleaseDC deletes it.
    paint->hdc = new PaintCanvas(window);
    return paint->hdc;
}

bool EndPaint(HWND window, const PAINTSTRUCT* paint) { return paint && ReleaseDC(window, paint->hdc); }

HDC GetDC(HWND window) { return Paintable(window) ? new PaintCanvas(window) : nullptr; }

bool ReleaseDC(HWND window, HDC dc) {
    // A context handed back with another window than its own is refused and stays alive.
    if (!dc || dc->Window() != window)
        return false;
    // Showing is skipped for a window that is gone, but the context is freed either way.
    bool shown = Paintable(window) && dc->Show();
    delete dc;
    return shown;
}

bool FillRect(HDC dc, const RECT* rect, COLORREF colour) { return dc && rect && dc->Fill(*rect, colour); }

COLORREF SetTextColor(HDC dc, COLORREF colour) { return dc ? dc->SetTextColour(colour) : 0; }

bool DrawText(HDC dc, const std::string& text, const RECT* rect, UINT format) {
    return dc && rect && dc->DrawText(text, *rect, format);
}

}  // namespace win
