/*
 * Turns the ball states into drawn scene items. CreateRenderItems registers the textures, cube
 * lightmaps and meshes, then builds one ball item and one shadow item per ball, with the ball
 * items split between two light groups. Each frame, UpdateWorldMatrices reads keyframe 0's display
 * states, culls against the camera's view volume, places balls and shadows, gives each ball a
 * turned reflection matrix and picks one of three meshes; pocket drops then override their balls.
 * RenderForAiming re-places the balls for a second view, renders the ball group and puts the flags
 * and meshes back. Neither drawing path draws anything until CreateRenderItems has filled the item
 * lists and set the group.
 */
#include "game3d/balls/Balls.h"

#include "engine3d/render/RenderContext.h"
#include "engine3d/render/RenderItem.h"
#include "engine3d/resources/CacheStorage.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/scene/TableGeometry.h"
#include "game3d/balls/BallLightGroup.h"
#include "game3d/balls/BallsHost.h"
#include "game3d/rules/GameRules.h"
#include "platform/sys/Random15.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// Begin flags set on each group this file gives a technique, the fallback technique included.
constexpr uint32_t kBeginDoNotSaveShaderState = 2;

// Registration comes first. When it yields null, the shared cache is searched under the same name,
// and the cast leaves null if the cached resource is not a mesh.
MeshResource* FindOrRegisterMesh(const std::string& name) {
    if (MeshResource* mesh = ResourceController::RegisterMesh(name))
        return mesh;
    return dynamic_cast<MeshResource*>(CacheStorage<IResourceBase>::Instance().Find(name));
}

CubeTextureResource* FindOrRegisterCube(const std::string& name) {
    if (CubeTextureResource* cube = ResourceController::RegisterCubeTexture(name))
        return cube;
    return dynamic_cast<CubeTextureResource*>(CacheStorage<IResourceBase>::Instance().Find(name));
}

// Snooker gets its eight fixed names whatever the count. Every other game gets one name per ball
// number, so a count of 16 gives txtr_ball0 to txtr_ball15.
std::vector<std::string> BallTextureNames(uint32_t gameType, uint32_t ballCount) {
    if (gameType == TableGeometry::GameTypeSnooker)
        return {"txtr_ball0",      "txtr_ball_red",  "txtr_ball_yellow", "txtr_ball_green",
                "txtr_ball_brown", "txtr_ball_blue", "txtr_ball_pink",   "txtr_ball_black"};
    std::vector<std::string> names;
    for (uint32_t b = 0; b < ballCount; ++b)
        names.push_back("txtr_ball" + std::to_string(b));
    return names;
}

// D3DX multiplies row vectors, so turn times move rotates the ball about its own centre first and
// then moves it to (x, y, z).
gfx::D3DXMATRIX RotationTranslation(const Quaternion& q, float x, float y, float z) {
    const gfx::D3DXQUATERNION rotation(q.x, q.y, q.z, q.w);
    gfx::D3DXMATRIX turn, move, both;
    gfx::D3DXMatrixRotationQuaternion(&turn, &rotation);
    gfx::D3DXMatrixTranslation(&move, x, y, z);
    gfx::D3DXMatrixMultiply(&both, &turn, &move);
    return both;
}

// A ball's radius on the back buffer in pixels, seen through the camera (a perspective or an orthographic
// projection); a ball that reaches the eye counts as larger than any.
float ScreenRadius(const gfx::D3DXMATRIX& view, const gfx::D3DXMATRIX& projection, const gfx::D3DXVECTOR3& centre,
                   float radius) {
    // Depth is the centre's camera-space z, taken from the view's third column. A perspective
    // projection (_34 of 1, _44 of 0) makes w equal to depth; an orthographic one (_34 of 0, _44
    // of 1) makes w equal to 1.
    const float depth = centre.x * view._13 + centre.y * view._23 + centre.z * view._33 + view._43;
    const float w = depth * projection._34 + projection._44;
    const float height = static_cast<float>(RenderContext::Instance().GetBackBufferDesc().Height);
    // Projected radius times half the back-buffer height: _22 of 2, height 1000, radius 30 and w
    // of 1000 give 30 pixels. A centre no more than one radius in front of the eye gets FLT_MAX,
    // so it never counts as small.
    return w > radius * projection._34 ? radius * projection._22 * 0.5f * height / w : FLT_MAX;
}

// Below this radius on screen a ball takes the coarsest mesh: the draft's facets would be a pixel or
// two each, which the rasteriser pays for in full, while the coarse one's outline still keeps within
// a fraction of a pixel.
constexpr float kFarScreenRadius = 22.0f;

}  // namespace

