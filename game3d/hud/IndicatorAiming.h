// The aiming helper: a magnified side view along the line of aim, rendered into its own texture
// with its own view volume and shown in a rounded panel at the bottom-right corner.
#pragma once

#include "engine3d/render/RenderGroup.h"
#include "engine3d/render/RenderTarget.h"
#include "engine3d/ui/UIShapeObject.h"
#include "game3d/view/ViewVolume.h"
#include "game3d/hud/UserInterface.h"

class IndicatorAiming : public UserInterface::IndicatorPane {
public:
    static constexpr uint32_t Background = 0xFF464646;

    void Create() override;
    void Update() override;

    // The view and projection of the side view for a cue ball and a camera; the render target's size
    // gives the aspect.
    static void BuildView(const gfx::D3DXVECTOR3& eye, const gfx::D3DXVECTOR3& lookAt, double cueBallX, double cueBallY,
                          double ballRadius, double tableCentreLength, float width, float height, gfx::D3DXMATRIX& view,
                          gfx::D3DXMATRIX& projection);

    UIShapeObject* GetShape() const { return m_shape; }
    RenderTarget& GetTarget() { return m_target; }
    const ViewVolume& GetVolume() const { return m_volume; }
    bool IsShown() const { return m_shown; }

private:
    void Hide();

    UIShapeObject* m_shape = nullptr;
    RenderTarget m_target;
    RenderGroup* m_table = nullptr;
    ViewVolume m_volume;
    bool m_shown = false;
};
