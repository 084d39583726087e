// The browser: navigation with generations (results of an older page are dropped), the document built
// again until every style sheet it imports is in, layout, drawing, scrolling and link clicks.
#include "platform/browser/Browser.h"

#include "platform/browser/MasterStyleSheet.h"
#include "platform/browser/PageLimits.h"
#include "platform/browser/PageContainer.h"
#include "platform/browser/PageFetcher.h"

#include <cairo.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace browser {

namespace {

// Width in pixels of the scroll bar strip at the view's right edge. Layout uses the view width
// minus this, so the bar never covers content, and presses inside the strip page-scroll instead of
// reaching litehtml.
constexpr int kScrollBarWidth = 8;

}  // namespace

// Holds the page, its build state and the view. Everything here runs on the owner's thread, except
// the fetcher's done callback, which only posts to the owner.
class Browser::Impl {
public:
    // The container's fetch callback tags each request with the generation current when litehtml
    // asks for it. A style sheet or image requested by an older page is then dropped on delivery.
    // The link callback only records the address; MouseUp acts on it.
    explicit Impl(BrowserEvents& events)
        : m_events(events),
          m_container([this](FetchKind kind, const std::string& url) { m_fetcher.Fetch(m_generation, kind, url); },
                      [this](const std::string& url) { m_clickedLink = url; }),
          m_fetcher([this] { m_events.PostFetchDone(); })
    {
        // Loaded once into the shared context, so every document built later gets these rules
        // beneath its own.
        m_context.load_master_stylesheet(MasterStyleSheet());
    }

    ~Impl()
    {
        // The document's fonts are released through the container.
        m_document.reset();
    }

    bool Navigate(const std::string& url)
    {
        const litehtml::url parsed(url);
        if ((parsed.scheme() != "http" && parsed.scheme() != "https") || !parsed.has_authority())
            return false;
        // Raising the generation before dropping makes the fetcher discard older work, and the
        // check in DeliverFetches skips anything that still slips through. The shown document is
        // replaced only in PageArrived.
        ++m_generation;
        m_fetcher.DropBefore(m_generation);
        m_fetcher.Fetch(m_generation, FetchKind::Page, parsed.string());
        return true;
    }

    void Stop()
    {
        // Once the generation is raised, no pending style sheet can arrive to trigger another
        // Build.
        ++m_generation;
        m_fetcher.DropBefore(m_generation);
        m_building = false;
    }

    void DeliverFetches()
    {
        // Every finished result is taken at once. Results tagged with an older generation are
        // discarded unread.
        for (FetchResult& result : m_fetcher.TakeResults()) {
            if (result.generation != m_generation)
                continue;
            switch (result.kind) {
            case FetchKind::Page:
                PageArrived(result);
                break;
            case FetchKind::StyleSheet:
                // A failed fetch is stored as empty text so the build doesn't wait on it forever.
                // A rebuild happens only when no sheet is pending any more and the page is still
                // being built.
                if (m_container.StoreStyleSheet(result.url, result.ok ? result.body : std::string()) && m_building)
                    Build();
                break;
            case FetchKind::Image:
                // A new image can change box sizes, so the page is laid out again. While building
                // this is skipped, because Build lays out at its end.
                m_container.StoreImage(result.url, std::move(result.image));
                if (m_document && !m_building) {
                    Layout();
                    m_events.OnInvalidate();
                }
                break;
            }
        }
    }

    void SetViewSize(int width, int height)
    {
        // Negative sizes become 0. An unchanged size returns without invalidating.
        width = std::max(0, width);
        height = std::max(0, height);
        if (width == m_viewWidth && height == m_viewHeight)
            return;
        m_viewWidth = width;
        m_viewHeight = height;
        m_container.SetViewSize(width, height);
        if (m_document && !m_building) {
            // media_changed re-evaluates media queries against the size the container now reports.
            // If it throws, Guard has already dropped the document, so layout is skipped.
            if (Guard([this] { m_document->media_changed(); }))
                Layout();
        }
        // Invalidated even without a document, since the blank area itself changed size.
        m_events.OnInvalidate();
    }

