#include "DruvelProcess.h"
#include "platform/draw2d/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWait = 120;

// The dialog ids the test script reported, in order.
std::vector<int> Dialogs(const std::string& errors) {
    std::vector<int> ids;
    const std::string tag = "dialog ";
    for (size_t at = errors.find(tag); at != std::string::npos; at = errors.find(tag, at + tag.size()))
        if (at == 0 || errors[at - 1] == '\n')
            ids.push_back(std::stoi(errors.substr(at + tag.size())));
    return ids;
}

// The main menu's entries lead to the settings and practice screens and back; "exit" and the window's
// close button both ask first, and "no" returns to where the player was.
TEST(DruvelEntry, MainMenuSettingsPracticeAndTheExitQuestion) {
    const std::string folder = DruvelProcess::MakeWorkFolder("entry", false);
    const std::vector<std::string> script = {
        "await 1 20000",
        "awaitrest 20000",
        "dialog",
        "shot " + PicturePath("lobby_entry_start.png"),
        "click 37",
        "dialog",
        "awaitrest 20000",
        "shot " + PicturePath("lobby_entry_settings.png"),
        "click 61",
        "mouse move 5 5",
        "awaitrest 20000",
        "shot " + PicturePath("lobby_entry_settings_lan.png"),
        "click 33",
        "dialog",
        "click 36",
        "dialog",
        "shot " + PicturePath("lobby_entry_practice.png"),
        "click 33",
        "click 39",
        "dialog",
        "shot " + PicturePath("lobby_entry_exit.png"),
        "click 26",
        "dialog",
        "close",
        "await 11 20000",
        "dialog",
        "click 25",
    };
    DruvelProcess run(folder, {"window"}, script);
    ASSERT_EQ(run.Wait(kWait), 0) << run.Errors();
    EXPECT_EQ(Dialogs(run.Errors()), (std::vector<int>{1, 8, 1, 7, 11, 1, 11})) << run.Errors();
    EXPECT_EQ(run.Errors().find("test script:"), std::string::npos) << run.Errors();

    const draw2d::Image start = draw2d::Image::FromFile(PicturePath("lobby_entry_start.png"));
    const draw2d::Image settings = draw2d::Image::FromFile(PicturePath("lobby_entry_settings.png"));
    const draw2d::Image lan = draw2d::Image::FromFile(PicturePath("lobby_entry_settings_lan.png"));
    ASSERT_EQ(start.Width(), 1024);
    ASSERT_EQ(lan.Width(), 1024);
    int changed = 0;
    for (int y = 300; y < 420; ++y)
        for (int x = 200; x < 824; ++x)
            changed += settings.Pixel(x, y) != lan.Pixel(x, y);
    EXPECT_GT(changed, 100) << "the switch shows \"lan\" and the port field is enabled";
    fs::remove_all(folder);
}

// "help" on the main menu shows the installed help text in its two columns; "back to main" returns.
// A run with an empty help file gives the same screen without the text.
TEST(DruvelEntry, HelpShowsTheHelpTextAndBackReturns) {
    const auto showHelp = [](const std::string& tag, bool emptyText, const std::string& picture) {
        const std::string folder = DruvelProcess::MakeWorkFolder(tag, false);
        if (emptyText)
            std::ofstream(fs::path(folder) / "GameHelp.txt", std::ios::trunc);
        DruvelProcess run(folder, {"window"},
                          {"await 1 20000", "click 38", "dialog", "mouse move 5 5", "awaitrest 20000",
                           "shot " + PicturePath(picture), "click 33", "dialog", "quit"});
        EXPECT_EQ(run.Wait(kWait), 0) << run.Errors();
        EXPECT_EQ(Dialogs(run.Errors()), (std::vector<int>{9, 1})) << run.Errors();
        EXPECT_EQ(run.Errors().find("test script:"), std::string::npos) << run.Errors();
        fs::remove_all(folder);
        return draw2d::Image::FromFile(PicturePath(picture));
    };
    const draw2d::Image help = showHelp("help", false, "lobby_app_help.png");
    const draw2d::Image empty = showHelp("help-empty", true, "lobby_app_help_empty.png");
    ASSERT_EQ(help.Width(), 1024);
    ASSERT_EQ(empty.Width(), 1024);
    // "How To Play" on the left, the part after the marker on the right.
    for (const int left : {60, 550}) {
        int changed = 0;
        for (int y = 140; y < 620; ++y)
            for (int x = left; x < left + 370; ++x)
                changed += help.Pixel(x, y) != empty.Pixel(x, y);
        EXPECT_GT(changed, 2000) << "text in the column at x " << left;
    }
}

// Processor time of a run of the program with the script.
double ProcessorMs(const std::string& folder, const std::vector<std::string>& script) {
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    DruvelProcess run(folder, {"window"}, script);
    EXPECT_EQ(run.Wait(kWait), 0) << run.Errors();
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime);
}

// Between messages the message loop waits instead of spinning: three more seconds on the main menu
// cost the program far less than three seconds of processor time.
TEST(DruvelEntry, AnIdleProgramDoesNotSpin) {
    const std::string folder = DruvelProcess::MakeWorkFolder("idle", false);
    const double brief = ProcessorMs(folder, {"await 1 20000", "awaitrest 20000", "quit"});
    const double idle = ProcessorMs(folder, {"await 1 20000", "awaitrest 20000", "wait 3000", "quit"});
    EXPECT_LT(idle - brief, 1500.0) << "processor time of three idle seconds (" << brief << " ms without them)";
    fs::remove_all(folder);
}

}  // namespace
