// The browser layer against a web site in this process: a page with its style sheet and image drawn
// into an image and checked by its pixels, link clicks, scrolling, failures and malformed pages.
#include "PageServer.h"

#include "platform/browser/Browser.h"
#include "platform/draw2d/Graphics.h"
#include "tests/support/services/LoopbackPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>

namespace {

// Records what the browser reports and plays the owner's message loop: a posted fetch is delivered
// on the test's thread.
class Owner : public browser::BrowserEvents {
public:
    void PostFetchDone() override {
        std::lock_guard<std::mutex> lock(m_lock);
        m_posted = true;
        m_wake.notify_all();
    }
    void OnDocumentComplete(const std::string& url) override { completed.push_back(url); }
    void OnNavigateError(const std::string& url) override { failed.push_back(url); }
    void OnInvalidate() override { ++invalidated; }

    // Delivers fetches as they are posted until the condition holds; false after thirty seconds. The
    // condition is looked at again now and then without a post too: the page server may note a request
    // only after the answer that completed it has reached the browser.
    bool RunUntil(browser::Browser& browser, const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::unique_lock<std::mutex> lock(m_lock);
            if (m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_posted; }))
                m_posted = false;
            lock.unlock();
            browser.DeliverFetches();
        }
        return true;
    }

    std::vector<std::string> completed;
    std::vector<std::string> failed;
    int invalidated = 0;

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_posted = false;
};

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// The smallest box around the pixels that pass the test.
Box FindPixels(const draw2d::Image& image, const std::function<bool(int r, int g, int b)>& test) {
    Box box;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const uint32_t p = image.Pixel(x, y);
            if (!test((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF))
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

bool HeadingRed(int r, int g, int b) { return r > 150 && g < 70 && b < 70; }
bool ImageGreen(int r, int g, int b) { return r < 20 && g > 140 && g < 180 && b < 20; }
bool LinkBlue(int r, int, int b) { return r < 90 && b > 140 && b - r > 80; }

std::string PngBytes(uint32_t argb, int width, int height) {
    draw2d::Image image(width, height);
    draw2d::Graphics graphics(image);
    graphics.FillRect({0, 0, static_cast<float>(width), static_cast<float>(height)}, draw2d::Brush::Solid(argb));
    const std::string path = "browser_test_image.png";
    image.SavePng(path);
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

const char* const kFirstPage = R"(<!DOCTYPE html>
<html><head><title>Break news</title><link rel="stylesheet" href="css/site.css"></head>
<body>
<h1>Daily Break</h1>
<p>The tables are open. A paragraph with <b>bold</b> and <i>italic</i> words that runs long enough to wrap
onto a second line in a narrow view of the page.</p>
<img src="images/green.png" width="40" height="30">
<h2>Standings</h2>
<ul><li>Eight-ball</li><li>Nine-ball</li><li>Snooker</li></ul>
<table border="1"><tr><th>Player</th><th>Rating</th></tr><tr><td>Anna</td><td>1500</td></tr></table>
<p><a href="second.html">Next page</a></p>
</body></html>)";

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Add("/news/first.html", kFirstPage);
        server.Add("/news/css/site.css", "h1 { color: #c80000; font-size: 40px; }", "text/css");
        server.Add("/news/images/green.png", PngBytes(0xFF00A000, 20, 15), "image/png");
        server.Add("/news/second.html",
                   "<html><head><title>Second page</title></head><body><h1>Second</h1></body></html>");
        browser.SetViewSize(400, 560);
    }

    // Loads the address and waits for the page or its failure.
    bool Load(const std::string& url) {
        const std::size_t done = owner.completed.size() + owner.failed.size();
        if (!browser.Navigate(url))
            return false;
        return owner.RunUntil(browser, [&] { return owner.completed.size() + owner.failed.size() > done; });
    }

    // The view drawn over a grey image, with a margin around it that must stay grey.
    draw2d::Image DrawView(const std::string& png) {
        draw2d::Image image(browser.ViewWidth() + 40, browser.ViewHeight() + 20);
        draw2d::Graphics(image).FillRect({0, 0, static_cast<float>(image.Width()), static_cast<float>(image.Height())},
                                         draw2d::Brush::Solid(0xFF404040));
        browser.Draw(image, 20, 10);
        image.SavePng(png);
        return image;
    }

    PageServer server;
    Owner owner;
    browser::Browser browser{owner};
};

