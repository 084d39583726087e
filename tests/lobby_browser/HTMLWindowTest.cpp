// The news screen's browser host against the stand-in web service: the daily news page drawn where
// the screen shows it, and a page that does not load passing the screen on to the update check
// through a queued command.
#include "tests/support/services/WebServiceProcess.h"

#include "lobby/app/Application.h"
#include "lobby/browser/HTMLWindow.h"
#include "lobby/gui/Dialog.h"
#include "lobby/gui/GuiManager.h"
#include "platform/draw2d/Graphics.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <stdlib.h>

namespace {

class TestApplication : public lobby::Application {
public:
    void OnCommand(int commandId, int buttonId) override { commands.emplace_back(commandId, buttonId); }
    std::vector<std::pair<int, int>> commands;
};

TestApplication& App()
{
    static TestApplication app;
    return app;
}

// Runs the message loop's turns until the condition holds; false after ten seconds.
bool PumpUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        win::MSG msg;
        if (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        win::DispatchMessage(&msg);
    }
    return true;
}

// Turns of the loop for a tenth of a second: what is queued has run by then, so a command that has
// not come was not sent.
void PumpPending()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
}

class HTMLWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App().commands.clear();
        lobby::GuiManager& gui = lobby::GuiManager::Instance();
        static bool registered = false;
        if (!registered) {
            gui.AddDialog(&start, 1, "");
            gui.AddDialog(&news, lobby::HTMLWindow::kNewsDialogId, "");
            registered = true;
        }
        gui.ShowDialog(lobby::HTMLWindow::kNewsDialogId, false);
    }

    void TearDown() override { lobby::GuiManager::Instance().ShowDialog(1, false); }

    static lobby::Dialog start;
    static lobby::Dialog news;
};

lobby::Dialog HTMLWindowTest::start;
lobby::Dialog HTMLWindowTest::news;

uint32_t Near(uint32_t pixel, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = (pixel >> shift) & 0xFF, b = (expected >> shift) & 0xFF;
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

TEST_F(HTMLWindowTest, DailyNewsPageIsDrawnAtItsPlaceOnTheSurface)
{
    WebServiceProcess service;
    ASSERT_TRUE(service.Start({}));
    lobby::HTMLWindow host;
    ASSERT_TRUE(host.Create());
    ASSERT_TRUE(host.Navigate("http://127.0.0.1:" + std::to_string(service.Port()) + "/DailyNews/latest.aspx"));
    ASSERT_TRUE(PumpUntil([&] { return host.GetBrowser()->HasDocument(); }));
    ASSERT_TRUE(service.WaitForOutput("GET /DailyNews/table.png"));
    ASSERT_TRUE(service.WaitForOutput("GET /DailyNews/eightball.png"));
    host.Show(true);
    PumpPending();
    EXPECT_TRUE(host.IsOk());
    EXPECT_EQ(host.GetBrowser()->Title(), "PellowVuva Daily News");
    EXPECT_TRUE(App().commands.empty());

    draw2d::Image surface = draw2d::Image::FromFile(PV_DIST_DIR "/Images/screen_daily_news.jpg");
    ASSERT_FALSE(surface.IsEmpty());
    {
        draw2d::Graphics graphics(surface);
        host.View().Paint(graphics, false);
    }
    surface.SavePng("news_screen.png");
    const lobby::ItemRect place = host.View().GetRect();
    EXPECT_EQ(place.x, 160);
    EXPECT_EQ(place.y, 50);
    EXPECT_EQ(place.width, 724);
    EXPECT_EQ(place.height, 648);
    // The masthead's felt green in the page's top left corner, the cloth of the banner below it.
    EXPECT_TRUE(Near(surface.Pixel(place.x + 4, place.y + 4), 0xFF0D4A2A, 2));
    bool cloth = false;
    for (int y = place.y + 120; y < place.y + 260 && !cloth; y += 4) {
        const uint32_t p = surface.Pixel(place.x + 200, y);
        cloth = ((p >> 8) & 0xFF) > 2 * ((p >> 16) & 0xFF) + 20 && ((p >> 8) & 0xFF) > 60;
    }
    EXPECT_TRUE(cloth);
    // Outside its place the screen's own picture is untouched.
    const draw2d::Image background = draw2d::Image::FromFile(PV_DIST_DIR "/Images/screen_daily_news.jpg");
    EXPECT_EQ(surface.Pixel(place.x - 2, place.y + 100), background.Pixel(place.x - 2, place.y + 100));
    EXPECT_EQ(surface.Pixel(place.x + place.width + 1, place.y + 100),
              background.Pixel(place.x + place.width + 1, place.y + 100));
}

TEST_F(HTMLWindowTest, PageThatDoesNotLoadQueuesTheUpdateCheck)
{
    // The stand-in without its news page.
    char folder[] = "/tmp/pv-empty-site-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path empty = folder;
    WebServiceProcess service;
    ASSERT_TRUE(service.Start({"--site", empty.string()}));
    lobby::HTMLWindow host;
    ASSERT_TRUE(host.Create());
    ASSERT_TRUE(host.Navigate("http://127.0.0.1:" + std::to_string(service.Port()) + "/DailyNews/latest.aspx"));
    ASSERT_TRUE(PumpUntil([&] { return !host.IsOk(); }));
    // The failure only queues the command; a later turn of the loop runs it, once.
    EXPECT_TRUE(App().commands.empty());
    ASSERT_TRUE(PumpUntil([] { return !App().commands.empty(); }));
    PumpPending();
    EXPECT_EQ(App().commands, (std::vector<std::pair<int, int>>{{54, 0}}));
    std::filesystem::remove_all(empty);
}

TEST_F(HTMLWindowTest, SkipRunsOnceAndOnlyWhileTheNewsScreenIsCurrent)
{
    lobby::HTMLWindow::QueueSkipNews();
    lobby::HTMLWindow::QueueSkipNews();
    EXPECT_TRUE(App().commands.empty());
    ASSERT_TRUE(PumpUntil([] { return !App().commands.empty(); }));
    PumpPending();
    EXPECT_EQ(App().commands, (std::vector<std::pair<int, int>>{{54, 0}}));

    App().commands.clear();
    lobby::HTMLWindow::QueueSkipNews();
    lobby::GuiManager::Instance().ShowDialog(1, false);
    PumpPending();
    EXPECT_TRUE(App().commands.empty()) << "the player left the news screen before the command ran";
}

TEST_F(HTMLWindowTest, AddressThatCannotBeLoadedFailsAtOnce)
{
    lobby::HTMLWindow host;
    ASSERT_TRUE(host.Create());
    EXPECT_FALSE(host.Navigate("ftp://127.0.0.1/DailyNews/latest.aspx"));
    EXPECT_FALSE(host.IsOk());
}

}  // namespace
