// The pool score board (eight-ball, straight pool, nine-ball): the players' names with the one on turn
// lit, the balls each has pocketed, and the balls pocketed while the table was open.
#pragma once

#include "engine3d/ui/UIMultiCellObject.h"
#include "game3d/hud/UserInterface.h"

class IndicatorPoolScore : public UserInterface::IndicatorPane {
public:
    static constexpr size_t RowCells = 9;
    // The last cell of a player's row is the turn mark.
    static constexpr size_t TurnMarkCell = 8;
    static constexpr uint32_t WaitingColour = 0xC3F5BE7D, OnTurnColour = 0xC84DFFB2;

    void Create() override;
    void Update() override;
    void SetTurn(uint32_t player);

    UICellObject* GetNames() const { return m_names; }
    UIMultiCellObject* GetRow(uint32_t player) const { return m_rows[player & 1]; }
    UICellObject* GetOpenedLabel() const { return m_openedLabel; }
    UIMultiCellObject* GetOpenRow() const { return m_openRow; }

private:
    UICellObject* m_names = nullptr;
    UIMultiCellObject* m_rows[2] = {nullptr, nullptr};
    UICellObject* m_openedLabel = nullptr;
    UIMultiCellObject* m_openRow = nullptr;
};
