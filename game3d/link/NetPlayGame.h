// The game as the module's link sees it: what NetPlay asks about the game and hands received messages
// to. The module's game wiring implements it; NetPlay calls it on the main thread.
#pragma once

#include "game3d/physics/ShotKeyframe.h"
#include "gamelink/LinkMessage.h"

#include <cstdint>
#include <string>
#include <vector>

class NetPlayGame {
public:
    virtual ~NetPlayGame() = default;

    // The player on turn is remote-controlled.
    virtual bool IsCurrentRemote() const = 0;
    // A shot's playback runs.
    virtual bool AreBallsMoving() const = 0;
    virtual bool IsIntroPlaying() const = 0;
    // The balls' current keyframe, on which a received shot track is read.
    virtual const ShotKeyframe& CurrentKeyframe() const = 0;

    virtual void SetRemoteOrientation(const LinkPayload& payload) = 0;
    virtual void SetCueBallFromPeer(const std::vector<uint8_t>& position) = 0;
    virtual void PlayCueStrike(float volume) = 0;
    // A sound track that reads whole.
    virtual void PlayShotSounds(const LinkPayload& payload) = 0;
    virtual void StartRemoteShot(std::vector<ShotKeyframe>& keyframes) = 0;
    // A turn result that reads whole; the game keeps it until it applies it.
    virtual void ReceiveTurnResult(const LinkPayload& payload) = 0;
    virtual void OnPeerTimeUp() = 0;
    // A chat line to show, already "name: text".
    virtual void PostChat(const std::string& line) = 0;
    virtual void EndGame(uint32_t reason, bool lost) = 0;
    virtual void ApplyPeerView(const LinkPayload& payload) = 0;
};
