// The online manager: one UDP interface, the master-server link, the direct links to other players
// and the chat between them. Everything runs inside Tick on the main thread; reports go to the
// handler given to the latest Tick.
#pragma once

#include "online/net/AddressProbe.h"
#include "online/net/CGuidLess.h"
#include "online/net/ClientOnlineManager.h"
#include "online/net/MasterServerConnection.h"
#include "online/net/MyNetInterface.h"
#include "online/net/PeerConnection.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ClientOnlineManagerTnl : public ClientOnlineManager {
public:
    static constexpr const char* kVersion = "PellowVuva build 2 ver 1.8";
    static constexpr const char* kGoingOffline = "Going offline.";
    static constexpr const char* kPeerUnreachable = "The player cannot be reached.";
    // Reasons of a refused negotiation: sent busy and declined, and the own side's local end.
    static constexpr uint32_t kRejectBusy = 1;
    static constexpr uint32_t kRejectDeclined = 2;
    static constexpr uint32_t kRejectLocal = 4;
    // Targets of SendGameData.
    static constexpr uint32_t kTargetOpponent = 1;
    static constexpr uint32_t kTargetSpectators = 2;

    ClientOnlineManagerTnl();
    ~ClientOnlineManagerTnl() override;

    void Tick(ClientOnlineHandler* handler) override;
    bool IsOpen() const override { return Interface != nullptr; }
    void Open(uint16_t port) override;
    void Close() override;
    void Connect(const char* name, const char* password, const char* masterAddress) override;
    void GoOffline() override;
    void QueryPlayers(const CGuid& anchor, int32_t offset, uint32_t firstIndex, uint32_t count,
                      uint8_t sortColumn) override;
    void QueryGameRatings(const CGuid& player, uint8_t gameType) override;
    void QueryServerInfo(const char* address) override;
    void SetState(uint8_t state, bool tellMaster) override;
    void SetPreferences(const uint8_t preferences[2]) override;
    void StartNegotiation(const CGuid& player) override;
    const Peer& GetOwnPlayer() const override { return Own; }
    const Peer* FindPlayer(const CGuid& player) const override;
    const CGuid& GetOpponent() const override { return Opponent; }
    const GameSettings& GetGameSettings() const override { return Settings; }
    bool IsPeerConnected(const CGuid& player) const override;
    bool IsSpectator(const CGuid& player) const override;
    bool IsWatching(const CGuid& player) const override;
    void SendChat(const CGuid& to, const char* text) override;
    void Watch(const CGuid& host) override;
    void StopWatching() override;
    void DeclineInvitation() override;
    void SendInvitation(const GameSettings& settings) override;
    void FinishGame(const GameFinish& result) override;
    void SendGameData(const std::vector<uint8_t>& packet, int unused, uint32_t targets) override;
    void KeepTurnResult(const std::vector<uint8_t>& packet) override;
    const char* GetVersion() const override { return Version.c_str(); }

    // Notifications from the master link, the peer links and the interfaces.
    virtual void HandlePlayerList(uint32_t playersOnline, uint32_t firstIndex, uint32_t playersAfter,
                                  const std::vector<Peer>& page);
    virtual void HandleGameRatings(const CGuid& player, uint8_t type, int16_t value1, int16_t value2);
    virtual void HandleClientFilter(const ClientState& filter);
    virtual void HandleFile(const std::string& name, const rtnet::ByteBuffer& data);
    virtual void HandleServerText(const std::string& text);
    virtual void HandleUserText(PeerConnection* from, bool direct, const std::string& sender, const std::string& text);
    virtual void HandleGameData(PeerConnection* from, const std::vector<uint8_t>& packet);
    virtual void HandleServerInfo(const ServerInfo& info);
    virtual void HandleAddressReply(const rtnet::IPAddress& address);
    virtual void HandleSpectatorJoin(PeerConnection* connection);
    virtual void HandleSpectatorLeave(PeerConnection* connection);
    virtual void HandlePeerState(PeerConnection* connection);
    virtual void HandleSpectatorRejected(PeerConnection* connection, const std::string& text);
    virtual void HandleLoginAccepted(const CGuid& own, const rtnet::IPAddress& publicAddress, const ClientState& state,
                                     int32_t value);
    virtual void HandleNegotiation(const CGuid& sender, const GameSettings& settings);
    virtual void HandleNegotiationRejected(uint32_t reason);
    virtual void HandleGameStarted(const CGuid& opponentOrHost, const GameSettings& settings);
    virtual void HandleGameFinished(const GameFinish& result);
    virtual void HandleStatus(int32_t rating, int32_t coins, int32_t value3, uint32_t value4);
    virtual void HandlePeerCommand(PeerConnection* from, uint32_t command, const rtnet::ByteBuffer& data);
    virtual void HandleMasterCommand(uint32_t command, const rtnet::ByteBuffer& data);
    virtual void HandleMasterConnectFailed(MasterServerConnection* connection, rtnet::TerminationReason reason,
                                           const std::string& text);
    virtual void HandleMasterDisconnected(MasterServerConnection* connection, rtnet::TerminationReason reason,
                                          const std::string& text);
    virtual void HandleMasterConnected();
    virtual void HandlePeerConnectFailed(PeerConnection* connection, rtnet::TerminationReason reason,
                                         const std::string& text);
    virtual void HandlePeerDisconnected(PeerConnection* connection, rtnet::TerminationReason reason,
                                        const std::string& text);
    virtual void HandlePeerConnected(PeerConnection* connection);
    // The master server could not arrange a link to the player (not online, or the own GUID).
    void HandleArrangementRejected(const CGuid& player);

    PeerConnection* FindConnection(const CGuid& player) const;
    // The bound address, the public address and, once the probe has answered, five guesses after it.
    void BuildAddressList(std::vector<rtnet::IPAddress>& list) const;
    // One refusal event with the text to every spectator; the connections stay open.
    void DisconnectSpectators(const std::string& text);
    // Where to punch for a player: the address its last connection really came from first, then its list.
    std::vector<rtnet::IPAddress> BuildCandidateList(const std::vector<rtnet::IPAddress>& addresses) const;
    // Asks the master server for a link to the player once the address probe is over.
    void RequestConnection(const CGuid& player);
    // Accepts a player's request for a link once the address probe is over.
    void AcceptConnection(const CGuid& requester, const std::vector<rtnet::IPAddress>& addresses);

    MyNetInterface* GetInterface() const { return Interface.get(); }
    const std::string& GetPassword() const { return Password; }
    MasterServerConnection* GetMaster() const { return Master.Get(); }
    const rtnet::IPAddress& GetPublicAddress() const { return PublicAddress; }
    const std::vector<uint8_t>& GetKeptTurnResult() const { return KeptTurnResult; }

