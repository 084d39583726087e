/*
 * Plans and plays a computer player's shot. GetShot plans lazily: PlanShot collects the target
 * balls the rules allow, rates a ghost-ball pot for every target and pocket, and falls back first
 * to a thin or one-cushion contact, then to a jittered shot toward the table centre. ChooseSpeed
 * then sets the power. GetShot swings the cue tip for kAimSeconds while returning speed 0; only
 * then does it return the planned speed and call Reset, so the next call plans anew. m_chosen,
 * m_candidates, the cached pocket centres and mouths, and m_elevation are shared across these
 * steps.
 */
#include "game3d/bot/BotPoolClassic.h"

#include "engine3d/scene/Rect2D.h"
#include "engine3d/scene/TableGeometry.h"
#include "game3d/bot/BotRandom.h"
#include "game3d/play/Angles.h"
#include "game3d/play/Game.h"
#include "platform/sys/Random15.h"

#include <algorithm>
#include <cmath>

namespace {

// kTargetRedOn is compared with the player's Target. The other snooker constants are ball numbers:
// reds run from 1 to kLastRed and colours from 16 to 21, and kSnookerAnyColour is the BallOn value
// that accepts any colour.
constexpr int32_t kCueBall = 0;
constexpr int32_t kEightBall = 8;
constexpr uint32_t kGameTypeNineBall = 3;
constexpr uint32_t kTargetRedOn = 4;
constexpr int32_t kSnookerAnyColour = 8;
constexpr int32_t kFirstSnookerColour = 16;
constexpr int32_t kLastSnookerColour = 21;
constexpr int32_t kLastRed = 15;

Point2D Sub(const Point2D& a, const Point2D& b) { return {a.X - b.X, a.Y - b.Y}; }
Point2D Add(const Point2D& a, const Point2D& b) { return {a.X + b.X, a.Y + b.Y}; }
Point2D Scale(const Point2D& a, double s) { return {a.X * s, a.Y * s}; }
double Dot(const Point2D& a, const Point2D& b) { return a.X * b.X + a.Y * b.Y; }
double Length(const Point2D& a) { return std::sqrt(Dot(a, a)); }

// A zero vector stays zero rather than turning into NaNs.
Point2D Unit(const Point2D& a) {
    const double length = Length(a);
    return length > 0.0 ? Scale(a, 1.0 / length) : Point2D{};
}

// Indices 2 and 3 are the middle pockets in the order PreparePocketTargets builds.
bool IsMiddlePocket(int32_t pocket) { return pocket == 2 || pocket == 3; }

// The pocket comparison puts an unblocked shot first, then between cut angles of opposite sides the
// straighter one, else the better value. Those three steps need not be transitive, so the best candidate
// is found in one pass rather than by sorting with them.
double PocketValue(const ShotCandidate& c, int32_t level) {
    // Travel terms are fractions of LongestRun. Above level 0, a straight cut and a good approach
    // dominate. At level 0, approach, a penalty of 4 on middle pockets and cue travel decide.
    if (level > 0)
        return 7.0 * c.Approach + 7.0 * c.CutCosine - 0.5 * c.CueTravel - 0.1 * c.ObjectTravel;
    return 3.0 * c.Approach - (IsMiddlePocket(c.Pocket) ? 4.0 : 0.0) - 7.0 * c.CueTravel;
}

bool ComparePocketShots(const ShotCandidate& a, const ShotCandidate& b, int32_t level) {
    if (a.ObjectBlocked != b.ObjectBlocked)
        return !a.ObjectBlocked;
    // A negative product means one cosine is below 0, a cut past 90°, and the other candidate
    // wins: 0.7 beats -0.2.
    if (a.CutCosine * b.CutCosine < 0.0)
        return a.CutCosine > b.CutCosine;
    return PocketValue(a, level) > PocketValue(b, level);
}

// Intersection of segment p->q with segment a->b as the fraction along p->q, or -1 when they do not cross.
double CrossingFraction(const Point2D& p, const Point2D& q, const Point2D& a, const Point2D& b) {
    // Worked example: p=(0,0), q=(10,0), a=(4,-1), b=(4,1) give a denominator of 20, t=0.4 and
    // u=0.5, so 0.4 is returned. Parallel or collinear segments give -1.
    const Point2D r = Sub(q, p);
    const Point2D s = Sub(b, a);
    const double denominator = r.X * s.Y - r.Y * s.X;
    if (denominator == 0.0)
        return -1.0;
    const Point2D w = Sub(a, p);
    const double t = (w.X * s.Y - w.Y * s.X) / denominator;
    const double u = (w.X * r.Y - w.Y * r.X) / denominator;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return -1.0;
    return t;
}

}  // namespace

