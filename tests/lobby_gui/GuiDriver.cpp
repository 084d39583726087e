/*
 * Translates points on the GUI manager's virtual surface into main-window points and feeds mouse
 * and key events straight to GuiManager, the way the window procedure would. Click sends a move, a
 * press and a release at the item's centre, each computed from the item's current rectangle.
 */
#include "GuiDriver.h"

#include "tests/support/lobby/MessagePump.h"
#include "lobby/gui/GuiManager.h"
#include "platform/win/Win.h"

namespace gui_test {

using lobby::GuiManager;

// Scales the surface point by the ratio of the current surface rectangle to the fixed surface size
// and adds the rectangle's origin.
win::POINT ToWindow(int x, int y) {
    const lobby::ItemRect& s = GuiManager::Instance().GetSurfaceRect();
    return win::POINT{s.x + (x * s.width + s.width / 2) / GuiManager::kSurfaceWidth,
                      s.y + (y * s.height + s.height / 2) / GuiManager::kSurfaceHeight};
}

win::POINT CentreOf(const lobby::FrameItem& item) {
    const lobby::ItemRect& r = item.GetRect();
    return ToWindow(r.x + r.width / 2, r.y + r.height / 2);
}

// Only a press or release changes the async key state; a move leaves it as the last button message
// set it, and MK_LBUTTON is passed only with the press.
void Mouse(win::UINT message, win::POINT at) {
    // The button is held from the press to the release, as a person's would be.
    if (message == win::WM_LBUTTONDOWN || message == win::WM_LBUTTONUP)
        win::SetAsyncKeyState(win::VK_LBUTTON, message == win::WM_LBUTTONDOWN);
    GuiManager::Instance().OnMouse(message, at.x, at.y, message == win::WM_LBUTTONDOWN ? win::MK_LBUTTON : 0);
}

void Click(const lobby::FrameItem& item) {
    // The move comes first, so the manager has the pointer over the item before the button goes
    // down.
    Mouse(win::WM_MOUSEMOVE, CentreOf(item));
    Mouse(win::WM_LBUTTONDOWN, CentreOf(item));
    Mouse(win::WM_LBUTTONUP, CentreOf(item));
}

void Key(int key) { GuiManager::Instance().OnKey(key, false); }

void Type(const char* text) {
    // Each character is passed as unsigned char so bytes above 127 do not become negative key
    // codes; the second argument is true here and false in Key.
    for (; *text; ++text)
        GuiManager::Instance().OnKey(static_cast<unsigned char>(*text), true);
}

void Pump() { PumpWindowMessages(); }

}  // namespace gui_test
