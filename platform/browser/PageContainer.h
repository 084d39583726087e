// litehtml's view of the outside world for one browser: fonts and text through Pango, boxes, borders,
// backgrounds, list markers and images through Cairo, style sheets and images from the fetch thread's
// caches, and link clicks handed to the browser.
#pragma once

#include "platform/browser/PageFetcher.h"
#include "platform/draw2d/Image.h"

#include <litehtml/litehtml.h>
#include <litehtml/url.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

typedef struct _PangoContext PangoContext;

namespace browser {

class PageContainer : public litehtml::document_container {
public:
    using RequestFn = std::function<void(FetchKind kind, const std::string& url)>;
    using LinkFn = std::function<void(const std::string& url)>;

    PageContainer(RequestFn request, LinkFn link);
    ~PageContainer();
    PageContainer(const PageContainer&) = delete;
    PageContainer& operator=(const PageContainer&) = delete;

    // A new page: its address is the base for relative ones; the caches of the last page are dropped.
    void BeginPage(const std::string& url);
    void SetViewSize(int width, int height);
    // A style sheet's text (empty when it failed); true when no more style sheets are awaited.
    bool StoreStyleSheet(const std::string& url, const std::string& text);
    bool AwaitsStyleSheets() const { return !m_pendingStyles.empty(); }
    void StoreImage(const std::string& url, draw2d::Image image);

    // Resolves a reference against the base address; empty when the result is no http(s) address.
    std::string Resolve(const std::string& reference, const std::string& base) const;
    const std::string& Title() const { return m_title; }
    const std::string& Cursor() const { return m_cursor; }

    // Limits on the resources one page may ask for.
    static constexpr std::size_t kMaxStyleSheets = 32;
    static constexpr std::size_t kMaxImages = 256;

    // litehtml::document_container
    litehtml::uint_ptr create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const char* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font, litehtml::web_color color,
                   const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const char* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const char* src, const char* baseurl, bool redraw_on_ready) override;
    void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const char* caption) override;
    void set_base_url(const char* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const char* url, const litehtml::element::ptr& el) override;
    void set_cursor(const char* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const char* tag_name, const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct FontEntry;

    // Saves the context and applies the clip stack; pair with cairo_restore.
    void BeginDraw(void* cr) const;
    const draw2d::Image* FindImage(const char* src, const char* baseurl) const;
    std::string ImageUrl(const char* src, const char* baseurl) const;

    RequestFn m_request;
    LinkFn m_link;
    PangoContext* m_pango = nullptr;
    std::string m_pageUrl;
    std::string m_baseUrl;
    std::string m_title;
    std::string m_cursor;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    std::vector<litehtml::position> m_clips;
    std::map<std::string, std::string> m_styles;
    std::set<std::string> m_pendingStyles;
    std::map<std::string, draw2d::Image> m_images;
    std::set<std::string> m_pendingImages;
};

}  // namespace browser
