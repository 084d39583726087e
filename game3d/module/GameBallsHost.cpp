/*
 * Implements the ball set's host for the game side. Each call goes straight to the Game, NetPlay,
 * SoundPlayer or ShotSoundPlayback singleton, with no state of its own. Answers and results are
 * those singletons' own.
 */
#include "game3d/module/GameBallsHost.h"

#include "game3d/audio/ShotSoundPlayback.h"
#include "game3d/audio/SoundPlayer.h"
#include "game3d/link/NetPlay.h"
#include "game3d/play/Game.h"

const GameRules* GameBallsHost::GetRules() const { return Game::Instance().GetRules(); }

CueBallPlacement GameBallsHost::Placement() const { return Game::Instance().Placement(); }

bool GameBallsHost::IsCurrentRemote() const { return Game::Instance().IsCurrentRemote(); }

bool GameBallsHost::IsComputerOnTurn() const { return Game::Instance().IsComputerOnTurn(); }

void GameBallsHost::StopClock() { Game::Instance().StopClock(); }

void GameBallsHost::ResumeAfterNoShot() { Game::Instance().ResumeAfterNoShot(); }

// The bool is whatever the game reports for applying its kept turn result.
bool GameBallsHost::ApplyTurnResult() { return Game::Instance().ApplyTurnResult(); }

void GameBallsHost::OnShotFinished(const ShotReport& report) { Game::Instance().OnShotFinished(report); }

bool GameBallsHost::IsOnline() const { return NetPlay::Instance().IsOnline(); }

void GameBallsHost::SendCueBallPosition(const CueBallPosition& position) {
    NetPlay::Instance().SendCueBallPosition(position);
}

void GameBallsHost::SendCueStrike(float volume) { NetPlay::Instance().SendCueStrike(volume); }

void GameBallsHost::SendShotSounds(const std::vector<uint8_t>& sounds) { NetPlay::Instance().SendShotSounds(sounds); }

void GameBallsHost::SendShotTrack(const std::vector<ShotKeyframe>& keyframes) {
    NetPlay::Instance().SendShotTrack(keyframes);
}

void GameBallsHost::PlaySound(uint32_t event, float volume) { SoundPlayer::Instance().Play(event, volume); }

// Hands the keyframe count on, so sound playback can move past that many keyframes.
void GameBallsHost::PassShotSounds(size_t keyframes) { ShotSoundPlayback::PassKeyframes(keyframes); }
