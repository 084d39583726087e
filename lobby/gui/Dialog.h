// A screen or message box: the whole virtual screen with its items, keys (Tab, Enter), a default
// item, and unless it is a box, the window buttons at its top-right corner.
#pragma once

#include "lobby/gui/GroupControl.h"

namespace lobby {

namespace DialogStyle {
enum : uint32_t { Box = 0x1 };
}

class Dialog : public GroupControl {
public:
    // The close and window-mode buttons.
    class SysMenu : public GroupControl {
    public:
        SysMenu();
        bool OnChildCommand(int childId) override;
        void Show(bool show);

    private:
        FrameItem m_windowMode;
        FrameItem m_close;
    };

    explicit Dialog(uint32_t style = 0);

    void Layout(const ItemRect& area) override;
    bool OnKey(int key, bool isCharacter) override;

    virtual void OnCommand(FrameItem* item);
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnPainted() {}
    virtual void OnItemChanged(FrameItem*) {}
    // The list operations receive the list control (the lists derive from GroupControl).
    virtual void OnListSelect(FrameItem* list) { OnCommand(list); }
    virtual void OnListPrevPage(FrameItem*) {}
    virtual void OnListNextPage(FrameItem*) {}
    virtual void OnListHeader(FrameItem*, int) {}
    virtual void OnResized() {}
    virtual void OnSizing() {}
    virtual void OnClose() {}
    virtual void OnActivate(Dialog* previous);

    void SetDefaultItem(int id) { m_defaultItem = id; }
    bool HasStyle(uint32_t bits) const { return (m_dialogStyle & bits) != 0; }
    Dialog* GetPrevious() const { return m_previous; }
    // Shows or hides the window buttons; false for a box, which has none.
    bool ShowSysMenu(bool show);
    void SetItemDisabled(int id, bool disabled, bool repaint);

private:
    Dialog* m_previous = nullptr;
    int m_defaultItem = -1;
    uint32_t m_dialogStyle;
    SysMenu m_sysMenu;
};

}  // namespace lobby
