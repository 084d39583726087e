/*
 * Keeps a fixed-size virtual surface in an off-screen back buffer, scales it centred into an image
 * of the main window's client area, and presents that image through a SurfacePresenter. Relayout
 * sizes the scaled surface from the client area, and ShowDialog switches the current dialog. Mouse
 * and key input is mapped into surface coordinates and routed to the current dialog's items, which
 * track hover, press and focus. Changed items are queued in m_animating and repainted either at
 * once or on a 25 ms timer until their fades stop. A recursive mutex guards most entry points, and
 * m_paintState (-1 full paint pending, 1 only a blit pending, 0 up to date) together with
 * m_transition decides how much each paint redoes.
 */
#include "lobby/gui/GuiManager.h"

#include "lobby/gui/GuiHost.h"
#include "lobby/gui/ItemLooks.h"
#include "lobby/gui/MulDiv.h"
#include "lobby/gui/ReportError.h"
#include "platform/sys/Clock.h"
#include "platform/win/SurfacePresenter.h"
#include "platform/win/Win.h"

#include <algorithm>

namespace lobby {

namespace {

constexpr win::UINT kTimerMs = 25;
// Divisor of the elapsed time between ticks: a 25 ms tick gives an animation step of 0.05.
constexpr float kFadeMs = 500.0f;
// Number of timer ticks that may be skipped while a full paint or transition is pending before
// both flags are forced clear.
constexpr int kMaxSkippedTicks = 20;
constexpr uint32_t kDimColour = 0xAF000000;
constexpr uint32_t kBlack = 0xFF000000;
// Reveal draws the surface in this many horizontal bands, filling one more row of each band per
// frame, and each frame lasts at least kRevealFrameMs.
constexpr int kRevealBands = 100;
constexpr win::DWORD kRevealFrameMs = 90;
constexpr int kDefaultWidthPercent = 70;

}  // namespace

// Runs Relayout at construction so the back buffer and surface rectangle exist before any dialog
// is shown.
GuiManager::GuiManager() { Relayout(); }

GuiManager::~GuiManager() = default;

// Null dialogs are ignored; an id of zero or less, or an empty caption, leaves the dialog's own
// value. Dialogs are kept as raw pointers and nothing here deletes them.
void GuiManager::AddDialog(Dialog* dialog, int id, const std::string& caption) {
    if (!dialog)
        return;
    m_dialogs.push_back(dialog);
    if (id > 0)
        dialog->SetId(id);
    if (!caption.empty())
        dialog->SetText(caption);
}

void GuiManager::LayoutDialogs() {
    // Every dialog lays out on the whole virtual surface, whatever the window size.
    for (Dialog* dialog : m_dialogs)
        dialog->Layout(ItemRect{0, 0, kSurfaceWidth, kSurfaceHeight});
}

void GuiManager::GetMousePos(int& x, int& y) const {
    x = m_mouseX;
    y = m_mouseY;
}

// The windowed size keeps the surface's aspect ratio: a 1920 pixel wide screen gives width 1344
// and height MulDiv(1344, 768, 1024) = 1008.
void GuiManager::GetDefaultWindowSize(bool virtualOnly, int& width, int& height) {
    if (virtualOnly) {
        width = kSurfaceWidth;
        height = kSurfaceHeight;
        return;
    }
    width = win::GetSystemMetrics(win::SM_CXSCREEN) * kDefaultWidthPercent / 100;
    height = MulDiv(width, kSurfaceHeight, kSurfaceWidth);
}

// The margins are cut from the surface first, then scaled and offset like ToWindow does: at scale
// 0.5 a left margin of 10 lands 5 pixels right of m_surface.x.
void GuiManager::MapSurfaceRect(int left, int right, int top, int bottom, ItemRect& surfaceRect,
                                ItemRect& windowRect) const {
    surfaceRect = ItemRect{left, top, kSurfaceWidth - left - right, kSurfaceHeight - top - bottom};
    windowRect = ItemRect{MulDiv(surfaceRect.x, m_surface.width, kSurfaceWidth) + m_surface.x,
                          MulDiv(surfaceRect.y, m_surface.height, kSurfaceHeight) + m_surface.y,
                          MulDiv(surfaceRect.width, m_surface.width, kSurfaceWidth),
                          MulDiv(surfaceRect.height, m_surface.height, kSurfaceHeight)};
}

// Created only once. If either allocation fails, both members are left empty and the error goes
// through ReportError, so a later call tries again.
bool GuiManager::EnsureBackBuffer() {
    if (m_backGraphics)
        return true;
    draw2d::Image buffer(kSurfaceWidth, kSurfaceHeight);
    if (buffer.IsEmpty())
        return ReportError("Memory allocation failure", false, nullptr);
    m_backBuffer = std::move(buffer);
    m_backGraphics = std::make_unique<draw2d::Graphics>(m_backBuffer);
    if (!m_backGraphics->IsValid()) {
        m_backGraphics.reset();
        m_backBuffer = draw2d::Image();
        return ReportError("Memory allocation failure", false, nullptr);
    }
    // Starts black, so blitting the surface before any dialog paints shows black.
    m_backGraphics->FillRect({0, 0, kSurfaceWidth, kSurfaceHeight}, draw2d::Brush::Solid(kBlack));
    return true;
}

// Uses the main window's client rectangle when there is one; otherwise the default windowed size
// when the host is windowed, or the full screen size when it is full screen or there is no host.
// Negative results are clamped to 0.
void GuiManager::ClientSize(int& width, int& height) const {
    const GuiHost* host = GetGuiHost();
    win::HWND window = GetMainWindow();
    win::RECT client;
    // Both modes fit the surface into the window's own client area, so nothing falls off its edges.
    if (window && win::GetClientRect(window, &client)) {
        width = client.right - client.left;
        height = client.bottom - client.top;
    } else if (host && !host->IsFullScreen()) {
        GetDefaultWindowSize(false, width, height);
    } else {
        width = win::GetSystemMetrics(win::SM_CXSCREEN);
        height = win::GetSystemMetrics(win::SM_CYSCREEN);
    }
    width = std::max(0, width);
    height = std::max(0, height);
}

// Picks the largest scale at which the whole surface fits and centres it. A 1920 x 1080 client
// gives scale min(1.875, 1.40625) = 1.40625, a 1440 x 1080 surface at x = 240, y = 0.
bool GuiManager::Relayout() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!EnsureBackBuffer())
        return false;
    int width = 0, height = 0;
    ClientSize(width, height);
    const float scale =
        std::min(static_cast<float>(width) / kSurfaceWidth, static_cast<float>(height) / kSurfaceHeight);
    m_client = ItemRect{0, 0, width, height};
    m_surface.width = static_cast<int>(scale * kSurfaceWidth);
    m_surface.height = static_cast<int>(scale * kSurfaceHeight);
    m_surface.x = (width - m_surface.width) / 2;
    m_surface.y = (height - m_surface.height) / 2;
    // The window image is reallocated only when the client size changes, so its contents are kept
    // otherwise.
    if (m_windowImage.Width() != width || m_windowImage.Height() != height)
        m_windowImage = draw2d::Image(width, height);
    for (Dialog* dialog : m_dialogs)
        dialog->OnResized();
    return true;
}

