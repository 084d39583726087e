// The racks of the ball set: the triangle of pool and snooker, the nine-ball diamond, the settling of
// the touching balls and the order of the balls on the rack from the shared values.
#include "game3d/balls/Balls.h"

#include "engine3d/scene/TableGeometry.h"
#include "platform/sys/Random15.h"

#include <algorithm>
#include <cmath>

namespace {

// Compared with GameType() in Rerack; snooker uses the TableGeometry constant instead.
constexpr uint32_t kGameEightBall = 0;
constexpr uint32_t kGameNineBall = 3;

}  // namespace

// Zero-fills the whole sequence first, so a short input leaves the tail at 0, and values past
// kRackValues are dropped; the new values take effect at once through Rerack.
void Balls::SetRackSequence(const uint32_t* values, size_t count) {
    std::fill(std::begin(m_rackSequence), std::end(m_rackSequence), 0u);
    std::copy(values, values + std::min(count, kRackValues), m_rackSequence);
    Rerack();
}

// A deterministic swap shuffle. For k from 2 to the list size, element k-1 swaps with element g %
// k, where g is the shared value at k modulo kRackValues, so equal sequences always give equal
// orders. With k=2 and a value of 5, list[1] swaps with itself; a value of 4 swaps list[1] with
// list[0]. Lists of 0 or 1 element are left as they are.
void Balls::RackShuffle(std::vector<uint32_t>& list) const {
    for (size_t k = 2; k <= list.size(); ++k) {
        const uint32_t g = m_rackSequence[k % kRackValues];
        std::swap(list[k - 1], list[g % k]);
    }
}

// Builds a five-row triangle of 15 touching centres from the apex. Row i holds i+1 balls spaced 2R
// apart and lies i·R·√3 lower in Y, so row i starts at index i(i+1)/2 and index 4 is the middle of
// the third row. Returns the count.
size_t Balls::MakeRackPositions(std::vector<Point2D>& positions) const {
    const TableGeometry& table = TableGeometry::Instance();
    const double R = table.BallRadius;
    positions.clear();
    positions.reserve(BallCount() > 0 ? BallCount() - 1 : 0);
    Point2D apex = table.FootSpot;
    // Snooker puts the apex on spot 1, as filled in by GetSpot, instead of the foot spot.
    if (GameType() == TableGeometry::GameTypeSnooker)
        table.GetSpot(apex, 1);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j <= i; ++j)
            positions.push_back({apex.X - i * R + 2 * j * R, apex.Y - i * R * std::sqrt(3.0)});
    return positions.size();
}

// Uses the triangle's spacing, but the rows hold 1, 2, 3, 2, 1 balls because k counts back down
// after the third row. That gives nine positions: index 0 is the apex, index 4 the centre and
// index 8 the back ball.
void Balls::RackDiamond(std::vector<Point2D>& positions) const {
    const TableGeometry& table = TableGeometry::Instance();
    const double R = table.BallRadius;
    const Point2D apex = table.FootSpot;
    positions.clear();
    for (int i = 0; i < 5; ++i) {
        const int k = i < 3 ? i : 4 - i;
        for (int j = 0; j <= k; ++j)
            positions.push_back({apex.X - k * R + 2 * j * R, apex.Y - i * R * std::sqrt(3.0)});
    }
}

// Real racks are never perfect: each ball gets a jitter of a few thousandths of a millimetre (drawn
// from this computer's own generator), then overlapping balls are pushed apart.
void Balls::SettleRack(std::vector<Point2D>& positions) const {
    for (Point2D& p : positions) {
        // Rand15 scaled by 0.009/kRand15Max plus 0.001 gives a bound from 0.001 to 0.010. The X
        // offset is drawn within ±a and the Y offset within 0 to b, so Y only shifts one way.
        const double a = sys::Rand15() * 0.009 / sys::kRand15Max + 0.001;
        const double b = sys::Rand15() * 0.009 / sys::kRand15Max + 0.001;
        double dx = 0.0, dy = 0.0;
        p.X -= RandomBetween(dx, -a, a);
        p.Y -= RandomBetween(dy, 0.0, b);
    }
    const double D = 2.0 * TableGeometry::Instance().BallRadius;
    const size_t n = positions.size();
    size_t i = 1;
    // Ball i is pushed out of each earlier ball it overlaps, by exactly the overlap, along the
    // line from that ball's centre. Earlier balls never move, so ball 0 stays put. i advances only
    // after a pass over all j<i moves nothing, because a push off one ball can make a new overlap
    // with another; n·n passes bound the loop.
    for (size_t pass = 0; pass < n * n && i < n; ++pass) {
        bool moved = false;
        for (size_t j = 0; j < i; ++j) {
            const double ex = positions[i].X - positions[j].X, ey = positions[i].Y - positions[j].Y;
            const double d = std::hypot(ex, ey);
            // Overlaps of 1e-12 or less count as touching.
            if (D - d <= 1e-12)
                continue;
            // Two coincident centres have no direction, so the ball is pushed toward -Y, the
            // direction the rack rows grow in.
            const double ux = d > 0.0 ? ex / d : 0.0, uy = d > 0.0 ? ey / d : -1.0;
            positions[i].X += (D - d) * ux;
            positions[i].Y += (D - d) * uy;
            moved = true;
        }
        if (!moved)
            ++i;
    }
}

