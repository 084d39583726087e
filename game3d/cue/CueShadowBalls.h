// The part of the cue's shadow that falls on the object balls: where the shadow's lines cross a ball's
// outline, refined and draped over its upper half 0.1 mm above the surface, joined into strips.
#pragma once

#include "game3d/cue/CueClearance.h"
#include "game3d/cue/CueShadowLines.h"
#include "platform/gfx/Math.h"

#include <vector>

// The part of one shadow line that crosses a ball's outline circle; weights are the line's darkness there.
struct BallChord {
    Point2D Start;
    double StartWeight = 0.0;
    Point2D End;
    double EndWeight = 0.0;
};

class CueShadowBalls {
public:
    static constexpr int DrapePoints = 20;

    // Appends the strips of every shaded ball; d from butt to tip t, balls[0] the cue ball (never shaded).
    static void Build(const CueShadowLines& lines, const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t,
                      const std::vector<ClearanceBall>& balls, double ballRadius,
                      std::vector<std::vector<ShadowVertex>>& strips);
    // The chords of the lines over one ball, capped at the sides; axial is the ball's distance behind the
    // tip along the cue. False when the ball gets no shadow.
    static bool BuildChords(const CueShadowLines& lines, const Point2D& ball, double axial, double ballRadius,
                            std::vector<BallChord>& chords, bool& touched);
    // Refines the chords and lays each as a polyline of DrapePoints points over the ball's top.
    static void DrapeChords(std::vector<BallChord>& chords, const Point2D& ball, double ballRadius, bool touched,
                            std::vector<std::vector<ShadowPoint>>& polylines);
    // One strip of 2 x DrapePoints vertices for each pair of neighbouring polylines.
    static void AppendBallStrips(const std::vector<std::vector<ShadowPoint>>& polylines,
                                 std::vector<std::vector<ShadowVertex>>& strips);
};