BotPoolClassic::BotPoolClassic(const TableGeometry& table, Game& game, const std::vector<BallState>& balls)
    : m_table(table), m_game(game), m_balls(balls) {
    Reset();
}

// level selects the aiming and rating branches. opening picks the lower break base speed. m_player
// may stay null, and each use checks it.
void BotPoolClassic::Setup(PlayerRecord& player, int32_t level, bool opening) {
    m_player = &player;
    m_level = level;
    m_opening = opening;
}

void BotPoolClassic::Reset() {
    m_aimTime = 0.0;
    bot::DegreesToRadians(m_elevation, 5);
    m_speed = 0.0f;
    m_chosen = ShotCandidate{};
    m_candidates.clear();
}

// For kAimSeconds the returned speed is 0 and tipGap swings. k stays 0 until 15% of that time,
// then runs to 1, and the gap is (k·sin(1.52πk))² times 30·ln(speed), at least 10. With m_speed
// 2000 the amplitude is about 228 and the last gap about 227. After that the speed is returned
// once with tipGap 0 and the plan is reset.
void BotPoolClassic::GetShot(double elapsedSeconds, Point2D& direction, float& elevation, float& tipGap, float& speed) {
    if (m_chosen.Ball == 0)
        PlanShot();
    elevation = m_elevation;
    direction = {m_chosen.DirectionX, m_chosen.DirectionZ};
    m_aimTime += static_cast<float>(elapsedSeconds);
    const double phase = m_aimTime / kAimSeconds;
    if (phase < 1.0) {
        speed = 0.0f;
        const double amplitude = 30.0 * std::log(std::max(m_speed, 1.0f));
        const double k = phase >= 0.15 ? (phase - 0.15) / 0.85 : 0.0;
        const double swing = k * std::sin(1.52 * M_PI * k);
        tipGap = static_cast<float>(std::max(10.0, swing * swing * amplitude));
        return;
    }
    speed = m_speed;
    tipGap = 0.0f;
    m_opening = false;
    Reset();
}

// Each call raises elevation by up to 2°, in proportion to lift over ball radius, never above 70°.
// A lift of half a radius adds 1°; a zero radius counts as full lift.
void BotPoolClassic::OnCueLifted(float lift) {
    const float radius = static_cast<float>(m_table.BallRadius);
    const float share = radius > 0.0f ? std::min(lift / radius, 1.0f) : 1.0f;
    m_elevation = std::min(m_elevation + DegToRad(2.0f * share), DegToRad(70.0f));
}

void BotPoolClassic::PlanShot() {
    PreparePocketTargets();
    m_candidates.clear();
    const std::vector<int32_t> targets = CollectTargetBalls();
    // With PlacementHeadArea only the first four pockets in PreparePocketTargets order are tried:
    // corners 0 and 1 and both middles.
    const int32_t pocketCount = m_game.Placement() == PlacementHeadArea ? 4 : 6;
    if (!FindPocketShot(targets, pocketCount) && !FindContactShot(targets)) {
        const Point2D cue = m_balls[kCueBall].DisplayPosition;
        Point2D toCentre = Unit(Sub(m_table.Centre, cue));
        // The cue ball sitting on the centre itself has no direction towards it: play up the table.
        if (toCentre.X == 0.0 && toCentre.Y == 0.0)
            toCentre = {0.0, 1.0};
        // Each component gets up to ±0.1 before normalising. Ball and Pocket set to -1 mark this
        // as the no-target shot for ChooseSpeed.
        const double j1 = sys::Rand15() * 0.2 / sys::kRand15Max - 0.1;
        const double j2 = sys::Rand15() * 0.2 / sys::kRand15Max - 0.1;
        const Point2D direction = Unit(Add(toCentre, {j1, j2}));
        m_chosen = ShotCandidate{};
        m_chosen.Ball = -1;
        m_chosen.Pocket = -1;
        m_chosen.DirectionX = direction.X;
        m_chosen.DirectionZ = direction.Y;
    }
    ChooseSpeed();
}