// Only turns a clean state into blit-only; a pending full paint (-1) is kept, and nothing happens
// before the back buffer exists.
void GuiManager::MarkWindowDirty() {
    if (m_paintState == 0 && m_backGraphics)
        m_paintState = 1;
}

void GuiManager::OnSizing() {
    for (Dialog* dialog : m_dialogs)
        dialog->OnSizing();
}

// Reverses the scaling of Relayout: with the surface at x = 240 and 1440 wide, window x = 960 maps
// to (720 * 1024) / 1440 = 512. sx and sy are written even when the point falls outside and false
// is returned.
bool GuiManager::ToSurface(int x, int y, int& sx, int& sy) const {
    // A minimised window has no surface to map to.
    if (m_surface.width <= 0 || m_surface.height <= 0)
        return false;
    sx = MulDiv(x - m_surface.x, kSurfaceWidth, m_surface.width);
    sy = MulDiv(y - m_surface.y, kSurfaceHeight, m_surface.height);
    return sx >= 0 && sy >= 0 && sx < kSurfaceWidth && sy < kSurfaceHeight;
}

// grow widens the rectangle on every side in window pixels, so clips built from it take in
// antialiased edges.
draw2d::RectF GuiManager::ToWindow(const ItemRect& rect, float grow) const {
    const float x = static_cast<float>(MulDiv(rect.x, m_surface.width, kSurfaceWidth) + m_surface.x);
    const float y = static_cast<float>(MulDiv(rect.y, m_surface.height, kSurfaceHeight) + m_surface.y);
    const float w = static_cast<float>(MulDiv(rect.width, m_surface.width, kSurfaceWidth));
    const float h = static_cast<float>(MulDiv(rect.height, m_surface.height, kSurfaceHeight));
    return draw2d::RectF{x - grow, y - grow, w + 2 * grow, h + 2 * grow};
}

