// Stand-in of the service's web site on loopback: the web API's entry page, the update script and
// files, the daily news page, and the registration and cashier pages. Prints "listening <scheme> <port>" per port and one line per request.
#include "EntryPage.h"
#include "WebServiceOptions.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Set once a stop signal arrives; Delay and the throttled transfers check it so they end early.
std::atomic<bool> g_stopping{false};
// Listener threads print concurrently; the lock keeps their lines from interleaving.
std::mutex g_printLock;

void PrintLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_printLock);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Sleeps in 20 ms steps and checks the stop flag each time, so a delayed reply does not hold up
// shutdown; 0 returns at once.
void Delay(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!g_stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// The pages are files of the site; without one its page is missing, as when the site is down.
bool ReadFile(const std::string& path, std::string& content) {
    // Binary mode, so update files and pages are served byte for byte.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    content.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// The largest piece written in one call of the content provider.
constexpr size_t kThrottledChunk = 16 * 1024;

// Update files at a set rate, so that a client's download takes a while; names that climb out of the
// folder are refused.
void AddThrottledUpdates(httplib::Server& server, const std::string& folder, int rateKb) {
    server.Get(
        R"(/Downloads/Versions/(.+))", [folder, rateKb](const httplib::Request& request, httplib::Response& response) {
            // matches[1] is the path after /Downloads/Versions/; any name containing ".." is
            // refused with 404, as is a file that cannot be read.
            const std::string name = request.matches[1];
            // Shared, because the provider lambda runs after this handler has returned and needs
            // the content until the transfer ends.
            auto content = std::make_shared<std::string>();
            if (name.find("..") != std::string::npos || !ReadFile(folder + "/" + name, *content)) {
                response.status = 404;
                return;
            }
            response.set_content_provider(
                content->size(), "application/octet-stream",
                [content, rateKb](size_t offset, size_t length, httplib::DataSink& sink) {
                    // Each chunk waits for its size divided by the rate; a 16 KB chunk at 64 KB
                    // per second gives 16384·1000000/65536 = 250000 µs. The route exists only when
                    // the rate is above 0, so the divisor is never zero.
                    const size_t chunk = std::min(length, kThrottledChunk);
                    std::this_thread::sleep_for(std::chrono::microseconds(chunk * 1000000 / (size_t(rateKb) * 1024)));
                    // Returning false ends the transfer, either on shutdown or when writing to the
                    // client fails.
                    return !g_stopping && sink.write(content->data() + offset, chunk);
                });
        });
}

// A page of the site at its address, read from its file at each request (missing while the file is).
void AddPage(httplib::Server& server, const std::string& address, const std::string& file) {
    // The file is read on every request, so edits to the site show without a restart.
    server.Get(address, [address, file](const httplib::Request&, httplib::Response& response) {
        PrintLine("GET " + address);
        std::string page;
        if (!ReadFile(file, page)) {
            response.status = 404;
            return;
        }
        response.set_content(page, "text/html");
    });
}

void AddRoutes(httplib::Server& server, EntryPage& entry, const WebServiceOptions& options) {
    server.Post("/ClientsEntryPointS.aspx",
                [&entry, &options](const httplib::Request& request, httplib::Response& response) {
                    // The request document comes from the multipart field XmlFileUpload; without
                    // it the empty text does not parse, so the log says so and the reply carries
                    // an empty response.
                    const std::string document =
                        request.has_file("XmlFileUpload") ? request.get_file_value("XmlFileUpload").content : "";
                    PrintLine("POST /ClientsEntryPointS.aspx\n" + EntryPage::DescribeCommands(document));
                    // The delay runs on the listener thread that is serving this request, before
                    // the page is built.
                    Delay(options.replyDelayMs);
                    response.set_content(entry.Reply(document), "text/html");
                });
    const std::string newsDir = options.siteDir + "/DailyNews";
    AddPage(server, "/DailyNews/latest.aspx", newsDir + "/latest.html");
    AddPage(server, "/CreateMemberWizard.aspx", options.siteDir + "/CreateMemberWizard.html");
    AddPage(server, "/MemberPages/CashierPage.aspx", options.siteDir + "/MemberPages/CashierPage.html");
    // The mount point serves the news folder's other files; latest.aspx is answered by the page
    // route above. A missing folder only produces a warning.
    if (!server.set_mount_point("/DailyNews", newsDir))
        std::fprintf(stderr, "web-service: news folder not found: %s\n", newsDir.c_str());
    // With a rate the updates trickle out through the throttled route; without one the folder is
    // mounted plainly.
    if (!options.updatesDir.empty() && options.updateRateKb > 0)
        AddThrottledUpdates(server, options.updatesDir, options.updateRateKb);
    else if (!options.updatesDir.empty() && !server.set_mount_point("/Downloads/Versions", options.updatesDir))
        PrintLine("update folder not found: " + options.updatesDir);
    // Logs only download paths and news files other than latest.aspx; AddPage and the entry page's
    // handler print their own lines.
    server.set_logger([](const httplib::Request& request, const httplib::Response&) {
        if (request.path.rfind("/Downloads/", 0) == 0 ||
            (request.path.rfind("/DailyNews/", 0) == 0 && request.path != "/DailyNews/latest.aspx"))
            PrintLine("GET " + request.path);
    });
}

// A secure server loads the certificate and key when it is built; is_valid in main reports whether
// that worked.
std::unique_ptr<httplib::Server> MakeServer(bool secure, const WebServiceOptions& options) {
    if (secure)
        return std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
    return std::make_unique<httplib::Server>();
}

// Binds to loopback only. Port 0 takes any free port and returns it; otherwise the requested port
// is returned, or -1 if binding fails.
int Bind(httplib::Server& server, int port) {
    if (port == 0)
        return server.bind_to_any_port("127.0.0.1");
    return server.bind_to_port("127.0.0.1", port) ? port : -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<WebServiceOptions> options = WebServiceOptions::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(
            stderr,
            "web-service: %s\n"
            "usage: web-service [--port N] [--cert FILE --key FILE] [--http-port N] [--updates DIR]\n"
            "                   [--update-rate-kb N]\n"
            "                   [--site DIR] [--server 'IP:a.b.c.d:port|name']... [--delay-ms N] [--omit-viewstate]\n",
            error.c_str());
        return 2;
    }
    // Blocked before any thread starts, so every listener thread inherits the mask and the signals
    // reach only the sigwait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // One entry page serves every port, so its view-state counter runs across all of them.
    EntryPage entry(options->servers, options->omitViewState);
    std::vector<std::pair<std::unique_ptr<httplib::Server>, std::string>> servers;
    const bool secure = !options->certFile.empty();
    servers.emplace_back(MakeServer(secure, *options), secure ? "https" : "http");
    // ports[i] belongs to servers[i]: the main port first, then the plain HTTP port if one was
    // asked for.
    std::vector<int> ports{options->port};
    if (options->httpPort >= 0) {
        servers.emplace_back(MakeServer(false, *options), "http");
        ports.push_back(options->httpPort);
    }
    for (std::size_t i = 0; i < servers.size(); ++i) {
        httplib::Server& server = *servers[i].first;
        if (!server.is_valid()) {
            std::fprintf(stderr, "web-service: cannot use the certificate or key\n");
            return 1;
        }
        AddRoutes(server, entry, *options);
        const int port = Bind(server, ports[i]);
        if (port <= 0) {
            std::fprintf(stderr, "web-service: cannot listen on port %d\n", ports[i]);
            return 1;
        }
        PrintLine("listening " + servers[i].second + " " + std::to_string(port));
    }
    std::vector<std::thread> listeners;
    // Listening starts only after every server has bound and printed its line, so all "listening"
    // lines come before any request line.
    for (auto& server : servers)
        listeners.emplace_back([&server] { server.first->listen_after_bind(); });
    int received = 0;
    // The main thread blocks here until SIGTERM or SIGINT, then sets the stop flag, stops each
    // server so its listener returns, and joins the threads.
    sigwait(&signals, &received);
    g_stopping = true;
    for (auto& server : servers)
        server.first->stop();
    for (std::thread& listener : listeners)
        listener.join();
    return 0;
}
