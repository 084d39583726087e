/*
 * Each button takes its id and alignment from kParts by its type and sizes itself to kSize by
 * kSize. It turns its hover, press and drag changes into id | event reports to its parent slider.
 * OnDrag and the slider's UpdateThumb both move the button through MoveTo, which keeps its top on
 * the track between the arrows. Painting is clipped to the rounded frame path, and AfterPaint then
 * draws the arrow or thumb shape on top: filled when pressed, outlined otherwise.
 */
#include "lobby/gui/GSliderButton.h"

#include "lobby/gui/GroupControl.h"
#include "lobby/gui/ItemLooks.h"
#include "lobby/gui/ResourceBinder.h"
#include "platform/draw2d/Graphics.h"
#include "platform/draw2d/Path.h"

#include <algorithm>

namespace lobby {

namespace {

// These must equal the event numbers GSlider uses to decode the reports.
constexpr int kPressed = 1;
constexpr int kReleased = 2;
constexpr int kDragged = 3;
// The track lies between the two arrows, and the thumb is as high as an arrow.
constexpr int kTrackInset = GSliderButton::kSize;
constexpr int kTrackEndGap = 2 * GSliderButton::kSize;

struct Part {
    int id;
    uint32_t alignment;
};

// Indexed by Type, so the entries must stay in the enum's order Up, Down, Thumb; the ids equal
// GSlider's kLineUp, kLineDown and kThumbMoved.
constexpr Part kParts[] = {{0x2000, 0x21}, {0x3000, 0x41}, {0x4000, 0x11}};

}  // namespace

GSliderButton::GSliderButton(Type type) : m_type(type) {
    const Part& part = kParts[type];
    SetId(part.id);
    SetAlignment(part.alignment);
    SetSize(0, kSize, kSize);
    SetStyle(Style::Frame | Style::Active | Style::Button | Style::ThickFrame, false);
    colourSet = 17;
}

void GSliderButton::Report(int event) {
    if (GetParent())
        GetParent()->OnChildCommand(GetId() | event);
}

void GSliderButton::SetHover(bool on) {
    // The slider treats kReleased on the thumb as the end of a drag, so it is sent while the state
    // still reads pressed, before FrameItem::SetHover changes it.
    if (!IsDisabled() && GetState() == StatePressed)
        Report(kReleased);
    FrameItem::SetHover(on);
}

void GSliderButton::SetPressed(bool on) {
    // Only the start of a press is reported here; its end is reported by SetHover.
    if (!IsDisabled() && on)
        Report(kPressed);
    FrameItem::SetPressed(on);
}

bool GSliderButton::OnDrag(int, int dy) {
    // Reported only when MoveTo changed the top, so a drag pinned at either end causes no repaint;
    // the drag always counts as handled.
    if (MoveTo(m_rect.y + dy))
        Report(kDragged);
    return true;
}

bool GSliderButton::MoveTo(int y) {
    const GroupControl* slider = GetParent();
    if (!slider)
        return false;
    const ItemRect& track = slider->GetRect();
    // A slider too low for a track has nowhere to put the thumb.
    if (track.height <= kTrackInset + kTrackEndGap)
        return false;
    // Example: a slider at y 100 and 148 high keeps the top in 116 .. 216, and the last spot
    // leaves the thumb's 16 pixels just above the down arrow.
    y = std::clamp(y, track.y + kTrackInset, track.y + track.height - kTrackEndGap);
    if (y == m_rect.y)
        return false;
    m_rect.y = y;
    return true;
}

void GSliderButton::AddShape(draw2d::Path& path) const {
    // Points are relative to the button's top-left corner: a triangle for each arrow, and for the
    // thumb a rounded square spanning 2 to 14, made of four 6-pixel corner arcs.
    const float x = static_cast<float>(m_rect.x), y = static_cast<float>(m_rect.y);
    auto at = [x, y](float px, float py) { return draw2d::PointF{x + px, y + py}; };
    switch (m_type) {
        case Up:
            path.AddLine(at(8, 2), at(14, 12));
            path.AddLine(at(14, 12), at(2, 12));
            path.CloseFigure();
            break;
        case Down:
            path.AddLine(at(8, 14), at(14, 4));
            path.AddLine(at(14, 4), at(2, 4));
            path.CloseFigure();
            break;
        case Thumb:
            path.AddArc({x + 2, y + 2, 6, 6}, 180, 90);
            path.AddArc({x + 8, y + 2, 6, 6}, 270, 90);
            path.AddArc({x + 8, y + 8, 6, 6}, 0, 90);
            path.AddArc({x + 2, y + 8, 6, 6}, 90, 90);
            path.CloseFigure();
            break;
    }
}

void GSliderButton::Paint(draw2d::Graphics& g, bool restoreBackground) {
    draw2d::Path frame;
    // The base paint is clipped only when AddFramePath reports that it built a path.
    const bool clipped = ItemLooks::AddFramePath(frame, m_rect);
    if (clipped)
        g.PushClip(frame);
    FrameItem::Paint(g, restoreBackground);
    if (clipped)
        g.PopClip();
}

void GSliderButton::AfterPaint(draw2d::Graphics& g) {
    ResourceBinder& binder = ResourceBinder::Instance();
    draw2d::Path shape;
    AddShape(shape);
    // Pressed fills the frame with colour 2 and the shape with colour 0; hover fills with colour 2
    // and outlines in colour 1; the resting state draws only the outline in colour 0.
    if (GetState() == StatePressed) {
        ItemLooks::FillFrame(g, m_rect, binder.GetColor(colourSet, 2));
        g.FillPath(draw2d::Brush::Solid(binder.GetColor(colourSet, 0)), shape);
    } else if (GetState() == StateHover) {
        ItemLooks::FillFrame(g, m_rect, binder.GetColor(colourSet, 2));
        g.DrawPath(draw2d::Pen{binder.GetColor(colourSet, 1), 1.0f}, shape);
    } else {
        g.DrawPath(draw2d::Pen{binder.GetColor(colourSet, 0), 1.0f}, shape);
    }
}

}  // namespace lobby