    void Draw(draw2d::Image& target, int x, int y)
    {
        // With an empty target or a zero-sized view nothing is drawn, not even the white
        // background.
        if (target.IsEmpty() || m_viewWidth <= 0 || m_viewHeight <= 0)
            return;
        cairo_t* cr = cairo_create(target.Native());
        // From here on, drawing uses view coordinates and cannot reach outside the view.
        cairo_translate(cr, x, y);
        cairo_rectangle(cr, 0, 0, m_viewWidth, m_viewHeight);
        cairo_clip(cr);
        // White is painted first, so the view is blank without a document or while one is
        // building.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        if (m_document && !m_building) {
            const litehtml::position clip(0, 0, m_viewWidth, m_viewHeight);
            // The page is drawn shifted up by the scroll offset. The clip is in view coordinates.
            // The scroll bar is drawn only if drawing didn't throw.
            if (Guard([&] { m_document->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, -m_scroll, &clip); }))
                DrawScrollBar(cr);
        }
        cairo_destroy(cr);
        cairo_surface_mark_dirty(target.Native());
    }

    void MouseMove(int x, int y)
    {
        litehtml::position::vector boxes;
        bool changed = false;
        // litehtml gets document coordinates (y plus scroll) and client coordinates (x, y). On any
        // reported change the whole view is redrawn, and the box list goes unused.
        if (Shown() && Guard([&] { changed = m_document->on_mouse_over(x, y + m_scroll, x, y, boxes); }) && changed)
            m_events.OnInvalidate();
    }

    void MouseDown(int x, int y)
    {
        litehtml::position::vector boxes;
        bool changed = false;
        // A press in the bar strip of a page taller than the view moves one view height towards
        // the press. Example: view 500, page 2000, scroll 0, thumb top 0; a press at y 300 scrolls
        // to 500.
        if (x >= m_viewWidth - kScrollBarWidth && PageHeight() > m_viewHeight) {
            ScrollTo(m_scroll + (y < ThumbTop() ? -m_viewHeight : m_viewHeight));
            return;
        }
        if (Shown() && Guard([&] { changed = m_document->on_lbutton_down(x, y + m_scroll, x, y, boxes); }) &&
            changed)
            m_events.OnInvalidate();
    }

    void MouseUp(int x, int y)
    {
        litehtml::position::vector boxes;
        bool changed = false;
        // Cleared first, so only a link that litehtml reports during this very release navigates.
        m_clickedLink.clear();
        if (Shown() && Guard([&] { changed = m_document->on_lbutton_up(x, y + m_scroll, x, y, boxes); }) &&
            changed)
            m_events.OnInvalidate();
        // The page may not be replaced while litehtml is still inside its own handler.
        const std::string link = std::exchange(m_clickedLink, {});
        if (!link.empty())
            Navigate(link);
    }

    void MouseLeave()
    {
        litehtml::position::vector boxes;
        bool changed = false;
        if (Shown() && Guard([&] { changed = m_document->on_mouse_leave(boxes); }) && changed)
            m_events.OnInvalidate();
        // Resetting the cursor makes IsOverLink false once the pointer has left.
        m_container.set_cursor("auto");
    }

    // Decided by the cursor litehtml last set; the master sheet gives links the pointer cursor.
    bool IsOverLink() const { return Shown() && m_container.Cursor() == "pointer"; }

    void ScrollTo(int position)
    {
        // Example: page 2000, view 500 gives positions 0..1500. A page shorter than the view
        // allows only 0.
        const int limit = std::max(0, PageHeight() - m_viewHeight);
        position = std::clamp(position, 0, limit);
        if (position == m_scroll)
            return;
        m_scroll = position;
        m_events.OnInvalidate();
    }

    int ScrollPosition() const { return m_scroll; }
    int PageHeight() const { return Shown() ? m_document->height() : 0; }
    int ViewWidth() const { return m_viewWidth; }
    int ViewHeight() const { return m_viewHeight; }
    bool HasDocument() const { return Shown(); }
    std::string Url() const { return Shown() ? m_documentUrl : std::string(); }
    std::string Title() const { return Shown() ? m_container.Title() : std::string(); }

