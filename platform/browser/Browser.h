// The browser layer: a small web browser for the service's own pages. It fetches a page, its style
// sheets and images over HTTP(S) on a worker thread, lays the page out with litehtml and draws it with
// Cairo and Pango into a 2D-layer image. Links are followed, the view scrolls. This is its whole interface.
#pragma once

#include "platform/draw2d/Image.h"

#include <memory>
#include <string>

namespace browser {

// Implemented by the browser's owner. PostFetchDone runs on the fetch thread; every other call comes
// from the owner's own thread, inside a call the owner made on the browser.
class BrowserEvents {
public:
    virtual ~BrowserEvents() = default;
    // Something arrived: the owner calls Browser::DeliverFetches on its own thread soon (post a message).
    virtual void PostFetchDone() = 0;
    // The page and its style sheets are in and laid out (images may still come).
    virtual void OnDocumentComplete(const std::string& url) = 0;
    // The page could not be fetched: no connection, an HTTP error status, or no body.
    virtual void OnNavigateError(const std::string& url) = 0;
    // What the view shows has changed; draw it again.
    virtual void OnInvalidate() = 0;
};

class Browser {
public:
    // The events must outlive the browser. The view starts 0 x 0 and empty.
    explicit Browser(BrowserEvents& events);
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    // Starts loading an absolute http or https address; false (and nothing started) for any other.
    // A navigation replaces one in progress; the shown page stays until the new one is in.
    bool Navigate(const std::string& url);
    // Drops every fetch in progress.
    void Stop();
    // Hands finished fetches to the page. Call on the owner's thread after PostFetchDone.
    void DeliverFetches();

    // The view's size in pixels; the page is laid out again for a new width.
    void SetViewSize(int width, int height);
    int ViewWidth() const;
    int ViewHeight() const;
    // Draws the view with its top-left corner at (x, y) of the target, clipped to the view.
    void Draw(draw2d::Image& target, int x, int y);

    // Mouse input in view coordinates. A click on a link navigates to it.
    void MouseMove(int x, int y);
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void MouseLeave();
    bool IsOverLink() const;

    // Scrolls by pixels (positive: further down the page); the position stays within the page.
    void ScrollBy(int pixels);
    void ScrollTo(int position);
    int ScrollPosition() const;
    // The laid-out page's height; 0 without a page.
    int PageHeight() const;

    bool HasDocument() const;
    std::string Url() const;
    std::string Title() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace browser
