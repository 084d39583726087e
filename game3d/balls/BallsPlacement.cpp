// Putting balls back on the table and the cue ball in hand: spots, the nearest free place, the area
// the rules allow, the mouse movement of the cue ball and its way to the peer.
#include "game3d/balls/Balls.h"

#include "engine3d/render/RenderItem.h"
#include "engine3d/scene/Rect2D.h"
#include "engine3d/scene/TableGeometry.h"
#include "game3d/balls/BallsHost.h"
#include "game3d/sound/SoundEvent.h"
#include "gamelink/CueBallPosition.h"
#include "platform/sys/Random15.h"

#include <algorithm>
#include <functional>
#include <cmath>

namespace {

// Game types as GameType() reports them; with no rules it gives 0, so spots and respotting then
// follow the eight-ball cases.
constexpr uint32_t kGameEightBall = 0;
constexpr uint32_t kGameNineBall = 3;
// Equal to the single-precision machine epsilon, 2 to the power -23, used as the smallest movement
// or clearance worth acting on.
constexpr double kFloatEpsilon = 1.1920928955078125e-07;
// Bounds of the searches for a free place; no table with its balls needs nearly as many.
constexpr int kRespotWalkPasses = 4096;
constexpr int kRandomPlaceTries = 20000;

// Segment ab against segment cd in parametric form: t runs along ab and u along cd, both
// inclusive, so touching ends count. Parallel or collinear segments give a zero denominator and no
// crossing. For a (0,0), b (2,0), c (1,-1) and d (1,1), the denominator is 4, t and u are 0.5, and
// the crossing is (1,0).
bool Crossing(const Point2D& a, const Point2D& b, const Point2D& c, const Point2D& d, Point2D& at) {
    const double rx = b.X - a.X, ry = b.Y - a.Y, sx = d.X - c.X, sy = d.Y - c.Y;
    const double denominator = rx * sy - ry * sx;
    if (denominator == 0.0)
        return false;
    const double t = ((c.X - a.X) * sy - (c.Y - a.Y) * sx) / denominator;
    const double u = ((c.X - a.X) * ry - (c.Y - a.Y) * rx) / denominator;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return false;
    at = {a.X + t * rx, a.Y + t * ry};
    return true;
}

// Insets each side by m. A margin over half the width leaves a negative width, and Inside then
// never holds.
Rect2D Shrunk(Rect2D r, double m) {
    r.X += m, r.Y += m, r.Width -= 2.0 * m, r.Height -= 2.0 * m;
    return r;
}

// Points on the edges count as inside.
bool Inside(const Rect2D& r, const Point2D& p) {
    return p.X >= r.X && p.X <= r.X + r.Width && p.Y >= r.Y && p.Y <= r.Y + r.Height;
}

Point2D RandomPoint(const Rect2D& r) {
    double x = 0.0, y = 0.0;
    RandomBetween(x, r.X, r.X + r.Width);
    RandomBetween(y, r.Y, r.Y + r.Height);
    return {x, y};
}

}  // namespace

// Measures Position, not DisplayPosition, against every unpocketed ball, including one standing on
// the point itself. With radius 28 and gap 1 the limit is 57, so centres 56 apart are occupied and
// 57 apart free.
bool Balls::IsSpotOccupied(const Point2D& point) const {
    const TableGeometry& g = TableGeometry::Instance();
    const double limit = 2.0 * g.BallRadius + g.BallGap;
    for (const BallState& ball : m_keyframes[0].Balls)
        if (!ball.Pocketed && std::hypot(ball.Position.X - point.X, ball.Position.Y - point.Y) < limit)
            return true;
    return false;
}

// Eight- and nine-ball send the cue ball to the head spot and any object ball to the foot spot.
// Snooker puts the cue ball on spot 0, reds and any number outside 16 to 21 on the head spot, and
// colour b on spot b minus 14.
Point2D Balls::SpotPosition(uint32_t ball) const {
    const TableGeometry& g = TableGeometry::Instance();
    Point2D spot;
    switch (GameType()) {
        case kGameEightBall:
        case kGameNineBall:
            return ball == 0 ? g.HeadSpot : g.FootSpot;
        case TableGeometry::GameTypeSnooker:
            if (ball == 0)
                return g.GetSpot(spot, 0);
            if (ball < 16 || ball > 21)
                return g.HeadSpot;
            g.GetSpot(spot, ball - 14);
            if (!IsSpotOccupied(spot))
                return spot;
            // A covered colour takes the highest free spot from 7 down, skipping its own: pink
            // (20) with spot 6 covered tries 7, then 5, 4 and so on. It keeps its own spot when
            // all are covered.
            for (uint32_t other = 7; other >= 2; --other) {
                Point2D free;
                if (other != ball - 14 && !IsSpotOccupied(g.GetSpot(free, other)))
                    return free;
            }
            return spot;
        default:
            return g.HeadSpot;
    }
}

