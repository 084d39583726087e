// The web API client as the lobby's controller sees it; GetWebManager gives the one object.
#pragma once

#include "online/net/CGuid.h"
#include "online/net/GameSettings.h"
#include "online/net/ServerInfo.h"
#include "online/web/WebHandler.h"

#include <string>

class WebManager {
public:
    virtual ~WebManager() = default;
    // Main thread: hands every queued result, oldest first, to the handler.
    virtual void ProcessResults(WebHandler& handler) = 0;
    virtual bool IsRunning() const = 0;
    virtual void Start(const std::string& userName, const std::string& password, const std::string& siteUrl,
                       const std::string& entryPage, const std::string& role) = 0;
    virtual void Stop() = 0;
    virtual void Register(const ServerInfo& server) = 0;
    virtual void Unregister() = 0;
    virtual void Login(const CGuid& requestId, const char* userName, const char* password) = 0;
    virtual void Logout(const CGuid& playerId) = 0;
    virtual void MemberStatus(const CGuid& playerId) = 0;
    virtual void StartGame(const GameSettings& settings) = 0;
    virtual void FinishGame(const CGuid& game, const CGuid& winner, int reason) = 0;
    virtual void QueryServerList() = 0;
    virtual void Report(const CGuid& userId, int type, const char* message) = 0;
    virtual void Ping() = 0;
};

WebManager& GetWebManager();
