// The lobby's common error box for internal failures of the GUI and the shell.
#pragma once

namespace lobby {

// Shows the topmost "Application error" box with the message (and, when given, the item's name in
// single quotes on a new line); returns result, which the failing operation passes on.
bool ReportError(const char* message, bool result, const char* itemName);

}  // namespace lobby