// Writes only the first keyframe: both the simulated and the displayed position, with Moving and
// Pocketed cleared.
void Balls::PlaceAt(uint32_t ball, const Point2D& position) {
    BallState& state = m_keyframes[0].Balls[ball];
    state.DisplayPosition = position;
    state.Position = position;
    state.Moving = 0;
    state.Pocketed = 0;
}

// Balls 2 to 8 are ordered by the shared values, so that both players see the same rack.
size_t Balls::RackNineBall() {
    std::vector<Point2D> positions;
    RackDiamond(positions);
    SettleRack(positions);
    // These are the seven diamond positions left once 0 (apex, ball 1) and 4 (centre, ball 9) are
    // taken. After shuffling, balls 2 to 8 take them from the back of the list.
    std::vector<uint32_t> order = {1, 2, 3, 5, 6, 7, 8};
    RackShuffle(order);
    PlaceAt(1, positions[0]);
    PlaceAt(9, positions[4]);
    for (uint32_t ball = 2; ball <= 8; ++ball) {
        PlaceAt(ball, positions[order.back()]);
        order.pop_back();
    }
    return positions.size();
}

// Eight-ball: ball 1 on the apex, the eight in the middle, the two groups alternating round the
// rack; snooker: the reds in the shuffled order.
size_t Balls::RackGroups(bool eightBall) {
    std::vector<Point2D> positions;
    const size_t n = MakeRackPositions(positions);
    SettleRack(positions);
    std::vector<uint32_t> list;
    // Eight-ball lists balls 2 to n without 8, because 1 and 8 get fixed positions; snooker lists
    // balls 1 to n.
    for (uint32_t b = eightBall ? 2 : 1; b <= n; ++b)
        if (!eightBall || b != 8)
            list.push_back(b);
    if (!list.empty())
        RackShuffle(list);
    if (!eightBall) {
        for (size_t i = 0; i < n && i < list.size(); ++i)
            PlaceAt(list[i], positions[i]);
        return n;
    }
    std::vector<uint32_t> placed(n, 0);
    auto take = [&list](auto wanted) {
        auto it = std::find_if(list.begin(), list.end(), wanted);
        if (it == list.end())
            it = list.begin();
        const uint32_t ball = *it;
        list.erase(it);
        return ball;
    };
    auto first = [&]() { return take([](uint32_t) { return true; }); };
    // Takes a ball from the other group than the one at position p. A ball numbered 8 or above
    // there asks for one under 8, otherwise for one above 8. If no such ball is left, the front of
    // the list is used.
    auto opposite = [&](size_t p) {
        if (placed[p] >= 8)
            return take([](uint32_t b) { return b < 8; });
        return take([](uint32_t b) { return b > 8; });
    };
    struct Rule {
        size_t position;
        int from;  // -1 ball 1, -2 ball 8, -3 first of the list, else opposite of that position
    };
    // The rules run in this order because take consumes the list and each opposite rule reads a
    // position already filled. Position 1 gets the first of the list, 2 and 3 are opposite 1, 5
    // opposite 2, 6 opposite 3, 7 opposite 6, 8 opposite 7, 9 opposite 5, 10 opposite 6, 11
    // opposite 10, 14 opposite 9, and 12 and 13 take what remains.
    static constexpr Rule kRules[] = {{0, -1}, {4, -2}, {1, -3}, {2, 1},   {3, 1},  {5, 2},   {6, 3},  {7, 6},
                                      {8, 7},  {9, 5},  {10, 6}, {11, 10}, {14, 9}, {12, -3}, {13, -3}};
    for (const Rule& rule : kRules) {
        // Rules for positions beyond those made are skipped.
        if (rule.position >= n)
            continue;
        const uint32_t ball = rule.from == -1   ? 1
                              : rule.from == -2 ? 8
                              : rule.from == -3 ? first()
                                                : opposite(static_cast<size_t>(rule.from));
        placed[rule.position] = ball;
        PlaceAt(ball, positions[rule.position]);
    }
    return n;
}

void Balls::Rerack() {
    EnsureBalls();
    size_t n = 0;
    switch (GameType()) {
        case kGameEightBall:
            n = RackGroups(true);
            break;
        case TableGeometry::GameTypeSnooker:
            n = RackGroups(false);
            break;
        case kGameNineBall:
            n = RackNineBall();
            break;
        // Other game types leave the balls untouched.
        default:
            return;
    }
    std::vector<BallState>& balls = m_keyframes[0].Balls;
    // The cue ball and every ball numbered above n are marked pocketed and handed to Respot. For
    // snooker with n=15 these are the cue and balls 16 onward; for nine-ball they are the cue and
    // balls 10 onward.
    std::vector<uint32_t> respot = {0};
    balls[0].Pocketed = 1;
    for (uint32_t b = static_cast<uint32_t>(n) + 1; b < balls.size(); ++b) {
        balls[b].Pocketed = 1;
        respot.push_back(b);
    }
    Respot(respot);
}
