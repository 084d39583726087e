// A window of the interface framework: a rectangle laid out against its parent by anchors, the render
// group its elements are drawn in (visible exactly while the group is enabled), a hot key that opens
// it and the identifier its events carry. Buttons and text fields are its interactive kinds.
#pragma once

#include "engine3d/render/RenderGroup.h"
#include "engine3d/ui/UIElement.h"
#include "platform/win/Types.h"

#include <cstdint>
#include <vector>

class UIWindow {
public:
    // State bits.
    static constexpr uint32_t StateOpen = 1;
    static constexpr uint32_t StatePressed = 16;

    // Layout flags: anchors, and widths and heights taken from the elements or the parent.
    static constexpr uint32_t AnchorLeft = 0x1, AnchorRight = 0x2, AnchorCentreX = 0x3, AnchorXMask = 0xF;
    static constexpr uint32_t AnchorTop = 0x10, AnchorBottom = 0x20, AnchorCentreY = 0x30, AnchorYMask = 0xF0;
    static constexpr uint32_t AutoWidth = 0x100, ParentWidth = 0x200, WidthMask = 0xF00;
    static constexpr uint32_t AutoHeight = 0x1000, ParentHeight = 0x2000, HeightMask = 0xF000;

    // Message answers.
    static constexpr int NotHandled = 0, Handled = 1, HandledOpen = 2;

    explicit UIWindow(RenderGroup* group) : m_group(group) {}
    virtual ~UIWindow() = default;

    // False when a size is 0 and no width or height rule gives one. The rectangle's place is relative
    // to where the layout puts the window.
    virtual bool Create(uint32_t flags, int32_t offsetX, int32_t offsetY, const UIRect& rect);
    virtual int MsgProc(win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

    // The element's rectangle is relative to the window until added; afterwards it is in screen pixels.
    void AddElement(UIElement* element);
    void Align(const UIRect& parent);

    void SetVisible(bool on);
    RenderGroup* GetRenderGroup() const { return m_group; }
    const UIRect& GetRect() const { return m_rect; }
    void SetSize(int32_t width, int32_t height);
    const std::vector<UIElement*>& GetElements() const { return m_elements; }

    bool SetState(uint32_t bits);
    bool ClearState(uint32_t bits);
    bool HasState(uint32_t bits) const { return (m_state & bits) == bits; }
    void SetHotKey(uint32_t virtualKey) { m_hotKey = virtualKey; }
    uint32_t GetHotKey() const { return m_hotKey; }
    void SetId(int32_t id) { m_id = id; }
    int32_t GetId() const { return m_id; }

protected:
    uint32_t m_state = 0;
    uint32_t m_flags = 0;
    UIRect m_rect;
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
    RenderGroup* m_group;
    std::vector<UIElement*> m_elements;
    uint32_t m_hotKey = 0;
    int32_t m_id = 0;
};
