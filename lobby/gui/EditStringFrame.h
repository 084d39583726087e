// A single-line text field: typed characters up to a maximum length, a caret moved by the keys,
// scrolling when fewer characters are visible than it holds, and a slanted caret while focused.
#pragma once

#include "lobby/gui/FrameItem.h"

namespace lobby {

class EditStringFrame : public FrameItem {
public:
    // A maximum length of 0 or less keeps the default of 20.
    explicit EditStringFrame(int maxLength = 0);

    void SetText(const std::string& text) override;
    void SetFocused(bool on) override;
    void Paint(draw2d::Graphics& g, bool restoreBackground) override;
    bool OnKey(int key, bool isCharacter) override;
    void AfterPaint(draw2d::Graphics& g) override;

    // 0 or less restores the maximum length; a larger number is cut to it.
    void SetVisibleLength(int length);
    int GetCaret() const { return m_caret; }
    int GetFirstVisible() const { return m_firstVisible; }

private:
    bool OnCharacter(unsigned char c);
    bool OnKeyDown(int key);
    void UpdateScroll();
    int CaretX(draw2d::Graphics& g) const;

    static constexpr int kDefaultMaxLength = 20;

    int m_caret = 0;
    int m_maxLength;
    int m_visibleLength;
    int m_firstVisible = 0;
};

}  // namespace lobby
