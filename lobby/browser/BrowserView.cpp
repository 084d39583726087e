/*
 * Keeps the page view on one fixed place of the virtual screen. Place stores that place and
 * resizes the pixel buffer only when the size differs. Measure and Layout ignore their area and
 * restore the stored place. Paint stretches the buffer over it, and Click passes a press inside it
 * to the callback.
 */
#include "lobby/browser/BrowserView.h"

#include "lobby/gui/GuiManager.h"
#include "platform/draw2d/Graphics.h"

namespace lobby {

BrowserView::BrowserView(PressFn press) : m_press(std::move(press))
{
    SetNotify(Notify::ClickOnPress);
}

void BrowserView::Place(const ItemRect& place)
{
    m_place = place;
    m_rect = place;
    if (m_pixels.Width() != place.width || m_pixels.Height() != place.height)
        m_pixels = draw2d::Image(place.width, place.height);
}

void BrowserView::Paint(draw2d::Graphics& g, bool)
{
    if (!IsVisible() || m_pixels.IsEmpty())
        return;
    g.DrawImage(m_pixels, {static_cast<float>(m_rect.x), static_cast<float>(m_rect.y),
                           static_cast<float>(m_rect.width), static_cast<float>(m_rect.height)});
}

void BrowserView::Measure(const ItemRect&)
{
    m_rect = m_place;
}

void BrowserView::Layout(const ItemRect&)
{
    m_rect = m_place;
}

FrameItem* BrowserView::HitTest(int x, int y)
{
    return IsVisible() && m_rect.Contains(x, y) ? this : nullptr;
}

bool BrowserView::Click()
{
    int x = 0, y = 0;
    GuiManager::Instance().GetMousePos(x, y);
    if (!m_rect.Contains(x, y))
        return false;
    // With the view at (160, 50), a press at mouse position (200, 80) reaches the callback as (40,
    // 30).
    m_press(x - m_rect.x, y - m_rect.y);
    return true;
}

}  // namespace lobby
