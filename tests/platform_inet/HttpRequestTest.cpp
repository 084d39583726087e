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
int UnusedPort()
{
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
    void SetUp() override
    {
        ASSERT_TRUE(certificate_.Ok());
        setenv("SSL_CERT_FILE", certificate_.CertFile().c_str(), 1);
        server_ = std::make_unique<httplib::SSLServer>(certificate_.CertFile().c_str(), certificate_.KeyFile().c_str());
        server_->Get("/text", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(5000, 'x') + "end", "text/plain");
        });
        server_->Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
        });
        server_->Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            slowEntered_ = true;
            while (!release_)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            response.set_content("late", "text/plain");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        listener_ = std::thread([this] { server_->listen_after_bind(); });
        // A stop before the listener runs would be lost and leave TearDown waiting for ever.
        while (!server_->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void TearDown() override
    {
        release_ = true;
        if (server_)
            server_->stop();
        if (listener_.joinable())
            listener_.join();
        unsetenv("SSL_CERT_FILE");
    }

    inet::RequestSetup Setup(const std::string& path) const
    {
        inet::RequestSetup setup;
        setup.url = "https://127.0.0.1:" + std::to_string(port_) + path;
        setup.agent = "test";
        return setup;
    }

    static std::string ReadAll(inet::HttpRequest& request)
    {
        std::string body;
        char buffer[1024];
        while (const std::size_t count = request.Read(buffer, sizeof buffer))
            body.append(buffer, count);
        return body;
    }

    TestCertificate certificate_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread listener_;
    int port_ = 0;
    std::atomic<bool> slowEntered_{false};
    std::atomic<bool> release_{false};
};

TEST_F(HttpRequestTest, GetReadsTheWholeBodyInPiecesWithItsLength)
{
    inet::HttpRequest request;
    ASSERT_TRUE(request.Send(Setup("/text")));
    EXPECT_EQ(request.StatusCode(), 200);
    ASSERT_TRUE(request.ContentLength().has_value());
    EXPECT_EQ(*request.ContentLength(), 5003u);
    const std::string body = ReadAll(request);
    EXPECT_EQ(body, std::string(5000, 'x') + "end");
    EXPECT_FALSE(request.Failed());
}

TEST_F(HttpRequestTest, PostSendsBodyAndHeadersUnchanged)
{
    inet::RequestSetup setup = Setup("/echo");
    setup.method = "POST";
    setup.headers.push_back("Content-Type: application/x-www-form-urlencoded");
    setup.body = std::string("a=1&b=\r\n\0x", 11);
    inet::HttpRequest request;
    ASSERT_TRUE(request.Send(setup));
    EXPECT_EQ(ReadAll(request), "application/x-www-form-urlencoded|" + setup.body);
}

TEST_F(HttpRequestTest, UntrustedCertificateIsRefused)
{
    unsetenv("SSL_CERT_FILE");
    inet::HttpRequest request;
    EXPECT_FALSE(request.Send(Setup("/text")));
    char buffer[16];
    EXPECT_EQ(request.Read(buffer, sizeof buffer), 0u);
    EXPECT_TRUE(request.Failed());
}

TEST_F(HttpRequestTest, ClosedPortFails)
{
    const int closedPort = UnusedPort();
    inet::RequestSetup setup = Setup("/text");
    setup.url = "https://127.0.0.1:" + std::to_string(closedPort) + "/text";
    inet::HttpRequest request;
    EXPECT_FALSE(request.Send(setup));
}

TEST_F(HttpRequestTest, StopFromAnotherThreadEndsAWaitingRequest)
{
    std::atomic<bool> stop{false};
    inet::RequestSetup setup = Setup("/slow");
    setup.stop = &stop;
    std::atomic<int> result{-1};
    std::thread worker([&] {
        inet::HttpRequest request;
        result = request.Send(setup) ? 1 : 0;
    });
    while (!slowEntered_)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    worker.join();
    EXPECT_EQ(result, 0);
}

}  // namespace
