/*
 * Runs one worker thread that takes queued jobs in order, fetches each through an HttpRequest and
 * queues the result until the owner collects it with TakeResults. Fetch, DropBefore and
 * TakeResults run on the owner's side. All shared state is guarded by m_lock, except m_cancel,
 * which is also handed to each request as its stop flag. Each job carries a generation, so
 * DropBefore can discard older jobs and results and stop an older fetch in progress, and Run then
 * throws that fetch's result away.
 */
#include "platform/browser/PageFetcher.h"

#include "platform/inet/HttpRequest.h"

#include <algorithm>
#include <utility>

namespace browser {

namespace {

// Reads the whole body; false when it fails or outgrows the limit.
bool ReadBody(inet::HttpRequest& request, std::size_t limit, std::string& body)
{
    char buffer[16384];
    for (;;) {
        // A read of zero bytes ends the body, and Failed() tells a clean end from a broken
        // transfer.
        const std::size_t got = request.Read(buffer, sizeof buffer);
        if (got == 0)
            return !request.Failed();
        // Checked before appending, so the body never grows past the limit; with a 2 MiB limit (2u
        // << 20 = 2097152 bytes), a 16 KiB read that would pass it fails the whole fetch.
        if (body.size() + got > limit)
            return false;
        body.append(buffer, got);
    }
}

}  // namespace

PageFetcher::PageFetcher(std::function<void()> onDone) : m_onDone(std::move(onDone))
{
    // Started in the body, after every member has been built, because Run reads them at once.
    m_thread = std::thread([this] { Run(); });
}

PageFetcher::~PageFetcher()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_quit = true;
        // m_cancel is the stop flag given to the request in progress, so the join below is not
        // left waiting for that transfer to run its course.
        m_cancel = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void PageFetcher::Fetch(unsigned generation, FetchKind kind, const std::string& url)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_jobs.push_back({generation, kind, url});
    }
    m_wake.notify_all();
}

void PageFetcher::DropBefore(unsigned generation)
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::erase_if(m_jobs, [generation](const Job& job) { return job.generation < generation; });
    std::erase_if(m_results, [generation](const FetchResult& result) { return result.generation < generation; });
    // Only a running fetch of an older page is stopped; when m_busy is false, m_running still
    // holds the last job's generation and must be ignored.
    if (m_busy && m_running < generation)
        m_cancel = true;
}

std::vector<FetchResult> PageFetcher::TakeResults()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return std::exchange(m_results, {});
}

void PageFetcher::Run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_busy = false;
            // Quit is checked before the queue, so jobs still queued at destruction are abandoned.
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_quit)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            m_running = job.generation;
            // Cleared per job, so a cancel meant for an earlier fetch cannot stop this one.
            m_cancel = false;
        }
        // Performed outside the lock, so Fetch, DropBefore and TakeResults never wait on the
        // network.
        FetchResult result = Perform(job);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // A result whose fetch was stopped belongs to a page nobody waits for any more.
            if (m_cancel || m_quit)
                continue;
            m_results.push_back(std::move(result));
        }
        // Called after the lock is released, so the callback may call TakeResults without
        // deadlocking on the non-recursive mutex.
        m_onDone();
    }
}

FetchResult PageFetcher::Perform(const Job& job)
{
    FetchResult result;
    result.generation = job.generation;
    result.kind = job.kind;
    result.url = job.url;

    inet::RequestSetup setup;
    setup.url = job.url;
    setup.agent = "pellowclub";
    setup.stop = &m_cancel;
    setup.connectTimeoutMs = 5000;
    setup.lowSpeedSeconds = 15;
    inet::HttpRequest request;
    // A failed send or a status outside 200–299 returns the result with ok still false.
    if (!request.Send(setup) || request.StatusCode() < 200 || request.StatusCode() > 299)
        return result;
    const std::size_t limit = job.kind == FetchKind::Image ? kMaxImageBytes : kMaxTextBytes;
    // A declared length over the limit is refused before any body is read; without a declared
    // length, ReadBody enforces the limit.
    if (request.ContentLength() && *request.ContentLength() > limit)
        return result;
    std::string body;
    if (!ReadBody(request, limit, body))
        return result;
    if (job.kind == FetchKind::Image) {
        result.image = draw2d::Image::FromMemory(reinterpret_cast<const uint8_t*>(body.data()), body.size());
        result.ok = !result.image.IsEmpty();
        return result;
    }
    result.body = std::move(body);
    // An empty page counts as failed, while an empty style sheet is still a success.
    result.ok = job.kind != FetchKind::Page || !result.body.empty();
    return result;
}

}  // namespace browser
