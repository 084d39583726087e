// libcurl behind inet::HttpRequest: one easy handle driven by a multi handle, so that a stop
// flag is looked at every few milliseconds and the body can be read as it arrives.
#include "platform/inet/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace inet {
namespace {

// This is the longest single wait for socket activity, so a stop request is noticed within about
// this many milliseconds plus one curl_multi_perform.
constexpr int kPollMs = 20;

// curl_global_init must run once before any handle is made. call_once keeps concurrent first
// requests from racing on it.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Owns the curl handles and the buffers that curl writes into. The callbacks receive a pointer to
// it, so it must stay at one address for the whole transfer; the unique_ptr in HttpRequest keeps
// it there.
struct HttpRequest::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string received;
    std::size_t readOffset = 0;
    const std::atomic<bool>* stop = nullptr;
    bool headDone = false;
    bool done = false;
    bool failed = false;

    ~Transfer() {
        // The easy handle is taken out of the multi handle before either one is cleaned up.
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }

    bool Stopped() const { return stop && stop->load(); }
    std::size_t Pending() const { return received.size() - readOffset; }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        // Once every buffered byte has been read, the buffer starts again empty. It then holds
        // only what the reader has not yet taken, instead of growing to the whole body.
        if (transfer->readOffset == transfer->received.size()) {
            transfer->received.clear();
            transfer->readOffset = 0;
        }
        transfer->received.append(data, size * count);
        // Body bytes arriving also mean the head is complete.
        transfer->headDone = true;
        return size * count;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const std::size_t length = size * count;
        // A head ends with a blank line. Only a final reply, with code 200 or more, ends Send's
        // wait, so interim 1xx heads are passed over.
        const bool blankLine = length <= 2 && (length == 0 || data[0] == '\r' || data[0] == '\n');
        if (blankLine) {
            long code = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &code);
            if (code >= 200)
                transfer->headDone = true;
        }
        return length;
    }

    // Lets curl work until the wanted condition holds, the transfer ends or a stop is asked.
    template <typename Condition>
    void PumpUntil(Condition condition) {
        while (!done && !condition()) {
            if (Stopped()) {
                Fail();
                return;
            }
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                Fail();
                return;
            }
            CollectResult();
            if (done || condition())
                return;
            // Waits up to kPollMs for socket activity, then loops back to check the stop flag
            // again.
            curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        }
    }

    void CollectResult() {
        int left = 0;
        // Drains curl's message queue. Only a finished-transfer message sets done, and its result
        // decides failed.
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            done = true;
            failed = message->data.result != CURLE_OK;
        }
    }

    void Fail() {
        done = true;
        failed = true;
    }
};

HttpRequest::HttpRequest() = default;
HttpRequest::~HttpRequest() = default;

namespace {

void SetCertificateChecks(CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The system's trust store can be widened the usual OpenSSL way.
    if (const char* caFile = std::getenv("SSL_CERT_FILE"); caFile && *caFile)
        curl_easy_setopt(easy, CURLOPT_CAINFO, caFile);
}

}  // namespace

bool HttpRequest::Send(const RequestSetup& setup) {
    InitCurlOnce();
    // Replaces any earlier transfer, which frees that transfer's handles.
    m_transfer = std::make_unique<Transfer>();
    Transfer& t = *m_transfer;
    t.stop = setup.stop;
    t.multi = curl_multi_init();
    t.easy = curl_easy_init();
    if (!t.multi || !t.easy) {
        m_transfer.reset();
        return false;
    }
    CURL* easy = t.easy;
    curl_easy_setopt(easy, CURLOPT_URL, setup.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    // NOSIGNAL stops curl from using signals for its timeouts, which matters when requests run on
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A proxy from the environment serves other hosts; this machine is always reached directly.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, setup.agent.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, setup.connectTimeoutMs);
    // curl aborts a reply that delivers less than one byte per second for lowSpeedSeconds.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, setup.lowSpeedSeconds);
    if (!setup.user.empty() || !setup.password.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, setup.user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, setup.password.c_str());
    }
    SetCertificateChecks(easy);
    for (const std::string& header : setup.headers)
        t.headers = curl_slist_append(t.headers, header.c_str());
    // An empty "Expect:" header stops curl from sending Expect: 100-continue and waiting for it
    // before a POST body.
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    if (setup.method == "POST") {
        // The body is copied into the Transfer because CURLOPT_POSTFIELDS keeps only the pointer,
        // and that pointer must stay valid until the transfer ends.
        t.body = setup.body;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    if (curl_multi_add_handle(t.multi, easy) != CURLM_OK) {
        m_transfer.reset();
        return false;
    }
    t.PumpUntil([&t] { return t.headDone; });
    // PumpUntil returns once the head is in or the transfer has ended. A transfer that ends before
    // any head arrives, such as a closed connection, returns false even when curl reported no
    // error.
    return !t.failed && t.headDone;
}

std::size_t HttpRequest::Read(char* buffer, std::size_t size) {
    if (!m_transfer || size == 0)
        return 0;
    Transfer& t = *m_transfer;
    t.PumpUntil([&t] { return t.Pending() > 0; });
    // A stop seen after pumping fails the request even if buffered bytes remain.
    if (t.Stopped())
        t.Fail();
    if (t.failed)
        return 0;
    // At the end of the body with nothing pending, count is 0.
    const std::size_t count = std::min(size, t.Pending());
    std::memcpy(buffer, t.received.data() + t.readOffset, count);
    t.readOffset += count;
    return count;
}

// A request that was never sent, or whose setup failed, counts as failed.
bool HttpRequest::Failed() const { return !m_transfer || m_transfer->failed; }

long HttpRequest::StatusCode() const {
    long code = 0;
    if (m_transfer)
        curl_easy_getinfo(m_transfer->easy, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

std::optional<std::uint64_t> HttpRequest::ContentLength() const {
    if (!m_transfer)
        return std::nullopt;
    curl_off_t length = -1;
    // curl reports -1 when the reply gave no length.
    if (curl_easy_getinfo(m_transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(length);
}

}  // namespace inet
