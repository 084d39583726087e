// What the lobby's end of the 3D-module link reports to: the online manager (relaying to the opponent,
// the spectators and the master server) and the controller. The lobby client implements it;
// NetDirector calls it on the main thread.
#pragma once

#include "gamelink/GameFinish.h"
#include "online/module/ModuleMessagePacket.h"

#include <string>

class NetDirectorHandler {
public:
    virtual ~NetDirectorHandler() = default;

    // Online manager: in-game chat to the opponent and the spectators (or the watched host).
    virtual void SendChat(const std::string& text) = 0;
    // Online manager: the game's result for the master server.
    virtual void FinishGame(const GameFinish& finish) = 0;
    // Online manager: the latest turn result, replayed to spectators who join later.
    virtual void KeepTurnResult(const ModuleMessagePacket& packet) = 0;
    // Online manager: a game message for the opponent and the spectators.
    virtual void SendGameData(const ModuleMessagePacket& packet) = 0;
    // Controller: the module closed (normal) or was lost or failed to start.
    virtual void On3DModuleClosed(bool normal) = 0;
    // Controller: a line the own player typed in the module.
    virtual void On3DModuleChat(const std::string& text) = 0;
};