// The out-parameter and the return carry the same draw. A draw of 0 gives low, and a draw equal to
// kRand15Max gives high.
double RandomBetween(double& value, double low, double high) {
    if (high == 0.0)
        high = DBL_MAX;
    value = low + (high - low) * sys::Rand15() / sys::kRand15Max;
    return value;
}

Balls::Balls() { Reset(); }

void Balls::Reset() {
    m_ballGroup = nullptr;
    m_ballItems.clear();
    m_shadowItems.clear();
    m_ballMesh = m_draftMesh = m_farMesh = nullptr;
    m_playing = false;
    // One empty keyframe rather than an empty vector, because BallStates and the drawing code
    // index element 0 unconditionally. Items are forgotten, not deleted; m_host, m_sortedTimes and
    // m_volume keep their values.
    m_keyframes.assign(1, ShotKeyframe{});
    m_report.Reset();
    m_frameTimes.clear();
    m_drops.clear();
    std::fill(std::begin(m_rackSequence), std::end(m_rackSequence), 0u);
}

// Without a host or rules the type reads 0, which the placement code treats as eight-ball.
uint32_t Balls::GameType() const {
    const GameRules* rules = m_host ? m_host->GetRules() : nullptr;
    return rules ? rules->GetGameType() : 0;
}

uint32_t Balls::BallCount() const {
    const GameRules* rules = m_host ? m_host->GetRules() : nullptr;
    return rules ? rules->GetBallCount() : 16;
}

// Grows or cuts every keyframe's ball list to the rules' count; added states are value-initialised
// and surplus ones are dropped.
void Balls::EnsureBalls() {
    const uint32_t count = BallCount();
    for (ShotKeyframe& keyframe : m_keyframes)
        if (keyframe.Balls.size() != count)
            keyframe.Balls.resize(count);
}

void Balls::CreateRenderItems(RenderGroup* ballGroup, RenderGroup* shadowGroup) {
    m_ballGroup = ballGroup;
    const uint32_t gameType = GameType();
    const uint32_t count = BallCount();
    std::vector<TextureResource*> textures;
    for (const std::string& name : BallTextureNames(gameType, count))
        textures.push_back(ResourceController::FindOrRegisterTexture(name));
    CubeTextureResource* lights[2] = {FindOrRegisterCube("txtr_ball_lightmap_1"),
                                      FindOrRegisterCube("txtr_ball_lightmap_2")};
    TextureResource* shadow = ResourceController::FindOrRegisterTexture("txtr_ball_shadow");
    // The table's ball suffix picks the mesh set; the full, draft and far meshes are the three
    // levels UpdateWorldMatrices chooses between.
    const std::string suffix = TableGeometry::Instance().GetBallSuffix();
    m_ballMesh = FindOrRegisterMesh("Ball" + suffix);
    m_draftMesh = FindOrRegisterMesh("BallDraft" + suffix);
    m_farMesh = FindOrRegisterMesh("BallFar" + suffix);
    MeshResource* shadowMesh = FindOrRegisterMesh("BallShadow" + suffix);

    ballGroup->SetTechnique("RenderBall");
    ballGroup->SetBeginFlags(kBeginDoNotSaveShaderState);
    shadowGroup->SetTechnique("RenderBallShadow");
    shadowGroup->SetBeginFlags(kBeginDoNotSaveShaderState);
    shadowGroup->Textures().assign(1, shadow);
    RenderGroup* lightGroups[2] = {new BallLightGroup(lights[0]), new BallLightGroup(lights[1])};
    ballGroup->AddChild(lightGroups[0]);
    ballGroup->AddChild(lightGroups[1]);

    // Any earlier shot track is discarded: one keyframe with count default states, matching the
    // item lists built below one for one.
    m_keyframes.assign(1, ShotKeyframe{});
    m_keyframes[0].Balls.assign(count, BallState{});
    m_ballItems.clear();
    m_shadowItems.clear();
    for (uint32_t b = 0; b < count; ++b) {
        auto* item = new RenderItem();
        item->SetMesh(m_ballMesh);
        item->SetUseTextureMatrix(true);
        // Snooker maps 0 to the cue texture, 1 to 15 all to red (index 1), and 16 onwards to b
        // minus 14, so 16 is yellow at 2 and 21 black at 7. From 22 on, the index passes the list
        // and the item gets a null texture.
        size_t texture = b;
        if (gameType == TableGeometry::GameTypeSnooker)
            texture = b == 0 ? 0 : b <= 15 ? 1 : b - 14;
        item->Textures().assign(1, texture < textures.size() ? textures[texture] : nullptr);
        // Even balls go under the first lightmap's group, odd balls under the second.
        lightGroups[b & 1]->AddChild(item);
        m_ballItems.push_back(item);
        auto* shadowItem = new RenderItem();
        shadowItem->SetMesh(shadowMesh);
        shadowGroup->AddChild(shadowItem);
        m_shadowItems.push_back(shadowItem);
    }
}

