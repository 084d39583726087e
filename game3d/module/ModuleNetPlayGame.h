// The game as the module's link to the lobby client sees it: questions answered by the game flow, the
// ball set and the intro track; received messages handed to the cue, the ball set, the sounds, the
// game flow, the head-up display's chat and the camera.
#pragma once

#include "game3d/link/NetPlayGame.h"

class ModuleNetPlayGame final : public NetPlayGame {
public:
    // The head-up display's event that carries a received chat line.
    static constexpr int32_t kChatEventId = 8;

    bool IsCurrentRemote() const override;
    bool AreBallsMoving() const override;
    bool IsIntroPlaying() const override;
    const ShotKeyframe& CurrentKeyframe() const override;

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
};
