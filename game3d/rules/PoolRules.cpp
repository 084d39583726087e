/*
 * Eight-ball shot evaluation. EvaluateShot sorts each pot into cue, eight or object ball, then
 * routes the shot to the break, open-table or group check by m_opened and the shooter's Target.
 * Object balls pocketed before the groups are decided wait in m_openTableBalls until
 * CreditGroupBalls gives them to the player holding their group. SaveState sends that queue to the
 * peer with the opened flag. LeftHeadArea uses the table's zone flags to judge shots taken from
 * behind the head line.
 */
#include "game3d/rules/PoolRules.h"

#include "engine3d/scene/TableGeometry.h"
#include "game3d/physics/ShotReport.h"

#include <algorithm>

namespace {
bool Holds(const std::vector<uint32_t>& balls, uint32_t ball) {
    return std::find(balls.begin(), balls.end(), ball) != balls.end();
}

// Target 2 covers balls 1 to 7 and target 3 covers balls 9 to 15. The eight belongs to neither,
// and an open table (target 1) matches no ball.
bool InGroup(uint32_t target, uint32_t ball) {
    return (target == 2 && ball >= 1 && ball < 8) || (target == 3 && ball > 8 && ball <= 15);
}
}  // namespace

// Both players return to an open table with nothing credited. BallOn and Points are not touched.
CueBallPlacement PoolRules::NewGame(PlayerRecord players[2]) {
    m_opened = false;
    m_openTableBalls.clear();
    m_illegalOpenings = 0;
    for (int i = 0; i < 2; ++i) {
        players[i].Target = 1;
        players[i].Pocketed.clear();
    }
    return PlacementHeadArea;
}

// If a cushion came before the first contact, that cushion point must lie outside the
// behind-head-line zone. A shot hitting no ball counts as leaving. Otherwise it is enough that any
// first-hit ball lies outside the zone.
bool PoolRules::LeftHeadArea(const ShotReport& report) {
    const TableGeometry& table = Singleton<TableGeometry>::Instance();
    auto behind = [&table](const Point2D& p) { return (table.GetZoneFlags(p) & ZoneBehindHeadLine) != 0; };
    if (report.cushionBeforeHit)
        return !behind(report.cushionBeforeHitPoint);
    if (report.firstHitBalls.empty())
        return true;
    return std::any_of(report.firstHitPositions.begin(), report.firstHitPositions.end(),
                       [&behind](const Point2D& p) { return !behind(p); });
}

void PoolRules::EvaluateShot(ShotContext& context) {
    Pots pots;
    for (uint32_t ball : context.Report.pocketedBalls) {
        if (ball == 0) {
            pots.cue = true;
            // The cue ball and the eight always go back for now. On a win, EvaluateGroups clears
            // Respot so the eight stays down.
            context.Respot.push_back(ball);
        } else if (ball == 8) {
            pots.eight = true;
            context.Respot.push_back(ball);
        } else {
            pots.object = true;
            // Every object-ball pot is queued, even after the groups are set; CreditGroupBalls
            // later moves it into a Pocketed list.
            m_openTableBalls.push_back(static_cast<uint8_t>(ball));
        }
    }
    // A shot from the head area that never leaves it means a re-rack before the opening and ball
    // in hand after it.
    if (context.Placement == PlacementHeadArea && !LeftHeadArea(context.Report))
        context.Outcome = m_opened ? OutcomeFoulBallInHand : OutcomeReRack;
    else if (!m_opened)
        context.Outcome = EvaluateBreak(context, pots);
    else if (context.Current.Target == 1)
        context.Outcome = EvaluateOpenTable(context, pots);
    else
        context.Outcome = EvaluateGroups(context, pots);
    // A re-rack puts every ball back, so nothing pocketed in that shot may be credited later.
    if (context.Outcome == OutcomeReRack)
        m_openTableBalls.clear();
}

// The break counts as opened when any object ball or the eight drops, or when object balls reach
// four or more cushions. For example, potting a ball and the cue ball gives a break foul, which
// returns the cue ball to the head area.
ShotOutcome PoolRules::EvaluateBreak(const ShotContext& context, const Pots& pots) {
    const uint32_t cushioned = context.Report.objectBallCushionCount;
    m_opened = pots.object || pots.eight || cushioned >= 4;
    if (pots.object || pots.eight)
        return pots.cue ? OutcomeBreakFoul : OutcomeContinue;
    if (cushioned >= 4)
        return pots.cue ? OutcomeBreakFoul : OutcomePass;
    // The counter only increases online, because && short-circuits. So offline an illegal break
    // re-racks every time, while online the fifth one loses.
    if (context.Online && ++m_illegalOpenings >= 5)
        return OutcomeLossByFouls;
    return OutcomeReRack;
}