void BotPoolClassic::PreparePocketTargets() {
    // Built once and cached; pocket indices everywhere follow this order.
    if (!m_pocketCentres.empty())
        return;
    const PocketShape* order[6] = {&m_table.CornerPockets[0], &m_table.CornerPockets[1], &m_table.MiddlePockets[0],
                                   &m_table.MiddlePockets[1], &m_table.CornerPockets[2], &m_table.CornerPockets[3]};
    for (const PocketShape* shape : order) {
        m_pocketCentres.push_back(shape->Centre);
        m_pocketMouths.push_back(Scale(Add(shape->Jaw1Mouth, shape->Jaw2Mouth), 0.5));
    }
}

std::vector<int32_t> BotPoolClassic::CollectTargetBalls() const {
    std::vector<int32_t> targets;
    // The cue ball (0) and out-of-range numbers never count as targets.
    const auto onTable = [this](int32_t ball) {
        return ball > 0 && static_cast<size_t>(ball) < m_balls.size() && !m_balls[ball].Pocketed;
    };
    const GameRules* rules = m_game.GetRules();
    const uint32_t gameType = rules ? rules->GetGameType() : 0;
    // Nine-ball and snooker name the ball on; aiming at any other ball is a foul every time.
    if (gameType == kGameTypeNineBall) {
        // Keeps only the lowest-numbered ball on the table.
        for (int32_t ball = 1; ball < static_cast<int32_t>(m_balls.size()) && targets.empty(); ++ball)
            if (onTable(ball))
                targets.push_back(ball);
        return targets;
    }
    if (gameType == TableGeometry::GameTypeSnooker && m_player) {
        const int32_t on = std::abs(static_cast<int32_t>(m_player->BallOn));
        int32_t lo = kFirstSnookerColour, hi = kLastSnookerColour;
        // Red on gives balls 1 to kLastRed, and a colour BallOn gives just that colour. Any other
        // nonzero BallOn except any colour gives 1 to 21; otherwise the colours 16 to 21 are used.
        // An empty result falls through to the pool ranges.
        if (m_player->Target == kTargetRedOn) {
            lo = 1;
            hi = kLastRed;
        } else if (on >= kFirstSnookerColour && on <= kLastSnookerColour) {
            lo = hi = on;
        } else if (on != kSnookerAnyColour && on != 0) {
            lo = 1;
        }
        for (int32_t ball = lo; ball <= hi; ++ball)
            if (onTable(ball))
                targets.push_back(ball);
        if (!targets.empty())
            return targets;
    }
    if (m_player && m_player->Pocketed.size() == 7 && gameType != TableGeometry::GameTypeSnooker)
        return {kEightBall};
    // The default range is 1 to ball count minus 1. Target 2 caps it at 7 and Target 3 starts it
    // at 9, so both leave out 8.
    int32_t lo = 1;
    int32_t hi = rules ? static_cast<int32_t>(rules->GetBallCount()) - 1 : static_cast<int32_t>(m_balls.size()) - 1;
    if (m_player && m_player->Target == 2)
        hi = 7;
    if (m_player && m_player->Target == 3)
        lo = 9;
    for (int32_t ball = lo; ball <= hi; ++ball)
        if (onTable(ball))
            targets.push_back(ball);
    return targets;
}

bool BotPoolClassic::FindPocketShot(const std::vector<int32_t>& targets, int32_t pocketCount) {
    for (int32_t ball : targets)
        for (int32_t pocket = 0; pocket < pocketCount; ++pocket) {
            ShotCandidate candidate;
            candidate.Ball = ball;
            candidate.Pocket = pocket;
            if (EvaluatePocketShot(candidate))
                m_candidates.push_back(candidate);
        }
    if (m_candidates.empty())
        return false;
    // In a single pass, a later candidate replaces the best only when strictly better, so ties
    // keep the earlier ball and pocket.
    const ShotCandidate* best = &m_candidates.front();
    for (const ShotCandidate& candidate : m_candidates)
        if (ComparePocketShots(candidate, *best, m_level))
            best = &candidate;
    m_chosen = *best;
    return true;
}

