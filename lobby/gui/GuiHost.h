// What the GUI needs of the program that hosts it: the main window, the command dispatcher and the
// screen mode. The lobby's Application implements it and registers itself; the GUI manager, the
// dialogs and the items call it through GetGuiHost, so the GUI never names the application layer.
#pragma once

#include "platform/win/Types.h"

namespace lobby {

class GuiHost {
public:
    // A box reports (box id, button id), a dialog's item (item id, 0).
    virtual void OnCommand(int commandId, int buttonId) = 0;
    virtual win::HWND GetMainWindow() const = 0;
    virtual bool IsFullScreen() const = 0;
    // The current dialog's answer to the new mode (Dialog::ShowSysMenu); false without a window or a dialog.
    virtual bool ToggleFullScreen() = 0;

protected:
    ~GuiHost() = default;
};

// The host registered last, or null; a host unregisters itself by passing null before it ends.
GuiHost* GetGuiHost();
void SetGuiHost(GuiHost* host);

// The host's main window, or null when there is no host or no window.
win::HWND GetMainWindow();

}  // namespace lobby
