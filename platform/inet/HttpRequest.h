// One HTTP(S) request: sent, then its body read piece by piece as it arrives.
// Certificates are always checked; another thread can make a request in progress return at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace inet {

struct RequestSetup {
    std::string url;
    std::string method = "GET";  // "GET" or "POST"
    std::string agent;
    std::string user;
    std::string password;
    std::vector<std::string> headers;  // "Name: value", without the line end
    std::string body;  // sent with "POST"
    const std::atomic<bool>* stop = nullptr;  // when set, the request returns as failed
    long connectTimeoutMs = 10000;
    long lowSpeedSeconds = 30;  // a reply that stalls this long fails
};

class HttpRequest {
public:
    HttpRequest();
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Sends the request and waits for the reply's head; false on any transport failure or stop.
    bool Send(const RequestSetup& setup);
    // Copies up to size bytes of the body; 0 at its end, on a failure or a stop.
    std::size_t Read(char* buffer, std::size_t size);
    // True once reading has failed (as opposed to reaching the end of the body).
    bool Failed() const;
    long StatusCode() const;
    std::optional<std::uint64_t> ContentLength() const;

private:
    struct Transfer;
    std::unique_ptr<Transfer> m_transfer;
};

}  // namespace inet
