/*
 * Joins the message with the optional quoted item name and shows the result in an error box; a
 * null message shows an empty text.
 */
#include "lobby/gui/ReportError.h"

#include "platform/sys/MessageBox.h"

#include <string>

namespace lobby {

bool ReportError(const char* message, bool result, const char* itemName) {
    std::string text = message ? message : "";
    if (itemName)
        text += std::string("\r\n'") + itemName + "'";
    sys::ShowMessageBox("Application error", text, sys::MessageBoxKind::Error);
    return result;
}

}  // namespace lobby
