// The vertical scroll bar of a scrolling list: two arrows and a thumb on a track, with auto-repeat
// while an arrow or the track is held. It reports to its parent: 0x2000 one line up, 0x3000 one line
// down, 0x4000 the position changed (GetPosition).
#pragma once

#include "lobby/gui/GSliderButton.h"
#include "lobby/gui/GroupControl.h"

#include <cstdint>

namespace lobby {

class GSlider : public GroupControl {
public:
    static constexpr int kLineUp = 0x2000;
    static constexpr int kLineDown = 0x3000;
    static constexpr int kThumbMoved = 0x4000;
    static constexpr uint32_t kArrowRepeatMs = 50;
    static constexpr uint32_t kTrackRepeatMs = 150;

    // page: how many positions one view shows.
    explicit GSlider(int page);
    ~GSlider() override;

    // After a thumb move only the track is repainted.
    void Paint(draw2d::Graphics& g, bool restoreBackground) override;
    void Layout(const ItemRect& area) override;
    // A press on the track: a page towards the mouse (to the mouse when that is nearer), repeated
    // while the button is held.
    bool Click() override;
    bool OnChildCommand(int childId) override;

    // last: the highest position of the content; the position is kept in 0 .. last - page + 1.
    void SetRange(int last, int position);
    int GetPosition() const { return m_position; }
    // A slider whose content fits its page, or that is too low for a track, takes no input.
    bool IsActive() const { return HasTrack() && m_last >= m_page; }
    const GSliderButton& GetThumb() const { return m_thumb; }
    const GSliderButton& GetUpArrow() const { return m_up; }
    const GSliderButton& GetDownArrow() const { return m_down; }

private:
    bool HasTrack() const;
    int MaxPosition() const;
    int TopFor(int position) const;
    int PositionFor(int top) const;
    void UpdateThumb();
    void SetPositionAndReport(int position);
    void StartRepeat(uint32_t intervalMs);
    bool RepeatStep();
    static void RepeatTick();

    GSliderButton m_up{GSliderButton::Up};
    GSliderButton m_down{GSliderButton::Down};
    GSliderButton m_thumb{GSliderButton::Thumb};
    int m_last = 0;
    int m_page;
    int m_position = 0;
    bool m_moved = false;
};

}  // namespace lobby
