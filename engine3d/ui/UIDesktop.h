// The single top window of the framework: the back buffer's whole area, drawn into the interface's
// root group. Its open bit is the framework's flag that the interface is open.
#pragma once

#include "engine3d/ui/UIWindow.h"

class UIDesktop : public UIWindow {
public:
    using UIWindow::UIWindow;
    int MsgProc(win::UINT, win::WPARAM, win::LPARAM) override { return NotHandled; }
};