bool GuiManager::WindowShown() const {
    win::HWND window = GetMainWindow();
    return window && win::IsWindowVisible(window) && !win::IsIconic(window);
}

// Ignored while closing. StopAnimations first drops the old dialog's hover, focus and queued
// items. An unknown id leaves no current dialog.
void GuiManager::ShowDialog(int id, bool redraw) {
    if (m_closing)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    StopAnimations();
    auto found = std::find_if(m_dialogs.begin(), m_dialogs.end(), [id](Dialog* d) { return d->GetId() == id; });
    Dialog* next = found != m_dialogs.end() ? *found : nullptr;
    Dialog* old = m_current;
    if (next)
        next->OnActivate(old);
    // The hide notice must go out before m_current changes, because Notify always dispatches to
    // m_current.
    if (next != old && old)
        Notify(NotifyHide, old);
    m_current = next;
    if (next != old)
        m_paintState = -1;
    m_transition = false;
    if (m_current)
        Notify(NotifyShow, m_current);
    // Without redraw m_transition stays false, so the later paint shows the new dialog without the
    // reveal effect.
    if (!redraw)
        return;
    m_transition = next != old;
    // A visible window is only invalidated so its paint handling repaints later; a hidden or
    // minimised one has the back buffer painted at once, with the effect dropped.
    if (WindowShown()) {
        win::InvalidateRect(GetMainWindow(), nullptr, false);
    } else {
        m_transition = false;
        PaintOffscreen();
    }
}

// Paints kDimColour over whatever the back buffer still holds, so a Box dialog appears over a
// dimmed copy of the previous screen. Callers make sure m_backGraphics exists.
void GuiManager::Dim() {
    m_backGraphics->FillRect({0, 0, kSurfaceWidth, kSurfaceHeight}, draw2d::Brush::Solid(kDimColour));
}

// With itemsOnly, each queued item repaints inside its own rectangle and the window clip gathers
// those rectangles grown by one pixel, so the blit copies only them. Otherwise the whole dialog
// repaints; for a transition to a Box dialog the dimmed old screen is blitted first, and since
// that blit clears m_transition the final blit copies plainly.
void GuiManager::PaintFull(bool itemsOnly) {
    if (!m_current) {
        StopAnimations();
        return;
    }
    // A missing back buffer is recreated through Relayout before painting.
    if (!m_backGraphics && !Relayout())
        return;
    draw2d::Graphics window(m_windowImage);
    if (itemsOnly) {
        m_windowClip.clear();
        for (FrameItem* item : m_animating) {
            m_backGraphics->SetClip(ItemLooks::ToRectF(item->GetRect()));
            item->Paint(*m_backGraphics, true);
            m_windowClip.push_back(ToWindow(item->GetRect(), 1.0f));
        }
        m_backGraphics->ResetClip();
        window.SetClipRects(m_windowClip);
    } else {
        m_backGraphics->ResetClip();
        if (m_transition && m_current->HasStyle(DialogStyle::Box)) {
            Dim();
            BlitToWindow(window, true);
        }
        m_current->Paint(*m_backGraphics, false);
        m_paintState = 0;
    }
    BlitToWindow(window, true);
}

// Same as the full paint but without touching the window, so the back buffer is ready once the
// window shows again.
void GuiManager::PaintOffscreen() {
    if (!m_current || !m_backGraphics) {
        StopAnimations();
        return;
    }
    m_backGraphics->ResetClip();
    if (m_transition && m_current->HasStyle(DialogStyle::Box))
        Dim();
    m_current->Paint(*m_backGraphics, false);
    m_paintState = 0;
    m_transition = false;
}

