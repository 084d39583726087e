// The game's side of the scene assembly. Implemented by the game (its ball set and cue), handed to
// SceneBuilder by the module program before SceneBuilder::Build; the engine never calls the game directly.
#pragma once

#include <cstdint>

class IRenderObject;
class RenderGroup;

class SceneGameParts {
public:
    virtual ~SceneGameParts() = default;
    // The rule set's game type (2 snooker): the markings are laid for snooker only.
    virtual uint32_t GetGameType() const = 0;
    // The ball set hangs one ball item per ball into ballGroup and one shadow item per ball into shadowGroup.
    virtual void CreateBallItems(RenderGroup* ballGroup, RenderGroup* shadowGroup) = 0;
    // The cue hangs its shadows on the slate and on the rails into the two groups (and its own item at the root).
    virtual void CreateCueItems(RenderGroup* slateShadowGroup, RenderGroup* railShadowGroup) = 0;
    // The intro camera track shows and hides this room object while it plays (the flat wall of sector 2).
    virtual void AddToIntroTrack(IRenderObject* object) = 0;
};
