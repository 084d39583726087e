// The browser's fetch thread: pages, style sheets and images are fetched one after another through
// the inet layer; images are decoded there too. Results wait until the owner's thread takes them.
#pragma once

#include "platform/draw2d/Image.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace browser {

enum class FetchKind { Page, StyleSheet, Image };

struct FetchResult {
    unsigned generation = 0;
    FetchKind kind = FetchKind::Page;
    std::string url;
    bool ok = false;
    std::string body;     // page and style sheet text
    draw2d::Image image;  // decoded image; without pixels when it could not be read
};

class PageFetcher {
public:
    // onDone runs on the fetch thread after each result is queued.
    explicit PageFetcher(std::function<void()> onDone);
    ~PageFetcher();
    PageFetcher(const PageFetcher&) = delete;
    PageFetcher& operator=(const PageFetcher&) = delete;

    void Fetch(unsigned generation, FetchKind kind, const std::string& url);
    // Forgets queued fetches and results older than the generation and stops the fetch in progress
    // when it is older.
    void DropBefore(unsigned generation);
    std::vector<FetchResult> TakeResults();

    // Larger answers count as failed: these are small pages of our own.
    static constexpr std::size_t kMaxTextBytes = 2u << 20;
    static constexpr std::size_t kMaxImageBytes = 8u << 20;

private:
    struct Job {
        unsigned generation;
        FetchKind kind;
        std::string url;
    };

    void Run();
    FetchResult Perform(const Job& job);

    std::function<void()> m_onDone;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::vector<FetchResult> m_results;
    unsigned m_running = 0;  // generation of the fetch in progress
    bool m_busy = false;
    bool m_quit = false;
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
};

}  // namespace browser
