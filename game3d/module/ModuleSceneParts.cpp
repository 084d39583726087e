/*
 * Forwards the scene builder's requests to the game singletons and keeps no state. GetGameType
 * reads the current rule set, so Game::Init must have run before the scene is built. Balls and Cue
 * create their render items into the groups passed in.
 */
#include "game3d/module/ModuleSceneParts.h"

#include "game3d/balls/Balls.h"
#include "game3d/cue/Cue.h"
#include "game3d/play/Game.h"
#include "game3d/view/Cinematograph.h"

uint32_t ModuleSceneParts::GetGameType() const { return Game::Instance().GetRules()->GetGameType(); }

void ModuleSceneParts::CreateBallItems(RenderGroup* ballGroup, RenderGroup* shadowGroup) {
    Balls::Instance().CreateRenderItems(ballGroup, shadowGroup);
}

void ModuleSceneParts::CreateCueItems(RenderGroup* slateShadowGroup, RenderGroup* railShadowGroup) {
    Cue::Instance().CreateRenderItems(slateShadowGroup, railShadowGroup);
}

void ModuleSceneParts::AddToIntroTrack(IRenderObject* object) { Cinematograph::Instance().Track().AddItem(object); }