// Builds the area the centre may occupy, then corrects the point for up to five passes, and
// returns true once a pass needed no correction. The cue ball in the head area or the D stays a
// margin inside the inner corners, from the head spot's or spot 4's Y upward. Every other case
// uses the playing rectangle inset by the margin.
bool Balls::ConstrainBallPosition(uint32_t ball, Point2D& point) const {
    const TableGeometry& g = TableGeometry::Instance();
    const double m = g.BallRadius + g.BallGap;
    const double minDist = 2.0 * g.BallRadius + g.BallGap;
    const CueBallPlacement placement = m_host ? m_host->Placement() : PlacementNone;
    Rect2D area;
    if (ball == 0 && (placement == PlacementHeadArea || placement == PlacementInD)) {
        Point2D low, high, spot4;
        g.GetInnerCorners(low, high);
        const double line = placement == PlacementHeadArea ? g.HeadSpot.Y : g.GetSpot(spot4, 4).Y;
        area.X = low.X + m, area.Y = line, area.Width = (high.X - m) - area.X, area.Height = (high.Y - m) - line;
    } else {
        g.GetPlayingRect(area);
        area = Shrunk(area, m);
    }
    Point2D spot4;
    if (placement == PlacementInD)
        g.GetSpot(spot4, 4);
    const std::vector<BallState>& balls = m_keyframes[0].Balls;
    bool settled = false;
    for (int pass = 0; pass < 5 && !settled; ++pass) {
        settled = true;
        // A point outside moves to where its segment towards the area's centre crosses the border.
        // The corners run in order, so e and e+1 bound one edge. If no edge is crossed, the pass
        // is unsettled.
        if (!Inside(area, point)) {
            const Point2D centre{area.X + area.Width / 2.0, area.Y + area.Height / 2.0};
            const Point2D corners[4] = {{area.X, area.Y + area.Height},
                                        {area.X, area.Y},
                                        {area.X + area.Width, area.Y},
                                        {area.X + area.Width, area.Y + area.Height}};
            Point2D at;
            bool found = false;
            for (int e = 0; e < 4 && !found; ++e)
                found = Crossing(point, centre, corners[e], corners[(e + 1) % 4], at);
            if (found)
                point = at;
            else
                settled = false;
        }
        // In the D the point is pulled back onto the circle of DRadius round spot 4; this alone
        // does not unsettle the pass.
        if (placement == PlacementInD) {
            const double d = std::hypot(point.X - spot4.X, point.Y - spot4.Y);
            if (d > g.DRadius)
                point = {spot4.X + (point.X - spot4.X) * g.DRadius / d, spot4.Y + (point.Y - spot4.Y) * g.DRadius / d};
        }
        // Each overlapping ball pushes the point out along the line between centres to just over
        // the spacing: a point 10 along X from a ball, with a spacing of 57, moves to 57 plus
        // epsilon. Coincident centres push towards +Y. A push can create a new overlap or leave
        // the area, which the next pass checks.
        for (uint32_t other = 0; other < balls.size(); ++other) {
            if (other == ball || balls[other].Pocketed)
                continue;
            const Point2D& p = balls[other].Position;
            const double d = std::hypot(point.X - p.X, point.Y - p.Y);
            if (d >= minDist)
                continue;
            settled = false;
            const Point2D n = d > 0.0 ? Point2D{(point.X - p.X) / d, (point.Y - p.Y) / d} : Point2D{0.0, 1.0};
            point = {p.X + n.X * (minDist + kFloatEpsilon), p.Y + n.Y * (minDist + kFloatEpsilon)};
        }
    }
    return settled;
}

