// The daily news page in the browser layer at 1024 x 768: layout and drawing, drawing alone, and a
// whole load (fetch over loopback, parse, layout, images, drawing).
// Latest figures on this machine (optimised build, 8 shared cores under a load average of 34):
// layout and draw 3.6 ms (2.6 ms CPU), draw alone 3.5 ms (2.7 ms CPU), whole load 21 ms (11 ms CPU).
// Drawing dominates: every word is laid out by Pango when it is drawn.
#include "platform/browser/Browser.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

class Owner : public browser::BrowserEvents {
public:
    void PostFetchDone() override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_posted = true;
        m_wake.notify_all();
    }
    void OnDocumentComplete(const std::string&) override { ++completed; }
    void OnNavigateError(const std::string&) override { ++failed; }
    void OnInvalidate() override {}

    // Delivers fetches until the condition holds or nothing arrives for a second.
    bool RunUntil(browser::Browser& browser, const std::function<bool()>& condition)
    {
        while (!condition()) {
            std::unique_lock<std::mutex> lock(m_lock);
            if (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_posted; }))
                return false;
            m_posted = false;
            lock.unlock();
            browser.DeliverFetches();
        }
        return true;
    }

    int completed = 0;
    int failed = 0;

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_posted = false;
};

// The stand-in site's news folder on a loopback port, counting the images served.
class Site {
public:
    Site()
    {
        m_server.set_mount_point("/DailyNews", PV_SITE_DIR "/DailyNews");
        m_server.set_logger([this](const httplib::Request& request, const httplib::Response&) {
            if (request.path.find(".png") != std::string::npos)
                ++images;
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Site()
    {
        m_server.stop();
        m_thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/DailyNews/latest.html"; }

    std::atomic<int> images{0};

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// Loads the page with both pictures; false when it does not come.
bool Load(Site& site, Owner& owner, browser::Browser& browser)
{
    const int done = owner.completed;
    const int images = site.images + 2;
    return browser.Navigate(site.Url()) &&
           owner.RunUntil(browser, [&] { return owner.completed > done && site.images >= images; }) &&
           (owner.RunUntil(browser, [] { return false; }), true);
}

void BM_NewsLayoutAndDraw(benchmark::State& state)
{
    Site site;
    Owner owner;
    browser::Browser browser(owner);
    browser.SetViewSize(1024, 768);
    if (!Load(site, owner, browser)) {
        state.SkipWithError("news page not loaded");
        return;
    }
    draw2d::Image target(1024, 768);
    // A new width makes every round a full layout; the two widths differ by one scroll bar's width.
    int round = 0;
    for (auto _ : state) {
        browser.SetViewSize((round++ & 1) ? 1016 : 1024, 768);
        browser.Draw(target, 0, 0);
    }
}
BENCHMARK(BM_NewsLayoutAndDraw)->Unit(benchmark::kMillisecond);

void BM_NewsDraw(benchmark::State& state)
{
    Site site;
    Owner owner;
    browser::Browser browser(owner);
    browser.SetViewSize(1024, 768);
    if (!Load(site, owner, browser)) {
        state.SkipWithError("news page not loaded");
        return;
    }
    draw2d::Image target(1024, 768);
    for (auto _ : state)
        browser.Draw(target, 0, 0);
}
BENCHMARK(BM_NewsDraw)->Unit(benchmark::kMillisecond);

void BM_NewsLoad(benchmark::State& state)
{
    Site site;
    Owner owner;
    browser::Browser browser(owner);
    browser.SetViewSize(1024, 768);
    draw2d::Image target(1024, 768);
    for (auto _ : state) {
        const int done = owner.completed;
        const int images = site.images + 2;
        if (!browser.Navigate(site.Url()) ||
            !owner.RunUntil(browser, [&] { return owner.completed > done && site.images >= images; })) {
            state.SkipWithError("news page not loaded");
            return;
        }
        browser.Draw(target, 0, 0);
    }
}
BENCHMARK(BM_NewsLoad)->Unit(benchmark::kMillisecond);

}  // namespace
