// One result of the web API, queued by the worker and handed to the WebHandler on the main thread.
#pragma once

#include "online/net/CGuid.h"
#include "online/net/ServerInfo.h"

#include <cstdint>
#include <string>
#include <vector>

struct WebResult {
    enum Kind { SessionOpened = 0, SiteLogin = 1, Login = 2, MemberStatus = 3, ServerList = 4, Command = 5 };

    int kind = SessionOpened;
    bool ok = true;
    std::string text;
    CGuid requestId;  // Login
    CGuid playerId;  // Login, MemberStatus
    int rating = 0;  // Login, MemberStatus
    int credit = 0;
    int role = 0;
    std::vector<ServerInfo> servers;  // ServerList
    int command = 0;  // Command
    std::vector<uint8_t> data;
};