// The walk away from a covered spot is bounded and kept inside the playing area; when it finds no
// place, random free places are tried, and the spot itself is the last resort.
void Balls::RespotObjectBall(uint32_t ball) {
    const TableGeometry& g = TableGeometry::Instance();
    const double m = g.BallRadius + g.BallGap;
    const double limit = 2.0 * g.BallRadius + g.BallGap;
    // Each step moves one ball spacing along (dx, dy), and the walk starts straight towards -Y.
    const double step = limit + 1e-12;
    std::vector<BallState>& balls = m_keyframes[0].Balls;
    const Point2D spot = SpotPosition(ball);
    Rect2D area;
    g.GetPlayingRect(area);
    area = Shrunk(area, m);
    Point2D p = spot;
    double dx = 0.0, dy = -1.0;
    bool free = false;
    // Within a pass, every overlapping ball advances the walk once; passes repeat until nothing
    // overlaps or the bound is reached.
    for (int pass = 0; pass < kRespotWalkPasses && !free; ++pass) {
        free = true;
        for (uint32_t other = 0; other < balls.size(); ++other) {
            if (other == ball || balls[other].Pocketed)
                continue;
            if (std::hypot(balls[other].Position.X - p.X, balls[other].Position.Y - p.Y) >= limit)
                continue;
            free = false;
            p = {p.X + step * dx, p.Y + step * dy};
            // Leaving the area restarts the walk at the spot with Y flipped. Each flip back to -Y
            // draws a new sideways slope between -0.2 and 0.2, so the first two walks run straight
            // and later ones slant.
            if (!Inside(area, p)) {
                p = spot;
                dy = -dy;
                if (dy < 0.0)
                    dx = sys::Rand15() * 0.4 / sys::kRand15Max - 0.2;
            }
        }
    }
    for (int tries = 0; !free && tries < kRandomPlaceTries; ++tries) {
        p = RandomPoint(area);
        free = !IsSpotOccupied(p);
    }
    // When every try fails, the ball goes on its spot even if that spot is covered.
    balls[ball].Position = free ? p : spot;
}

void Balls::RespotCueBall() {
    const TableGeometry& g = TableGeometry::Instance();
    const double m = g.BallRadius + g.BallGap;
    // The cue ball starts on its spot; in snooker, random offsets are measured from spot 4
    // instead.
    Point2D p = SpotPosition(0);
    Point2D base = p;
    if (GameType() == TableGeometry::GameTypeSnooker)
        g.GetSpot(base, 4);
    // Up to 2000 tries while the point is covered. A point that ConstrainBallPosition settles is
    // rechecked as it is; otherwise a random offset replaces it. The first 499 offsets stay within
    // DRadius sideways and up to DRadius towards +Y; later ones spread over the playing width less
    // a margin and up to the baulk distance.
    for (int tries = 0; tries < 2000 && IsSpotOccupied(p); ++tries) {
        if (ConstrainBallPosition(0, p))
            continue;
        double ox = 0.0, oy = 0.0;
        if (tries < 499) {
            RandomBetween(ox, -g.DRadius, g.DRadius);
            RandomBetween(oy, 0.0, g.DRadius);
        } else {
            RandomBetween(ox, -(g.PlayingWidth / 2.0 - m), g.PlayingWidth / 2.0 - m);
            RandomBetween(oy, 0.0, g.BaulkDistance - m);
        }
        p = {base.X + ox, base.Y + oy};
    }
    Rect2D area;
    g.GetPlayingRect(area);
    area = Shrunk(area, m);
    // Finally, random points anywhere in the inset area are tried; if these fail too, the last
    // point tried is kept.
    for (int tries = 0; tries < kRandomPlaceTries && IsSpotOccupied(p); ++tries)
        p = RandomPoint(area);
    m_keyframes[0].Balls[0].Position = p;
}

void Balls::PlaceBall(uint32_t ball) {
    if (ball == 0)
        RespotCueBall();
    else
        RespotObjectBall(ball);
}