bool BotPoolClassic::BreakDone() const {
    const GameRules* rules = m_game.GetRules();
    return !rules || rules->HasOpened();
}

double BotPoolClassic::LongestRun() const {
    return std::max(m_table.PlayingWidth + 2.0 * m_table.CushionWidth,
                    m_table.PlayingLength + 2.0 * m_table.CushionWidth);
}

// Before the break, the pocket centre itself is the aim. Level 2 aims 70% of the way from centre
// to mouth. Level 1 takes a random point up to 70% toward the mouth plus an offset, either within
// ±50 per axis or 75 to 100 with random signs. Other levels offset the centre by 60 to 100 per
// axis, widened to 70–115 while the opponent has pocketed nothing, or 65–105 while the opponent
// has fewer than the bot.
Point2D BotPoolClassic::AimPoint(int32_t pocket) {
    PreparePocketTargets();
    const Point2D centre = m_pocketCentres[pocket];
    const Point2D mouth = m_pocketMouths[pocket];
    if (!BreakDone())
        return centre;
    if (m_level == 2)
        return Add(Scale(centre, 0.3), Scale(mouth, 0.7));
    double ox = 0.0, oz = 0.0;
    if (m_level == 1) {
        double t = 0.0;
        bot::RandomDouble(t, 0.0, 0.7);
        const Point2D between = Add(Scale(centre, 1.0 - t), Scale(mouth, t));
        if (bot::RandomInt(0, 100) < 50) {
            bot::RandomDouble(ox, -50.0, 50.0);
            bot::RandomDouble(oz, -50.0, 50.0);
        } else {
            bot::RandomDouble(ox, 75.0, 100.0);
            bot::RandomDouble(oz, 75.0, 100.0);
            if (bot::RandomInt(0, 100) < 50)
                ox = -ox;
            if (bot::RandomInt(0, 100) < 50)
                oz = -oz;
        }
        return Add(between, {ox, oz});
    }
    const size_t theirs = m_game.GetOtherPlayer().Pocketed.size();
    const size_t mine = m_player ? m_player->Pocketed.size() : 0;
    double lo = 60.0, hi = 100.0;
    if (theirs == 0) {
        lo = 70.0;
        hi = 115.0;
    } else if (theirs < mine) {
        lo = 65.0;
        hi = 105.0;
    }
    bot::RandomDouble(ox, lo, hi);
    bot::RandomDouble(oz, lo, hi);
    if (bot::RandomInt(0, 100) < 50)
        ox = -ox;
    if (bot::RandomInt(0, 100) < 50)
        oz = -oz;
    return Add(centre, {ox, oz});
}

// Gives the distance a ball moving along unit dir from origin travels before touching the ball at
// centre. contact is a hair under 2R, so exactly touching balls do not count. Returns -1 when the
// ball is behind and not overlapping, or when the path passes wide. Worked: s=100, offset² 900,
// contact 50 gives t=40 and a hit at 60. If origin already overlaps, the far crossing s+t is
// returned.
double BotPoolClassic::RayHit(const Point2D& origin, const Point2D& dir, const Point2D& centre) const {
    const double contact = 2.0 * (m_table.BallRadius - 1e-14);
    const Point2D w = Sub(centre, origin);
    const double distance = Length(w);
    const double s = Dot(w, dir);
    const double offSquared = distance * distance - s * s;
    if ((s < 0.0 && distance > contact) || offSquared > contact * contact)
        return -1.0;
    const double t = std::sqrt(contact * contact - offSquared);
    return std::max(distance > contact ? s - t : s + t, 0.0);
}

