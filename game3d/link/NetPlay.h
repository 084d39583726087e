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

    // Reads the link identifier from the command line and copies the start-up record into `out`.
    bool Connect(InitialData& out);
    void SetGame(NetPlayGame* game) { m_game = game; }
    bool IsOnline() const { return m_online; }

    bool Send(const LinkMessage& message);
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
    NetPlayGame* m_game = nullptr;
};
