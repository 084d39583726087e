// The game side of the link's module-side test program: reports every message the link hands over
// back to the lobby as a chat line "got <code> <what>", and obeys commands sent as chat lines.
#pragma once

#include "game3d/link/NetPlay.h"
#include "game3d/link/NetPlayGame.h"

#include <string>

class TestGame : public NetPlayGame {
public:
    explicit TestGame(NetPlay& link);

    bool Quit() const { return m_quit; }

    bool IsCurrentRemote() const override { return m_remoteOnTurn; }
    bool AreBallsMoving() const override { return false; }
    bool IsIntroPlaying() const override { return false; }
    const ShotKeyframe& CurrentKeyframe() const override { return m_current; }

    void SetRemoteOrientation(const LinkPayload& payload) override;
    void SetCueBallFromPeer(const std::vector<uint8_t>& position) override;
    void PlayCueStrike(float volume) override;
    void PlayShotSounds(const LinkPayload& payload) override;
    void StartRemoteShot(std::vector<ShotKeyframe>& keyframes) override;
    void ReceiveTurnResult(const LinkPayload& payload) override;
    void OnPeerTimeUp() override;
    void PostChat(const std::string& line) override;
    void EndGame(uint32_t reason, bool lost) override;
    void ApplyPeerView(const LinkPayload& payload) override;

private:
    void Report(uint32_t code, const std::string& what);
    void Obey(const std::string& command);
    void SendEveryCode();
    // A shot as the player's module reports it: the track, then the turn result.
    void SendShot();
    void CloseWhileLobbySends();

    NetPlay& m_link;
    ShotKeyframe m_current;
    bool m_remoteOnTurn = false;
    bool m_quit = false;
};