TEST_F(BrowserTest, PageWithStyleSheetAndImageIsDrawnWhereItBelongs) {
    ASSERT_TRUE(Load(server.Url("/news/first.html")));
    ASSERT_EQ(owner.completed, std::vector<std::string>{server.Url("/news/first.html")});
    ASSERT_TRUE(owner.RunUntil(browser, [&] {
        const auto requests = server.Requests();
        return std::count(requests.begin(), requests.end(), "/news/images/green.png") == 1 &&
               !FindPixels(DrawView("browser_page.png"), ImageGreen).Empty();
    }));
    EXPECT_EQ(browser.Title(), "Break news");

    const draw2d::Image image = DrawView("browser_page.png");
    // The heading takes the style sheet's colour and size, inside the view and at its top left.
    const Box heading = FindPixels(image, HeadingRed);
    ASSERT_FALSE(heading.Empty());
    EXPECT_GE(heading.left, 20 + 8);
    EXPECT_LT(heading.left, 20 + 20);
    EXPECT_LT(heading.top, 10 + 60);
    EXPECT_GE(heading.Height(), 24);
    // The image is scaled to its width and height attributes, below the heading and the paragraph.
    const Box picture = FindPixels(image, ImageGreen);
    EXPECT_EQ(picture.Width(), 40);
    EXPECT_EQ(picture.Height(), 30);
    EXPECT_GT(picture.top, heading.bottom + 20);
    EXPECT_GE(picture.left, 20 + 8);
    // Nothing is drawn outside the view.
    EXPECT_EQ(image.Pixel(5, 5), 0xFF404040u);
    EXPECT_EQ(image.Pixel(image.Width() - 5, image.Height() - 5), 0xFF404040u);
    EXPECT_EQ(image.Pixel(25, image.Height() - 11), 0xFFFFFFFFu);
}

TEST_F(BrowserTest, ClickOnLinkFetchesTheLinkedPage) {
    ASSERT_TRUE(Load(server.Url("/news/first.html")));
    const Box link = FindPixels(DrawView("browser_link_before.png"), LinkBlue);
    ASSERT_FALSE(link.Empty());
    const int x = (link.left + link.right) / 2 - 20;
    const int y = (link.top + link.bottom) / 2 - 10;

    browser.MouseMove(x, y);
    EXPECT_TRUE(browser.IsOverLink());
    browser.MouseMove(x, browser.ViewHeight() - 2);
    EXPECT_FALSE(browser.IsOverLink());
    browser.MouseMove(x, y);
    browser.MouseDown(x, y);
    browser.MouseUp(x, y);
    ASSERT_TRUE(owner.RunUntil(browser, [&] { return owner.completed.size() == 2; }));
    EXPECT_EQ(owner.completed.back(), server.Url("/news/second.html"));
    EXPECT_EQ(browser.Url(), server.Url("/news/second.html"));
    EXPECT_EQ(browser.Title(), "Second page");
    // A click beside the link goes nowhere.
    browser.MouseDown(300, 300);
    browser.MouseUp(300, 300);
    EXPECT_EQ(server.Requests().back(), "/news/second.html");
    DrawView("browser_link_after.png");
}

TEST_F(BrowserTest, PagesThatDoNotLoadReportFailure) {
    server.Add("/empty.html", "");
    const std::string refused = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/news.html";
    for (const std::string& url : {server.Url("/missing.html"), server.Url("/empty.html"), refused}) {
        SCOPED_TRACE(url);
        ASSERT_TRUE(Load(url));
        ASSERT_FALSE(owner.failed.empty());
        EXPECT_EQ(owner.failed.back(), url);
    }
    EXPECT_TRUE(owner.completed.empty());
    EXPECT_FALSE(browser.HasDocument());
    for (const char* url : {"ftp://127.0.0.1/news.html", "news.html", "", "http://", "javascript:alert(1)"})
        EXPECT_FALSE(browser.Navigate(url)) << url;
}

TEST_F(BrowserTest, FailedPageKeepsTheShownOne) {
    ASSERT_TRUE(Load(server.Url("/news/second.html")));
    ASSERT_TRUE(Load(server.Url("/missing.html")));
    EXPECT_EQ(owner.failed.size(), 1u);
    EXPECT_EQ(browser.Url(), server.Url("/news/second.html"));
}

TEST_F(BrowserTest, NewerNavigationReplacesOneInProgress) {
    ASSERT_TRUE(browser.Navigate(server.Url("/news/first.html")));
    ASSERT_TRUE(browser.Navigate(server.Url("/news/second.html")));
    ASSERT_TRUE(owner.RunUntil(browser, [&] { return !owner.completed.empty(); }));
    EXPECT_EQ(owner.completed, std::vector<std::string>{server.Url("/news/second.html")});
    EXPECT_TRUE(owner.failed.empty());
}

TEST_F(BrowserTest, MissingStyleSheetAndImageLeaveThePageStanding) {
    server.Add("/broken.html", R"(<html><head><link rel="stylesheet" href="/none.css"></head>
<body><h1 style="color:#c80000">Still here</h1><img src="/none.png" width="50" height="50"><img src="/news/css/site.css"></body></html>)");
    ASSERT_TRUE(Load(server.Url("/broken.html")));
    ASSERT_EQ(owner.completed.size(), 1u);
    ASSERT_TRUE(owner.RunUntil(browser, [&] { return server.Requests().size() >= 4; }));
    browser.DeliverFetches();
    EXPECT_FALSE(FindPixels(DrawView("browser_broken_resources.png"), HeadingRed).Empty());
}

