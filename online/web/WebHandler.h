// Reports of the web API client. Implemented by the lobby's controller; called by
// WebManager::ProcessResults on the main thread.
#pragma once

#include "online/net/CGuid.h"
#include "online/net/ServerInfo.h"

#include <string>
#include <vector>

class WebHandler {
public:
    virtual ~WebHandler() = default;
    virtual void OnSessionOpened(bool ok, const std::string& text) = 0;
    virtual void OnSiteLogin(bool ok, const std::string& text) = 0;
    virtual void OnServerList(std::vector<ServerInfo>& servers) = 0;
    virtual void OnLoginReply(bool ok, const std::string& text, const CGuid* requestId, const CGuid* playerId,
                              int rating, int credit, int role) = 0;
    virtual void OnMemberStatus(const CGuid* playerId, int rating, int credit, int role) = 0;
    virtual void OnCommand(int command, const void* data, int length) = 0;
};
