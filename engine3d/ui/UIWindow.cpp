/*
 * Keeps a window's rectangle, layout flags, state bits and elements. Create records the flags and
 * offsets. AddElement takes elements in window coordinates and moves them to screen pixels. Align
 * later places the rectangle against a parent and moves every element by how far the window moved.
 */
#include "engine3d/ui/UIWindow.h"

#include "engine3d/ui/UIEvent.h"
#include "engine3d/ui/UIFrameWork.h"
#include "platform/win/Messages.h"

#include <algorithm>

bool UIWindow::Create(uint32_t flags, int32_t offsetX, int32_t offsetY, const UIRect& rect) {
    m_flags = flags;
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    m_rect = rect;
    // A zero size is accepted only when some bit of the matching width or height rule is set; the
    // values are stored even when false is returned.
    if (rect.width == 0 && (flags & WidthMask) == 0)
        return false;
    if (rect.height == 0 && (flags & HeightMask) == 0)
        return false;
    return true;
}

// A plain window's hot key opens it while the interface is closed.
int UIWindow::MsgProc(win::UINT message, win::WPARAM wParam, win::LPARAM) {
    if (message != win::WM_KEYDOWN && message != win::WM_SYSKEYDOWN)
        return NotHandled;
    // The hot key opens only a window not yet open, and only while the interface is not modal; a
    // hot key of 0 never matches.
    if (m_hotKey == 0 || wParam != m_hotKey || HasState(StateOpen) || UIFrameWork::Instance().IsModal())
        return NotHandled;
    UIFrameWork::Instance().PostEvent({UIEventWindowKey, m_id, "", 0});
    SetVisible(true);
    SetState(StateOpen);
    return HandledOpen;
}

void UIWindow::AddElement(UIElement* element) {
    if (!element)
        return;
    m_elements.push_back(element);
    const UIRect r = element->GetRect();
    // An element at x 10 with width 50 makes an automatic width at least 60, measured before the
    // element moves into screen pixels.
    if ((m_flags & WidthMask) == AutoWidth)
        m_rect.width = std::max(m_rect.width, r.x + r.width);
    if ((m_flags & HeightMask) == AutoHeight)
        m_rect.height = std::max(m_rect.height, r.y + r.height);
    element->MoveBy(m_rect.x, m_rect.y);
}

void UIWindow::Align(const UIRect& parent) {
    const int32_t oldX = m_rect.x, oldY = m_rect.y;
    // Sizes come from the parent before the anchors, so right and centre placements use the final
    // size. A right anchor with parent 0 to 800, offset 10 and width 200 gives x = 590.
    if ((m_flags & WidthMask) == ParentWidth)
        m_rect.width = parent.width;
    if ((m_flags & HeightMask) == ParentHeight)
        m_rect.height = parent.height;
    switch (m_flags & AnchorXMask) {
        case AnchorLeft:
            m_rect.x = parent.x + m_offsetX;
            break;
        case AnchorRight:
            m_rect.x = parent.x + parent.width - m_offsetX - m_rect.width;
            break;
        case AnchorCentreX:
            m_rect.x = parent.x + (parent.width - m_rect.width) / 2 + m_offsetX;
            break;
        default:
            break;
    }
    switch (m_flags & AnchorYMask) {
        case AnchorTop:
            m_rect.y = parent.y + m_offsetY;
            break;
        case AnchorBottom:
            m_rect.y = parent.y + parent.height - m_offsetY - m_rect.height;
            break;
        case AnchorCentreY:
            m_rect.y = parent.y + (parent.height - m_rect.height) / 2 + m_offsetY;
            break;
        default:
            break;
    }
    for (UIElement* element : m_elements)
        element->MoveBy(m_rect.x - oldX, m_rect.y - oldY);
}

void UIWindow::SetVisible(bool on) {
    if (m_group)
        m_group->SetEnabled(on);
}

void UIWindow::SetSize(int32_t width, int32_t height) {
    m_rect.width = width;
    m_rect.height = height;
}

bool UIWindow::SetState(uint32_t bits) {
    const bool anyClear = (m_state & bits) != bits;
    m_state |= bits;
    return anyClear;
}

bool UIWindow::ClearState(uint32_t bits) {
    const bool anySet = (m_state & bits) != 0;
    m_state &= ~bits;
    return anySet;
}
