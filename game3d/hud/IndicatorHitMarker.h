// Where the cue tip meets the cue ball: a marker over a picture of the ball's face.
#pragma once

#include "game3d/hud/UserInterface.h"

class IndicatorHitMarker : public UserInterface::IndicatorPane {
public:
    static constexpr int32_t BallSize = 78;

    IndicatorHitMarker() { m_perFrame = true; }
    void Create() override;
    void Update() override;

    UIWindow* GetMarkerWindow() const { return m_markerWindow; }
    UICellObject* GetBall() const { return m_ball; }
    UICellObject* GetMarker() const { return m_marker; }

private:
    UIWindow* m_markerWindow = nullptr;
    UICellObject* m_ball = nullptr;
    UICellObject* m_marker = nullptr;
};