TEST_F(BrowserTest, ScrollingStaysWithinThePage) {
    std::string page = "<html><body>";
    for (int i = 0; i < 60; ++i)
        page += "<p>Line " + std::to_string(i) + "</p>";
    page += "<p style=\"color:#c80000\">The end of the page</p></body></html>";
    server.Add("/long.html", page);
    browser.SetViewSize(300, 200);
    ASSERT_TRUE(Load(server.Url("/long.html")));
    ASSERT_GT(browser.PageHeight(), 1000);
    EXPECT_TRUE(FindPixels(DrawView("browser_scroll_top.png"), HeadingRed).Empty());

    browser.ScrollBy(150);
    EXPECT_EQ(browser.ScrollPosition(), 150);
    browser.ScrollBy(1 << 20);
    EXPECT_EQ(browser.ScrollPosition(), browser.PageHeight() - 200);
    const Box end = FindPixels(DrawView("browser_scroll_end.png"), HeadingRed);
    ASSERT_FALSE(end.Empty());
    EXPECT_GT(end.top, 10 + 100);
    browser.ScrollBy(-(1 << 20));
    EXPECT_EQ(browser.ScrollPosition(), 0);
    // A click on the scroll bar's track below the thumb pages down.
    browser.MouseDown(297, 190);
    EXPECT_EQ(browser.ScrollPosition(), 200);
    // A wider view lays the page out again and keeps the position within it.
    browser.ScrollTo(1 << 20);
    browser.SetViewSize(600, 800);
    EXPECT_LE(browser.ScrollPosition(), std::max(0, browser.PageHeight() - 800));
}

std::string Nested(const std::string& open, const std::string& close, int depth) {
    std::string page;
    for (int i = 0; i < depth; ++i)
        page += open;
    page += "core";
    for (int i = 0; i < depth; ++i)
        page += close;
    return page;
}

TEST_F(BrowserTest, PagesTooDeepToLayOutAreRefused) {
    struct Case {
        std::string html;
        bool loads;
    };
    // html, head and body come first: 250 divs reach an element depth of 253.
    const std::vector<Case> cases{
        {Nested("<div>", "</div>", 250), true},
        {Nested("<div>", "</div>", 260), false},
        {Nested("<div>", "", 100000), false},
        {Nested("<table><tr><td>", "</td></tr></table>", 6), true},
        {Nested("<table><tr><td>", "</td></tr></table>", 7), false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string path = "/deep" + std::to_string(i) + ".html";
        server.Add(path, cases[i].html);
        const std::size_t failed = owner.failed.size();
        ASSERT_TRUE(Load(server.Url(path)));
        EXPECT_EQ(owner.failed.size() == failed, cases[i].loads);
        EXPECT_EQ(browser.Url() == server.Url(path), cases[i].loads);
    }
}

TEST_F(BrowserTest, MalformedPagesNeverCrash) {
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += "<div><span><table><tr><td>";
    std::string junk;
    for (int i = 0; i < 4096; ++i)
        junk += static_cast<char>((i * 7919) & 0xFF);
    const std::vector<std::string> samples{
        "<html><body><p>unclosed <b>bold <i>both</p></b> <table><tr><td>cell",
        "<<<>>><//>< html body><p <p <p",
        "<table><td><table><tr><th colspan=\"-5\" rowspan=\"99999\">x</table></td><tr><td>y",
        "<ul><li><ol><li>deep<li></ul></ol><li>",
        "<style>h1 { color: ; font-size: -40px; } {{{ ;;; } @import url(</style><h1>head</h1>",
        "<style>@import \"ftp://nowhere/x.css\"; @media screen and ( { p {</style><p>text",
        "<img src=\"data:image/png;base64,AAAA\"><img src=\"\"><img width=\"99999999\" height=\"-1\" src=\"x.png\">",
        "<a href=\"javascript:alert(1)\">script</a><a href=\"mailto:x@y\">mail</a><a href=\"http://\">none</a>",
        "<body style=\"margin:-1000px; width: 100000px; border: 50000px solid red\">wide",
        "<p style=\"font-size: 100000px\">huge</p><p style=\"font-size: 0\">none</p>",
        "<pre>\t\t\ttabs\r\n\r\n</pre>&#0;&#xFFFFFFFF;&bogus;&amp",
        deep,
        junk,
        std::string("<p>nul\0inside</p>", 18),
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string path = "/bad" + std::to_string(i) + ".html";
        server.Add(path, samples[i]);
        ASSERT_TRUE(Load(server.Url(path)));
        browser.MouseMove(50, 50);
        browser.MouseDown(50, 50);
        browser.MouseUp(50, 50);
        browser.ScrollBy(500);
        DrawView("browser_malformed_" + std::to_string(i) + ".png");
    }
}

}  // namespace