void Balls::UseNoCubeTechnique() {
    if (!m_ballGroup)
        return;
    m_ballGroup->SetTechnique("RenderBallNoCube");
    m_ballGroup->SetBeginFlags(kBeginDoNotSaveShaderState);
}

// Without a host the caller's matrices and eye stay untouched, and false makes the caller skip
// culling and the mesh choice.
bool Balls::CameraView(gfx::D3DXMATRIX& view, gfx::D3DXMATRIX& projection, gfx::D3DXVECTOR3& eye) const {
    if (!m_host)
        return false;
    m_host->GetCameraView(view, projection, eye);
    return true;
}

// The cube's lights turned to the camera, and about the vertical by an angle that differs from ball to
// ball and changes as the ball crosses the table, so that no two balls show the same highlight.
gfx::D3DXMATRIX Balls::ReflectionMatrix(const gfx::D3DXMATRIX& transposed, uint32_t ball, const Point2D& at) const {
    const TableGeometry& g = TableGeometry::Instance();
    const float spanX = static_cast<float>(g.PlayingWidth + 2.0 * g.CushionWidth);
    const float spanY = static_cast<float>(g.PlayingLength + 2.0 * g.CushionWidth);
    // s runs from 0.1, for numbers that are multiples of 7, to 3.4 when the remainder is 6.
    const float s = static_cast<float>(ball % 7) * 0.55f + 0.1f;
    // u and v place the ball across table and cushions, from about -0.5 to 0.5. Ball 3 (s of 1.75)
    // at u of 0.25 and v of 0 turns by 0.4375 pi.
    const float u = static_cast<float>(at.X - g.RailWidth) / spanX - 0.5f;
    const float v = static_cast<float>(at.Y - g.RailWidth) / spanY - 0.5f;
    gfx::D3DXMATRIX turn, result;
    gfx::D3DXMatrixRotationY(&turn, std::numbers::pi_v<float> * s * (u + v));
    gfx::D3DXMatrixMultiply(&result, &transposed, &turn);
    return result;
}

void Balls::UpdateWorldMatrices() {
    if (m_host)
        m_host->UpdateIndicator(kAimingIndicator);
    if (m_ballItems.empty())
        return;
    const TableGeometry& g = TableGeometry::Instance();
    const float R = static_cast<float>(g.BallRadius);
    const float span = std::max(static_cast<float>(g.PlayingWidth + 2.0 * g.CushionWidth),
                                static_cast<float>(g.PlayingLength + 2.0 * g.CushionWidth));
    const float half = span / 2.0f;
    gfx::D3DXMATRIX view, projection, tilt, tilted, transposed;
    gfx::D3DXVECTOR3 eye;
    // With no camera, view and projection remain identity, and the tilt and transpose below still
    // yield a reflection basis.
    gfx::D3DXMatrixIdentity(&view);
    gfx::D3DXMatrixIdentity(&projection);
    const bool camera = CameraView(view, projection, eye);
    gfx::D3DXMatrixRotationX(&tilt, -0.32f);
    gfx::D3DXMatrixMultiply(&tilted, &view, &tilt);
    gfx::D3DXMatrixTranspose(&transposed, &tilted);
    // The volume is rebuilt only with a camera; without one it is never consulted, since every
    // cull below tests camera first.
    if (camera)
        m_volume.Build(view, projection);

    const std::vector<BallState>& states = m_keyframes[0].Balls;
    // Both bounds are checked because EnsureBalls sizes the ball lists while the items were fixed
    // in CreateRenderItems.
    for (size_t b = 0; b < m_ballItems.size() && b < states.size(); ++b) {
        const BallState& ball = states[b];
        const gfx::D3DXVECTOR3 centre(static_cast<float>(ball.DisplayPosition.X), R,
                                      static_cast<float>(ball.DisplayPosition.Y));
        const bool shown = !ball.Pocketed && (!camera || m_volume.ContainsSphere(centre, R));
        m_ballItems[b]->SetEnabled(shown);
        m_shadowItems[b]->SetEnabled(shown);
        if (!shown)
            continue;
        m_ballItems[b]->SetWorldMatrix(RotationTranslation(ball.DisplayOrientation, centre.x, centre.y, centre.z));
        // Shadows move outward in proportion to distance from the table centre. A ball half a span
        // out along X gets its shadow 12 units further out, while a ball at the centre gets none.
        const double outX = 12.0 * (ball.DisplayPosition.X - g.Centre.X) / half;
        const double outY = 12.0 * (ball.DisplayPosition.Y - g.Centre.Y) / half;
        gfx::D3DXMATRIX shadow;
        gfx::D3DXMatrixTranslation(&shadow, static_cast<float>(ball.DisplayPosition.X + outX), 0.0f,
                                   static_cast<float>(ball.DisplayPosition.Y + outY));
        m_shadowItems[b]->SetWorldMatrix(shadow);
        m_ballItems[b]->SetTextureMatrix(ReflectionMatrix(transposed, static_cast<uint32_t>(b), ball.DisplayPosition));
        const gfx::D3DXVECTOR3 toEye = eye - centre;
        // Within half a span of the eye the full mesh is used. Beyond that, the far mesh is used
        // when the ball covers under 22 pixels and a far mesh exists, otherwise the draft mesh.
        // Without a camera every ball takes the full mesh.
        const bool near = !camera || gfx::D3DXVec3LengthSq(&toEye) <= half * half;
        const bool small = m_farMesh && ScreenRadius(view, projection, centre, R) < kFarScreenRadius;
        m_ballItems[b]->SetMesh(near ? m_ballMesh : small ? m_farMesh : m_draftMesh);
    }
    // Drops follow the loop so they override it: a pocketed ball's hidden item is shown again at
    // the drop's height, with the draft mesh and the unturned basis. Its shadow stays hidden.
    for (const PocketDrop& drop : m_drops) {
        if (drop.Ball >= m_ballItems.size())
            continue;
        const gfx::D3DXVECTOR3 centre(static_cast<float>(drop.Position.X), drop.Height,
                                      static_cast<float>(drop.Position.Y));
        if (camera && !m_volume.ContainsSphere(centre, R))
            continue;
        RenderItem* item = m_ballItems[drop.Ball];
        item->SetEnabled(true);
        item->SetWorldMatrix(RotationTranslation(drop.Orientation, centre.x, centre.y, centre.z));
        item->SetTextureMatrix(transposed);
        item->SetMesh(m_draftMesh);
    }
}

