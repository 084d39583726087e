// How text is placed in its layout rectangle.
#pragma once

namespace draw2d {

enum class TextAlign { Near, Center, Far };

struct StringFormat {
    TextAlign alignment = TextAlign::Near;  // across the line
    TextAlign lineAlignment = TextAlign::Near;  // of the lines in the rectangle's height
    bool ellipsis = false;  // trim what does not fit with "…"
    bool noWrap = false;  // one line per paragraph
};

}  // namespace draw2d
