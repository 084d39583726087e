// A web site in the test process on 127.0.0.1, on a free port: fixed pages by path, and the paths
// requested.
#pragma once

#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PageServer {
public:
    PageServer();
    ~PageServer();

    // Serves body under path with the type; later requests of the path get the new body.
    void Add(const std::string& path, const std::string& body, const std::string& type = "text/html");
    std::string Url(const std::string& path) const;
    // Paths requested so far, in order.
    std::vector<std::string> Requests() const;

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_listener;
    mutable std::mutex m_lock;
    std::map<std::string, std::pair<std::string, std::string>> m_pages;
    std::vector<std::string> m_requests;
};
