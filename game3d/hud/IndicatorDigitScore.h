// The snooker score board: a marker board with a units bead and a twenties bead per player, the
// names with the one on turn lit, a turn mark and the points in figures.
#pragma once

#include "game3d/hud/UserInterface.h"

class IndicatorDigitScore : public UserInterface::IndicatorPane {
public:
    static constexpr uint32_t WaitingName = 0xB4F5BE7D, OnTurnName = 0xC84DFFB2;
    static constexpr uint32_t OnTurnScore = 0xBE4DFFB2, WaitingScore = 0xAFE1FFE1;
    static constexpr uint32_t MaxPoints = 999;

    void Create() override;
    void Update() override;
    void SetTurn(uint32_t player);
    void SetScore(uint32_t player, uint32_t points);

    // The bead places on the board, by units (1 to 19) and twenties (1 to 7); 0 for none.
    static int32_t UnitsX(uint32_t units);
    static int32_t TwentiesX(uint32_t twenties);

    UICellObject* GetNames() const { return m_names; }
    UICellObject* GetUnitsMark(uint32_t player) const { return m_units[player & 1]; }
    UICellObject* GetTwentiesMark(uint32_t player) const { return m_twenties[player & 1]; }
    UICellObject* GetTurnMark(uint32_t player) const { return m_turn[player & 1]; }
    UICellObject* GetScores() const { return m_scores; }

private:
    UICellObject* m_names = nullptr;
    UICellObject* m_units[2] = {nullptr, nullptr};
    UICellObject* m_twenties[2] = {nullptr, nullptr};
    UICellObject* m_turn[2] = {nullptr, nullptr};
    UICellObject* m_scores = nullptr;
};