// The aiming view culls with its own volume and places every ball it draws: the camera's frame left
// the balls outside its own picture where they last stood.
void Balls::RenderForAiming(const gfx::D3DXMATRIX& view, const ViewVolume& volume) {
    if (!m_ballGroup)
        return;
    const float R = static_cast<float>(TableGeometry::Instance().BallRadius);
    gfx::D3DXMATRIX tilt, tilted, transposed;
    gfx::D3DXMatrixRotationX(&tilt, -0.65f);
    gfx::D3DXMatrixMultiply(&tilted, &view, &tilt);
    gfx::D3DXMatrixTranspose(&transposed, &tilted);
    const std::vector<BallState>& states = m_keyframes[0].Balls;
    // Each ball's enabled flag and mesh are saved so that the frame's culling and mesh choice
    // survive this extra render.
    std::vector<bool> enabled(m_ballItems.size());
    std::vector<MeshResource*> meshes(m_ballItems.size());
    for (size_t b = 0; b < m_ballItems.size() && b < states.size(); ++b) {
        enabled[b] = m_ballItems[b]->IsEnabled();
        meshes[b] = m_ballItems[b]->GetMesh();
        const gfx::D3DXVECTOR3 centre(static_cast<float>(states[b].DisplayPosition.X), R,
                                      static_cast<float>(states[b].DisplayPosition.Y));
        const bool shown = !states[b].Pocketed && volume.ContainsSphere(centre, R);
        m_ballItems[b]->SetEnabled(shown);
        // A hidden ball keeps its old world matrix, since only its flag matters while it is off.
        if (shown)
            m_ballItems[b]->SetWorldMatrix(
                RotationTranslation(states[b].DisplayOrientation, centre.x, centre.y, centre.z));
        m_ballItems[b]->SetTextureMatrix(
            ReflectionMatrix(transposed, static_cast<uint32_t>(b), states[b].DisplayPosition));
        m_ballItems[b]->SetMesh(m_draftMesh);
    }
    // Only the ball group renders here, so no shadows appear in this view.
    m_ballGroup->Render();
    // Only flags and meshes go back; world and texture matrices keep this view's values until
    // UpdateWorldMatrices sets them for shown balls.
    for (size_t b = 0; b < m_ballItems.size() && b < states.size(); ++b) {
        m_ballItems[b]->SetEnabled(enabled[b]);
        m_ballItems[b]->SetMesh(meshes[b]);
    }
}