private:
    // A link that waits for the address probe before it is asked for or accepted.
    struct PendingArrangement {
        CGuid Player;
        bool Accept = false;
        std::vector<rtnet::IPAddress> Addresses;
    };

    void ConnectMasterIfWanted();
    void ProcessProbe();
    void StartProbe();
    ClientState SentState() const;
    void SendStateToPeers();
    void ApplyReportedState(ClientState& entry, uint8_t reported) const;
    void PostToSpectators(const rtnet::RpcEventPtr& event, const PeerConnection* except, const std::string& exceptName);
    bool IsCounterpartReachable(const CGuid& counterpart) const;
    // True when the settings may start a game: the own game with its opponent, or the watched host's.
    bool AcceptsGameStart(const CGuid& opponentOrHost, const GameSettings& settings) const;
    // The name spectators see for the opponent: its connection's, a computer opponent's, or "Opponent".
    std::string OpponentNameForSpectators() const;
    void SendSpectatorCopy(PeerConnection* to);
    // The master or the opponent is gone: a running game ends with this result, a negotiation silently.
    void EndGameOnLoss(const GameFinish& result);
    void ForgetUnreachablePeer(const CGuid& player, const std::string& text);
    std::string OwnPlayerText(const char* before, const char* after) const;

    bool ConnectWanted = false;
    std::string Password;
    std::string Version = kVersion;
    rtnet::IPAddress MasterAddress;
    rtnet::IPAddress LocalAddress;
    rtnet::IPAddress PublicAddress;
    rtnet::IPAddress ProbeAddress;
    std::unique_ptr<MyNetInterface> Interface;
    rtnet::RefPtr<MasterServerConnection> Master;
    Peer Own;
    GameSettings Settings;
    ClientState Filter;
    std::map<rtnet::IPAddress, rtnet::IPAddress> KnownAddresses;
    std::map<CGuid, rtnet::RefPtr<PeerConnection>, CGuidLess> Connections;
    std::map<CGuid, std::string, CGuidLess> PendingChat;
    ClientOnlineHandler* Handler = nullptr;
    CGuid WatchedHost;
    CGuid Opponent;
    CGuid NegotiationPeer;
    bool InvitationReceived = true;
    std::map<CGuid, rtnet::RefPtr<PeerConnection>, CGuidLess> Spectators;
    std::vector<uint8_t> KeptTurnResult;
    std::vector<Peer> PlayerPage;
    AddressProbe Probe;
    std::vector<PendingArrangement> PendingArrangements;
};
