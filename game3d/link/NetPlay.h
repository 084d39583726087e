// The 3D module's end of its link to the lobby client: finds the lobby's window and the start-up
// record, sends the game's messages (holding back the fast-repeating ones) and feeds received
// messages to the game at a pace the shot playback can follow.
#pragma once

#include "common/Singleton.h"
#include "game3d/link/LinkHoldBack.h"
#include "game3d/link/NetPlayGame.h"
#include "game3d/physics/ShotKeyframe.h"
#include "gamelink/CueBallPosition.h"
#include "gamelink/InitialData.h"
#include "gamelink/LinkMessage.h"
#include "platform/win/MessageWindow.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class NetPlay : public Singleton<NetPlay> {
public:
    static constexpr int SendTries = 5;
    static constexpr size_t MaxLinkIdBytes = 255;
    // Messages kept for a lobby client that does not take them: beyond these, received ones are refused
    // (the sender tries again) and new outgoing ones are dropped.
    static constexpr size_t MaxReceived = 1024;
    static constexpr size_t MaxOutgoing = 1024;
    // How long one send call may wait for answers before the frame goes on.
    static constexpr uint32_t SendWaitMs = 20;

    // Reads the link identifier from the command line and copies the start-up record into `out`.
    bool Connect(InitialData& out);
    void SetGame(NetPlayGame* game) { m_game = game; }
    bool IsOnline() const { return m_online; }

    // Queues the message behind those not yet answered and delivers what it can within SendWaitMs; the
    // rest goes out at the next call or update. False without a lobby client or with a full queue.
    bool Send(const LinkMessage& message);
    // Waits until every queued message is answered or given up (at shutdown).
    void Drain();
    bool IsAllAnswered() const { return m_outgoing.empty(); }
    size_t Unanswered() const { return m_outgoing.size(); }
    bool SendCoalesced(const LinkMessage* message);
    void Flush(bool force);

    bool SendClosing();
    bool SendCueOrientation(const std::vector<uint8_t>& bytes);
    bool SendCueBallPosition(const CueBallPosition& position);
    bool SendCueStrike(float volume);
    bool SendShotSounds(const std::vector<uint8_t>& bytes);
    bool SendShotTrack(const std::vector<ShotKeyframe>& keyframes);
    bool SendTurnResult(const std::vector<uint8_t>& bytes);
    bool SendTimeUp();
    bool SendChat(const std::string& text);
    bool SendGameOver(uint32_t reason, bool won);
    bool SendCameraView(const std::vector<uint8_t>& bytes);

    intptr_t WindowProc(uint32_t message, uint64_t wParam, const win::CopyData* data);
    void Enqueue(const LinkMessage& message);

    // Once per frame, first of the game's updates.
    void Update(double elapsed);
    void PumpReceived();

    void DestroyLinkWindow();
    void ClearReceived();

protected:
    NetPlay() = default;
    ~NetPlay() override = default;

private:
    struct Received {
        LinkPayload payload;
        uint32_t size = 0;
        bool hasData = false;
    };

    struct Outgoing {
        uint32_t code = 0;
        std::vector<uint8_t> bytes;
        bool hasData = false;
        int tries = 0;
        uint32_t startedAt = 0;
    };

    // Delivers queued messages in order for up to waitMs; a message unanswered for LinkSendTimeoutMs
    // is tried again, and given up after SendTries tries.
    void Deliver(uint32_t waitMs);
    void GiveUpTry();
    bool CopyStartupRecord(InitialData& out) const;
    bool CreateLinkWindow();
    bool SendNow(uint32_t code, const void* data, uint32_t size);
    bool SendAfterFlush(uint32_t code, const void* data, uint32_t size);
    void Dispatch(const Received& message);
    void DispatchPayload(const LinkPayload& payload);
    void DispatchChat(const Received& message);
    void DispatchGameOver(const Received& message);

    bool m_online = false;
    win::MessageWindow::Handle m_lobbyWindow;
    win::MessageWindow m_ownWindow;
    std::string m_className;
    std::string m_memoryName;
    LinkHoldBack m_holdBack;
    std::deque<Received> m_received;
    std::deque<Outgoing> m_outgoing;
    win::MessageWindow::PendingSend m_inFlight;
    NetPlayGame* m_game = nullptr;
};
