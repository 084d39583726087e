// An online manager for the lobby room's dialog tests: the own player and a player page to answer
// from, and a record of the requests the dialogs make.
#pragma once

#include "online/net/ClientOnlineManager.h"

#include <cstdint>
#include <vector>

// Stands in for the client online manager. Connection, chat and game calls do nothing, lookups
// answer from the public fields below, and player queries, rating queries and preference updates
// are recorded for tests to inspect.
class FakeOnlineManager : public ClientOnlineManager {
public:
    // One recorded QueryPlayers call; its last argument is not kept.
    struct PlayerQuery {
        CGuid anchor;
        int32_t offset;
        uint32_t firstIndex;
        uint32_t count;
    };

    void Tick(ClientOnlineHandler*) override {}
    bool IsOpen() const override { return true; }
    void Open(uint16_t) override {}
    void Close() override {}
    void Connect(const char*, const char*, const char*) override {}
    void GoOffline() override {}
    // Each call is appended in order, duplicates included.
    void QueryPlayers(const CGuid& anchor, int32_t offset, uint32_t firstIndex, uint32_t count, uint8_t) override {
        queries.push_back({anchor, offset, firstIndex, count});
    }
    void QueryGameRatings(const CGuid& player, uint8_t gameType) override {
        ratingQueries.push_back({player, gameType});
    }
    void QueryServerInfo(const char*) override {}
    void SetState(uint8_t, bool) override {}
    // Both bytes go straight into the own player's state, so GetOwnPlayer shows them at once, and
    // each call is counted.
    void SetPreferences(const uint8_t preferences[2]) override {
        own.State.Games = preferences[0];
        own.State.PlayFor = preferences[1];
        ++preferenceUpdates;
    }
    void StartNegotiation(const CGuid&) override {}
    const Peer& GetOwnPlayer() const override { return own; }
    // A linear search of page by Guid; a player not on the page gives nullptr.
    const Peer* FindPlayer(const CGuid& player) const override {
        for (const Peer& entry : page)
            if (entry.Guid == player.GetGuid())
                return &entry;
        return nullptr;
    }
    const CGuid& GetOpponent() const override { return opponent; }
    const GameSettings& GetGameSettings() const override { return settings; }
    bool IsPeerConnected(const CGuid& player) const override { return Contains(connected, player); }
    bool IsSpectator(const CGuid& player) const override { return Contains(spectators, player); }
    // A null watched guid means nobody is watched, so no player matches it.
    bool IsWatching(const CGuid& player) const override { return !watched.IsNull() && watched == player.GetGuid(); }
    void SendChat(const CGuid&, const char*) override {}
    void Watch(const CGuid&) override {}
    void StopWatching() override {}
    void DeclineInvitation() override {}
    void SendInvitation(const GameSettings&) override {}
    void FinishGame(const GameFinish&) override {}
    void SendGameData(const std::vector<uint8_t>&, int, uint32_t) override {}
    void KeepTurnResult(const std::vector<uint8_t>&) override {}
    const char* GetVersion() const override { return "test 1.0"; }

    // Set by tests and read directly by the overrides above on every call.
    Peer own;
    std::vector<Peer> page;
    std::vector<CGuid> connected;
    std::vector<CGuid> spectators;
    CGuid watched;
    CGuid opponent;
    GameSettings settings;
    std::vector<PlayerQuery> queries;
    std::vector<std::pair<CGuid, uint8_t>> ratingQueries;
    int preferenceUpdates = 0;

private:
    // Each entry is compared against player.GetGuid(), the same form FindPlayer and IsWatching
    // compare against.
    static bool Contains(const std::vector<CGuid>& list, const CGuid& player) {
        for (const CGuid& entry : list)
            if (entry == player.GetGuid())
                return true;
        return false;
    }
};
