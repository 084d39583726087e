/*
 * Makes and refreshes the cue's shadow strips. Create builds the slate, board and over-ball
 * strips. Update turns the cue's world matrix into a direction and a tip. UpdateFromPose then
 * rebuilds the shadow lines, clips them to the table and refills each strip that exists. Forget
 * only drops the pointers and the lines, leaving the strips to the scene that owned them.
 */
#include "game3d/cue/CueShadow.h"

#include "engine3d/render/RenderContext.h"
#include "engine3d/render/SceneController.h"
#include "engine3d/resources/CacheStorage.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/scene/TableGeometry.h"
#include "game3d/cue/CueShadowBalls.h"
#include "platform/gfx/DrawPrimitive.h"
#include "platform/gfx/DrawState.h"

namespace {

CueShadow::RenderStrip* MakeStrip(RenderGroup* group, const char* technique, const char* texture) {
    auto* strip = SceneController::Instance().CreateRenderStrip<CueShadow::RenderStrip>(group, "");
    // Null when the scene controller made no strip; callers keep that null and skip the strip from
    // then on.
    if (!strip)
        return nullptr;
    strip->SetTechnique(technique);
    strip->SetBeginFlags(CueShadow::BeginFlags);
    if (texture)
        strip->Textures().assign(1, ResourceController::FindOrRegisterTexture(texture));
    else
        strip->SetUntextured(true);
    return strip;
}

}  // namespace

void CueShadow::RenderStrip::Render() {
    gfx::Device* device = RenderContext::GetDevice();
    if (!m_enabled || m_strips.empty() || !device)
        return;
    BeginEffect();
    gfx::SetTransform(device, gfx::D3DTS_WORLD, &m_world);
    BindTextures();
    for (const std::vector<ShadowVertex>& strip : m_strips) {
        // Fewer than 3 vertices make no triangle; a strip of n vertices draws n - 2 triangles, so
        // 40 vertices give 38.
        if (strip.size() < 3)
            continue;
        gfx::DrawPrimitiveUP(device, gfx::D3DPT_TRIANGLESTRIP, gfx::UINT(strip.size() - 2), strip.data(),
                             sizeof(ShadowVertex));
    }
    EndEffect();
}

void CueShadow::Create(RenderGroup* slateGroup, RenderGroup* boardGroup) {
    m_slateStrip = MakeStrip(slateGroup, "RenderCueShadow", "txtr_cue_shadow_slate");
    m_boardStrip = MakeStrip(boardGroup, "RenderCueShadow", "txtr_cue_shadow_board");
    RenderGroup* ballGroup = CacheStorage<RenderGroup>::Instance().Find("GroupBallsCueShadow");
    m_ballStrip = MakeStrip(ballGroup, "RenderCueAtBallShadow", nullptr);
}

void CueShadow::Forget() {
    m_slateStrip = m_boardStrip = m_ballStrip = nullptr;
    m_lines = CueShadowLines();
}

void CueShadow::Update(const gfx::D3DXMATRIX& world, const CueClearance& clearance,
                       const std::vector<ClearanceBall>& balls) {
    const gfx::D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f);
    gfx::D3DXVECTOR3 d;
    // Transforming as a normal ignores the translation, so d is just the rotated local +z.
    gfx::D3DXVec3TransformNormal(&d, &forward, &world);
    UpdateFromPose(d, {world._41, world._42, world._43}, clearance, balls);
}

void CueShadow::UpdateFromPose(const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t, const CueClearance& clearance,
                               const std::vector<ClearanceBall>& balls) {
    const TableGeometry& table = TableGeometry::Instance();
    Point2D outerSize;
    table.GetOuterSize(outerSize);
    // Reset before Build so that no lines from the previous pose remain.
    m_lines = CueShadowLines();
    m_lines.Build(d, t, table.Centre);
    m_lines.Clip(clearance, outerSize);
    if (m_slateStrip)
        m_lines.BuildSlateStrip(clearance, m_slateStrip->Strips());
    if (m_boardStrip)
        m_lines.BuildBoardStrips(outerSize, m_boardStrip->Strips());
    if (!m_ballStrip)
        return;
    // CueShadowBalls::Build appends, so the last frame's ball strips are dropped first.
    m_ballStrip->Strips().clear();
    CueShadowBalls::Build(m_lines, d, t, balls, table.BallRadius, m_ballStrip->Strips());
    // With no ball under the shadow the strip is turned off; in this file only SetVisible turns it
    // on again.
    if (m_ballStrip->Strips().empty())
        m_ballStrip->SetEnabled(false);
}

void CueShadow::SetVisible(bool visible) {
    for (RenderStrip* strip : {m_slateStrip, m_boardStrip, m_ballStrip}) {
        if (strip)
            strip->SetEnabled(visible);
    }
}
