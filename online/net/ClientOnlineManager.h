// The lobby client's real-time online service as the controller, the dialogs and the 3D-module link
// see it. Implemented once, by ClientOnlineManagerTnl; used on the main thread only.
#pragma once

#include "online/net/CGuid.h"
#include "gamelink/GameFinish.h"
#include "online/net/GameSettings.h"
#include "online/net/Peer.h"

#include <cstdint>
#include <vector>

class ClientOnlineHandler;

class ClientOnlineManager {
public:
    virtual ~ClientOnlineManager() = default;

    virtual void Tick(ClientOnlineHandler* handler) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Open(uint16_t port) = 0;
    virtual void Close() = 0;
    virtual void Connect(const char* name, const char* password, const char* masterAddress) = 0;
    virtual void GoOffline() = 0;
    virtual void QueryPlayers(const CGuid& anchor, int32_t offset, uint32_t firstIndex, uint32_t count,
                              uint8_t sortColumn) = 0;
    virtual void QueryGameRatings(const CGuid& player, uint8_t gameType) = 0;
    virtual void QueryServerInfo(const char* address) = 0;
    virtual void SetState(uint8_t state, bool tellMaster) = 0;
    virtual void SetPreferences(const uint8_t preferences[2]) = 0;
    // The own side opened an invitation card for that player.
    virtual void StartNegotiation(const CGuid& player) = 0;
    virtual const Peer& GetOwnPlayer() const = 0;
    virtual const Peer* FindPlayer(const CGuid& player) const = 0;
    virtual const CGuid& GetOpponent() const = 0;
    virtual const GameSettings& GetGameSettings() const = 0;
    virtual bool IsPeerConnected(const CGuid& player) const = 0;
    virtual bool IsSpectator(const CGuid& player) const = 0;
    virtual bool IsWatching(const CGuid& player) const = 0;
    virtual void SendChat(const CGuid& to, const char* text) = 0;
    virtual void Watch(const CGuid& host) = 0;
    virtual void StopWatching() = 0;
    virtual void DeclineInvitation() = 0;
    // A first invitation or the answer to a received one (the same choices accept, others counter).
    virtual void SendInvitation(const GameSettings& settings) = 0;
    virtual void FinishGame(const GameFinish& result) = 0;
    // targets: bit 1 the opponent, bit 2 the spectators.
    virtual void SendGameData(const std::vector<uint8_t>& packet, int unused, uint32_t targets) = 0;
    // The latest turn result, replayed to spectators who join later.
    virtual void KeepTurnResult(const std::vector<uint8_t>& packet) = 0;
    virtual const char* GetVersion() const = 0;
};

// The one online manager of the program.
ClientOnlineManager* GetClientOnlineManager();
