// Snooker: reds and colours in turn, free balls after a foul that snookers, scores and the frame's end.
#pragma once

#include "game3d/rules/GameRules.h"

struct Point2D;

class SnookerRules final : public GameRules {
public:
    uint32_t GetGameType() const override { return 2; }
    uint32_t GetBallCount() const override { return 22; }
    CueBallPlacement NewGame(PlayerRecord players[2]) override;
    void EvaluateShot(ShotContext& context) override;
    CueBallPlacement GetPlacement(ShotOutcome outcome) const override;
    void SaveState(std::vector<uint8_t>& bytes) const override;
    bool LoadState(const std::vector<uint8_t>& bytes) override;
    bool GetOpenTableBalls(std::vector<uint8_t>& balls) const override;
    bool HasOpened() const override { return m_opened; }
    CueBallPlacement OnTimeUp(TurnPlayers& players) override;
    void AfterShot(ShotOutcome outcome, TurnPlayers& players) override;
    ShotOutcome CheckScoreLimit(const TurnPlayers& players) const override;

    // 1 for a red, number - 14 for a colour (yellow 2 to black 7), 0 for anything else.
    static uint32_t BallValue(uint32_t ball);

    // Whether every ball on is hidden from `from`: no ball on can be reached along either of its edges.
    // `obstruction` 0 lets every colour obstruct; otherwise only that ball does.
    static bool IsSnookered(const Point2D& from, const std::vector<uint32_t>& ballsOn,
                            const std::vector<BallState>& states, uint32_t obstruction);
    static bool IsSnookeredFromCueBall(const PlayerRecord& player, const std::vector<BallState>& states);
    static bool IsSnookeredInD(const PlayerRecord& player, const std::vector<BallState>& states);

private:
    bool WrongBallFirst(const ShotContext& context);
    bool WrongBallPotted(const ShotContext& context);
    bool FreeBallSnookers(const ShotContext& context) const;
    void ScorePots(ShotContext& context) const;
    static void AwardFoul(ShotContext& context);
    static void CollectRespots(ShotContext& context);
    static void SetNextTargets(ShotContext& context, bool foul, uint32_t remaining);

    bool m_opened = false;
    std::vector<uint32_t> m_allowedPots;
    uint32_t m_freeBall = 0;
};
