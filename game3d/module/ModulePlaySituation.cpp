/*
 * Answers the input bindings from the singletons on each call, keeping no state; the opponent
 * counts as on turn when the current player is remote or the computer.
 */
#include "game3d/module/ModulePlaySituation.h"

#include "engine3d/render/RenderContext.h"
#include "game3d/balls/Balls.h"
#include "game3d/play/Game.h"

bool ModulePlaySituation::IsOpponentOnTurn() const {
    const Game& game = Game::Instance();
    return game.IsCurrentRemote() || game.IsComputerOnTurn();
}

bool ModulePlaySituation::AreBallsRolling() const { return Balls::Instance().IsMoving(); }

bool ModulePlaySituation::IsRenderActive() const { return RenderContext::Instance().IsActive(); }
