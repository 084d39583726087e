/*
 * Keeps every window in one tree whose top node holds the desktop, and the desktop's open state
 * stands for the interface being open. Windows are opened and closed through that state, and the
 * tree is walked in order to route messages and to lay windows out. Events wait in a first-in,
 * first-out queue until PopEvent takes them.
 */
#include "engine3d/ui/UIFrameWork.h"

#include "engine3d/render/RenderContext.h"
#include "engine3d/render/SceneController.h"
#include "platform/gfx/Effect.h"
#include "platform/win/Messages.h"

UIFrameWork::~UIFrameWork() { Release(); }

void UIFrameWork::Release() {
    if (!empty())
        ForEach(top(), root(), [](UIWindow* window) { delete window; });
    Clear();
    m_events.clear();
}

void UIFrameWork::Create() {
    RenderGroup* group = SceneController::Instance().CreateGroup(nullptr, "");
    group->SetTechnique("RenderUIElement");
    group->SetBeginFlags(gfx::D3DXFX_DONOTSAVESHADERSTATE);
    auto* desktop = new UIDesktop(group);
    // The desktop starts closed, so the interface starts closed.
    desktop->ClearState(UIWindow::StateOpen);
    cstree::Insert(root(), desktop);
}

UIDesktop* UIFrameWork::GetDesktop() { return empty() ? nullptr : static_cast<UIDesktop*>(top()->value); }

RenderGroup* UIFrameWork::GroupFor(UIWindow* parent, bool ownGroup) {
    RenderGroup* group = (parent ? parent : GetDesktop())->GetRenderGroup();
    return ownGroup ? SceneController::Instance().CreateGroup(group, "") : group;
}

cstree<UIWindow*>::node* UIFrameWork::Insert(UIWindow* parent, UIWindow* window) {
    node* parentNode = parent ? Find(parent) : top();
    // A parent not found in the tree falls back to the desktop, as a null parent does.
    if (parentNode == root())
        parentNode = top();
    return cstree::Insert(parentNode, window);
}

bool UIFrameWork::IsModal() { return !empty() && GetDesktop()->HasState(UIWindow::StateOpen); }

void UIFrameWork::ShowInterface(bool open) {
    RenderContext::Instance().SetCursorVisible(open);
    if (m_playControl)
        m_playControl->LockCursor(!open);
}

bool UIFrameWork::MsgProc(win::HWND, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (empty())
        return false;
    UIDesktop* desktop = GetDesktop();
    const bool open = desktop->HasState(UIWindow::StateOpen);
    // With the interface closed, only key-down and character messages reach the windows, so a hot
    // key can still act.
    if (!open && message != win::WM_KEYDOWN && message != win::WM_CHAR && message != win::WM_SYSKEYDOWN)
        return false;
    for (node* n = top(); n != root();) {
        UIWindow* window = n->value;
        if (open && !window->HasState(UIWindow::StateOpen)) {
            // While the interface is open, a closed window and all its children are passed over.
            n = NextSkippingChildren(n);
            continue;
        }
        const int answer = window->MsgProc(message, wParam, lParam);
        if (answer != UIWindow::NotHandled) {
            // A closed interface lets the game see what a window handled, unless it opens now.
            if (!open && answer == UIWindow::Handled)
                return false;
            // Otherwise the desktop is set open, and the cursor is shown only when that set
            // returns true.
            if (desktop->SetState(UIWindow::StateOpen))
                ShowInterface(true);
            return true;
        }
        n = Next(n);
    }
    // An open interface keeps even unhandled messages from the game.
    return open;
}

void UIFrameWork::OpenWindow(UIWindow* window) {
    if (empty() || !window)
        return;
    GetDesktop()->SetState(UIWindow::StateOpen);
    // Only the desktop's direct children are closed; the window itself is shown only when its open
    // state changes.
    CloseOtherWindows(window);
    if (window->SetState(UIWindow::StateOpen))
        window->SetVisible(true);
    ShowInterface(true);
}

void UIFrameWork::CloseWindow(UIWindow* window) {
    if (empty() || !window)
        return;
    // Closing any window also closes the whole interface, whatever other windows are open.
    GetDesktop()->ClearState(UIWindow::StateOpen);
    window->ClearState(UIWindow::StateOpen);
    window->SetVisible(false);
    ShowInterface(false);
}

void UIFrameWork::CloseOtherWindows(UIWindow* except) {
    if (empty())
        return;
    for (node* child = top()->child; child; child = child->next) {
        UIWindow* window = child->value;
        if (window == except || !window->HasState(UIWindow::StateOpen))
            continue;
        window->ClearState(UIWindow::StateOpen);
        window->SetVisible(false);
    }
}

UIWindow* UIFrameWork::GetTopWindow(UIWindow* window) {
    if (empty())
        return window;
    node* n = Find(window);
    if (n == root())
        return window;
    // Climbs until the node's parent is the desktop. A window not in the tree, or the desktop
    // itself, comes back unchanged.
    while (n->parent != top() && n != top())
        n = n->parent;
    return n->value;
}

void UIFrameWork::Layout() {
    if (empty())
        return;
    const gfx::D3DSURFACE_DESC& backBuffer = RenderContext::Instance().GetBackBufferDesc();
    GetDesktop()->SetSize(int32_t(backBuffer.Width), int32_t(backBuffer.Height));
    // Each window below the desktop is aligned to its parent's rectangle, starting from the newly
    // sized desktop.
    for (node* n = top()->child ? top()->child : root(); n != root(); n = Next(n))
        n->value->Align(n->parent->value->GetRect());
}

bool UIFrameWork::OnResetDevice() {
    Layout();
    return true;
}

bool UIFrameWork::PopEvent(UIEvent& event) {
    if (m_events.empty())
        return false;
    event = std::move(m_events.front());
    m_events.pop_front();
    return true;
}
