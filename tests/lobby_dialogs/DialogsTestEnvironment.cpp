#include "DialogsTestEnvironment.h"

#include "lobby/gui/ResourceBinder.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

TestApplication g_app;

// The fonts, colours and images of the lobby's screens, as the controller registers them.
void RegisterLobbyResources() {
    lobby::ResourceBinder& binder = lobby::ResourceBinder::Instance();
    binder.RegisterFontSet(3, "beckett.ttf", 21, 30, 45, 64);
    binder.RegisterFontSet(4, "jugend.ttf", 20, 28, 45, 64);
    binder.RegisterFontSet(5, "artim.ttf", 18, 20, 35, 64);
    binder.RegisterFontSet(7, "arialn.ttf", 14, 16, 45, 64);
    binder.RegisterFontSet(8, "bnkgothm.ttf", 14, 17, 14, 18);
    const std::pair<int, std::array<uint32_t, 4>> colours[] = {
        {10, {0xFF786E4C, 0xFF786E4C, 0xFF786E4C, 0xFF857A57}}, {11, {0xFF1C6441, 0xFF1C6441, 0xFF8D936A, 0xD26E7D3C}},
        {12, {0xFF7B6E51, 0xFF3D3728, 0xFF786E4C, 0xFF857A57}}, {13, {0xFF9B8A63, 0xFF7B6E51, 0xFF9F875D, 0xFF857A57}},
        {14, {0xFF8E7F5E, 0xFF7B6E51, 0xFF9F875D, 0xFF857A57}}, {15, {0xFF91855C, 0xFF91855C, 0xFF91855C, 0xFF857A57}},
        {16, {0xFF645848, 0xFFF9E9AD, 0xFFA89A6F, 0xFF857A57}}, {17, {0xFF7D7058, 0xFF6B604B, 0xFFA0916C, 0xFF857A57}},
        {18, {0xFF473A1B, 0xFFFBEEC5, 0xFFFBEEC5, 0xFFFBEEC5}},
    };
    for (const auto& [id, c] : colours)
        binder.RegisterColourSet(id, c[0], c[1], c[2], c[3]);
    binder.RegisterImages(22, "screen_lobby.jpg");
    binder.RegisterImages(25, "screen_msgbox.tif");
    binder.RegisterImages(26, "sign_star.tif");
    binder.RegisterImages(27, "sign_ball_black.tif");
    binder.RegisterImages(28, "sign_ball_red.tif");
    binder.RegisterImages(29, "sign_ball_n9.tif");
    binder.RegisterImages(30, "sign_chalk.tif");
    binder.RegisterImages(31, "sign_coins.tif");
    for (int digit = 0; digit <= 9; ++digit)
        binder.RegisterImages(32 + digit, "money_sign_" + std::to_string(digit) + ".tif");
    binder.RegisterImages(42, "money_sign_space.tif");
    binder.RegisterImages(43, "money_sign_left.tif");
    binder.RegisterImages(44, "money_sign_right.tif");
}

class DialogsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char folder[] = "/tmp/lobby-dialogs-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        std::filesystem::create_directory_symlink(PV_DIST_DIR "/Images", m_folder + "/Images");
        std::filesystem::create_directory_symlink(PV_DIST_DIR "/Fonts", m_folder + "/Fonts");
        ASSERT_EQ(chdir(m_folder.c_str()), 0);
        RegisterLobbyResources();
    }
    void TearDown() override {
        if (chdir("/") == 0)
            std::filesystem::remove_all(m_folder);
    }

private:
    std::string m_folder;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new DialogsEnvironment);

}  // namespace

TestApplication& TestApp() { return g_app; }

void PumpMessages() {
    win::MSG msg;
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
        if (msg.message == win::WM_QUIT)
            continue;
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
}
