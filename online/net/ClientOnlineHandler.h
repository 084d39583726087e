// What the online manager reports. Implemented by the lobby controller; the manager calls it only
// from inside its Tick, on the main thread, through the handler given to that Tick.
#pragma once

#include "gamelink/GameFinish.h"
#include "online/net/CGuid.h"
#include "online/net/ClientState.h"
#include "online/net/GameSettings.h"
#include "online/net/Peer.h"
#include "online/net/ServerInfo.h"

#include <cstdint>
#include <vector>

// Receives the online manager's reports as pure virtual calls, one per event from the master
// server or a peer link. Where an event changes the manager's state, the call comes after the
// change, so the manager can be queried from inside it; OnInvitation comes first instead, and its
// answer decides whether the invitation is taken.
class ClientOnlineHandler {
public:
    virtual ~ClientOnlineHandler() = default;

    // page is the manager's stored PlayerPage, in which the states of linked players are already
    // replaced by their own reports.
    virtual void OnPlayerList(uint32_t playersOnline, uint32_t firstIndex, uint32_t playersAfter,
                              const std::vector<Peer>& page) = 0;
    virtual void OnGameRatings(const CGuid& player, uint8_t gameType, int16_t value1, int16_t value2) = 0;
    virtual void OnClientState(const ClientState& filter) = 0;
    virtual void OnServerText(const char* text) = 0;
    virtual void OnUserText(const char* senderName, const char* text) = 0;
    virtual void OnGameData(const std::vector<uint8_t>& packet) = 0;
    virtual void OnServerInfo(const ServerInfo& info) = 0;
    virtual void OnMasterConnectFailed(const char* text) = 0;
    virtual void OnMasterDisconnected(const char* text) = 0;
    virtual void OnMasterConnected() = 0;
    virtual void OnPeerConnectFailed(const CGuid& peer, const char* text) = 0;
    virtual void OnPeerDisconnected(const CGuid& peer, const char* text) = 0;
    virtual void OnPeerConnected(const CGuid& peer) = 0;
    virtual void OnSpectatorJoined(const CGuid& spectator) = 0;
    virtual void OnSpectatorLeft(const CGuid& spectator) = 0;
    virtual void OnPeerStateChanged(const CGuid& peer) = 0;
    virtual void OnSpectatorRejected(const CGuid& host, const char* text) = 0;
    virtual void OnLoggedIn(const CGuid& own) = 0;
    // fresh is true when there was no negotiation and no opponent yet; returning false makes the
    // manager refuse the sender as busy.
    virtual bool OnInvitation(const CGuid& sender, const GameSettings& settings, bool fresh) = 0;
    virtual void OnInvitationRejected(uint32_t reason) = 0;
    virtual void OnGameStarted(const CGuid& opponentOrHost, const GameSettings& settings) = 0;
    virtual void OnGameFinished(const GameFinish& result) = 0;
    // The manager also keeps rating and coins, as 16-bit values; value3 and value4 are only passed
    // on.
    virtual void OnStatus(int32_t rating, int32_t coins, int32_t value3, uint32_t value4) = 0;
};
