/*
 * Renders a side view along the line of aim into its own render target and shows that texture in a
 * panel. Create must run first: it sets up the target, the window and the shape that displays the
 * target, and finds the table's render group. Each Update either hides the panel or renders the
 * table group and the balls into the target with BuildView's matrices, rebuilding the view volume
 * so only balls inside it are drawn, and then puts back the device's previous transforms.
 */
#include "game3d/hud/IndicatorAiming.h"

#include "engine3d/render/RenderContext.h"
#include "engine3d/resources/CacheStorage.h"
#include "engine3d/scene/TableGeometry.h"
#include "engine3d/ui/UIFactories.h"
#include "game3d/hud/HudElements.h"
#include "game3d/hud/HudQueries.h"
#include "game3d/view/PlayControl.h"
#include "platform/gfx/Device.h"

#include <cmath>

void IndicatorAiming::Create() {
    // The target is initialised before the shape takes its texture.
    m_target.Init("txtr_gui_aiming_render");
    m_window =
        CreateHudWindow(UIWindow::AnchorRight | UIWindow::AnchorBottom | UIWindow::AutoWidth | UIWindow::AutoHeight, 3,
                        3, {0, 0, 0, 0}, true);
    m_shape = CreateShapeObject(m_window->GetRenderGroup(), "");
    m_shape->Create({0, 0, 256, 128}, 0xFFFFFFFF, 0, 0);
    m_shape->Textures().push_back(m_target.GetTexture());
    m_window->AddElement(m_shape);
    // The table group may not be found. Update then draws only the background and the balls.
    m_table = CacheStorage<RenderGroup>::Instance().Find("GroupRenderTable");
    Hide();
}

void IndicatorAiming::Hide() {
    m_shown = false;
    Show(false);
}

// An orthographic band 2.1 ball radii high at ball height, looking along the horizontal line of aim
// from a table's half-diagonal behind the cue ball to twice that beyond it.
void IndicatorAiming::BuildView(const gfx::D3DXVECTOR3& eye, const gfx::D3DXVECTOR3& lookAt, double cueBallX,
                                double cueBallY, double ballRadius, double tableCentreLength, float width, float height,
                                gfx::D3DXMATRIX& view, gfx::D3DXMATRIX& projection) {
    const float h = float(2.1 * ballRadius);
    const float length = float(tableCentreLength);
    // The direction is flattened to the horizontal so the side view stays level whatever the
    // camera's pitch.
    gfx::D3DXVECTOR3 direction(lookAt.x - eye.x, 0.0f, lookAt.z - eye.z);
    gfx::D3DXVec3Normalize(&direction, &direction);
    const gfx::D3DXVECTOR3 target(float(cueBallX), 0.5f * h, float(cueBallY));
    const gfx::D3DXVECTOR3 from(target.x - length * direction.x, target.y, target.z - length * direction.z);
    const gfx::D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    gfx::D3DXMatrixLookAtLH(&view, &from, &target, &up);
    // Example: ball radius 26.25 gives h ≈ 55.1, and a 256×128 target gives a view width of 2h ≈
    // 110.3. A zero height falls back to a square view.
    gfx::D3DXMatrixOrthoLH(&projection, height > 0.0f ? width * h / height : h, h, length - float(ballRadius),
                           3.0f * length);
}

void IndicatorAiming::Update() {
    if (!m_window)
        return;
    HudHost& host = UserInterface::Instance().Host();
    const uint32_t actions = host.Actions();
    gfx::Device* device = RenderContext::GetDevice();
    if (!IsActionActive(actions, ActionAimingAid) ||
        IsAnyActionActive(actions, ActionCueAdjustMode, ActionTilt, ActionStroke) || !device || !m_target.Begin()) {
        Hide();
        return;
    }
    const TableGeometry& table = TableGeometry::Instance();
    gfx::D3DXVECTOR3 eye, lookAt;
    host.GetCameraEyeAndLookAt(eye, lookAt);
    const BallState cueBall = host.CueBallState();
    gfx::UINT width = 0, height = 0;
    m_target.GetSize(width, height);
    gfx::D3DXMATRIX view, projection, keptView, keptProjection;
    BuildView(eye, lookAt, cueBall.DisplayPosition.X, cueBall.DisplayPosition.Y, table.BallRadius,
              std::hypot(table.Centre.X, table.Centre.Y), float(width), float(height), view, projection);
    // The volume is built from the same matrices, so ball culling matches this view.
    m_volume.Build(view, projection);
    // The device's current view and projection are kept and restored after drawing, so the main
    // scene's transforms survive this pass.
    device->GetTransform(gfx::D3DTS_VIEW, &keptView);
    device->GetTransform(gfx::D3DTS_PROJECTION, &keptProjection);
    device->SetTransform(gfx::D3DTS_VIEW, &view);
    device->SetTransform(gfx::D3DTS_PROJECTION, &projection);
    device->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, Background, 1.0f, 0);
    if (m_table)
        m_table->Render();
    host.RenderBallsForAiming(view, m_volume);
    m_target.End();
    device->SetTransform(gfx::D3DTS_VIEW, &keptView);
    device->SetTransform(gfx::D3DTS_PROJECTION, &keptProjection);
    m_shown = true;
    Show(true);
}