void Balls::Respot(const std::vector<uint32_t>& list) {
    EnsureBalls();
    std::vector<uint32_t> order = list;
    const uint32_t gameType = GameType();
    // Snooker puts the colours back from the black down, so that a colour whose spot is covered never takes
    // the spot of a higher colour coming back with it; the cue ball goes last.
    if (gameType == TableGeometry::GameTypeSnooker)
        std::sort(order.begin(), order.end(), std::greater<>());
    std::vector<BallState>& balls = m_keyframes[0].Balls;
    for (uint32_t b : order) {
        // Out-of-range and unpocketed balls are skipped, so a ball listed twice is placed only
        // once.
        if (b >= balls.size() || !balls[b].Pocketed)
            continue;
        // Eight-ball returns only the cue ball and the 8, nine-ball the cue ball and the 9, and
        // snooker the cue ball and colours 16 to 21; other games return any ball.
        const bool allowed = gameType == kGameEightBall                   ? b == 0 || b == 8
                             : gameType == kGameNineBall                  ? b == 0 || b == 9
                             : gameType == TableGeometry::GameTypeSnooker ? b == 0 || (b >= 16 && b <= 21)
                                                                          : true;
        if (!allowed)
            continue;
        PlaceBall(b);
        BallState& state = balls[b];
        // A random jitter after placement: the cue ball moves up to 1.5 either way in X and up to
        // 0.2 towards +Y, an object ball up to 1.2 in X and 0.5 in Y.
        const double r1 = sys::Rand15(), r2 = sys::Rand15();
        if (b == 0) {
            state.Position.X += r1 * 3.0 / sys::kRand15Max - 1.5;
            state.Position.Y += r2 * 0.2 / sys::kRand15Max;
        } else {
            state.Position.X += r1 * 2.4 / sys::kRand15Max - 1.2;
            state.Position.Y += r2 / sys::kRand15Max - 0.5;
        }
        // The display position follows at once and motion and spin are cleared, so the ball shows
        // at rest on its new place before any playback.
        state.DisplayPosition = state.Position;
        state.Pocketed = 0;
        state.Moving = 0;
        state.Velocity = {};
        std::fill(std::begin(state.Spin), std::end(state.Spin), 0.0);
        if (RenderItem* item = BallItem(b))
            item->SetEnabled(true);
        if (RenderItem* item = ShadowItem(b))
            item->SetEnabled(true);
        if (m_host)
            m_host->PlaySound(SoundPlaceBall, 1.0f);
    }
}

void Balls::DragCueBall(double dx, double dy, float yaw) {
    // Movements under epsilon on both axes are ignored.
    if (std::fabs(dx) < kFloatEpsilon && std::fabs(dy) < kFloatEpsilon)
        return;
    const double c = std::cos(yaw), s = std::sin(yaw);
    // (dx, 0, -dy) times the rotation about the vertical by the yaw (row vectors).
    const double mx = dx * c - dy * s;
    const double mz = -dx * s - dy * c;
    const double length = std::hypot(mx, mz);
    if (length < kFloatEpsilon)
        return;
    Point2D step{mx, mz};
    int steps = 1;
    // Long movements are cut into 0.5 mm steps, each checked by ConstrainBallPosition. A length of
    // 1.3 gives three steps, so the last reaches 1.5 mm along the same direction.
    if (length >= 0.5) {
        step = {mx * 0.5 / length, mz * 0.5 / length};
        steps = static_cast<int>(std::ceil(length / 0.5));
    }
    BallState& cue = m_keyframes[0].Balls[0];
    const Point2D start = cue.Position;
    Point2D position = start;
    for (int i = 0; i < steps; ++i) {
        Point2D candidate{position.X + step.X, position.Y + step.Y};
        // The first step that cannot settle ends the drag at the last accepted point.
        if (!ConstrainBallPosition(0, candidate))
            break;
        position = candidate;
    }
    const double moved =
        (position.X - start.X) * (position.X - start.X) + (position.Y - start.Y) * (position.Y - start.Y);
    // Only the local player's moves of real size go to the peer, and only when online.
    if (m_host && m_host->IsOnline() && !m_host->IsCurrentRemote() && moved > kFloatEpsilon)
        m_host->SendCueBallPosition(CueBallPosition{position.X, position.Y});
    cue.Position = position;
    cue.DisplayPosition = position;
}

// True only while no shot plays, a host exists, and the rules place the cue ball in the head area,
// the D or anywhere. The local human must also be on turn with both drag actions active, and an
// unpocketed cue ball must exist.
bool Balls::IsDraggingCueBall() const {
    if (m_playing || !m_host)
        return false;
    const CueBallPlacement placement = m_host->Placement();
    if (placement != PlacementHeadArea && placement != PlacementInD && placement != PlacementAnywhere)
        return false;
    if (m_host->IsCurrentRemote() || m_host->IsComputerOnTurn())
        return false;
    if (!m_host->AreDragActionsActive())
        return false;
    return !m_keyframes[0].Balls.empty() && !m_keyframes[0].Balls[0].Pocketed;
}
