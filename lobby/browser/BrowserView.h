// The item of the news screen that shows the browser's page: a fixed place on the virtual screen,
// the page's pixels drawn there, and a press on it handed to the browser as a click at that point.
#pragma once

#include "lobby/gui/FrameItem.h"
#include "platform/draw2d/Image.h"

#include <functional>

namespace lobby {

class BrowserView : public FrameItem {
public:
    // x and y of a press, relative to the view's top-left corner.
    using PressFn = std::function<void(int x, int y)>;

    explicit BrowserView(PressFn press);

    // The view keeps this place whatever its dialog lays out.
    void Place(const ItemRect& place);
    // The page as last drawn, the view's size.
    draw2d::Image& Pixels() { return m_pixels; }

    void Paint(draw2d::Graphics& g, bool restoreBackground) override;
    void Measure(const ItemRect& area) override;
    void Layout(const ItemRect& area) override;
    FrameItem* HitTest(int x, int y) override;
    bool Click() override;

private:
    PressFn m_press;
    ItemRect m_place;
    draw2d::Image m_pixels;
};

}  // namespace lobby
