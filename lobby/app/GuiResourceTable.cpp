/*
 * Registers the lobby's font sets, colour sets and images with the ResourceBinder under fixed
 * identifiers. Each font set names a file and four sizes, and each colour set gives four colours.
 * Screen images get consecutive identifiers from 19 and the money digits from 32. After those come
 * the sign pieces and two buttons, each button with two image files.
 */
#include "lobby/app/GuiResourceTable.h"

#include "lobby/gui/ResourceBinder.h"

#include <cstdint>
#include <string>

namespace lobby {

namespace {

// The 13 names in kScreens take 19 through 31, so this value and the list length must leave
// kFirstDigitImage free; a fourteenth screen would take 32.
constexpr int kFirstScreenImage = 19;
constexpr int kFirstDigitImage = 32;

struct FontSetEntry {
    int id;
    const char* file;
    int sizes[4];
};

struct ColourSetEntry {
    int id;
    uint32_t colours[4];
};

// Each entry gives an identifier, a font file and four sizes, passed to the binder in order.
constexpr FontSetEntry kFontSets[] = {
    {3, "beckett.ttf", {21, 30, 45, 64}},
    {4, "jugend.ttf", {20, 28, 45, 64}},
    {5, "artim.ttf", {18, 20, 35, 64}},
    {6, "speem.ttf", {18, 19, 35, 64}},
    {7, "arialn.ttf", {14, 16, 45, 64}},
    {8, "bnkgothm.ttf", {14, 17, 14, 18}},
    {9, "", {14, 17, 17, 17}},
};

// Each entry gives an identifier and four ARGB colours, passed to the binder in order.
constexpr ColourSetEntry kColourSets[] = {
    {10, {0xFF786E4C, 0xFF786E4C, 0xFF786E4C, 0xFF857A57}}, {11, {0xFF1C6441, 0xFF1C6441, 0xFF8D936A, 0xD26E7D3C}},
    {12, {0xFF7B6E51, 0xFF3D3728, 0xFF786E4C, 0xFF857A57}}, {13, {0xFF9B8A63, 0xFF7B6E51, 0xFF9F875D, 0xFF857A57}},
    {14, {0xFF8E7F5E, 0xFF7B6E51, 0xFF9F875D, 0xFF857A57}}, {15, {0xFF91855C, 0xFF91855C, 0xFF91855C, 0xFF857A57}},
    {16, {0xFF645848, 0xFFF9E9AD, 0xFFA89A6F, 0xFF857A57}}, {17, {0xFF7D7058, 0xFF6B604B, 0xFFA0916C, 0xFF857A57}},
    {18, {0xFF473A1B, 0xFFFBEEC5, 0xFFFBEEC5, 0xFFFBEEC5}},
};

constexpr const char* kScreens[] = {"screen_start.jpg",  "screen_login.jpg",      "screen_choose_server.jpg",
                                    "screen_lobby.jpg",  "screen_invitation.jpg", "screen_daily_news.jpg",
                                    "screen_msgbox.tif", "sign_star.tif",         "sign_ball_black.tif",
                                    "sign_ball_red.tif", "sign_ball_n9.tif",      "sign_chalk.tif",
                                    "sign_coins.tif"};

}  // namespace

void RegisterGuiResourceTable() {
    ResourceBinder& binder = ResourceBinder::Instance();
    for (const FontSetEntry& set : kFontSets)
        binder.RegisterFontSet(set.id, set.file, set.sizes[0], set.sizes[1], set.sizes[2], set.sizes[3]);
    for (const ColourSetEntry& set : kColourSets)
        binder.RegisterColourSet(set.id, set.colours[0], set.colours[1], set.colours[2], set.colours[3]);
    int id = kFirstScreenImage;
    // Identifiers follow list order: screen_start.jpg gets 19 and sign_coins.tif gets 31.
    for (const char* screen : kScreens)
        binder.RegisterImages(id++, screen);
    for (int digit = 0; digit <= 9; ++digit)
        binder.RegisterImages(kFirstDigitImage + digit, "money_sign_" + std::to_string(digit) + ".tif");
    // 42 to 44 follow the digits; their registration order has no effect on the identifiers.
    binder.RegisterImages(43, "money_sign_left.tif");
    binder.RegisterImages(42, "money_sign_space.tif");
    binder.RegisterImages(44, "money_sign_right.tif");
    binder.RegisterImages(45, "btn_close_def.tif", "btn_close_prs.tif");
    binder.RegisterImages(46, "btn_winm_def.tif", "btn_winm_prs.tif");
}

}  // namespace lobby
