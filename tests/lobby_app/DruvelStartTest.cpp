/*
 * Starts the real program in fresh work folders and checks what it does at start-up. The first
 * windowed run completes guiresources.cmp and draws a 1024x768 surface in a window sized from the
 * screen; a second run that has only that file must leave it byte for byte the same. Each listed
 * argument form must give a windowed size or not, as its case says. A copy started while another
 * holds the folder's lock is refused, and after the holder is killed a new copy starts without
 * complaint.
 */
#include "DruvelProcess.h"
#include "platform/draw2d/Image.h"
#include "platform/storage/CompoundFile.h"
#include "platform/sys/Clock.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

constexpr int kWait = 120;
// The number of streams the completed resource file holds.
constexpr size_t kResourceStreams = 37;

std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives an empty list when the file cannot be opened, so the size check reports 0 instead of
// failing elsewhere.
std::vector<std::string> Streams(const std::string& folder) {
    storage::CompoundFile file;
    if (!file.Open(folder + "/guiresources.cmp", false))
        return {};
    return file.StreamNames();
}

void WindowedSize(int& width, int& height) {
    // The window is 70% of the screen's width at a 4:3 shape, for example 1920 wide gives 1344 by
    // 1008.
    width = win::GetSystemMetrics(win::SM_CXSCREEN) * 70 / 100;
    height = width * 768 / 1024;
}

bool WaitForFile(const std::string& path) {
    // Polls every 20 ms for at most kWait * 50 passes, which is about 120 seconds.
    for (int i = 0; i < kWait * 50 && !fs::exists(path); ++i)
        sys::SleepMs(20);
    return fs::exists(path);
}

TEST(DruvelStart, WindowedStartCompletesTheResourceFileAndShowsTheSurface) {
    const std::string folder = DruvelProcess::MakeWorkFolder("start", false);
    DruvelProcess first(folder, {"window"},
                        {"await 1 20000", "awaitrest 20000", "shot " + folder + "/first.png", "quit"});
    ASSERT_EQ(first.Wait(kWait), 0) << first.Errors();
    const std::vector<std::string> streams = Streams(folder);
    EXPECT_EQ(streams.size(), kResourceStreams);
    EXPECT_NE(std::find(streams.begin(), streams.end(), "GameHelp.txt"), streams.end());
    EXPECT_NE(std::find(streams.begin(), streams.end(), "btn_winm_prs.tif"), streams.end());

    const draw2d::Image surface = draw2d::Image::FromFile(folder + "/first.png");
    ASSERT_EQ(surface.Width(), 1024);
    ASSERT_EQ(surface.Height(), 768);
    const draw2d::Image start = draw2d::Image::FromFile(PV_DIST_DIR "/Images/screen_start.jpg");
    ASSERT_FALSE(start.IsEmpty());
    // A matching pixel at the same place shows the background was drawn unscaled.
    EXPECT_EQ(surface.Pixel(1000, 700), start.Pixel(1000, 700)) << "the main menu's background at 1:1";
    const draw2d::Image window = draw2d::Image::FromFile(folder + "/first.png.window.png");
    int width = 0, height = 0;
    WindowedSize(width, height);
    EXPECT_EQ(window.Width(), width);
    EXPECT_EQ(window.Height(), height);

    // A later start without the loose files reads everything from the completed file.
    const std::string bare = DruvelProcess::MakeWorkFolder("bare", true);
    // This folder has no Images, Fonts or GameHelp.txt, only the completed file.
    fs::copy_file(folder + "/guiresources.cmp", bare + "/guiresources.cmp");
    DruvelProcess second(bare, {"window"}, {"await 1 20000", "quit"});
    ASSERT_EQ(second.Wait(kWait), 0) << second.Errors();
    EXPECT_EQ(Bytes(bare + "/guiresources.cmp"), Bytes(folder + "/guiresources.cmp"));
    fs::remove_all(folder);
    fs::remove_all(bare);
}

TEST(DruvelStart, OnlyTheExactTokenWindowStartsWindowed) {
    int width = 0, height = 0;
    WindowedSize(width, height);
    struct Case {
        std::vector<std::string> arguments;
        bool windowed;
    };
    const Case cases[] = {
        {{"/window"}, true},
        {{"-window"}, false},
        {{"WINDOW"}, false},
    };
    const std::string folder = DruvelProcess::MakeWorkFolder("args", false);
    for (const Case& c : cases) {
        const std::string shot = folder + "/args.png";
        // Removed so that each case reads the window picture of its own run and not the one left
        // by the previous case.
        fs::remove(shot + ".window.png");
        DruvelProcess run(folder, c.arguments, {"await 1 20000", "awaitrest 20000", "shot " + shot, "quit"});
        ASSERT_EQ(run.Wait(kWait), 0) << run.Errors();
        const draw2d::Image window = draw2d::Image::FromFile(shot + ".window.png");
        const std::string what = c.arguments.empty() ? "(none)" : c.arguments[0];
        // A run counts as windowed only when its window has exactly the computed size.
        EXPECT_EQ(window.Width() == width && window.Height() == height, c.windowed) << what;
        EXPECT_GT(window.Width(), 0) << what;
    }
    fs::remove_all(folder);
}

TEST(DruvelStart, SecondCopyIsRefusedAndALostCopyBlocksNothing) {
    const std::string folder = DruvelProcess::MakeWorkFolder("copies", false);
    // The long wait keeps this copy alive, and the appearance of the shot shows that it is
    // running.
    DruvelProcess first(folder, {"window"}, {"shot " + folder + "/running.png", "wait 600000"});
    ASSERT_TRUE(WaitForFile(folder + "/running.png")) << first.Errors();

    DruvelProcess second(folder, {"window"}, {"quit"});
    // The refused copy still exits with 0 and reports the refusal as a message-box line on stderr.
    EXPECT_EQ(second.Wait(kWait), 0);
    EXPECT_NE(second.Errors().find("message box: PellowVuva Billiards: Game already started."), std::string::npos)
        << second.Errors();

    // The first copy dies without any clean-up: the kernel frees its lock.
    EXPECT_EQ(first.Wait(0), -1000);
    DruvelProcess third(folder, {"window"}, {"quit"});
    EXPECT_EQ(third.Wait(kWait), 0) << third.Errors();
    EXPECT_EQ(third.Errors().find("Game already started."), std::string::npos);
    fs::remove_all(folder);
}

}  // namespace
