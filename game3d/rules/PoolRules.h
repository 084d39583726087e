// Eight-ball (and straight pool, played by the same rules): open table, groups, the eight to win.
#pragma once

#include "game3d/rules/GameRules.h"

// Eight-ball rules. m_opened and m_openTableBalls travel to the peer; the illegal-break count does
// not.
class PoolRules final : public GameRules {
public:
    uint32_t GetGameType() const override { return 0; }
    // The cue ball (0) plus fifteen object balls.
    uint32_t GetBallCount() const override { return 16; }
    CueBallPlacement NewGame(PlayerRecord players[2]) override;
    void EvaluateShot(ShotContext& context) override;
    CueBallPlacement GetPlacement(ShotOutcome outcome) const override;
    void SaveState(std::vector<uint8_t>& bytes) const override;
    bool LoadState(const std::vector<uint8_t>& bytes) override;
    bool GetOpenTableBalls(std::vector<uint8_t>& balls) const override;
    bool HasOpened() const override { return m_opened; }
    CueBallPlacement OnTimeUp(TurnPlayers& players) override;
    void AfterShot(ShotOutcome, TurnPlayers&) override {}

private:
    // What one shot pocketed. EvaluateShot fills it and the break, open-table and group checks
    // read it.
    struct Pots {
        bool cue = false;
        bool eight = false;
        bool object = false;
    };

    // Static because it reads only the report and the table geometry singleton.
    static bool LeftHeadArea(const ShotReport& report);
    ShotOutcome EvaluateBreak(const ShotContext& context, const Pots& pots);
    ShotOutcome EvaluateOpenTable(ShotContext& context, const Pots& pots);
    ShotOutcome EvaluateGroups(ShotContext& context, const Pots& pots);
    void CreditGroupBalls(PlayerRecord& a, PlayerRecord& b);

    bool m_opened = false;
    // Object balls pocketed and not yet credited to a group.
    std::vector<uint8_t> m_openTableBalls;
    // Illegal breaks counted online. Only NewGame resets it.
    uint32_t m_illegalOpenings = 0;
};
