/*
 * Snooker shot evaluation. EvaluateShot first classifies the shot as a foul in-off, a foul or
 * legal play. It then adds a penalty to the opponent or scores the pots, collects balls to respot,
 * ends the frame on a final black or a score above 240, and passes the turn through
 * SetNextTargets. m_freeBall and m_allowedPots are per-shot scratch: EvaluateShot resets them,
 * WrongBallFirst fills them, and WrongBallPotted and FreeBallSnookers read them, so those calls
 * must keep that order. AfterShot and OnTimeUp use the snooker geometry to flag a free ball by
 * negating BallOn. Only the opened flag is saved.
 */
#include "game3d/rules/SnookerRules.h"

#include "engine3d/scene/TableGeometry.h"
#include "game3d/physics/BallState.h"
#include "game3d/physics/ShotReport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
bool Holds(const std::vector<uint32_t>& balls, uint32_t ball) {
    return std::find(balls.begin(), balls.end(), ball) != balls.end();
}

bool IsRed(uint32_t ball) { return ball >= 1 && ball <= 15; }

// Counts every unpocketed state, the cue ball included, so reds plus six colours plus cue gives 22
// at the start.
uint32_t BallsOnTable(const std::vector<BallState>& states) {
    return static_cast<uint32_t>(
        std::count_if(states.begin(), states.end(), [](const BallState& s) { return !s.Pocketed; }));
}

uint32_t AbsBallOn(const PlayerRecord& player) { return static_cast<uint32_t>(std::abs(player.BallOn)); }

// A red on expands to all fifteen reds. Any other BallOn gives just its absolute value.
std::vector<uint32_t> BallsOn(const PlayerRecord& player) {
    if (player.BallOn == 1) {
        std::vector<uint32_t> reds;
        for (uint32_t ball = 1; ball <= 15; ++ball)
            reds.push_back(ball);
        return reds;
    }
    return {AbsBallOn(player)};
}

// A level score counts as a loss for the player on turn.
ShotOutcome ByScore(const PlayerRecord& current, const PlayerRecord& other) {
    return current.Points > other.Points ? OutcomeWin : OutcomeLoss;
}

// Whether ball O blocks the cue-ball centre on its way from C to E (balls of diameter d).
bool Blocks(double cx, double cy, double ex, double ey, double ox, double oy, double d) {
    // Projects O onto the unit direction from C to E. proj is how far along the path O lies and
    // perp is its distance from the path.
    const double exl = ex - cx, eyl = ey - cy;
    const double length = std::sqrt(exl * exl + eyl * eyl);
    // A zero-length path meets no ball.
    if (length == 0.0)
        return false;
    const double ux = exl / length, uy = eyl / length;
    const double ocx = ox - cx, ocy = oy - cy;
    const double proj = ux * ocx + uy * ocy;
    const double dist = std::sqrt(ocx * ocx + ocy * ocy);
    // A ball behind the start that does not already touch the cue ball cannot be met.
    if (proj < 0.0 && dist > d)
        return false;
    const double perpSq = dist * dist - proj * proj;
    const double perp = perpSq > 0.0 ? std::sqrt(perpSq) : 0.0;
    if (perp > d)
        return false;
    // h is half the chord where the path lies within d of O. t is where contact starts (or ends,
    // if the balls already overlap), clamped at 0. For example, with C(0,0), E(10,0), O(5,0.5) and
    // d 1: h≈0.866 and t≈4.13, which is at most 10, so O blocks.
    const double hSq = d * d - perp * perp;
    const double h = hSq > 0.0 ? std::sqrt(hSq) : 0.0;
    const double t = std::max(dist > d ? proj - h : proj + h, 0.0);
    return t <= length;
}
}  // namespace

// Reds are worth 1 and balls 16 to 21 are worth 2 to 7 (ball minus 14), so 21 is worth 7.
// Everything else, the cue ball included, is worth 0.
uint32_t SnookerRules::BallValue(uint32_t ball) {
    if (IsRed(ball))
        return 1;
    if (ball >= 16 && ball <= 21)
        return ball - 14;
    return 0;
}

// Both players start on a red with the cue ball in the D. Points are not reset.
CueBallPlacement SnookerRules::NewGame(PlayerRecord players[2]) {
    m_opened = false;
    for (int i = 0; i < 2; ++i) {
        players[i].Target = 4;
        players[i].BallOn = 1;
    }
    return PlacementInD;
}