void GuiManager::DrawSurface(draw2d::Graphics& window) {
    window.DrawImage(m_backBuffer,
                     draw2d::RectF{static_cast<float>(m_surface.x), static_cast<float>(m_surface.y),
                                   static_cast<float>(m_surface.width), static_cast<float>(m_surface.height)});
}

// Draws with copy mode switched on and then off. m_transition is consumed here, so any reveal
// effect runs at most once per transition; afterwards the window image is presented and the dialog
// told it was painted.
void GuiManager::BlitToWindow(draw2d::Graphics& window, bool effectAllowed) {
    window.SetCopyMode(true);
    if (m_transition && effectAllowed)
        Reveal(window);
    else
        DrawSurface(window);
    window.SetCopyMode(false);
    m_transition = false;
    window.ResetClip();
    m_windowClip.clear();
    Present();
    if (m_current)
        Notify(NotifyPainted, m_current);
}

// step is the height of each band: a 1080 pixel high surface gives step 11, so 100 bands of 11
// rows cover it and 11 frames of at least 90 ms take about one second. The calling thread sleeps
// between frames.
void GuiManager::Reveal(draw2d::Graphics& window) {
    const int step = m_surface.height / kRevealBands + 1;
    for (int frame = 0; frame < step; ++frame) {
        const win::DWORD start = sys::TimeGetTime();
        std::vector<draw2d::RectF> bands;
        for (int band = 0; band < kRevealBands; ++band)
            bands.push_back({static_cast<float>(m_surface.x), static_cast<float>(m_surface.y + band * step + frame),
                             static_cast<float>(m_surface.width), 1.0f});
        window.SetClipRects(bands);
        DrawSurface(window);
        Present();
        // The unsigned subtraction still gives the elapsed time if the clock wraps between the two
        // reads.
        const win::DWORD spent = sys::TimeGetTime() - start;
        if (spent < kRevealFrameMs)
            sys::SleepMs(kRevealFrameMs - spent);
    }
    window.ResetClip();
}

// The presenter is dropped when there is no main window and created anew whenever the main window
// changes.
void GuiManager::Present() {
    win::HWND window = GetMainWindow();
    if (!window) {
        m_presenter.reset();
        m_presentedWindow = nullptr;
        return;
    }
    if (!m_presenter || m_presentedWindow != window) {
        m_presenter = std::make_unique<win::SurfacePresenter>(window);
        m_presentedWindow = window;
    }
    m_presenter->Present(m_windowImage.Data(), m_windowImage.Width(), m_windowImage.Height(), m_windowImage.Stride());
}

bool GuiManager::ReadPresentedPixels(std::vector<uint32_t>& pixels, int& width, int& height) const {
    // False when nothing has been presented yet or when the presenter cannot read its pixels.
    return m_presenter && m_presenter->ReadPixels(pixels, width, height);
}

// Blackens the four bars around the scaled surface: top, bottom, left and right. With a 1920 x
// 1080 client and the surface at x = 240, the top and bottom bars are empty and the side bars are
// 240 wide; when all four are empty nothing is drawn.
void GuiManager::EraseBackground() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const ItemRect& s = m_surface;
    const std::vector<draw2d::RectF> outside = {
        {0, 0, static_cast<float>(m_client.width), static_cast<float>(s.y)},
        {0, static_cast<float>(s.y + s.height), static_cast<float>(m_client.width),
         static_cast<float>(m_client.height - s.y - s.height)},
        {0, static_cast<float>(s.y), static_cast<float>(s.x), static_cast<float>(s.height)},
        {static_cast<float>(s.x + s.width), static_cast<float>(s.y), static_cast<float>(m_client.width - s.x - s.width),
         static_cast<float>(s.height)},
    };
    if (std::all_of(outside.begin(), outside.end(), [](const draw2d::RectF& r) { return r.IsEmpty(); }))
        return;
    draw2d::Graphics window(m_windowImage);
    window.SetClipRects(outside);
    window.FillRect({0, 0, static_cast<float>(m_client.width), static_cast<float>(m_client.height)},
                    draw2d::Brush::Solid(kBlack));
}

