// The inet layer against an HTTPS server in this process: bodies both ways, certificate checks,
// and a stop from another thread.
#include "platform/inet/HttpRequest.h"
#include "tests/support/services/TestCertificate.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback port that nothing listens on: bound for a moment, then freed.
int UnusedPort() {
    // Port 0 lets the kernel pick a free port, and getsockname reports which one it chose.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_certificate.Ok());
        // Points the client's certificate lookup at the test certificate.
        // UntrustedCertificateIsRefused removes it to see the refusal, and TearDown removes it for
        // later tests.
        setenv("SSL_CERT_FILE", m_certificate.CertFile().c_str(), 1);
        m_server =
            std::make_unique<httplib::SSLServer>(m_certificate.CertFile().c_str(), m_certificate.KeyFile().c_str());
        m_server->Get("/text", [](const httplib::Request&, httplib::Response& response) {
            // The body is 5003 bytes, larger than ReadAll's 1024-byte buffer, so it takes five
            // reads before Read returns zero.
            response.set_content(std::string(5000, 'x') + "end", "text/plain");
        });
        m_server->Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            // Answers with the received Content-Type, a bar and the body, so one reply checks
            // both.
            response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
        });
        m_server->Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // Raised before blocking so the stop test knows the request has reached the server;
            // the handler then waits for m_release.
            m_slowEntered = true;
            while (!m_release)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            response.set_content("late", "text/plain");
        });
        // Binds to a free loopback port and returns it, or a non-positive value on failure;
        // listening then runs on its own thread.
        m_port = m_server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_port, 0);
        m_listener = std::thread([this] { m_server->listen_after_bind(); });
        // A stop before the listener runs would be lost and leave TearDown waiting for ever.
        while (!m_server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void TearDown() override {
        // Set before stopping so that a /slow handler still waiting can return and the listener
        // thread can be joined.
        m_release = true;
        if (m_server)
            m_server->stop();
        if (m_listener.joinable())
            m_listener.join();
        unsetenv("SSL_CERT_FILE");
    }

    inet::RequestSetup Setup(const std::string& path) const {
        inet::RequestSetup setup;
        // Uses the port bound in SetUp.
        setup.url = "https://127.0.0.1:" + std::to_string(m_port) + path;
        setup.agent = "test";
        return setup;
    }

    static std::string ReadAll(inet::HttpRequest& request) {
        std::string body;
        char buffer[1024];
        // Reads until Read returns zero, which also ends the loop after a failure.
        while (const std::size_t count = request.Read(buffer, sizeof buffer))
            body.append(buffer, count);
        return body;
    }

    TestCertificate m_certificate;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_listener;
    int m_port = 0;
    // Atomic because the server's handler thread and the test thread share these flags.
    std::atomic<bool> m_slowEntered{false};
    std::atomic<bool> m_release{false};
};

TEST_F(HttpRequestTest, GetReadsTheWholeBodyInPiecesWithItsLength) {
    inet::HttpRequest request;
    ASSERT_TRUE(request.Send(Setup("/text")));
    EXPECT_EQ(request.StatusCode(), 200);
    ASSERT_TRUE(request.ContentLength().has_value());
    EXPECT_EQ(*request.ContentLength(), 5003u);
    const std::string body = ReadAll(request);
    EXPECT_EQ(body, std::string(5000, 'x') + "end");
    EXPECT_FALSE(request.Failed());
}

TEST_F(HttpRequestTest, PostSendsBodyAndHeadersUnchanged) {
    inet::RequestSetup setup = Setup("/echo");
    setup.method = "POST";
    setup.headers.push_back("Content-Type: application/x-www-form-urlencoded");
    // The explicit length 11 takes the ten characters plus the literal's closing NUL. The body
    // therefore holds CR, LF and two zero bytes, and all of them must arrive unchanged.
    setup.body = std::string("a=1&b=\r\n\0x", 11);
    inet::HttpRequest request;
    ASSERT_TRUE(request.Send(setup));
    EXPECT_EQ(ReadAll(request), "application/x-www-form-urlencoded|" + setup.body);
}

TEST_F(HttpRequestTest, UntrustedCertificateIsRefused) {
    unsetenv("SSL_CERT_FILE");
    inet::HttpRequest request;
    // Without SSL_CERT_FILE the test certificate is not trusted, so Send fails and the request
    // stays failed with nothing to read.
    EXPECT_FALSE(request.Send(Setup("/text")));
    char buffer[16];
    EXPECT_EQ(request.Read(buffer, sizeof buffer), 0u);
    EXPECT_TRUE(request.Failed());
}

TEST_F(HttpRequestTest, ClosedPortFails) {
    const int closedPort = UnusedPort();
    inet::RequestSetup setup = Setup("/text");
    setup.url = "https://127.0.0.1:" + std::to_string(closedPort) + "/text";
    inet::HttpRequest request;
    EXPECT_FALSE(request.Send(setup));
}

TEST_F(HttpRequestTest, StopFromAnotherThreadEndsAWaitingRequest) {
    std::atomic<bool> stop{false};
    inet::RequestSetup setup = Setup("/slow");
    setup.stop = &stop;
    // -1 means the worker has not finished yet; 1 or 0 is Send's result.
    std::atomic<int> result{-1};
    std::thread worker([&] {
        inet::HttpRequest request;
        result = request.Send(setup) ? 1 : 0;
    });
    // Waits until the handler is running, so the stop lands on a request that is really waiting
    // for its response.
    while (!m_slowEntered)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    worker.join();
    EXPECT_EQ(result, 0);
}

}  // namespace
