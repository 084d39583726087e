// The daily news screen with the stand-in web service: the page shown in its place on the screen,
// and a page that does not load passing on to the update check ("start", 54) through a queued
// command, never from inside the show.
#include "DialogsTestEnvironment.h"
#include "HelpNewsScreens.h"
#include "lobby/gui/GuiManager.h"
#include "platform/win/Win.h"
#include "tests/support/services/LoopbackPort.h"
#include "tests/support/services/WebServiceProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

// The news address is built once per process: one loopback port serves every test here.
int NewsPort()
{
    static const int port = [] {
        const int chosen = UnusedLoopbackPort();
        setenv("PV_WEB_NEWS_URL", ("http://127.0.0.1:" + std::to_string(chosen) + "/DailyNews/latest.aspx").c_str(), 1);
        return chosen;
    }();
    return port;
}

bool PumpUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class NewsScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        NewsPort();
        TestApp().commands.clear();
        ASSERT_TRUE(TestApp().CreateMainWindow());
        win::ShowWindow(TestApp().GetMainWindow(), win::SW_SHOWNORMAL);
        win::MoveWindow(TestApp().GetMainWindow(), 0, 0, 1024, 768);
        PumpMessages();
    }

    void TearDown() override
    {
        lobby::GuiManager::Instance().ShowDialog(1, false);
        Screens().news.OnClose();
        win::SendMessage(TestApp().GetMainWindow(), win::WM_CLOSE, 0, 0);
        PumpMessages();
    }
};

TEST_F(NewsScreen, PageFromTheStandInIsShownInItsPlace)
{
    WebServiceProcess service;
    ASSERT_TRUE(service.Start({"--port", std::to_string(NewsPort())}));
    lobby::DlgDailyNews& news = Screens().news;
    ASSERT_TRUE(news.OpenNews());
    ASSERT_TRUE(PumpUntil([&] { return news.GetHost()->GetBrowser()->HasDocument(); }));
    ASSERT_TRUE(service.WaitForOutput("GET /DailyNews/table.png"));
    ASSERT_TRUE(PumpUntil([&] { return service.CountOutput("GET /DailyNews/eightball.png") == 1; }));
    EXPECT_TRUE(news.IsAvailable());

    ShowAndShoot(lobby::DlgDailyNews::kId, "lobby_daily_news.png");
    ASSERT_TRUE(news.GetHost()->View().IsVisible());
    // Images that arrive after the first paint are drawn too.
    ShowAndShoot(lobby::DlgDailyNews::kId, "lobby_daily_news.png");
    const draw2d::Image& surface = lobby::GuiManager::Instance().GetBackBuffer();
    const uint32_t masthead = surface.Pixel(164, 54);
    EXPECT_EQ(masthead & 0xFFFFFF, 0x0D4A2Au) << std::hex << masthead;
    EXPECT_TRUE(TestApp().commands.empty());

    // Leaving the screen hides the page.
    lobby::GuiManager::Instance().ShowDialog(1, false);

    EXPECT_FALSE(news.GetHost()->View().IsVisible());
}

TEST_F(NewsScreen, PageThatDoesNotLoadPassesOnToTheUpdateCheck)
{
    lobby::DlgDailyNews& news = Screens().news;
    news.OpenNews();
    ASSERT_TRUE(PumpUntil([&] { return !news.IsAvailable(); }));
    TestApp().commands.clear();

    lobby::GuiManager::Instance().ShowDialog(lobby::DlgDailyNews::kId, true);
    EXPECT_TRUE(TestApp().commands.empty()) << "the command waits for the next turn of the loop";
    ASSERT_TRUE(PumpUntil([] { return !TestApp().commands.empty(); }));
    EXPECT_EQ(TestApp().commands.front(), std::make_pair(54, 0));
    EXPECT_FALSE(news.GetHost()->View().IsVisible());
}

}  // namespace
