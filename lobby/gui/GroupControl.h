// A container item: children laid out in a row, a column or on top of each other, and searched,
// painted and focused in insertion order.
#pragma once

#include "lobby/gui/FrameItem.h"

#include <vector>

namespace lobby {

class GroupControl : public FrameItem {
public:
    explicit GroupControl(bool ownsChildren = false) : m_ownsChildren(ownsChildren) {}
    ~GroupControl() override;

    FrameItem* FindItem(int id) override;
    void ResetState() override;
    void Paint(draw2d::Graphics& g, bool restoreBackground) override;
    void Measure(const ItemRect& area) override;
    void Layout(const ItemRect& area) override;
    FrameItem* HitTest(int x, int y) override;
    bool Contains(const FrameItem* item) const override;
    FrameItem* NextFocusable(const FrameItem* current, bool& passed) override;

    // With applySpacing, every child but the first gets the group's spacing added to its offset.
    void AddChild(FrameItem* item, bool applySpacing);
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    FrameItem* GetChild(int index) const;
    void SetChildText(int index, const std::string& text);
    void SetSpacing(int dx, int dy);
    void SetMargins(int x, int y);
    void SetOpaque(bool opaque) { m_opaque = opaque; }

protected:
    // The children's rectangles as laid out by FrameItem::Layout, one after another.
    void LayoutChildren(const ItemRect& area, bool stack);

    std::vector<FrameItem*> m_children;

private:
    bool m_ownsChildren;
    int m_spacingX = 0;
    int m_spacingY = 0;
    int m_marginX = 0;
    int m_marginY = 0;
    bool m_opaque = false;
};

}  // namespace lobby