// With no dialog yet, or with only a blit pending, the back buffer is copied as it stands; any
// other case repaints the dialog fully. Each path leaves the paint state clean.
void GuiManager::Paint() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_current && m_backGraphics) {
        // Before the first dialog the window shows the surface as it stands (black at start).
        StopAnimations();
        draw2d::Graphics window(m_windowImage);
        BlitToWindow(window, false);
    } else if (m_paintState == 1 && m_backGraphics) {
        draw2d::Graphics window(m_windowImage);
        BlitToWindow(window, false);
    } else {
        PaintFull(false);
    }
    m_paintState = 0;
}

// Repaints one item on the surface and copies it to the window, in both cases clipped to its
// rectangle grown by half a pixel, so antialiased edges are included. Callers make sure
// m_backGraphics exists.
void GuiManager::PaintItem(FrameItem* item) {
    const ItemRect& r = item->GetRect();
    const draw2d::RectF clip{r.x - 0.5f, r.y - 0.5f, r.width + 1.0f, r.height + 1.0f};
    m_backGraphics->SetClip(clip);
    item->Paint(*m_backGraphics, true);
    m_backGraphics->ResetClip();
    draw2d::Graphics window(m_windowImage);
    window.SetClip(ToWindow(r, 0.5f));
    BlitToWindow(window, true);
}

void GuiManager::AddAnimating(const std::vector<FrameItem*>& items) {
    // idle is judged before the insert: with no queue, no timer and nothing pending, the items are
    // painted at once and dropped; otherwise they wait for the timer.
    const bool idle = m_animating.empty() && m_timer == 0;
    m_animating.insert(m_animating.end(), items.begin(), items.end());
    if (idle && !m_transition && m_paintState == 0) {
        PaintFull(true);
        m_animating.clear();
    } else {
        StartTimer();
    }
}

void GuiManager::InvalidateItem(FrameItem* item) {
    // Items outside the current dialog are ignored, and m_closing is checked before taking the
    // lock.
    if (m_closing || !item || !m_current || !m_current->Contains(item))
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // A disabled item loses hover and focus but is still queued for a repaint.
    if (item->IsDisabled()) {
        if (m_hot == item)
            m_hot = nullptr;
        if (m_focused == item)
            m_focused = nullptr;
    } else if (item->HasStyle(Style::Glow) && item->GetRect().Contains(m_mouseX, m_mouseY) && m_hot != item) {
        ClearHot();
        m_hot = item;
        item->SetHover(true);
        Animate(item);
        UpdateTimer();
        return;
    }
    // Queues the item only once.
    if (std::find(m_animating.begin(), m_animating.end(), item) == m_animating.end())
        AddAnimating({item});
}

void GuiManager::InvalidateItems(const std::vector<FrameItem*>& items) {
    if (m_closing || !m_current)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    std::vector<FrameItem*> contained;
    // Null items and items of other dialogs are dropped before queueing.
    std::copy_if(items.begin(), items.end(), std::back_inserter(contained),
                 [this](FrameItem* item) { return item && m_current->Contains(item); });
    if (!contained.empty())
        AddAnimating(contained);
}

// Queues the item for its hover fade but starts no timer; callers follow with UpdateTimer.
void GuiManager::ClearHot() {
    if (m_hot) {
        m_hot->SetHover(false);
        Animate(m_hot);
    }
    m_hot = nullptr;
}

void GuiManager::ClearFocus() {
    if (m_focused) {
        m_focused->SetFocused(false);
        Animate(m_focused);
    }
    m_focused = nullptr;
}

// Focus moves only within the current dialog; hover is cleared as well, and a null item leaves
// nothing focused.
void GuiManager::SetFocus(FrameItem* item) {
    if (!m_current || (item && !m_current->Contains(item)))
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ClearHot();
    ClearFocus();
    m_focused = item;
    if (item) {
        item->SetFocused(true);
        Animate(item);
    }
    UpdateTimer();
}

// The items are told of the next press or release anywhere; each is kept once, and the list is
// emptied when they are told.
void GuiManager::AddOutsideClickItem(FrameItem* item) {
    if (!item || !m_current || !m_current->Contains(item))
        return;
    if (std::find(m_outsideClick.begin(), m_outsideClick.end(), item) == m_outsideClick.end())
        m_outsideClick.push_back(item);
}

