#include "platform/sys/MessageBox.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace sys {

namespace {
std::mutex g_shownLock;
std::vector<ShownMessageBox> g_shown;

// Code points of 0x80..0x9F in Windows-1252; 0 marks the five unassigned bytes.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

bool IsTestMode() {
    const char* mode = std::getenv("PV_TEST_MODE");
    return mode && *mode && *mode != '0';
}

std::string Cp1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        uint32_t cp = c;
        if (c >= 0x80 && c < 0xA0)
            cp = kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : 0xFFFD;
        AppendUtf8(out, cp);
    }
    return out;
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
    const std::string utf8Caption = Cp1252ToUtf8(caption);
    const std::string utf8Text = Cp1252ToUtf8(text);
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