// Walks the first-hit balls. Reds pass while a red is on, and the named colour passes while a
// colour is on. With any colour on (8), the first colour hit is nominated and may be potted. With
// a free ball, the first otherwise wrong ball becomes the free ball. Any other ball makes the shot
// a foul.
bool SnookerRules::WrongBallFirst(const ShotContext& context) {
    const PlayerRecord& player = context.Current;
    const bool free = player.BallOn < 0;
    const uint32_t on = AbsBallOn(player);
    bool freeTaken = false, colourNominated = false;
    for (uint32_t ball : context.Report.firstHitBalls) {
        if (IsRed(ball) && player.Target == 4)
            continue;
        if (ball >= 16 && player.Target == 5) {
            if (on != 8 && ball == on)
                continue;
            if (on == 8 && !colourNominated) {
                colourNominated = true;
                m_allowedPots.push_back(ball);
                continue;
            }
        }
        if (free && !freeTaken) {
            freeTaken = true;
            m_freeBall = ball;
            m_allowedPots.push_back(ball);
            continue;
        }
        return true;
    }
    return false;
}

bool SnookerRules::WrongBallPotted(const ShotContext& context) {
    const PlayerRecord& player = context.Current;
    // A specific colour on may always be potted, alongside any nominated colour or free ball.
    if (player.Target == 5 && AbsBallOn(player) > 15)
        m_allowedPots.push_back(AbsBallOn(player));
    for (uint32_t ball : context.Report.pocketedBalls) {
        // Reds may drop freely while a red is on. Any other pot outside the allowed list fouls.
        if (!Holds(m_allowedPots, ball) && !(IsRed(ball) && player.Target == 4))
            return true;
    }
    return false;
}

bool SnookerRules::FreeBallSnookers(const ShotContext& context) const {
    const uint32_t onTable = BallsOnTable(context.States);
    // Applies only when a free ball was named and nothing dropped, with at least four balls (cue
    // included) on the table.
    if (m_freeBall == 0 || !context.Report.pocketedBalls.empty() || onTable < 4 || context.States.empty())
        return false;
    std::vector<uint32_t> ballsOn;
    // With eight or more balls on the table at least one red remains, so all reds count as on.
    // Otherwise the single ball on is used.
    if (onTable >= 8) {
        for (uint32_t ball = 1; ball <= 15; ++ball)
            ballsOn.push_back(ball);
    } else {
        ballsOn.push_back(AbsBallOn(context.Current));
    }
    // Only the free ball is tested as the obstruction, measured from the cue ball's position.
    return IsSnookered(context.States[0].Position, ballsOn, context.States, m_freeBall);
}

void SnookerRules::ScorePots(ShotContext& context) const {
    const auto& pots = context.Report.pocketedBalls;
    if (pots.empty()) {
        context.Outcome = OutcomePass;
        return;
    }
    context.Outcome = OutcomeContinue;
    PlayerRecord& player = context.Current;
    const uint32_t on = AbsBallOn(player);
    uint32_t points = 0;
    // A red on scores 1 however many reds fell. With any colour on, the best potted colour scores,
    // at least 2. For example, potting 19 scores 5. A named colour scores its own value once.
    if (player.Target == 4) {
        points = 1;  // however many reds fell
    } else if (on < 16) {
        points = 2;
        for (uint32_t ball : pots) {
            if (ball > 16)
                points = std::max(points, BallValue(ball));
        }
    } else {
        points = BallValue(on);
    }
    player.Points = static_cast<uint8_t>(player.Points + points);
}

void SnookerRules::AwardFoul(ShotContext& context) {
    const PlayerRecord& player = context.Current;
    const ShotReport& report = context.Report;
    // The penalty starts at 4 and rises to the value of any ball above 18 that was hit first or
    // potted, stopping at 7. For example, first hitting 20 gives 6.
    uint32_t penalty = 4;
    for (uint32_t ball : report.firstHitBalls) {
        if (penalty >= 7)
            break;
        if (ball > 18)
            penalty = std::max(penalty, BallValue(ball));
    }
    for (uint32_t ball : report.pocketedBalls) {
        if (penalty >= 7)
            break;
        if (ball > 18)
            penalty = std::max(penalty, BallValue(ball));
    }
    // With a colour on, a red that was both hit first and potted costs 7, and a high colour on
    // raises the penalty to its value.
    if (player.Target == 5) {
        for (uint32_t ball : report.pocketedBalls) {
            if (IsRed(ball) && Holds(report.firstHitBalls, ball))
                penalty = 7;
        }
        if (AbsBallOn(player) > 18)
            penalty = std::max(penalty, BallValue(AbsBallOn(player)));
    }
    context.Other.Points = static_cast<uint8_t>(context.Other.Points + penalty);
}

