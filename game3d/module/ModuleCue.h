// The cue as the module's wiring reaches it: its set-up, its render items, its frame update, and the
// calls of the link, the camera, the ball set and the computer opponent. The program hands in the one
// implementation over the game's cue; without one the module plays with no cue.
#pragma once

#include "gamelink/LinkMessage.h"
#include "platform/gfx/Math.h"

class BotOpponent;
class CueHost;
class RenderGroup;

class ModuleCue {
public:
    virtual ~ModuleCue() = default;

    // Start-up: the cue's measures from the table, and what it asks of the game.
    virtual void Setup(CueHost* host) = 0;
    virtual void CreateRenderItems(RenderGroup* slateShadowGroup, RenderGroup* railShadowGroup) = 0;
    virtual void Update(double elapsedSeconds) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool SetRemoteOrientation(const LinkPayload& payload) = 0;
    virtual void SetWorldMatrix(const gfx::D3DXMATRIX& world) = 0;
    virtual void RequestOrientationSend() = 0;
    virtual void ResetAim() = 0;
    // The computer opponent that aims on its turns; null in a game without one.
    virtual void SetComputerOpponent(BotOpponent* opponent) = 0;
};
