/*
 * Builds the shared help and news screens once and registers them with the GUI manager beside a
 * plain start screen. Also reads the installed help text as raw bytes, and shows a screen and
 * saves the GUI manager's back buffer as a PNG.
 */
#include "HelpNewsScreens.h"

#include "DialogsTestEnvironment.h"
#include "lobby/gui/GuiManager.h"
#include "lobby/gui/ResourceBinder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

HelpNewsScreens& Screens()
{
    // Allocated on the heap and never freed, so the registered dialogs outlive every test; the
    // lambda runs once and registers image 24 before the dialogs are added and laid out.
    static HelpNewsScreens* screens = [] {
        auto* made = new HelpNewsScreens;
        lobby::ResourceBinder::Instance().RegisterImages(24, "screen_daily_news.jpg");
        lobby::GuiManager& gui = lobby::GuiManager::Instance();
        gui.AddDialog(&made->start, 1, "");
        gui.AddDialog(&made->help, lobby::DlgHelp::kId, "");
        gui.AddDialog(&made->news, lobby::DlgDailyNews::kId, "");
        gui.LayoutDialogs();
        return made;
    }();
    return *screens;
}

std::string InstalledHelpText()
{
    // Binary mode keeps the file's "\r\n" endings, which the help screen splits on itself, as the
    // column test shows.
    std::ifstream file(PV_DIST_DIR "/GameHelp.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void ShowAndShoot(int dialogId, const char* pngName)
{
    lobby::GuiManager& gui = lobby::GuiManager::Instance();
    gui.ShowDialog(dialogId, true);
    PumpMessages();
    const std::string path =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / pngName).string();
    gui.GetBackBuffer().SavePng(path);
}