// The cue ball always goes back and reds never do. Colours go back unless the shot was legal and
// the colour was the specific ball on, so during the reds every potted colour is respotted.
void SnookerRules::CollectRespots(ShotContext& context) {
    const bool legal = context.Outcome == OutcomeContinue || context.Outcome == OutcomePass;
    const uint32_t on = AbsBallOn(context.Current);
    for (uint32_t ball : context.Report.pocketedBalls) {
        if (ball == 0)
            context.Respot.push_back(ball);
        else if (!IsRed(ball) && !(legal && ball == on))
            context.Respot.push_back(ball);
    }
}

void SnookerRules::SetNextTargets(ShotContext& context, bool foul, uint32_t remaining) {
    // On a foul or a pass, the other player takes over. The player leaving is cleared to
    // not-on-turn.
    const bool passes = foul || context.Outcome == OutcomePass;
    PlayerRecord& leaving = passes ? context.Current : context.Other;
    PlayerRecord& next = passes ? context.Other : context.Current;
    const bool wasRedOn = context.Current.Target == 4;
    leaving.Target = 0;
    leaving.BallOn = 0;
    // More than seven balls (cue included) means reds remain. After a legal red the same player
    // gets any colour (8); otherwise the next player is on a red.
    if (remaining > 7) {
        const bool colourNext = !passes && wasRedOn;
        next.Target = colourNext ? 5 : 4;
        next.BallOn = colourNext ? 8 : 1;
        return;
    }
    // With no reds left, the colours go in order from the lowest one still on the table. For
    // example, 4 remaining (cue, 19, 20, 21) gives 19. Right after the last red, any colour is
    // still allowed.
    const auto lowestColour = static_cast<int8_t>(23 - remaining);
    next.Target = 5;
    next.BallOn = !passes && wasRedOn ? 8 : lowestColour;
}

void SnookerRules::EvaluateShot(ShotContext& context) {
    m_opened = true;
    m_freeBall = 0;
    m_allowedPots.clear();
    const ShotReport& report = context.Report;

    bool foul = true;
    if (Holds(report.pocketedBalls, 0))
        context.Outcome = OutcomeFoulInOff;
    else if (report.firstHitBalls.empty() || WrongBallFirst(context) || WrongBallPotted(context) ||
             FreeBallSnookers(context))
        context.Outcome = OutcomeFoul;
    else
        foul = false;
    if (foul)
        AwardFoul(context);
    else
        ScorePots(context);

    CollectRespots(context);
    // Balls still on the table plus the balls about to be respotted, the cue ball included.
    uint32_t remaining = BallsOnTable(context.States) + static_cast<uint32_t>(context.Respot.size());
    // The frame ends when a legal shot leaves only the cue ball, or when a foul leaves fewer than
    // three balls (cue and black).
    if ((context.Outcome == OutcomeContinue && remaining == 1) || (foul && remaining < 3)) {
        if (context.Current.Points != context.Other.Points) {
            context.Outcome = ByScore(context.Current, context.Other);
            return;
        }
        // Level on the black: it is spotted again and played on.
        if (Holds(report.pocketedBalls, 21) && !Holds(context.Respot, 21))
            context.Respot.push_back(21);
        // Forces 2 so that SetNextTargets puts the black (23 - 2 = 21) on for the re-spotted
        // black.
        remaining = 2;
    }
    // Once either score passes 240 the frame ends on points, even mid-frame.
    if (std::max(context.Current.Points, context.Other.Points) > 240) {
        context.Outcome = ByScore(context.Current, context.Other);
        return;
    }
    SetNextTargets(context, foul, remaining);
}

// A foul in-off and a re-rack put the cue ball in the D. A plain foul leaves it as it lies.
CueBallPlacement SnookerRules::GetPlacement(ShotOutcome outcome) const {
    switch (outcome) {
        case OutcomeContinue:
        case OutcomePass:
        case OutcomeFoul:
        case OutcomeWin:
        case OutcomeLoss:
            return PlacementAsItLies;
        case OutcomeFoulInOff:
        case OutcomeReRack:
            return PlacementInD;
        default:
            return PlacementNone;
    }
}

void SnookerRules::SaveState(std::vector<uint8_t>& bytes) const { bytes.assign(1, m_opened ? 1 : 0); }

bool SnookerRules::LoadState(const std::vector<uint8_t>& bytes) {
    if (bytes.empty())
        return false;
    m_opened = bytes[0] != 0;
    return true;
}

bool SnookerRules::GetOpenTableBalls(std::vector<uint8_t>& balls) const {
    balls.clear();
    return false;
}

