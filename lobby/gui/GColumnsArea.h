// The columns of a list side by side (and a scrolling list's slider): it restores its own background
// and paints its cells over it without restoring theirs.
#pragma once

#include "lobby/gui/GroupControl.h"

namespace lobby {

class GColumnsArea : public GroupControl {
public:
    GColumnsArea() : GroupControl(true) {}

    void Paint(draw2d::Graphics& g, bool restoreBackground) override;
};

}  // namespace lobby
