// One part of the vertical slider: the up arrow, the down arrow or the thumb, a 16 x 16 button that
// draws its shape and reports press, release and drag to its slider.
#pragma once

#include "lobby/gui/FrameItem.h"

namespace draw2d {
class Path;
}

namespace lobby {

class GSliderButton : public FrameItem {
public:
    enum Type { Up = 0, Down = 1, Thumb = 2 };
    static constexpr int kSize = 16;

    explicit GSliderButton(Type type);

    // Both report to the slider before the state changes: a press as id | 1, the end of a press as id | 2.
    void SetHover(bool on) override;
    void SetPressed(bool on) override;
    // Painted inside its rounded frame.
    void Paint(draw2d::Graphics& g, bool restoreBackground) override;
    // Moves the button by dy along the slider's track and reports id | 3 when it moved.
    bool OnDrag(int dx, int dy) override;
    void AfterPaint(draw2d::Graphics& g) override;

    // Puts the top at y, kept on the slider's track; false when it did not move.
    bool MoveTo(int y);
    Type GetType() const { return m_type; }

private:
    void AddShape(draw2d::Path& path) const;
    void Report(int event);

    Type m_type;
};

}  // namespace lobby