// Checks whether the player now on turn is snookered: from the cue ball after a foul, or from
// anywhere in the D after an in-off. If so, BallOn is negated to offer a free ball.
void SnookerRules::AfterShot(ShotOutcome outcome, TurnPlayers& players) {
    bool snookered = false;
    if (outcome == OutcomeFoul)
        snookered = IsSnookeredFromCueBall(players.Current, players.States);
    else if (outcome == OutcomeFoulInOff)
        snookered = IsSnookeredInD(players.Current, players.States);
    if (snookered)
        players.Current.BallOn = static_cast<int8_t>(-players.Current.BallOn);
}

CueBallPlacement SnookerRules::OnTimeUp(TurnPlayers& players) {
    // Before the opening shot the turn stays with the player who ran out of time: the penalty
    // still goes to his opponent.
    PlayerRecord& awarded = m_opened ? players.Current : players.Other;
    awarded.Points = static_cast<uint8_t>(awarded.Points + 7);
    // Resets the ball on from the count, cue included. For example, 3 balls left gives colour 20.
    const uint32_t onTable = BallsOnTable(players.States);
    if (onTable > 7) {
        players.Current.Target = 4;
        players.Current.BallOn = 1;
    } else {
        players.Current.Target = 5;
        players.Current.BallOn = static_cast<int8_t>(23 - onTable);
    }
    players.Other.Target = 0;
    players.Other.BallOn = 0;
    // With the cue ball in the D, the player counts as snookered only if no sampled point of the D
    // has a clear shot.
    const bool snookered = players.Placement == PlacementInD ? IsSnookeredInD(players.Current, players.States)
                                                             : IsSnookeredFromCueBall(players.Current, players.States);
    if (snookered)
        players.Current.BallOn = static_cast<int8_t>(-players.Current.BallOn);
    return players.Placement;
}

ShotOutcome SnookerRules::CheckScoreLimit(const TurnPlayers& players) const {
    if (std::max(players.Current.Points, players.Other.Points) > 240)
        return ByScore(players.Current, players.Other);
    return OutcomeNone;
}

// A ball on counts as free only if the paths to both of its edges are clear. When obstruction is
// 0, only colours (16 and up) obstruct and reds are ignored. Returns true when every ball on is
// blocked, and also when none of them is on the table.
bool SnookerRules::IsSnookered(const Point2D& from, const std::vector<uint32_t>& ballsOn,
                               const std::vector<BallState>& states, uint32_t obstruction) {
    const double d = 2.0 * Singleton<TableGeometry>::Instance().BallRadius;
    for (uint32_t on : ballsOn) {
        if (on >= states.size() || states[on].Pocketed)
            continue;
        const Point2D& target = states[on].Position;
        double ux = target.X - from.X, uy = target.Y - from.Y;
        const double length = std::sqrt(ux * ux + uy * uy);
        if (length > 0.0) {
            ux /= length;
            uy /= length;
        } else {
            ux = uy = 0.0;
        }
        // A ball on is free only when both of its edges can be hit.
        bool blocked = false;
        for (const double side : {-1.0, 1.0}) {
            // The point a ball diameter to each side of the target, perpendicular to the line of
            // aim, is where the cue-ball centre sits when it just clips that edge.
            const double ex = target.X + side * d * uy, ey = target.Y - side * d * ux;
            for (uint32_t ball = 1; ball < states.size() && !blocked; ++ball) {
                const bool obstructs = obstruction != 0 ? ball == obstruction : ball >= 16;
                if (!obstructs || ball == on || states[ball].Pocketed)
                    continue;
                blocked = Blocks(from.X, from.Y, ex, ey, states[ball].Position.X, states[ball].Position.Y, d);
            }
        }
        if (!blocked)
            return false;
    }
    return true;
}

bool SnookerRules::IsSnookeredFromCueBall(const PlayerRecord& player, const std::vector<BallState>& states) {
    if (states.empty())
        return false;
    // Uses the cue ball's displayed position rather than Position.
    return IsSnookered(states[0].DisplayPosition, BallsOn(player), states, 0);
}

bool SnookerRules::IsSnookeredInD(const PlayerRecord& player, const std::vector<BallState>& states) {
    const TableGeometry& table = Singleton<TableGeometry>::Instance();
    Point2D left{}, right{};
    table.GetSpot(left, 2);
    table.GetSpot(right, 3);
    const std::vector<uint32_t> ballsOn = BallsOn(player);
    // Samples whole-number x values between spots 2 and 3 along one row, y = ceil of the left
    // spot's Y. The player is snookered only if every sample is.
    const double y = std::ceil(left.Y);
    for (double x = std::ceil(left.X); x <= std::floor(right.X); x += 1.0) {
        if (!IsSnookered(Point2D{x, y}, ballsOn, states, 0))
            return false;
    }
    return true;
}
