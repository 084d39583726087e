#include "engine3d/ui/UIWindow.h"

#include "engine3d/ui/UIEvent.h"
#include "engine3d/ui/UIFrameWork.h"
#include "platform/win/Messages.h"

#include <algorithm>

bool UIWindow::Create(uint32_t flags, int32_t offsetX, int32_t offsetY, const UIRect& rect) {
    flags_ = flags;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    rect_ = rect;
    if (rect.width == 0 && (flags & WidthMask) == 0) return false;
    if (rect.height == 0 && (flags & HeightMask) == 0) return false;
    return true;
}

// A plain window's hot key opens it while the interface is closed.
int UIWindow::MsgProc(win::UINT message, win::WPARAM wParam, win::LPARAM) {
    if (message != win::WM_KEYDOWN && message != win::WM_SYSKEYDOWN) return NotHandled;
    if (hotKey_ == 0 || wParam != hotKey_ || HasState(StateOpen) || UIFrameWork::Instance().IsModal()) return NotHandled;
    UIFrameWork::Instance().PostEvent({UIEventWindowKey, id_, "", 0});
    SetVisible(true);
    SetState(StateOpen);
    return HandledOpen;
}

void UIWindow::AddElement(UIElement* element) {
    if (!element) return;
    elements_.push_back(element);
    const UIRect r = element->GetRect();
    if ((flags_ & WidthMask) == AutoWidth) rect_.width = std::max(rect_.width, r.x + r.width);
    if ((flags_ & HeightMask) == AutoHeight) rect_.height = std::max(rect_.height, r.y + r.height);
    element->MoveBy(rect_.x, rect_.y);
}

void UIWindow::Align(const UIRect& parent) {
    const int32_t oldX = rect_.x, oldY = rect_.y;
    if ((flags_ & WidthMask) == ParentWidth) rect_.width = parent.width;
    if ((flags_ & HeightMask) == ParentHeight) rect_.height = parent.height;
    switch (flags_ & AnchorXMask) {
    case AnchorLeft: rect_.x = parent.x + offsetX_; break;
    case AnchorRight: rect_.x = parent.x + parent.width - offsetX_ - rect_.width; break;
    case AnchorCentreX: rect_.x = parent.x + (parent.width - rect_.width) / 2 + offsetX_; break;
    default: break;
    }
    switch (flags_ & AnchorYMask) {
    case AnchorTop: rect_.y = parent.y + offsetY_; break;
    case AnchorBottom: rect_.y = parent.y + parent.height - offsetY_ - rect_.height; break;
    case AnchorCentreY: rect_.y = parent.y + (parent.height - rect_.height) / 2 + offsetY_; break;
    default: break;
    }
    for (UIElement* element : elements_) element->MoveBy(rect_.x - oldX, rect_.y - oldY);
}

void UIWindow::SetVisible(bool on) {
    if (group_) group_->SetEnabled(on);
}

void UIWindow::SetSize(int32_t width, int32_t height) {
    rect_.width = width;
    rect_.height = height;
}

bool UIWindow::SetState(uint32_t bits) {
    const bool anyClear = (state_ & bits) != bits;
    state_ |= bits;
    return anyClear;
}

bool UIWindow::ClearState(uint32_t bits) {
    const bool anySet = (state_ & bits) != 0;
    state_ &= ~bits;
    return anySet;
}
