/*
 * Shows a message box through SDL. In test mode it instead appends the box to a list guarded by a
 * mutex, which TakeShownMessageBoxes empties by swapping.
 */
#include "platform/sys/MessageBox.h"

#include "platform/sys/CodePage.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace sys {

namespace {
std::mutex g_shownLock;
std::vector<ShownMessageBox> g_shown;

}  // namespace

bool IsTestMode() {
    const char* mode = std::getenv("PV_TEST_MODE");
    // Test mode is on when the variable is set, not empty and does not start with '0': "1" turns
    // it on, while "0" or "" leaves it off.
    return mode && *mode && *mode != '0';
}

void ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxKind kind) {
    if (IsTestMode()) {
        std::lock_guard<std::mutex> lock(g_shownLock);
        g_shown.push_back({caption, text, kind});
        return;
    }
    const Uint32 flags = kind == MessageBoxKind::Error     ? SDL_MESSAGEBOX_ERROR
                         : kind == MessageBoxKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                           : SDL_MESSAGEBOX_INFORMATION;
    // SDL takes UTF-8, so both strings are converted from Windows-1252 first.
    const std::string utf8Caption = Cp1252ToUtf8(caption);
    const std::string utf8Text = Cp1252ToUtf8(text);
    // When SDL cannot show the box, the message goes to stderr instead.
    if (SDL_ShowSimpleMessageBox(flags, utf8Caption.c_str(), utf8Text.c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
}

std::vector<ShownMessageBox> TakeShownMessageBoxes() {
    std::lock_guard<std::mutex> lock(g_shownLock);
    std::vector<ShownMessageBox> shown;
    shown.swap(g_shown);
    return shown;
}

}  // namespace sys
