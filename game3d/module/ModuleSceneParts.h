// The game's side of the scene assembly in the running module: the rule set's game type, the ball set's
// and the cue's render items, and the room object that the intro camera track shows and hides.
#pragma once

#include "engine3d/world/SceneGameParts.h"

class ModuleSceneParts final : public SceneGameParts {
public:
    uint32_t GetGameType() const override;
    void CreateBallItems(RenderGroup* ballGroup, RenderGroup* shadowGroup) override;
    void CreateCueItems(RenderGroup* slateShadowGroup, RenderGroup* railShadowGroup) override;
    void AddToIntroTrack(IRenderObject* object) override;
};
