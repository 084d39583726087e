// Modal message boxes. In test mode (environment PV_TEST_MODE set) nothing is shown: the box is recorded
// and answered at once, so no test can hang on one.
#pragma once

#include <string>
#include <vector>

namespace sys {

enum class MessageBoxKind { Information, Warning, Error };

struct ShownMessageBox {
    std::string caption;
    std::string text;
    MessageBoxKind kind;
};

// Text and caption are in the system's 8-bit code page (Windows-1252).
void ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxKind kind);

bool IsTestMode();

// Test mode only: the boxes shown so far by this process, oldest first.
std::vector<ShownMessageBox> TakeShownMessageBoxes();

}  // namespace sys