// Does not check for duplicates or start the timer; OnTimer drops items whose fade no longer runs.
void GuiManager::Animate(FrameItem* item) { m_animating.push_back(item); }

// Points outside the scaled surface are ignored and leave the stored mouse position unchanged.
void GuiManager::OnMouse(win::UINT message, int x, int y, win::WPARAM keys) {
    if (m_closing)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_current) {
        StopAnimations();
        return;
    }
    int sx = 0, sy = 0;
    if (!ToSurface(x, y, sx, sy))
        return;
    // Drag movement is measured from the last drag point, which each drag step moves forward.
    const int moveX = sx - m_dragX, moveY = sy - m_dragY;
    m_mouseX = sx;
    m_mouseY = sy;
    if (message == win::WM_MOUSEMOVE && (keys & win::MK_LBUTTON) && m_hot && m_hot->IsDraggable()) {
        if (!m_hot->IsDisabled()) {
            m_hot->OnDrag(moveX, moveY);
            m_dragX = sx;
            m_dragY = sy;
            return;
        }
        // A disabled draggable hot item is reported and the move is routed like any other.
        ReportError("Invalid state: disabled item", false, nullptr);
    }
    if ((message == win::WM_LBUTTONDOWN || message == win::WM_LBUTTONUP) && !m_outsideClick.empty()) {
        // The list is swapped out before calling the items, so one that registers again waits for
        // the following click.
        std::vector<FrameItem*> told;
        told.swap(m_outsideClick);
        for (FrameItem* item : told)
            item->OnOutsideClick();
    }
    FrameItem* item = m_current->HitTest(sx, sy);
    // Disabled items swallow the input without any change of hover or focus.
    if (item && item->IsDisabled())
        return;
    Dialog* dialog = m_current;
    RouteMouse(message, item);
    // A click handler may switch dialogs; ShowDialog then has already reset all state, so nothing
    // more is done.
    if (m_current != dialog)
        return;
    if (m_hot && m_hot->IsDraggable()) {
        m_dragX = sx;
        m_dragY = sy;
    }
    UpdateTimer();
}

// Empty space or an item without the Active style drops hover, and a press or release also drops
// focus; such items may still click on press or hear an outside click on release through their
// notify flags.
void GuiManager::RouteMouse(win::UINT message, FrameItem* item) {
    const bool press = message == win::WM_LBUTTONDOWN, release = message == win::WM_LBUTTONUP;
    if (!item || !item->HasStyle(Style::Active)) {
        ClearHot();
        if (press || release)
            ClearFocus();
        if (item && press && item->HasNotify(Notify::ClickOnPress))
            item->Click();
        if (item && release && item->HasNotify(Notify::OutsideOnRelease))
            item->OnOutsideClick();
        return;
    }
    // A pressed button becomes hot and pressed; any other active item takes the focus and the old
    // hover goes.
    if (press && item->HasStyle(Style::Button)) {
        ClearFocus();
        if (m_hot != item)
            ClearHot();
        m_hot = item;
        item->SetPressed(true);
        Animate(item);
    } else if (press) {
        if (m_hot) {
            m_hot->SetHover(false);
            Animate(m_hot);
            m_hot = nullptr;
        }
        if (m_focused != item)
            ClearFocus();
        m_focused = item;
        item->SetFocused(true);
        Animate(item);
    } else if (release) {
        if (item->GetState() == StatePressed) {
            Dialog* dialog = m_current;
            item->Click();
            Notify(NotifyCommand, item);
            if (m_current != dialog)
                return;
        }
        if (item->HasStyle(Style::Button)) {
            ClearFocus();
            if (m_hot != item)
                ClearHot();
            // A button disabled by its own click is left neither hot nor hovered.
            m_hot = item->IsDisabled() ? nullptr : item;
            if (m_hot) {
                item->SetHover(true);
                Animate(item);
            }
        }
    } else if (item->GetState() == StateNormal) {
        if (m_hot != item)
            ClearHot();
        m_hot = item;
        item->SetHover(true);
        Animate(item);
    }
}

