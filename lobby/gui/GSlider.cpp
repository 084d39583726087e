/*
 * Maps a scroll position in 0 .. m_last - m_page + 1 onto the thumb's top between the arrows, and
 * back, both through MulDiv. This lets dragging, track clicks and SetRange all settle in
 * m_position. The buttons report as their id combined with an event number in the low bits, and
 * OnChildCommand splits the two apart. Arrow presses go on to the parent as kLineUp or kLineDown;
 * a released thumb is turned back into a position and reported as kThumbMoved. Holding an arrow or
 * the track starts a program-wide repeat clock. Its static tick finds the slider through
 * g_repeating and repeats the step until the button is up or the step fails.
 */
#include "lobby/gui/GSlider.h"

#include "lobby/gui/GuiManager.h"
#include "lobby/gui/MulDiv.h"
#include "lobby/gui/RepeatClock.h"
#include "platform/draw2d/Graphics.h"
#include "platform/win/Win.h"

#include <algorithm>

namespace lobby {

namespace {

constexpr int kArrow = GSliderButton::kSize;
// Arrows at both ends and the thumb's own height leave h - 48 pixels for the thumb's top to travel.
constexpr int kTrackTravelLoss = 3 * GSliderButton::kSize;
// The low twelve bits of a button's report carry the event, and the bits above them carry the
// part's id.
constexpr int kEventMask = 0xFFF;
constexpr int kPressed = 1;
constexpr int kReleased = 2;
constexpr int kDragged = 3;

// The one slider whose arrow or track is being held, for the whole program.
GSlider* g_repeating = nullptr;

// The high bit of GetAsyncKeyState is set while the left button is down at the moment of the call.
bool LeftButtonHeld() { return (win::GetAsyncKeyState(win::VK_LBUTTON) & 0x8000) != 0; }

}  // namespace

// The group is built not to own its children, because the three buttons are members of the slider
// and must not be deleted by the group.
GSlider::GSlider(int page) : GroupControl(false), m_page(page) {
    SetAlignment(0x224);
    SetOffset(1, 0, false);
    SetSize(0x24, 0, 0);
    colourSet = 17;
    SetStyle(Style::Frame | Style::ThickFrame, false);
    SetNotify(Notify::ClickOnPress);
    AddChild(&m_up, false);
    AddChild(&m_thumb, false);
    AddChild(&m_down, false);
}

// A slider destroyed while its repeat runs stops the clock, so the static tick never reaches a
// dead slider.
GSlider::~GSlider() {
    if (g_repeating != this)
        return;
    g_repeating = nullptr;
    RepeatClock::Current().Stop();
}

// With kTrackTravelLoss at 48, a slider 48 pixels high or less has arrows but no room for the
// thumb to travel.
bool GSlider::HasTrack() const { return m_rect.height > kTrackTravelLoss; }

int GSlider::MaxPosition() const { return std::max(0, m_last - m_page + 1); }

int GSlider::TopFor(int position) const {
    const int first = m_rect.y + kArrow;
    if (m_last < m_page || !HasTrack())
        return first;
    // Example: height 148, m_last 99, page 10 gives 100 pixels of travel over 90 positions, so
    // position 45 puts the top MulDiv(100, 45, 90) = 50 pixels below the up arrow.
    const int top = first + MulDiv(m_rect.height - kTrackTravelLoss, position, m_last - m_page + 1);
    return std::clamp(top, first, m_rect.y + m_rect.height - 2 * kArrow);
}

int GSlider::PositionFor(int top) const {
    if (m_last < m_page || !HasTrack())
        return 0;
    // The inverse of TopFor: on that same slider, a top 50 pixels below the arrow gives MulDiv(50,
    // 90, 100) = 45. The clamp is needed because a dragged thumb can rest anywhere on the track.
    const int position = MulDiv(top - m_rect.y - kArrow, m_last - m_page + 1, m_rect.height - kTrackTravelLoss);
    return std::clamp(position, 0, MaxPosition());
}

// The thumb moves only when its current top does not already map to m_position, so a thumb dropped
// by the user stays where it is instead of snapping to the rounded top.
void GSlider::UpdateThumb() {
    if (m_position != 0 && m_last >= m_page) {
        if (PositionFor(m_thumb.GetRect().y) != m_position)
            m_thumb.MoveTo(TopFor(m_position));
        return;
    }
    m_thumb.MoveTo(m_rect.y + kArrow);
}

void GSlider::SetRange(int last, int position) {
    m_last = std::max(last, 0);
    m_position = std::clamp(position, 0, MaxPosition());
    UpdateThumb();
    // m_moved asks the next Paint to redraw only the track.
    m_moved = true;
}

void GSlider::Layout(const ItemRect& area) {
    GroupControl::Layout(area);
    m_thumb.SetVisible(HasTrack());
    UpdateThumb();
}

void GSlider::Paint(draw2d::Graphics& g, bool restoreBackground) {
    if (restoreBackground && m_moved) {
        // Clipping to the area between the arrows redraws the background and the thumb without
        // repainting the arrows.
        g.PushClip(draw2d::RectF{static_cast<float>(m_rect.x), static_cast<float>(m_rect.y + kArrow),
                                 static_cast<float>(m_rect.width), static_cast<float>(m_rect.height - 2 * kArrow)});
        FrameItem::Paint(g, true);
        m_thumb.Paint(g, false);
        g.PopClip();
    } else {
        GroupControl::Paint(g, restoreBackground);
    }
    m_moved = false;
}

void GSlider::SetPositionAndReport(int position) {
    m_position = position;
    UpdateThumb();
    m_moved = true;
    // The thumb is moved before the parent hears kThumbMoved, and the parent reads the new value
    // back through GetPosition.
    if (GetParent())
        GetParent()->OnChildCommand(kThumbMoved);
}

bool GSlider::OnChildCommand(int childId) {
    // A slider without a track swallows every report, so its arrows do nothing either.
    if (!HasTrack())
        return true;
    const int part = childId & ~kEventMask;
    switch (childId & kEventMask) {
        case kPressed:
            if (part == kLineUp || part == kLineDown) {
                if (GetParent())
                    GetParent()->OnChildCommand(part);
                // The first line step happens on the press itself; the repeat then starts only if
                // the button is still held.
                StartRepeat(kArrowRepeatMs);
            } else if (part == kThumbMoved && m_last >= m_page) {
                m_thumb.SetDraggable(true);
            }
            break;
        case kReleased:
            if (part == kThumbMoved) {
                m_thumb.SetDraggable(false);
                const int position = PositionFor(m_thumb.GetRect().y);
                if (position != m_position)
                    SetPositionAndReport(position);
            }
            break;
        case kDragged:
            // During a drag only the slider repaints; the parent hears nothing until the release.
            m_moved = true;
            GuiManager::Instance().InvalidateItem(this);
            break;
        default:
            break;
    }
    return true;
}

bool GSlider::Click() {
    if (!IsActive())
        return false;
    int mouseX = 0, mouseY = 0;
    GuiManager::Instance().GetMousePos(mouseX, mouseY);
    const ItemRect& thumb = m_thumb.GetRect();
    // A press on the thumb itself is left to the thumb's own drag.
    if (thumb.Contains(mouseX, mouseY))
        return false;
    // Subtracting half the thumb's height gives the top that a thumb centred on the mouse would
    // have.
    const int target = PositionFor(mouseY - kArrow / 2);
    const bool up = mouseY < thumb.y;
    const int step = std::clamp(up ? m_position - m_page : m_position + m_page, 0, MaxPosition());
    // With less than two pages of content, a track press only steps a page and never repeats.
    const bool longContent = m_last / m_page >= 2;
    // A page step that would pass the mouse stops at the mouse instead.
    const bool passed = up ? step < target : step > target;
    // Example: m_last 99, page 10, position 0, and the mouse at the spot for 15. The step gives
    // 10, which does not pass 15, so the slider moves to 10 and starts the repeat. The next tick's
    // step of 20 passes 15, so it stops at 15 and returns false, which ends the repeat.
    const int position = longContent && passed ? target : step;
    if (position == m_position)
        return false;
    SetPositionAndReport(position);
    if (m_position == target || !longContent)
        return false;
    StartRepeat(kTrackRepeatMs);
    return true;
}

void GSlider::StartRepeat(uint32_t intervalMs) {
    // Only one slider repeats at a time. A second hold while g_repeating is set is ignored, and
    // nothing starts if the button was already released.
    if (!LeftButtonHeld() || g_repeating)
        return;
    g_repeating = this;
    RepeatClock::Current().Start(intervalMs, &GSlider::RepeatTick);
}

// A held arrow keeps stepping one line; otherwise the held track repeats Click.
bool GSlider::RepeatStep() {
    GroupControl* parent = GetParent();
    if (m_up.GetState() == StatePressed)
        return parent && parent->OnChildCommand(kLineUp);
    if (m_down.GetState() == StatePressed)
        return parent && parent->OnChildCommand(kLineDown);
    return Click();
}

void GSlider::RepeatTick() {
    GSlider* slider = g_repeating;
    if (!slider)
        return;
    if (LeftButtonHeld() && slider->RepeatStep())
        return;
    // A released button or a failed step ends the repeat and frees g_repeating for the next
    // slider.
    g_repeating = nullptr;
    RepeatClock::Current().Stop();
}

}  // namespace lobby