private:
    // While building, m_document may hold a document made before all its sheets arrived. It must
    // not be drawn, measured or given input.
    bool Shown() const { return m_document && !m_building; }

    void PageArrived(const FetchResult& result)
    {
        // A failed fetch or a body over the page limits is reported, and the shown page stays.
        if (!result.ok || !PageWithinLimits(result.body)) {
            m_events.OnNavigateError(result.url);
            return;
        }
        // The old document goes before BeginPage clears the old page's sheets and images, since
        // its fonts are released through the container.
        m_document.reset();
        m_html = result.body;
        m_documentUrl = result.url;
        m_container.BeginPage(result.url);
        m_scroll = 0;
        m_building = true;
        Build();
        // Build has already finished, either laid out or reported as an error, and has
        // invalidated.
        if (!m_building)
            return;
        // Style sheets are on their way; the old page is gone, so show the blank view meanwhile.
        m_events.OnInvalidate();
    }

    // Builds the document from the page's text; while it imports a style sheet not yet fetched it is
    // built again when that arrives.
    void Build()
    {
        // Each pass parses the whole text again. Sheets not yet fetched are imported as empty
        // text, so this document lacks their rules.
        if (!Guard([this] {
                m_document = litehtml::document::createFromUTF8(m_html.c_str(), &m_container, &m_context);
            }))
            return;
        // m_building stays true. When StoreStyleSheet reports nothing pending, DeliverFetches
        // calls Build again.
        if (m_container.AwaitsStyleSheets())
            return;
        m_building = false;
        if (!m_document) {
            m_events.OnNavigateError(m_documentUrl);
            return;
        }
        Layout();
        m_events.OnDocumentComplete(m_documentUrl);
        m_events.OnInvalidate();
    }

    void Layout()
    {
        if (!m_document)
            return;
        // The width is at least 1; a 0-wide view renders at 1.
        if (!Guard([this] { m_document->render(std::max(1, m_viewWidth - kScrollBarWidth)); }))
            return;
        // The new height may be shorter, so the scroll is pulled back into range.
        m_scroll = std::clamp(m_scroll, 0, std::max(0, m_document->height() - m_viewHeight));
    }

    // litehtml throws on some malformed style sheets (out-of-range string access): such a page is
    // dropped and reported as not loaded. False when that happened.
    template <class Step>
    bool Guard(Step step)
    {
        try {
            step();
            return true;
        } catch (const std::exception&) {
            m_document.reset();
            // Clearing m_building also stops later style sheet arrivals from rebuilding a dropped
            // page.
            m_building = false;
            m_events.OnNavigateError(m_documentUrl);
            m_events.OnInvalidate();
            return false;
        }
    }

    int ThumbTop() const
    {
        // The page height is at least 1 to avoid dividing by zero, and the product is widened
        // against overflow. Example: scroll 750, view 500, page 2000 gives 187.
        const int page = std::max(1, PageHeight());
        return static_cast<int>(static_cast<long long>(m_scroll) * m_viewHeight / page);
    }

    void DrawScrollBar(cairo_t* cr) const
    {
        const int page = PageHeight();
        if (page <= m_viewHeight)
            return;
        const double x = m_viewWidth - kScrollBarWidth;
        cairo_set_source_rgba(cr, 0.85, 0.85, 0.85, 1.0);
        cairo_rectangle(cr, x, 0, kScrollBarWidth, m_viewHeight);
        cairo_fill(cr);
        // The length is proportional to the visible share, with a minimum of 16. View 500 and page
        // 2000 give 125. Page 100000 gives 2.5, raised to 16.
        const double length = std::max(16.0, static_cast<double>(m_viewHeight) * m_viewHeight / page);
        // Capping the top keeps a thumb stretched to the minimum inside the bar.
        const double top = std::min(static_cast<double>(ThumbTop()), m_viewHeight - length);
        cairo_set_source_rgba(cr, 0.45, 0.45, 0.45, 1.0);
        cairo_rectangle(cr, x + 1, top + 1, kScrollBarWidth - 2, length - 2);
        cairo_fill(cr);
    }

    BrowserEvents& m_events;
    litehtml::context m_context;
    PageContainer m_container;
    litehtml::document::ptr m_document;
    std::string m_html;
    std::string m_documentUrl;
    std::string m_clickedLink;
    unsigned m_generation = 0;
    bool m_building = false;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_scroll = 0;
    // Last member: its thread is stopped first, so it never reaches a member already gone.
    PageFetcher m_fetcher;
};

Browser::Browser(BrowserEvents& events) : m_impl(std::make_unique<Impl>(events)) {}
Browser::~Browser() = default;

bool Browser::Navigate(const std::string& url) { return m_impl->Navigate(url); }
void Browser::Stop() { m_impl->Stop(); }
void Browser::DeliverFetches() { m_impl->DeliverFetches(); }
void Browser::SetViewSize(int width, int height) { m_impl->SetViewSize(width, height); }
int Browser::ViewWidth() const { return m_impl->ViewWidth(); }
int Browser::ViewHeight() const { return m_impl->ViewHeight(); }
void Browser::Draw(draw2d::Image& target, int x, int y) { m_impl->Draw(target, x, y); }
void Browser::MouseMove(int x, int y) { m_impl->MouseMove(x, y); }
void Browser::MouseDown(int x, int y) { m_impl->MouseDown(x, y); }
void Browser::MouseUp(int x, int y) { m_impl->MouseUp(x, y); }
void Browser::MouseLeave() { m_impl->MouseLeave(); }
bool Browser::IsOverLink() const { return m_impl->IsOverLink(); }
// ScrollBy goes through ScrollTo, so the position is clamped the same way.
void Browser::ScrollBy(int pixels) { m_impl->ScrollTo(m_impl->ScrollPosition() + pixels); }
void Browser::ScrollTo(int position) { m_impl->ScrollTo(position); }
int Browser::ScrollPosition() const { return m_impl->ScrollPosition(); }
int Browser::PageHeight() const { return m_impl->PageHeight(); }
bool Browser::HasDocument() const { return m_impl->HasDocument(); }
std::string Browser::Url() const { return m_impl->Url(); }
std::string Browser::Title() const { return m_impl->Title(); }

}  // namespace browser
