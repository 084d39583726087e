/*
 * Gives the game flow the ball set, link sends, interface events, indicators, sounds, window
 * activation and a computer opponent through module singletons. The opponent is the only state it
 * holds.
 */
#include "game3d/module/ModuleGameServices.h"

#include "engine3d/ui/UIEvent.h"
#include "engine3d/ui/UIFrameWork.h"
#include "game3d/audio/SoundPlayer.h"
#include "game3d/balls/Balls.h"
#include "game3d/hud/UserInterface.h"
#include "game3d/link/NetPlay.h"
#include "game3d/module/RenderSystem.h"

void ModuleGameServices::RespotBalls(const std::vector<uint32_t>& balls) { Balls::Instance().Respot(balls); }

void ModuleGameServices::RerackBalls() { Balls::Instance().Rerack(); }

bool ModuleGameServices::BallsMoving() const { return Balls::Instance().IsMoving(); }

// Returns the live state vector, so the caller's changes act on the ball set itself.
std::vector<BallState>& ModuleGameServices::BallStates() { return Balls::Instance().BallStates(); }

bool ModuleGameServices::IsOnline() const { return NetPlay::Instance().IsOnline(); }

bool ModuleGameServices::SendTurnResult(const std::vector<uint8_t>& bytes) {
    return NetPlay::Instance().SendTurnResult(bytes);
}

void ModuleGameServices::SendGameOver(uint32_t reason, bool won) { NetPlay::Instance().SendGameOver(reason, won); }

void ModuleGameServices::SendTimeUp() { NetPlay::Instance().SendTimeUp(); }

// The unsigned values are converted to the signed fields of a UIEvent and queued, not handled
// here.
void ModuleGameServices::PostGameEvent(uint32_t type, uint32_t id, uint32_t param) {
    UIEvent event;
    event.Type = static_cast<int32_t>(type);
    event.Id = static_cast<int32_t>(id);
    event.Param = static_cast<int32_t>(param);
    UIFrameWork::Instance().PostEvent(event);
}

void ModuleGameServices::UpdateIndicator(uint32_t slot) { UserInterface::Instance().UpdateIndicator(slot); }

void ModuleGameServices::ActivateIndicator(uint32_t slot) { UserInterface::Instance().ActivateIndicator(slot); }

void ModuleGameServices::StopSound(uint32_t soundEvent) { SoundPlayer::Instance().Stop(soundEvent); }

// Always passes true to activate the window.
void ModuleGameServices::ActivateWindow() { RenderSystem::Instance().Activate(true); }

// Each call builds a new opponent and destroys the previous one, so a pointer taken from
// Opponent() earlier no longer holds. The level is converted to a signed value.
void ModuleGameServices::SetupBot(PlayerRecord& player, uint32_t level, bool movesFirst) {
    m_opponent = std::make_unique<ComputerOpponent>();
    m_opponent->Setup(player, static_cast<int32_t>(level), movesFirst);
}