// Tests each ball at Position, skipping pocketed balls, skip itself and the cue ball unless
// withCueBall. Any hit short of the target blocks.
bool BotPoolClassic::PathBlocked(const Point2D& origin, const Point2D& target, int32_t skip, bool withCueBall) const {
    const Point2D dir = Unit(Sub(target, origin));
    const double reach = Length(Sub(target, origin));
    for (size_t i = withCueBall ? 0 : 1; i < m_balls.size(); ++i) {
        if (static_cast<int32_t>(i) == skip || m_balls[i].Pocketed)
            continue;
        const double hit = RayHit(origin, dir, m_balls[i].Position);
        if (hit >= 0.0 && hit < reach)
            return true;
    }
    return false;
}

bool BotPoolClassic::EvaluatePocketShot(ShotCandidate& candidate) {
    const double contact = 2.0 * (m_table.BallRadius - 1e-14);
    const Point2D cue = m_balls[kCueBall].DisplayPosition;
    const Point2D ball = m_balls[candidate.Ball].Position;
    const Point2D aim = AimPoint(candidate.Pocket);
    const Point2D u = Unit(Sub(aim, ball));
    // The ghost ball is where the cue ball's centre must be at contact: one contact distance
    // behind the object ball, opposite the aim point.
    const Point2D ghost = Sub(ball, Scale(u, contact));
    const Point2D direction = Unit(Sub(ghost, cue));
    candidate.DirectionX = direction.X;
    candidate.DirectionZ = direction.Y;
    // A blocked cue path rejects the candidate; a blocked object path is only recorded for
    // ComparePocketShots.
    if (PathBlocked(cue, ghost, candidate.Ball, false))
        return false;
    candidate.ObjectBlocked = PathBlocked(ball, aim, candidate.Ball, true);
    candidate.CutCosine = Dot(direction, u);
    // Middle pockets rate the X share of the object ball's path, cut to a tenth below cos 30° ≈
    // 0.866. Corners rate the smaller axis share over √2, which peaks at 0.5 for a 45° approach.
    if (IsMiddlePocket(candidate.Pocket)) {
        candidate.Approach = std::fabs(u.X);
        if (candidate.Approach < std::cos(30.0 * M_PI / 180.0))
            candidate.Approach *= 0.1;
    } else {
        candidate.Approach = std::min(std::fabs(u.X), std::fabs(u.Y)) / std::sqrt(2.0);
    }
    // This normalised travel feeds PocketValue and ChooseSpeed.
    candidate.CueTravel = Length(Sub(ghost, cue)) / LongestRun();
    candidate.ObjectTravel = Length(Sub(aim, ball)) / LongestRun();
    return true;
}

bool BotPoolClassic::FindContactShot(const std::vector<int32_t>& targets) {
    for (int32_t ball : targets) {
        ShotCandidate candidate;
        candidate.Ball = ball;
        candidate.Pocket = -1;
        if (EvaluateContactShot(candidate))
            m_candidates.push_back(candidate);
    }
    if (m_candidates.empty())
        return false;
    // Largest rating first; the first of equals stays first.
    const auto best =
        std::max_element(m_candidates.begin(), m_candidates.end(),
                         [](const ShotCandidate& a, const ShotCandidate& b) { return a.CueTravel < b.CueTravel; });
    m_chosen = *best;
    return true;
}

