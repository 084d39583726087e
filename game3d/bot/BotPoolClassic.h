// The computer opponent: chooses its whole shot once per turn by geometry alone (ghost-ball pocket shots,
// else a plain contact straight or off one cushion, else towards the table centre), then plays a practice
// stroke and a back swing for seven seconds and strikes. Three levels differ in aim, rating and speed.
#pragma once

#include "game3d/cue/BotOpponent.h"
#include "game3d/bot/ShotCandidate.h"
#include "game3d/physics/BallState.h"
#include "game3d/rules/PlayerRecord.h"

#include <vector>

class Game;
class TableGeometry;

class BotPoolClassic final : public BotOpponent {
public:
    static constexpr double kAimSeconds = 7.0;

    // The opponent reads the table, the game and the balls (display positions) when it plans.
    BotPoolClassic(const TableGeometry& table, Game& game, const std::vector<BallState>& balls);

    // Level 0, 1 or 2; `player` is the opponent's own record; `opening` when its next shot opens the game.
    void Setup(PlayerRecord& player, int32_t level, bool opening);

    void GetShot(double elapsedSeconds, Point2D& direction, float& elevation, float& tipGap, float& speed) override;
    void OnCueLifted(float lift) override;

    void Reset();
    void PlanShot();

    const ShotCandidate& Chosen() const { return m_chosen; }
    const std::vector<ShotCandidate>& Candidates() const { return m_candidates; }
    float PlannedSpeed() const { return m_speed; }
    float Elevation() const { return m_elevation; }
    int32_t Level() const { return m_level; }
    bool Opening() const { return m_opening; }
    const std::vector<Point2D>& PocketCentres() const { return m_pocketCentres; }
    const std::vector<Point2D>& PocketMouths() const { return m_pocketMouths; }

    // Where the object ball is sent for a pocket shot: the pocket's aim point for the level.
    Point2D AimPoint(int32_t pocket);
    std::vector<int32_t> CollectTargetBalls() const;

private:
    void PreparePocketTargets();
    bool FindPocketShot(const std::vector<int32_t>& targets, int32_t pocketCount);
    bool EvaluatePocketShot(ShotCandidate& candidate);
    bool FindContactShot(const std::vector<int32_t>& targets);
    bool EvaluateContactShot(ShotCandidate& candidate);
    void ChooseSpeed();
    // Distance along the ray from `origin` in the unit direction `dir` at which it comes within the contact
    // distance of `centre`; negative when it never does.
    double RayHit(const Point2D& origin, const Point2D& dir, const Point2D& centre) const;
    bool PathBlocked(const Point2D& origin, const Point2D& target, int32_t skip, bool withCueBall) const;
    bool BreakDone() const;
    double LongestRun() const;

    const TableGeometry& m_table;
    Game& m_game;
    const std::vector<BallState>& m_balls;

    int32_t m_level = 0;
    PlayerRecord* m_player = nullptr;
    bool m_opening = false;
    double m_aimTime = 0.0;
    std::vector<Point2D> m_pocketCentres;
    std::vector<Point2D> m_pocketMouths;
    std::vector<ShotCandidate> m_candidates;
    ShotCandidate m_chosen;
    float m_speed = 0.0f;
    float m_elevation = 0.0f;
};
