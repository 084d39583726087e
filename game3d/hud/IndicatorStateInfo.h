// The three state lines above the bottom-right corner, filled from the bottom with the game's
// non-empty lines, and the ball-in-hand icon.
#pragma once

#include "game3d/hud/UserInterface.h"
#include "game3d/rules/PlayerRecord.h"

#include <array>
#include <string>

class IndicatorStateInfo : public UserInterface::IndicatorPane {
public:
    static constexpr uint32_t LineColours[3] = {0xC8DC3232, 0xC8C8C8C8, 0xC8D1A95B};

    IndicatorStateInfo() { m_perFrame = true; }
    void Create() override;
    void Update() override;
    // The game's state lines changed.
    void OnInfoComments();
    // Fills the cells from the bottom with the non-empty lines; the icon shows for the cue ball in hand.
    void ShowLines(const std::array<std::string, 3>& lines, CueBallPlacement placement);

    // Top to bottom.
    UICellObject* GetLine(size_t index) const { return index < 3 ? m_lines[index] : nullptr; }
    UICellObject* GetBallInHandIcon() const { return m_icon; }

private:
    UICellObject* m_lines[3] = {nullptr, nullptr, nullptr};
    UICellObject* m_icon = nullptr;
};
