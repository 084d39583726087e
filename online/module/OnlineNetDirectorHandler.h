// The online half of what the 3D-module link reports: the module's chat, result, turn results and game
// messages go to the online manager. The controller derives from it for the module's own two reports.
#pragma once

#include "online/module/NetDirectorHandler.h"
#include "online/net/ClientOnlineManager.h"

class OnlineNetDirectorHandler : public NetDirectorHandler {
public:
    explicit OnlineNetDirectorHandler(ClientOnlineManager& manager) : m_manager(manager) {}

    void SendChat(const std::string& text) override;
    void FinishGame(const GameFinish& finish) override;
    void KeepTurnResult(const ModuleMessagePacket& packet) override;
    void SendGameData(const ModuleMessagePacket& packet) override;

private:
    ClientOnlineManager& m_manager;
};