void GuiManager::OnKey(int key, bool isCharacter) {
    if (m_closing)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The dialog sees each key first; the focused item only gets keys the dialog did not handle.
    if (!m_current || m_current->OnKey(key, isCharacter))
        return;
    FrameItem* item = GetFocusedItem();
    if (!item || !item->OnKey(key, isCharacter))
        return;
    // A changed item is painted at once when nothing else is queued, otherwise queued for the
    // timer; either way the dialog is told.
    if (m_animating.empty() && m_backGraphics)
        PaintItem(item);
    else
        Animate(item);
    Notify(NotifyItemChanged, item);
}

void GuiManager::UpdateTimer() {
    if (m_animating.empty())
        KillTimer();
    else
        StartTimer();
}

// Repeated calls keep the running timer. The tick base is reset so the first step measures from
// now. With no window the timer id comes back from SetTimer.
void GuiManager::StartTimer() {
    if (m_timer != 0)
        return;
    m_lastTick = sys::TimeGetTime();
    m_animationStep = 0.0f;
    m_timer = win::SetTimer(nullptr, 0, kTimerMs, &GuiManager::TimerProc);
}

void GuiManager::KillTimer() {
    if (m_timer != 0)
        win::KillTimer(nullptr, m_timer);
    m_timer = 0;
    m_lastTick = 0;
    m_animationStep = 0.0f;
}

// The timer callback carries no object, so it forwards to the singleton.
void GuiManager::TimerProc(win::HWND, win::UINT, win::UINT_PTR, win::DWORD time) { Instance().OnTimer(time); }

void GuiManager::OnTimer(win::DWORD time) {
    if (m_closing)
        return;
    // A recursive mutex lets its own thread lock again, so this skips the tick only while another
    // thread holds the lock.
    std::unique_lock<std::recursive_mutex> lock(m_lock, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    // Fades wait while a full paint or transition is pending; the 21st skipped tick in a row,
    // about half a second, clears both so they can go on.
    if (m_paintState != 0 || m_transition) {
        if (++m_skippedTicks > kMaxSkippedTicks) {
            m_paintState = 0;
            m_transition = false;
        }
        return;
    }
    m_skippedTicks = 0;
    // The step published through GetAnimationStep is the elapsed time over 500 ms: a 30 ms gap
    // gives 0.06.
    m_animationStep = static_cast<float>(time - m_lastTick) / kFadeMs;
    m_lastTick = time;
    PaintFull(true);
    // Keeps only the items whose fade still runs, and stops the timer once none are left.
    m_animating.erase(std::remove_if(m_animating.begin(), m_animating.end(),
                                     [](FrameItem* item) { return !item->GetFade().running; }),
                      m_animating.end());
    if (m_animating.empty())
        KillTimer();
}

// Returns the current dialog and every queued item to their resting state and forgets hover,
// focus, the queue and the outside-click list.
void GuiManager::StopAnimations() {
    KillTimer();
    if (m_current)
        m_current->ResetState();
    for (FrameItem* item : m_animating)
        item->ResetState();
    m_hot = nullptr;
    m_focused = nullptr;
    m_animating.clear();
    m_outsideClick.clear();
}

void GuiManager::Shutdown() {
    // Set before taking the lock, so calls that check m_closing return at once while shutdown
    // runs.
    m_closing = true;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    StopAnimations();
    for (Dialog* dialog : m_dialogs)
        dialog->OnClose();
    m_backGraphics.reset();
    m_backBuffer = draw2d::Image();
    m_presenter.reset();
    m_presentedWindow = nullptr;
    m_current = nullptr;
    m_dialogs.clear();
}

// Every event goes to the current dialog, whichever dialog holds the item. A null item or a
// missing dialog is reported, and unknown kinds are ignored.
void GuiManager::Notify(int kind, FrameItem* item) {
    if (!item || !m_current) {
        ReportError("GuiManager event handler: invalid item pointer", false, nullptr);
        return;
    }
    switch (kind) {
        case NotifyCommand:
            // Commands reach the dialog only from items carrying the DialogCommand notify flag.
            if (item->HasNotify(Notify::DialogCommand))
                m_current->OnCommand(item);
            break;
        case NotifyItemChanged:
            m_current->OnItemChanged(item);
            break;
        case NotifyShow:
            m_current->OnShow();
            break;
        case NotifyPainted:
            m_current->OnPainted();
            break;
        case NotifyHide:
            m_current->OnHide();
            break;
        default:
            break;
    }
}

}  // namespace lobby
