#include "GuiTestEnvironment.h"

#include "lobby/gui/ResourceBinder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

TestApplication g_app;
std::string g_folder;

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char folder[] = "/tmp/lobby-gui-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        g_folder = folder;
        std::filesystem::create_directory_symlink(PV_DIST_DIR "/Images", g_folder + "/Images");
        std::filesystem::create_directory_symlink(PV_DIST_DIR "/Fonts", g_folder + "/Fonts");
        ASSERT_EQ(chdir(g_folder.c_str()), 0);
    }
    void TearDown() override {
        if (chdir("/") == 0)
            std::filesystem::remove_all(g_folder);
    }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace

TestApplication& TestApp() { return g_app; }

const std::string& WorkFolder() { return g_folder; }

void RegisterTestResources() {
    static bool done = false;
    if (done)
        return;
    done = true;
    lobby::ResourceBinder& binder = lobby::ResourceBinder::Instance();
    binder.RegisterFontSet(3, "beckett.ttf", 21, 30, 45, 64);
    binder.RegisterFontSet(4, "jugend.ttf", 20, 28, 45, 64);
    binder.RegisterFontSet(5, "artim.ttf", 18, 20, 35, 64);
    binder.RegisterFontSet(6, "speem.ttf", 18, 19, 35, 64);
    binder.RegisterFontSet(7, "arialn.ttf", 14, 16, 45, 64);
    binder.RegisterFontSet(8, "bnkgothm.ttf", 14, 17, 14, 18);
    binder.RegisterFontSet(9, "", 14, 17, 17, 17);
    binder.RegisterColourSet(10, 0xFF786E4C, 0xFF786E4C, 0xFF786E4C, 0xFF857A57);
    binder.RegisterColourSet(11, 0xFF1C6441, 0xFF1C6441, 0xFF8D936A, 0xD26E7D3C);
    binder.RegisterColourSet(12, 0xFF7B6E51, 0xFF3D3728, 0xFF786E4C, 0xFF857A57);
    binder.RegisterColourSet(13, 0xFF9B8A63, 0xFF7B6E51, 0xFF9F875D, 0xFF857A57);
    binder.RegisterColourSet(14, 0xFF8E7F5E, 0xFF7B6E51, 0xFF9F875D, 0xFF857A57);
    binder.RegisterColourSet(15, 0xFF91855C, 0xFF91855C, 0xFF91855C, 0xFF857A57);
    binder.RegisterColourSet(16, 0xFF645848, 0xFFF9E9AD, 0xFFA89A6F, 0xFF857A57);
    binder.RegisterColourSet(17, 0xFF7D7058, 0xFF6B604B, 0xFFA0916C, 0xFF857A57);
    binder.RegisterColourSet(18, 0xFF473A1B, 0xFFFBEEC5, 0xFFFBEEC5, 0xFFFBEEC5);
    binder.RegisterImages(22, "screen_lobby.jpg");
    binder.RegisterImages(26, "sign_star.tif");
    binder.RegisterImages(27, "sign_ball_black.tif");
    binder.RegisterImages(28, "sign_ball_red.tif");
    binder.RegisterImages(31, "sign_coins.tif");
    for (int digit = 0; digit <= 9; ++digit)
        binder.RegisterImages(32 + digit, "money_sign_" + std::to_string(digit) + ".tif");
    binder.RegisterImages(42, "money_sign_space.tif");
    binder.RegisterImages(43, "money_sign_left.tif");
    binder.RegisterImages(44, "money_sign_right.tif");
    binder.RegisterImages(45, "btn_close_def.tif", "btn_close_prs.tif");
    binder.RegisterImages(46, "btn_winm_def.tif", "btn_winm_prs.tif");
}