bool BotPoolClassic::EvaluateContactShot(ShotCandidate& candidate) {
    const double shrink = m_table.BallRadius - 1e-14;
    const double contact = 2.0 * shrink;
    Rect2D playing;
    m_table.GetPlayingRect(playing);
    // The playing rectangle is shrunk by one radius to the area ball centres can reach.
    const double x0 = playing.X + shrink, z0 = playing.Y + shrink;
    const double w = playing.Width - 2.0 * shrink, h = playing.Height - 2.0 * shrink;
    const double longest = std::max(playing.Width, playing.Height);
    const Point2D corners[4] = {{x0, z0}, {x0 + w, z0}, {x0 + w, z0 + h}, {x0, z0 + h}};

    const Point2D cue = m_balls[kCueBall].DisplayPosition;
    const Point2D ball = m_balls[candidate.Ball].Position;
    const Point2D normal = Unit({ball.Y - cue.Y, -(ball.X - cue.X)});
    bool found = false;
    for (double side : {-1.0, 1.0}) {
        // Two thin hits, aimed 0.95 contact widths to each side of the object ball, across the
        // cue-to-ball line.
        const Point2D aim = Add(ball, Scale(normal, side * 0.95 * contact));
        if (PathBlocked(cue, aim, candidate.Ball, false))
            continue;
        // The object ball is taken to leave along aim→ball. Its path meets the rectangle edge at
        // the first crossing found in corner order, and the rating is 1 minus that fraction, so a
        // nearer cushion rates higher. For contact candidates, CueTravel holds this rating.
        const Point2D leave = Unit(Sub(ball, aim));
        const Point2D end = Add(ball, Scale(leave, longest));
        double fraction = 1.0;
        for (int k = 0; k < 4; ++k) {
            const double f = CrossingFraction(ball, end, corners[k], corners[(k + 1) % 4]);
            if (f >= 0.0) {
                fraction = f;
                break;
            }
        }
        const double rating = static_cast<float>(1.0 - fraction);
        if (!found || rating > candidate.CueTravel) {
            candidate.CueTravel = rating;
            const Point2D direction = Unit(Sub(aim, cue));
            candidate.DirectionX = direction.X;
            candidate.DirectionZ = direction.Y;
        }
        found = true;
    }
    if (found)
        return true;

    // When both thin hits are blocked, each side is tried as a one-cushion route: the aim is the
    // object ball mirrored across the side line. Both the cue→mirror path and the path from the
    // side's foot point to the ball must be clear. The rating is 1 minus the mirror distance over
    // twice the longest side.
    struct Side {
        bool alongX;  // the side is a line of constant x
        double at;
    };
    const Side sides[4] = {{true, x0}, {true, x0 + w}, {false, z0}, {false, z0 + h}};
    for (const Side& s : sides) {
        const Point2D mirror = s.alongX ? Point2D{2.0 * s.at - ball.X, ball.Y} : Point2D{ball.X, 2.0 * s.at - ball.Y};
        const Point2D foot = s.alongX ? Point2D{s.at, ball.Y} : Point2D{ball.X, s.at};
        if (PathBlocked(cue, mirror, candidate.Ball, false) || PathBlocked(foot, ball, candidate.Ball, false))
            continue;
        const double rating = 1.0 - Length(Sub(mirror, cue)) / (2.0 * longest);
        if (!found || rating > candidate.CueTravel) {
            candidate.CueTravel = rating;
            const Point2D direction = Unit(Sub(mirror, cue));
            candidate.DirectionX = direction.X;
            candidate.DirectionZ = direction.Y;
        }
        found = true;
    }
    return found;
}

// Break shots use 5000 when opening, else 7000, plus up to 1000. No-target shots draw 3000–5000
// and contact shots use 1100. Pots draw 1100–2200, but above level 0 the speed is computed
// instead. Worked corner pot: ObjectTravel 0.2 gives 600 and CueTravel 0.1 gives the 500 floor,
// while Approach 0.5 subtracts 250 and CutCosine 0.9 adds 100, for 950. Head-area placement adds
// 500 to pot speeds.
void BotPoolClassic::ChooseSpeed() {
    if (!BreakDone()) {
        float extra = 0.0f;
        bot::RandomFloat(extra, 0.0f, 1000.0f);
        m_speed = (m_opening ? 5000.0f : 7000.0f) + extra;
        return;
    }
    if (m_chosen.Ball == -1) {
        bot::RandomFloat(m_speed, 3000.0f, 5000.0f);
        return;
    }
    if (m_chosen.Pocket == -1) {
        m_speed = 1100.0f;
        return;
    }
    bot::RandomFloat(m_speed, 1100.0f, 2200.0f);
    if (m_level > 0) {
        const bool middle = IsMiddlePocket(m_chosen.Pocket);
        const double object = std::max(m_chosen.ObjectTravel * (middle ? 2700.0 : 3000.0), 500.0);
        const double cue = std::max(m_chosen.CueTravel * (middle ? 1700.0 : 2500.0), 500.0);
        m_speed =
            static_cast<float>(object + cue - 500.0 * (1.0 - m_chosen.Approach) + 1000.0 * (1.0 - m_chosen.CutCosine));
    }
    if (m_game.Placement() == PlacementHeadArea)
        m_speed += 500.0f;
}
