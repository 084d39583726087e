/*
 * Implements the base GUI item: its state (normal, hover, pressed, focused, disabled), a hover
 * fade, painting of background, image, decorations and text from ResourceBinder resources, and
 * sizing and placement inside an area. Measure sets the size from the size mode and Layout then
 * places the rectangle by the alignment, centring and right-aligning with the width Measure left,
 * so Measure has to come first. SetHover starts the fade, and each paint of a Glow item's text
 * advances it one step, so it moves only as fast as the item is repainted. Clicks and child
 * commands climb the parent chain through OnChildCommand while each level has Notify::Parent.
 */
#include "lobby/gui/FrameItem.h"

#include "lobby/gui/GroupControl.h"
#include "lobby/gui/GuiManager.h"
#include "lobby/gui/ItemLooks.h"
#include "lobby/gui/ResourceBinder.h"
#include "platform/draw2d/Graphics.h"

#include <algorithm>

namespace lobby {

namespace {

// Floor for the fade step, so a fade still ends when the manager's animation step is zero or tiny.
constexpr float kMinFadeStep = 0.01f;
constexpr float kPasswordLayoutExtra = 20.0f;

}  // namespace

void FrameItem::SetText(const std::string& text) { m_text = text; }

FrameItem* FrameItem::FindItem(int id) { return id == m_id ? this : nullptr; }

// Disabled items ignore hover. The fade starts only on a real change, not when leaving the pressed
// state, and only for Glow items; a running fade keeps its level and just turns round, since
// StepFade takes its direction from m_state.
void FrameItem::SetHover(bool on) {
    if (IsDisabled())
        return;
    const int old = m_state;
    m_state = on ? StateHover : StateNormal;
    if (old == m_state || old == StatePressed || !HasStyle(Style::Glow))
        return;
    if (!m_fade.running) {
        // A fresh fade rises from 0 on hover and falls from 1 on leaving.
        m_fade.level = on ? 0.0f : 1.0f;
        m_fade.running = true;
    }
}

void FrameItem::SetPressed(bool on) {
    if (IsDisabled())
        return;
    // The fade is cut off so the pressed look shows at once; releasing returns to StateNormal, not
    // StateHover.
    StopFade();
    m_state = on ? StatePressed : StateNormal;
}

void FrameItem::SetFocused(bool on) {
    if (IsDisabled())
        return;
    // Losing focus also lands on StateNormal, whatever the hover was.
    StopFade();
    m_state = on ? StateFocused : StateNormal;
}

// Back to a plain normal item with no fade, drag or selection mark; a disabled item keeps all of
// these.
void FrameItem::ResetState() {
    if (IsDisabled())
        return;
    StopFade();
    m_state = StateNormal;
    m_dragging = false;
    m_selected = false;
}

void FrameItem::StopFade() {
    m_fade.running = false;
    m_fade.level = 0.0f;
}

// Moves the level by at least kMinFadeStep per call, up while hovered and down otherwise, and
// stops only once it overshoots: from 0.98 with step 0.05 it reaches 1.03, is clamped to 1.0 and
// the fade ends. Landing exactly on 1.0 or 0.0 needs one more call to stop.
void FrameItem::StepFade() {
    if (!m_fade.running)
        return;
    const float step = std::max(kMinFadeStep, GuiManager::Instance().GetAnimationStep());
    m_fade.level += m_state == StateHover ? step : -step;
    if (m_fade.level > 1.0f || m_fade.level < 0.0f) {
        m_fade.level = std::clamp(m_fade.level, 0.0f, 1.0f);
        m_fade.running = false;
    }
}

std::string FrameItem::DisplayText() const {
    // One asterisk per byte of the text, so a multibyte character shows as several.
    return HasStyle(Style::Password) ? std::string(m_text.size(), '*') : m_text;
}

void FrameItem::PaintAncestorBackground(draw2d::Graphics& g) const {
    ResourceBinder& binder = ResourceBinder::Instance();
    const FrameItem* owner = HasStyle(Style::Transparent) ? m_parent : this;
    // Ancestors whose image is unset or doesn't resolve are skipped; the first that resolves ends
    // the walk, even when its rectangle doesn't overlap the item's.
    for (; owner; owner = owner->m_parent) {
        const draw2d::Image* picture = owner->image ? binder.GetImage(owner->image, 0) : nullptr;
        if (!picture)
            continue;
        const ItemRect& a = owner->m_rect;
        // The image stays anchored at the ancestor's origin and only the overlap is drawn:
        // ancestor (0,0,100,50) and item (80,40,40,20) give the area (80,40,20,10).
        const int left = std::max(a.x, m_rect.x), top = std::max(a.y, m_rect.y);
        const int right = std::min(a.x + a.width, m_rect.x + m_rect.width);
        const int bottom = std::min(a.y + a.height, m_rect.y + m_rect.height);
        if (right > left && bottom > top)
            g.DrawImageArea(*picture, {static_cast<float>(a.x), static_cast<float>(a.y)},
                            ItemLooks::ToRectF({left, top, right - left, bottom - top}));
        return;
    }
}

// Background first: a selected item with a fill set is filled with its colour 2, after restoring
// what lies under it when that colour's top byte is not 0xFF; otherwise a visible item's image,
// index 1 while pressed; otherwise the ancestors' background. A hidden item stops after the
// background; a visible one then gets frame, dashed sides, dotted line, text and AfterPaint, in
// that order.
void FrameItem::Paint(draw2d::Graphics& g, bool restoreBackground) {
    ResourceBinder& binder = ResourceBinder::Instance();
    const draw2d::Image* picture = image ? binder.GetImage(image, m_state == StatePressed ? 1 : 0) : nullptr;
    if (m_selected && fillSet) {
        const uint32_t fill = binder.GetColor(fillSet, 2);
        if ((fill >> 24) != 0xFF && restoreBackground)
            PaintAncestorBackground(g);
        g.FillRect(ItemLooks::ToRectF(m_rect), draw2d::Brush::Solid(fill));
    } else if (picture && m_visible) {
        // Only a transparent image needs what lies beneath drawn first.
        if (restoreBackground && HasStyle(Style::Transparent))
            PaintAncestorBackground(g);
        g.DrawImage(*picture, ItemLooks::ToRectF(m_rect));
    } else if (restoreBackground) {
        PaintAncestorBackground(g);
    }
    if (!m_visible)
        return;
    if (HasStyle(Style::Frame))
        ItemLooks::DrawFrame(g, m_rect, binder.GetColor(colourSet, 2), HasStyle(Style::ThickFrame));
    if (HasStyle(Style::DashLeft | Style::DashRight | Style::DashTop | Style::DashBottom))
        ItemLooks::DrawDashedSides(g, m_rect, m_style, binder.GetColor(colourSet, 2));
    if (HasStyle(Style::DottedLine))
        ItemLooks::DrawDottedLine(g, m_rect, fontSize, binder.GetColor(colourSet, 2));
    if (HasStyle(Style::Text))
        PaintText(g);
    AfterPaint(g);
}

void FrameItem::PaintText(draw2d::Graphics& g) {
    ResourceBinder& binder = ResourceBinder::Instance();
    const draw2d::Font* font = fontSet ? binder.GetFont(fontSet, fontSize) : nullptr;
    const std::string text = DisplayText();
    // With nothing to draw the fade is still stepped, so it can end.
    if (!font || text.empty())
        return StepFade();
    // A pressed item takes the first of Embossed, Translucent (colour 0 at 0x64) and Shadowed that
    // it has; without any of them it falls through to normal drawing.
    if (m_state == StatePressed && HasStyle(Style::Embossed))
        return ItemLooks::DrawEmbossedText(g, text, *font, m_rect, m_style, binder.GetColor(colourSet, 0));
    if (m_state == StatePressed && HasStyle(Style::Translucent))
        return g.DrawString(text, *font, ItemLooks::ToRectF(m_rect), ItemLooks::TextFormat(m_style),
                            ItemLooks::WithAlpha(binder.GetColor(colourSet, 0), 0x64));
    if (m_state == StatePressed && HasStyle(Style::Shadowed))
        return ItemLooks::DrawShadowedText(g, text, *font, m_rect, m_style, binder.GetColor(colourSet, 0));
    // Disabled text is outlined in colour 3.
    if (m_state == StateDisabled)
        return ItemLooks::DrawOutlineText(g, text, *font, fontSize, m_rect, m_style, binder.GetColor(colourSet, 3));

    draw2d::RectF layout = ItemLooks::ToRectF(m_rect);
    if (HasStyle(Style::Password))
        layout.height += kPasswordLayoutExtra;
    const draw2d::StringFormat format = ItemLooks::TextFormat(m_style);
    // Colour 1 marks a selected item, colour 0 any other.
    uint32_t colour = binder.GetColor(colourSet, m_selected ? 1 : 0);
    // A Glow item steps its fade once per text paint and, while fading, asks the binder for colour
    // 0 at the fade level in place of the selection colour; at rest colour 1 shows hover. The glow
    // goes around the measured text, or the whole layout when the measured box is empty, at the
    // fade level or at full strength while hovered.
    if (HasStyle(Style::Glow)) {
        StepFade();
        const bool hovered = m_state == StateHover;
        colour =
            m_fade.running ? binder.GetColor(colourSet, 0, m_fade.level) : binder.GetColor(colourSet, hovered ? 1 : 0);
        if (hovered || m_fade.running) {
            draw2d::RectF box = g.MeasureString(text, *font, layout, format);
            if (box.IsEmpty())
                box = layout;
            ItemLooks::DrawGlow(g, box, m_fade.running ? m_fade.level : 1.0f);
        }
    }
    g.DrawString(text, *font, layout, format, colour);
}

// The low nibble of the size mode picks the width (1 image width, 2 area width), the high nibble
// the height (0x10 image height, 0x20 area height); other values keep the size given to SetSize.
// Mode 0x11 thus sizes the item to its image, or to 0 by 0 without one.
void FrameItem::Measure(const ItemRect& area) {
    const draw2d::Image* picture = image ? ResourceBinder::Instance().GetImage(image, 0) : nullptr;
    switch (m_sizeMode & 0xF) {
        case 1:
            m_rect.width = picture ? picture->Width() : 0;
            break;
        case 2:
            m_rect.width = area.width;
            break;
        default:
            break;
    }
    switch (m_sizeMode & 0xF0) {
        case 0x10:
            m_rect.height = picture ? picture->Height() : 0;
            break;
        case 0x20:
            m_rect.height = area.height;
            break;
        default:
            break;
    }
}

// The low nibble aligns across (1 centre, 2 left, 4 right), the high nibble down (0x10 middle,
// 0x20 top, 0x40 bottom); other values keep the position. A 40 wide item centred in an area at x
// 10 and 100 wide lands at 10 + 60 / 2 = 40.
void FrameItem::Layout(const ItemRect& area) {
    switch (m_alignment & 0xF) {
        case 1:
            m_rect.x = area.x + (area.width - m_rect.width) / 2;
            break;
        case 2:
            m_rect.x = area.x;
            break;
        case 4:
            m_rect.x = area.x + area.width - m_rect.width;
            break;
        default:
            break;
    }
    switch (m_alignment & 0xF0) {
        case 0x10:
            m_rect.y = area.y + (area.height - m_rect.height) / 2;
            break;
        case 0x20:
            m_rect.y = area.y;
            break;
        case 0x40:
            m_rect.y = area.y + area.height - m_rect.height;
            break;
        default:
            break;
    }
    // The offset is added after alignment, shifting the aligned position.
    m_rect.x += m_dx;
    m_rect.y += m_dy;
}

FrameItem* FrameItem::HitTest(int x, int y) { return m_rect.Contains(x, y) ? this : nullptr; }

// Without Notify::Parent or a parent the click goes unhandled and false comes back; otherwise the
// parent receives this item's id as a child command.
bool FrameItem::Click() { return HasNotify(Notify::Parent) && m_parent && m_parent->OnChildCommand(m_id); }

bool FrameItem::OnOutsideClick() { return HasNotify(Notify::Parent) && m_parent && m_parent->OnOutsideClick(); }

bool FrameItem::OnKey(int, bool) { return false; }

// Passes a child's id up unchanged, so a command climbs each level with Notify::Parent until one
// handles it.
bool FrameItem::OnChildCommand(int childId) {
    return HasNotify(Notify::Parent) && m_parent && m_parent->OnChildCommand(childId);
}

bool FrameItem::OnDrag(int, int) { return false; }

void FrameItem::AfterPaint(draw2d::Graphics&) {}

// The passed flag is shared across the walk: the current item sets it and yields nothing, after
// which the first enabled tab stop is returned; with no current item the first enabled tab stop
// wins. Visiting A, B, C in order with B current, A gives null, B sets passed and C is chosen.
FrameItem* FrameItem::NextFocusable(const FrameItem* current, bool& passed) {
    if (this == current) {
        passed = true;
        return nullptr;
    }
    if (m_tabStop && !IsDisabled() && (!current || passed))
        return this;
    return nullptr;
}

// These width and height stay in force on any axis whose size mode Measure doesn't handle.
void FrameItem::SetSize(uint32_t sizeMode, int width, int height) {
    m_sizeMode = sizeMode;
    m_rect.width = width;
    m_rect.height = height;
}

// Without add the bits replace the whole style.
void FrameItem::SetStyle(uint32_t bits, bool add) { m_style = add ? (m_style | bits) : bits; }

// With add the offset accumulates, otherwise it replaces the old one.
void FrameItem::SetOffset(int dx, int dy, bool add) {
    m_dx = add ? m_dx + dx : dx;
    m_dy = add ? m_dy + dy : dy;
}

// A real change cancels the fade and the drag flag.
void FrameItem::SetVisible(bool visible) {
    if (visible == m_visible)
        return;
    StopFade();
    m_dragging = false;
    m_visible = visible;
}

// Enabling always returns to StateNormal, whatever the state before disabling; disabling
// overwrites any state.
bool FrameItem::SetDisabled(bool disabled) {
    const bool was = IsDisabled();
    if (was == disabled)
        return was;
    StopFade();
    m_dragging = false;
    m_state = disabled ? StateDisabled : StateNormal;
    return was;
}

// Ignored while disabled, so a disabled item keeps its mark.
void FrameItem::SetSelected(bool selected) {
    if (!IsDisabled())
        m_selected = selected;
}

void FrameItem::SetDraggable(bool draggable) {
    // Likewise ignored while disabled.
    if (!IsDisabled())
        m_dragging = draggable;
}

}  // namespace lobby
