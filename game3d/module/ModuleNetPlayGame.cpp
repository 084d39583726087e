/*
 * Carries out the link's game calls by forwarding each one to a game singleton, keeping no state
 * of its own. Questions go to Game, Balls and Cinematograph, and received messages go to Cue,
 * Balls, the sound player and recorder, Game, the interface framework and the player camera. Calls
 * that carry a LinkPayload pass on only its bytes, so each receiver does its own decoding.
 */
#include "game3d/module/ModuleNetPlayGame.h"

#include "engine3d/ui/UIEvent.h"
#include "engine3d/ui/UIFrameWork.h"
#include "game3d/audio/SoundPlayer.h"
#include "game3d/balls/Balls.h"
#include "game3d/cue/Cue.h"
#include "game3d/play/Game.h"
#include "game3d/sound/SoundEvent.h"
#include "game3d/sound/SoundRecorder.h"
#include "game3d/view/Cinematograph.h"
#include "game3d/view/PlayerPersonCamera.h"

bool ModuleNetPlayGame::IsCurrentRemote() const { return Game::Instance().IsCurrentRemote(); }

bool ModuleNetPlayGame::AreBallsMoving() const { return Balls::Instance().IsMoving(); }

bool ModuleNetPlayGame::IsIntroPlaying() const { return Cinematograph::Instance().IsPlaying(); }

const ShotKeyframe& ModuleNetPlayGame::CurrentKeyframe() const { return Balls::Instance().CurrentKeyframe(); }

void ModuleNetPlayGame::SetRemoteOrientation(const LinkPayload& payload) {
    Cue::Instance().SetRemoteOrientation(payload.bytes);
}

void ModuleNetPlayGame::SetCueBallFromPeer(const std::vector<uint8_t>& position) {
    Balls::Instance().SetCueBallFromPeer(position);
}

void ModuleNetPlayGame::PlayCueStrike(float volume) { SoundPlayer::Instance().Play(SoundHitCueBall, volume); }

void ModuleNetPlayGame::PlayShotSounds(const LinkPayload& payload) {
    SoundRecorder::Instance().PlayBack(payload.bytes);
}

void ModuleNetPlayGame::StartRemoteShot(std::vector<ShotKeyframe>& keyframes) {
    Balls::Instance().StartRemoteShot(keyframes);
}

void ModuleNetPlayGame::ReceiveTurnResult(const LinkPayload& payload) {
    Game::Instance().ReceiveTurnResult(payload.bytes);
}

void ModuleNetPlayGame::OnPeerTimeUp() { Game::Instance().OnPeerTimeUp(); }

// A chat line is not handed to the display directly. It is posted through UIFrameWork as an event
// whose type is UIEventGameInfo and whose Id is kChatEventId, and that pair marks it as chat.
void ModuleNetPlayGame::PostChat(const std::string& line) {
    UIEvent event;
    event.Type = static_cast<int32_t>(UIEventGameInfo);
    event.Id = kChatEventId;
    event.Text = line;
    UIFrameWork::Instance().PostEvent(event);
}

// The reason arrives as a plain number and is cast straight to GameEndReason. The last argument is
// true here, while the surrender in ModuleStartup::Shutdown passes false.
void ModuleNetPlayGame::EndGame(uint32_t reason, bool lost) {
    Game::Instance().EndGame(static_cast<GameEndReason>(reason), lost, true);
}

void ModuleNetPlayGame::ApplyPeerView(const LinkPayload& payload) {
    PlayerPersonCamera::Instance().ApplyPeerView(payload.bytes);
}
