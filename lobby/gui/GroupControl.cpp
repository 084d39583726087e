/*
 * Handles each item operation on the group and passes it to the children in insertion order.
 * Search, focus and containment ask the group first. Hit testing asks the children first, so a
 * child wins over its group. An opaque group hides its children from search, hit testing,
 * containment and focus, but still paints, measures and lays them out. Measure can shrink-wrap the
 * group around its children. Layout hands each child the area left by the ones before it when the
 * alignment asks for a row or a column.
 */
#include "lobby/gui/GroupControl.h"

#include <algorithm>

namespace lobby {

namespace {
constexpr uint32_t kRow = 0x100;
constexpr uint32_t kColumn = 0x200;
}  // namespace

GroupControl::~GroupControl() {
    // Only a group built with ownsChildren deletes its children; others, such as the slider with
    // its member buttons, leave them alone.
    if (m_ownsChildren)
        for (FrameItem* child : m_children)
            delete child;
}

FrameItem* GroupControl::FindItem(int id) {
    if (FrameItem* self = FrameItem::FindItem(id))
        return self;
    if (m_opaque)
        return nullptr;
    for (FrameItem* child : m_children)
        if (FrameItem* found = child->FindItem(id))
            return found;
    return nullptr;
}

void GroupControl::ResetState() {
    FrameItem::ResetState();
    for (FrameItem* child : m_children)
        child->ResetState();
}

void GroupControl::Paint(draw2d::Graphics& g, bool restoreBackground) {
    // The group's own background is restored only when it has a frame, while the children get the
    // caller's flag unchanged.
    FrameItem::Paint(g, restoreBackground && HasStyle(Style::Frame));
    for (FrameItem* child : m_children)
        child->Paint(g, restoreBackground);
}

void GroupControl::Measure(const ItemRect& area) {
    FrameItem::Measure(area);
    // Children are measured against the group's rectangle as the base measure left it, before any
    // shrink-wrap below.
    for (FrameItem* child : m_children)
        child->Measure(m_rect);
    const uint32_t mode = GetSizeMode();
    // The low four bits pick the width rule: 4 takes the widest child, 8 adds up the children's
    // widths and offsets as for a row. The next four bits do the same for height. Example:
    // children 30 and 40 wide, offsets 0 and 5, margin 10 give 50 under rule 4 and 85 under rule
    // 8.
    if ((mode & 0xF) == 4 || (mode & 0xF) == 8) {
        int width = 0;
        for (FrameItem* child : m_children)
            width = (mode & 0xF) == 4 ? std::max(width, child->GetRect().width)
                                      : width + child->GetRect().width + child->OffsetX();
        m_rect.width = width + m_marginX;
    }
    if ((mode & 0xF0) == 0x40 || (mode & 0xF0) == 0x80) {
        int height = 0;
        for (FrameItem* child : m_children)
            height = (mode & 0xF0) == 0x40 ? std::max(height, child->GetRect().height)
                                           : height + child->GetRect().height + child->OffsetY();
        m_rect.height = height + m_marginY;
    }
}

void GroupControl::Layout(const ItemRect& area) {
    FrameItem::Layout(area);
    LayoutChildren(m_rect, true);
}

void GroupControl::LayoutChildren(const ItemRect& area, bool stack) {
    ItemRect running = area;
    // Without stack, or with neither bit set, every child gets the whole area and they lie on top
    // of each other.
    const uint32_t stacking = stack ? GetAlignment() & (kRow | kColumn) : 0;
    for (FrameItem* child : m_children) {
        child->Layout(running);
        if (stacking == kRow) {
            // In a row, each child's width plus its offset is taken off the left of the area given
            // to the next child.
            const int used = child->GetRect().width + child->OffsetX();
            running.x += used;
            running.width -= used;
        } else if (stacking == kColumn) {
            const int used = child->GetRect().height + child->OffsetY();
            running.y += used;
            running.height -= used;
        }
    }
}

FrameItem* GroupControl::HitTest(int x, int y) {
    // Children are tried first so that a click on a child finds the child, not the group beneath
    // it.
    if (!m_opaque)
        for (FrameItem* child : m_children)
            if (FrameItem* hit = child->HitTest(x, y))
                return hit;
    return FrameItem::HitTest(x, y);
}

bool GroupControl::Contains(const FrameItem* item) const {
    if (FrameItem::Contains(item))
        return true;
    if (m_opaque)
        return false;
    return std::any_of(m_children.begin(), m_children.end(),
                       [item](const FrameItem* child) { return child->Contains(item); });
}

FrameItem* GroupControl::NextFocusable(const FrameItem* current, bool& passed) {
    if (FrameItem* self = FrameItem::NextFocusable(current, passed))
        return self;
    if (m_opaque)
        return nullptr;
    for (FrameItem* child : m_children)
        if (FrameItem* next = child->NextFocusable(current, passed))
            return next;
    return nullptr;
}

void GroupControl::AddChild(FrameItem* item, bool applySpacing) {
    if (!item)
        return;
    if (applySpacing && !m_children.empty())
        item->SetOffset(m_spacingX, m_spacingY, true);
    item->SetParent(this);
    m_children.push_back(item);
}

FrameItem* GroupControl::GetChild(int index) const {
    // An index out of range gives null, which SetChildText checks.
    return index >= 0 && index < ChildCount() ? m_children[static_cast<size_t>(index)] : nullptr;
}

void GroupControl::SetChildText(int index, const std::string& text) {
    if (FrameItem* child = GetChild(index))
        child->SetText(text);
}

void GroupControl::SetSpacing(int dx, int dy) {
    m_spacingX = dx;
    m_spacingY = dy;
}

void GroupControl::SetMargins(int x, int y) {
    m_marginX = x;
    m_marginY = y;
}

}  // namespace lobby
