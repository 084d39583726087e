#include "PageServer.h"

#include <chrono>

PageServer::PageServer()
{
    m_server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_requests.push_back(request.path);
        const auto found = m_pages.find(request.path);
        if (found == m_pages.end()) {
            response.status = 404;
            response.set_content("<html><body>not here</body></html>", "text/html");
            return;
        }
        response.set_content(found->second.first, found->second.second.c_str());
    });
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_listener = std::thread([this] { m_server.listen_after_bind(); });
    // A stop before the listener runs would be lost and leave the destructor waiting for ever.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

PageServer::~PageServer()
{
    m_server.stop();
    m_listener.join();
}

void PageServer::Add(const std::string& path, const std::string& body, const std::string& type)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_pages[path] = {body, type};
}

std::string PageServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> PageServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}