ShotOutcome PoolRules::EvaluateOpenTable(ShotContext& context, const Pots& pots) {
    const auto& hits = context.Report.firstHitBalls;
    // True when the first contact includes any object ball other than the eight.
    const bool hitOther = std::any_of(hits.begin(), hits.end(), [](uint32_t b) { return b != 8 && b != 0; });
    if (pots.cue || pots.eight || hits.empty())
        return OutcomeFoulBallInHand;
    if (pots.object) {
        if (!hitOther)
            return OutcomePass;
        // The first ball to drop decides the groups, even if the other group's ball falls later.
        const uint32_t first = context.Report.pocketedBalls.front();
        context.Current.Target = first < 8 ? 2 : 3;
        context.Other.Target = first < 8 ? 3 : 2;
        // Credits the whole queue, including balls dropped on earlier open-table shots, now that
        // both groups exist.
        CreditGroupBalls(context.Current, context.Other);
        return OutcomeContinue;
    }
    // With no pot, a shot where neither the cue ball after the hit nor any object ball touches a
    // cushion is a foul.
    const bool noCushion = context.Report.cueCushionsAfterHit == 0 && context.Report.objectBallCushionCount == 0;
    return noCushion ? OutcomeFoulBallInHand : OutcomePass;
}

ShotOutcome PoolRules::EvaluateGroups(ShotContext& context, const Pots& pots) {
    const auto& hits = context.Report.firstHitBalls;
    const uint32_t target = context.Current.Target;
    const bool ownFirst = std::any_of(hits.begin(), hits.end(), [target](uint32_t b) { return InGroup(target, b); });
    const bool hitEight = Holds(hits, 8);
    // The count before crediting. 7 means the shooter's group was already complete, so only the
    // eight is on.
    const size_t before = context.Current.Pocketed.size();
    CreditGroupBalls(context.Current, context.Other);
    const bool gained = context.Current.Pocketed.size() > before;

    if (pots.cue)
        return OutcomeFoulBallInHand;
    // While the group is unfinished, potting the eight or first hitting no ball of the own group
    // fouls.
    if (before != 7) {
        if (pots.eight || !ownFirst)
            return OutcomeFoulBallInHand;
        if (gained)
            return OutcomeContinue;
    } else {
        if (!hitEight)
            return OutcomeFoulBallInHand;
        if (pots.eight) {
            // pots.cue already returned, so Respot holds only the eight. Clearing it keeps the
            // winning eight down.
            context.Respot.clear();
            context.Current.Pocketed.push_back(8);
            return OutcomeWin;
        }
    }
    // A miss with no pot and no cushion contact fouls. Otherwise the turn passes.
    const bool nothing =
        context.Report.cueCushionsAfterHit == 0 && context.Report.objectBallCushionCount == 0 && !pots.object;
    return nothing ? OutcomeFoulBallInHand : OutcomePass;
}

// Balls 1 to 7 go to whoever holds target 2 and balls 9 to 15 to target 3. A ball whose group no
// player holds is dropped when the queue is cleared.
void PoolRules::CreditGroupBalls(PlayerRecord& a, PlayerRecord& b) {
    for (uint8_t ball : m_openTableBalls) {
        const uint32_t group = ball < 8 ? 2 : 3;
        if (a.Target == group)
            a.Pocketed.push_back(ball);
        else if (b.Target == group)
            b.Pocketed.push_back(ball);
    }
    m_openTableBalls.clear();
}

// Break fouls and re-racks put the cue ball back in the head area. Outcomes this rule set never
// produces, such as OutcomeFoul, map to PlacementNone.
CueBallPlacement PoolRules::GetPlacement(ShotOutcome outcome) const {
    switch (outcome) {
        case OutcomeContinue:
        case OutcomePass:
        case OutcomeWin:
        case OutcomeLoss:
        case OutcomeLossByFouls:
            return PlacementAsItLies;
        case OutcomeFoulBallInHand:
            return PlacementAnywhere;
        case OutcomeBreakFoul:
        case OutcomeReRack:
            return PlacementHeadArea;
        default:
            return PlacementNone;
    }
}

// Byte 0 is the opened flag, followed by one byte per queued ball number.
void PoolRules::SaveState(std::vector<uint8_t>& bytes) const {
    bytes.clear();
    bytes.push_back(m_opened ? 1 : 0);
    bytes.insert(bytes.end(), m_openTableBalls.begin(), m_openTableBalls.end());
}

// Every byte after the first becomes the queue as it stands, without range checks.
bool PoolRules::LoadState(const std::vector<uint8_t>& bytes) {
    if (bytes.empty())
        return false;
    m_opened = bytes[0] != 0;
    m_openTableBalls.assign(bytes.begin() + 1, bytes.end());
    return true;
}

// True, since eight-ball keeps a real queue of uncredited balls.
bool PoolRules::GetOpenTableBalls(std::vector<uint8_t>& balls) const {
    balls = m_openTableBalls;
    return true;
}

// A time-up keeps a head-area placement. Any other placement becomes ball in hand anywhere, and
// the players are not changed.
CueBallPlacement PoolRules::OnTimeUp(TurnPlayers& players) {
    return players.Placement == PlacementHeadArea ? PlacementHeadArea : PlacementAnywhere;
}
