// The base item of the lobby's screens: a rectangle on the virtual screen with a text, an image,
// colours, a font, a state and a hover fade. Resources are identifiers into the ResourceBinder.
#pragma once

#include "lobby/gui/ItemRect.h"

#include <cstdint>
#include <string>

namespace draw2d {
class Graphics;
}

namespace lobby {

class GroupControl;

namespace Style {
enum : uint32_t {
    Frame = 0x1,
    Text = 0x2,
    DottedLine = 0x8,
    Active = 0x10,
    Button = 0x20,
    Glow = 0x40,
    TextCentre = 0x100,
    TextRight = 0x200,
    TextMiddle = 0x1000,
    TextBottom = 0x2000,
    DashLeft = 0x10000,
    DashRight = 0x20000,
    DashTop = 0x40000,
    DashBottom = 0x80000,
    Embossed = 0x100000,
    Translucent = 0x200000,
    Shadowed = 0x400000,
    ThickFrame = 0x1000000,
    Password = 0x2000000,
    Transparent = 0x4000000,
};
}

namespace Notify {
enum : uint32_t { ClickOnPress = 0x1, OutsideOnRelease = 0x2, Parent = 0x10, DialogCommand = 0x20 };
}

enum ItemState { StateNormal = 0, StateHover = 1, StatePressed = 2, StateFocused = 3, StateDisabled = 4 };

class FrameItem {
public:
    struct Fade {
        bool running = false;
        float level = 0.0f;
    };

    FrameItem() = default;
    virtual ~FrameItem() = default;
    FrameItem(const FrameItem&) = delete;
    FrameItem& operator=(const FrameItem&) = delete;

    virtual void SetText(const std::string& text);
    virtual std::string GetText() const { return m_text; }
    virtual void SetAlignment(uint32_t alignment) { m_alignment = alignment; }
    virtual FrameItem* FindItem(int id);
    virtual void SetHover(bool on);
    virtual void SetPressed(bool on);
    virtual void SetFocused(bool on);
    virtual void ResetState();
    virtual void Paint(draw2d::Graphics& g, bool restoreBackground);
    virtual void Measure(const ItemRect& area);
    virtual void Layout(const ItemRect& area);
    virtual FrameItem* HitTest(int x, int y);
    virtual bool Click();
    virtual bool OnOutsideClick();
    virtual bool OnKey(int key, bool isCharacter);
    virtual bool OnChildCommand(int childId);
    virtual bool OnDrag(int dx, int dy);
    virtual void AfterPaint(draw2d::Graphics& g);
    virtual bool Contains(const FrameItem* item) const { return item == this; }
    virtual FrameItem* NextFocusable(const FrameItem* current, bool& passed);

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void SetSize(uint32_t sizeMode, int width, int height);
    void SetStyle(uint32_t bits, bool add);
    bool HasStyle(uint32_t bits) const { return (m_style & bits) != 0; }
    uint32_t GetStyle() const { return m_style; }
    void SetOffset(int dx, int dy, bool add);
    void SetNotify(uint32_t bits) { m_notify = bits; }
    bool HasNotify(uint32_t bits) const { return (m_notify & bits) != 0; }
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    // Returns the previous disabled flag.
    bool SetDisabled(bool disabled);
    bool IsDisabled() const { return m_state == StateDisabled; }
    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    void SetDraggable(bool draggable);
    bool IsDraggable() const { return m_dragging; }
    bool IsTabStop() const { return m_tabStop; }
    int GetState() const { return m_state; }
    const Fade& GetFade() const { return m_fade; }
    const ItemRect& GetRect() const { return m_rect; }
    uint32_t GetAlignment() const { return m_alignment; }
    uint32_t GetSizeMode() const { return m_sizeMode; }
    int OffsetX() const { return m_dx; }
    int OffsetY() const { return m_dy; }
    void SetParent(GroupControl* parent) { m_parent = parent; }
    GroupControl* GetParent() const { return m_parent; }

    // Resource identifiers the screens set directly (ResourceBinder; 0 = none).
    int colourSet = 0;
    int fontSet = 0;
    int image = 0;
    int fillSet = 0;
    int fontSize = 2;

protected:
    // Draws the part of the nearest ancestor's image (the item's own first, unless it is
    // transparent) that lies under the item.
    void PaintAncestorBackground(draw2d::Graphics& g) const;
    void StopFade();
    // Moves the fade one animation step towards the hover state.
    void StepFade();
    // The text as drawn: asterisks for a password item.
    std::string DisplayText() const;

    std::string m_text;
    ItemRect m_rect;
    bool m_tabStop = false;

private:
    void PaintText(draw2d::Graphics& g);

    int m_id = 0;
    bool m_visible = true;
    uint32_t m_style = 0;
    uint32_t m_alignment = 0;
    uint32_t m_sizeMode = 0;
    uint32_t m_notify = 0;
    int m_dx = 0;
    int m_dy = 0;
    GroupControl* m_parent = nullptr;
    int m_state = StateNormal;
    Fade m_fade;
    bool m_selected = false;
    bool m_dragging = false;
};

}  // namespace lobby
