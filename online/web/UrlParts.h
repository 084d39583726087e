// The pieces of a URL as the HTTP layer splits it.
#pragma once

#include <string>

struct UrlParts {
    std::string scheme;
    std::string user;
    std::string password;
    std::string host;
    int port = 0;
    std::string path;
};
