// The interface framework of the 3D module: every window in one tree under the desktop, the routing
// of the render window's keyboard and mouse messages to the windows before the game's input, whether
// the interface is open, the queue of UIEvent records, and the windows' layout on every device
// creation and reset.
#pragma once

#include "common/Singleton.h"
#include "engine3d/ui/IPlayControl.h"
#include "engine3d/ui/UIDesktop.h"
#include "engine3d/ui/UIEvent.h"
#include "engine3d/ui/UIWindow.h"
#include "engine3d/ui/cstree.h"

#include <deque>

class UIFrameWork : public Singleton<UIFrameWork>, public cstree<UIWindow*> {
public:
    ~UIFrameWork() override;

    // The interface's root group (drawn after the scene's groups) and the desktop drawing into it.
    void Create();

    // A window of kind W under parent (the desktop when null), drawing into the parent's group or,
    // with ownGroup, into a new group under it. The window has no rectangle until its Create.
    template <class W>
    W* CreateUIWindow(UIWindow* parent, bool ownGroup);

    // True when the message is taken, so the game's input must not see it.
    bool MsgProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

    void OpenWindow(UIWindow* window);
    void CloseWindow(UIWindow* window);
    bool IsModal();
    void CloseOtherWindows(UIWindow* except);
    UIWindow* GetTopWindow(UIWindow* window);
    UIDesktop* GetDesktop();

    void Layout();
    bool OnResetDevice();

    void PostEvent(const UIEvent& event) { m_events.push_back(event); }
    bool PopEvent(UIEvent& event);

    // The game's input; none until the game sets it.
    void SetPlayControl(IPlayControl* control) { m_playControl = control; }
    IPlayControl* GetPlayControl() const { return m_playControl; }

    // Frees every window, the tree and the queue (the elements stay with the render tree); the
    // framework starts again empty.
    void Release();

protected:
    UIFrameWork() = default;

private:
    node* Insert(UIWindow* parent, UIWindow* window);
    RenderGroup* GroupFor(UIWindow* parent, bool ownGroup);
    void ShowInterface(bool open);

    std::deque<UIEvent> m_events;
    IPlayControl* m_playControl = nullptr;
};

template <class W>
W* UIFrameWork::CreateUIWindow(UIWindow* parent, bool ownGroup) {
    if (empty())
        Create();
    W* window = new W(GroupFor(parent, ownGroup));
    Insert(parent, window);
    return window;
}
