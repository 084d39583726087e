// The cue's soft shadow on the table: rebuilt as geometry whenever the cue moves and drawn by three
// strips of the render tree, one after the bed, one after the cushions and rails, one after the balls.
#pragma once

#include "engine3d/render/IRenderObject.h"
#include "game3d/cue/CueClearance.h"
#include "game3d/cue/CueShadowLines.h"
#include "platform/gfx/Math.h"

#include <vector>

class RenderGroup;

class CueShadow {
public:
    // Triangle strips in table coordinates drawn straight from memory; the render tree owns it.
    class RenderStrip : public IRenderObject {
    public:
        void Render() override;
        std::vector<std::vector<ShadowVertex>>& Strips() { return m_strips; }
        const std::vector<std::vector<ShadowVertex>>& Strips() const { return m_strips; }

    private:
        std::vector<std::vector<ShadowVertex>> m_strips;
    };

    static constexpr uint32_t BeginFlags = 2;

    // The strips: on the slate and on the board in the two groups, over the balls in the group
    // named "GroupBallsCueShadow" (the scene root without it). A strip that cannot be made stays null.
    void Create(RenderGroup* slateGroup, RenderGroup* boardGroup);
    // The scene that owned the strips is gone.
    void Forget();

    // From the cue's world matrix: its translation is the tip, its local +z the direction.
    void Update(const gfx::D3DXMATRIX& world, const CueClearance& clearance, const std::vector<ClearanceBall>& balls);
    // d from the butt towards tip t; balls[0] is the cue ball.
    void UpdateFromPose(const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t, const CueClearance& clearance,
                        const std::vector<ClearanceBall>& balls);
    void SetVisible(bool visible);

    const CueShadowLines& Lines() const { return m_lines; }
    RenderStrip* SlateStrip() const { return m_slateStrip; }
    RenderStrip* BoardStrip() const { return m_boardStrip; }
    RenderStrip* BallStrip() const { return m_ballStrip; }

private:
    RenderStrip* m_slateStrip = nullptr;
    RenderStrip* m_boardStrip = nullptr;
    RenderStrip* m_ballStrip = nullptr;
    CueShadowLines m_lines;
};
