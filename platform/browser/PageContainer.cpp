/*
 * Implements the callbacks litehtml makes while building, laying out and drawing a page. Fonts are
 * Pango descriptions, text is measured and drawn through Pango layouts, and boxes, borders,
 * backgrounds and list markers are painted with Cairo on the cairo_t passed in as hdc. Per page it
 * tracks requested and received style sheets and images. load_image and import_css issue requests
 * through the request callback, while Browser hands results back through StoreStyleSheet and
 * StoreImage. BeginPage must run before a new page is built. set_clip and del_clip keep a clip
 * stack, which each drawing call applies inside a save and restore pair.
 */
#include "platform/browser/PageContainer.h"

#include "platform/draw2d/FontRegistry.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace browser {

namespace {

// Equal to the master sheet's body size.
constexpr int kDefaultFontSize = 16;
// FreeType gives up on larger faces.
constexpr int kMaxFontSize = 1000;
constexpr const char* kDefaultFont = "Liberation Sans";

// "a.css#x" becomes "a.css", and a URL without '#' is returned whole. Sheets and images are keyed
// this way, so fragments never cause a second fetch.
std::string WithoutFragment(const std::string& url)
{
    return url.substr(0, url.find('#'));
}

// CSS family lists ("Arial", sans-serif) in Pango's form: names without quotes, separated by commas.
std::string PangoFamilies(const char* faceName)
{
    // Example: "\"Arial\", sans-serif" becomes "Arial, sans-serif,Liberation Sans". A null or
    // empty name gives the default alone. Appending the default lets Pango fall back to it.
    std::string families;
    for (char c : std::string(faceName ? faceName : ""))
        if (c != '"' && c != '\'')
            families += c;
    return families.empty() ? kDefaultFont : families + "," + kDefaultFont;
}

void SetColour(cairo_t* cr, const litehtml::web_color& colour)
{
    cairo_set_source_rgba(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, colour.alpha / 255.0);
}

void RoundedRectangle(cairo_t* cr, const litehtml::position& box, const litehtml::border_radiuses& radius)
{
    const double x = box.x, y = box.y, w = box.width, h = box.height;
    // Each radius is capped at half the shorter side so opposite arcs cannot overlap. A 100x40 box
    // with radius 30 gets 20. Only the horizontal radius of each corner is read, so corners are
    // circular.
    const double limit = std::min(w, h) / 2.0;
    const double tl = std::min<double>(radius.top_left_x, limit), tr = std::min<double>(radius.top_right_x, limit);
    const double br = std::min<double>(radius.bottom_right_x, limit), bl = std::min<double>(radius.bottom_left_x, limit);
    // Starting a new sub-path avoids a line from the current point. The arcs then run clockwise
    // from the top-right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - tr, y + tr, tr, -M_PI / 2, 0);
    cairo_arc(cr, x + w - br, y + h - br, br, 0, M_PI / 2);
    cairo_arc(cr, x + bl, y + h - bl, bl, M_PI / 2, M_PI);
    cairo_arc(cr, x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

bool SameColour(const litehtml::web_color& a, const litehtml::web_color& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

bool HasRadius(const litehtml::border_radiuses& r)
{
    return r.top_left_x || r.top_right_x || r.bottom_right_x || r.bottom_left_x;
}

bool Visible(const litehtml::border& side)
{
    return side.width > 0 && side.style != litehtml::border_style_none && side.style != litehtml::border_style_hidden &&
           side.color.alpha > 0;
}

// Inset and outset borders shade the sides as lit from the top left.
litehtml::web_color SideColour(const litehtml::border& side, bool topOrLeft)
{
    litehtml::web_color colour = side.color;
    // Inset and groove darken the top and left sides; outset and ridge darken the bottom and
    // right. Other styles keep their colour. A darkened channel of 150 becomes 100.
    const bool darker = (side.style == litehtml::border_style_inset || side.style == litehtml::border_style_groove)
                            ? topOrLeft
                            : (side.style == litehtml::border_style_outset || side.style == litehtml::border_style_ridge)
                                  ? !topOrLeft
                                  : false;
    if (darker) {
        colour.red = static_cast<litehtml::byte>(colour.red * 2 / 3);
        colour.green = static_cast<litehtml::byte>(colour.green * 2 / 3);
        colour.blue = static_cast<litehtml::byte>(colour.blue * 2 / 3);
    }
    return colour;
}

// One side as the trapezoid between the outer and the inner edge; dotted and dashed sides as a broken
// line along the side's middle.
void DrawSide(cairo_t* cr, const litehtml::border& side, bool topOrLeft, double x0, double y0, double x1, double y1,
              double x2, double y2, double x3, double y3, double mx0, double my0, double mx1, double my1)
{
    SetColour(cr, SideColour(side, topOrLeft));
    if (side.style == litehtml::border_style_dotted || side.style == litehtml::border_style_dashed) {
        // A single dash entry gives equal on and off lengths: the width for dotted, three widths
        // for dashed. The dash is cleared afterwards so later strokes are solid.
        const double dash = side.style == litehtml::border_style_dotted ? side.width : side.width * 3.0;
        cairo_set_dash(cr, &dash, 1, 0);
        cairo_set_line_width(cr, side.width);
        cairo_move_to(cr, mx0, my0);
        cairo_line_to(cr, mx1, my1);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        return;
    }
    // Outer edge first, then inner edge, so neighbouring sides meet on the diagonal at each
    // corner.
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, x3, y3);
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

// The object behind a litehtml font handle. Decoration is kept here because a Pango description
// has none; draw_text turns it into attributes.
struct PageContainer::FontEntry {
    PangoFontDescription* description = nullptr;
    unsigned decoration = 0;
};

// The Pango context may be null; every text call checks it and does nothing.
PageContainer::PageContainer(RequestFn request, LinkFn link)
    : m_request(std::move(request)), m_link(std::move(link)), m_pango(draw2d::FontRegistry::Instance().CreateContext())
{
}

PageContainer::~PageContainer()
{
    if (m_pango)
        g_object_unref(m_pango);
}

// Clearing sheets and images makes the new page request its own. The clip stack is not touched.
void PageContainer::BeginPage(const std::string& url)
{
    m_pageUrl = url;
    m_baseUrl = url;
    m_title.clear();
    m_cursor.clear();
    m_styles.clear();
    m_pendingStyles.clear();
    m_images.clear();
    m_pendingImages.clear();
}

void PageContainer::SetViewSize(int width, int height)
{
    m_viewWidth = width;
    m_viewHeight = height;
}

bool PageContainer::StoreStyleSheet(const std::string& url, const std::string& text)
{
    // Only a URL still pending is accepted, so unrequested deliveries or those arriving after
    // BeginPage are ignored. The result says whether no sheet is outstanding any more.
    if (m_pendingStyles.erase(url))
        m_styles[url] = text;
    return m_pendingStyles.empty();
}

void PageContainer::StoreImage(const std::string& url, draw2d::Image image)
{
    // An image not pending is dropped.
    if (m_pendingImages.erase(url))
        m_images[url] = std::move(image);
}

std::string PageContainer::Resolve(const std::string& reference, const std::string& base) const
{
    // An empty base means the current base URL. Results that are not http or https, or have no
    // authority, come back empty, and callers treat empty as nothing to fetch or follow.
    const litehtml::url resolved =
        litehtml::resolve(litehtml::url(base.empty() ? m_baseUrl : base), litehtml::url(reference));
    if (resolved.scheme() != "http" && resolved.scheme() != "https")
        return {};
    if (!resolved.has_authority())
        return {};
    return resolved.string();
}

litehtml::uint_ptr PageContainer::create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                              unsigned int decoration, litehtml::font_metrics* fm)
{
    // Allocated here and owned by litehtml's handle until delete_font frees it.
    auto* entry = new FontEntry;
    entry->decoration = decoration;
    entry->description = pango_font_description_new();
    pango_font_description_set_family(entry->description, PangoFamilies(faceName).c_str());
    // Clamped to 1..1000 px, then given in Pango units.
    pango_font_description_set_absolute_size(entry->description, std::clamp(size, 1, kMaxFontSize) * PANGO_SCALE);
    pango_font_description_set_weight(entry->description,
                                      static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
    pango_font_description_set_style(entry->description,
                                     italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Metrics are filled only when asked for and a context exists. x_height is the ink height of
    // "x". draw_spaces is set for any line decoration, so lines also run under spaces.
    if (fm && m_pango) {
        PangoFontMetrics* metrics = pango_context_get_metrics(m_pango, entry->description, nullptr);
        fm->ascent = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics));
        fm->descent = PANGO_PIXELS(pango_font_metrics_get_descent(metrics));
        fm->height = fm->ascent + fm->descent;
        pango_font_metrics_unref(metrics);
        PangoLayout* layout = pango_layout_new(m_pango);
        pango_layout_set_font_description(layout, entry->description);
        pango_layout_set_text(layout, "x", 1);
        PangoRectangle ink;
        pango_layout_get_pixel_extents(layout, &ink, nullptr);
        fm->x_height = ink.height;
        g_object_unref(layout);
        fm->draw_spaces = (decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough |
                                         litehtml::font_decoration_overline)) != 0;
    }
    return reinterpret_cast<litehtml::uint_ptr>(entry);
}

void PageContainer::delete_font(litehtml::uint_ptr font)
{
    auto* entry = reinterpret_cast<FontEntry*>(font);
    if (!entry)
        return;
    pango_font_description_free(entry->description);
    delete entry;
}

int PageContainer::text_width(const char* text, litehtml::uint_ptr font)
{
    auto* entry = reinterpret_cast<FontEntry*>(font);
    if (!entry || !m_pango || !text)
        return 0;
    // Width in whole pixels of the laid-out text; 0 when the font, context or text is missing.
    PangoLayout* layout = pango_layout_new(m_pango);
    pango_layout_set_font_description(layout, entry->description);
    pango_layout_set_text(layout, text, -1);
    int width = 0;
    pango_layout_get_pixel_size(layout, &width, nullptr);
    g_object_unref(layout);
    return width;
}

void PageContainer::draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font,
                              litehtml::web_color color, const litehtml::position& pos)
{
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    auto* entry = reinterpret_cast<FontEntry*>(font);
    if (!entry || !m_pango || !text)
        return;
    PangoLayout* layout = pango_layout_new(m_pango);
    pango_layout_set_font_description(layout, entry->description);
    pango_layout_set_text(layout, text, -1);
    PangoAttrList* attributes = pango_attr_list_new();
    if (entry->decoration & litehtml::font_decoration_underline)
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (entry->decoration & litehtml::font_decoration_linethrough)
        pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
    if (entry->decoration & litehtml::font_decoration_overline)
        pango_attr_list_insert(attributes, pango_attr_overline_new(PANGO_OVERLINE_SINGLE));
    pango_layout_set_attributes(layout, attributes);
    // The layout now holds the attribute list, so this reference is dropped.
    pango_attr_list_unref(attributes);

    // BeginDraw saves and clips; the cairo_restore below undoes both. Every BeginDraw here is
    // paired with one.
    BeginDraw(cr);
    SetColour(cr, color);
    cairo_move_to(cr, pos.x, pos.y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

int PageContainer::pt_to_px(int pt) const
{
    // 72 pt is 96 px, so 12 pt gives 16. Integer division truncates: 10 pt gives 13.
    return pt * 96 / 72;
}

int PageContainer::get_default_font_size() const
{
    return kDefaultFontSize;
}

const char* PageContainer::get_default_font_name() const
{
    return kDefaultFont;
}

void PageContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker)
{
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    // An image marker is drawn at its own size once loaded. Until then the shape below is drawn
    // instead.
    if (!marker.image.empty()) {
        if (const draw2d::Image* image = FindImage(marker.image.c_str(), marker.baseurl)) {
            BeginDraw(cr);
            cairo_set_source_surface(cr, image->Native(), marker.pos.x, marker.pos.y);
            cairo_paint(cr);
            cairo_restore(cr);
            return;
        }
    }
    BeginDraw(cr);
    SetColour(cr, marker.color);
    const double cx = marker.pos.x + marker.pos.width / 2.0;
    const double cy = marker.pos.y + marker.pos.height / 2.0;
    // Half the smaller side, at least 1.
    const double r = std::max(1.0, std::min(marker.pos.width, marker.pos.height) / 2.0);
    // none draws nothing, circle is a 1-pixel ring, square fills the whole box, and every other
    // type, numbered ones included, is a filled disc.
    switch (marker.marker_type) {
    case litehtml::list_style_type_none:
        break;
    case litehtml::list_style_type_circle:
        cairo_set_line_width(cr, 1.0);
        cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
        cairo_stroke(cr);
        break;
    case litehtml::list_style_type_square:
        cairo_rectangle(cr, marker.pos.x, marker.pos.y, marker.pos.width, marker.pos.height);
        cairo_fill(cr);
        break;
    default:
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    }
    cairo_restore(cr);
}

void PageContainer::load_image(const char* src, const char* baseurl, bool)
{
    const std::string url = ImageUrl(src, baseurl);
    // Nothing is requested for an empty URL, one already stored or pending, or once stored plus
    // pending images reach kMaxImages.
    if (url.empty() || m_images.count(url) || m_pendingImages.count(url))
        return;
    if (m_images.size() + m_pendingImages.size() >= kMaxImages)
        return;
    m_pendingImages.insert(url);
    m_request(FetchKind::Image, url);
}

void PageContainer::get_image_size(const char* src, const char* baseurl, litehtml::size& sz)
{
    // 0 x 0 until the image arrives; Browser lays the page out again then.
    const draw2d::Image* image = FindImage(src, baseurl);
    sz.width = image ? image->Width() : 0;
    sz.height = image ? image->Height() : 0;
}

void PageContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg)
{
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    BeginDraw(cr);
    // The clip is first the rounded border box, then the clip box.
    if (HasRadius(bg.border_radius)) {
        RoundedRectangle(cr, bg.border_box, bg.border_radius);
        cairo_clip(cr);
    }
    cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
    cairo_clip(cr);
    // A fully transparent colour is not painted.
    if (bg.color.alpha) {
        SetColour(cr, bg.color);
        cairo_paint(cr);
    }
    const draw2d::Image* image = bg.image.empty() ? nullptr : FindImage(bg.image.c_str(), bg.baseurl.c_str());
    // A zero image size is skipped; the scale below would otherwise divide by it.
    if (image && bg.image_size.width > 0 && bg.image_size.height > 0) {
        const double x = bg.position_x, y = bg.position_y;
        const double w = bg.image_size.width, h = bg.image_size.height;
        // Tiling is limited by clipping: no_repeat to one tile, repeat_x to a band one tile high
        // across the clip box, repeat_y to a column one tile wide, and repeat to the clip box
        // alone.
        switch (bg.repeat) {
        case litehtml::background_repeat_no_repeat:
            cairo_rectangle(cr, x, y, w, h);
            cairo_clip(cr);
            break;
        case litehtml::background_repeat_repeat_x:
            cairo_rectangle(cr, bg.clip_box.x, y, bg.clip_box.width, h);
            cairo_clip(cr);
            break;
        case litehtml::background_repeat_repeat_y:
            cairo_rectangle(cr, x, bg.clip_box.y, w, bg.clip_box.height);
            cairo_clip(cr);
            break;
        case litehtml::background_repeat_repeat:
            break;
        }
        // The image is scaled to the requested size. Repeat extension then tiles it both ways
        // inside the clip.
        cairo_translate(cr, x, y);
        cairo_scale(cr, w / image->Width(), h / image->Height());
        cairo_set_source_surface(cr, image->Native(), 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

void PageContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool)
{
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    const litehtml::border& l = borders.left;
    const litehtml::border& t = borders.top;
    const litehtml::border& r = borders.right;
    const litehtml::border& b = borders.bottom;
    BeginDraw(cr);
    // Uniform means all four sides share width and colour and are solid.
    const bool uniform = l.width == t.width && l.width == r.width && l.width == b.width && SameColour(l.color, t.color) &&
                         SameColour(l.color, r.color) && SameColour(l.color, b.color) && l.style == litehtml::border_style_solid &&
                         t.style == l.style && r.style == l.style && b.style == l.style;
    // With even-odd filling, only the ring between the outer and inner outlines is painted. Inner
    // radii shrink by the width: radius 10, width 3 gives 7. The inner outline is skipped when the
    // borders fill the box.
    if (HasRadius(borders.radius) && uniform && Visible(l)) {
        // A rounded frame of one width and colour: the ring between the outer and the inner outline.
        litehtml::border_radiuses inner = borders.radius;
        inner.top_left_x = std::max(0, inner.top_left_x - l.width);
        inner.top_right_x = std::max(0, inner.top_right_x - l.width);
        inner.bottom_right_x = std::max(0, inner.bottom_right_x - l.width);
        inner.bottom_left_x = std::max(0, inner.bottom_left_x - l.width);
        litehtml::position innerBox(draw_pos.x + l.width, draw_pos.y + l.width, draw_pos.width - 2 * l.width,
                                    draw_pos.height - 2 * l.width);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        RoundedRectangle(cr, draw_pos, borders.radius);
        if (innerBox.width > 0 && innerBox.height > 0)
            RoundedRectangle(cr, innerBox, inner);
        SetColour(cr, l.color);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    // Otherwise each visible side is drawn separately, top, bottom, left, then right.
    const double x0 = draw_pos.x, y0 = draw_pos.y, x1 = draw_pos.right(), y1 = draw_pos.bottom();
    if (Visible(t))
        DrawSide(cr, t, true, x0, y0, x1, y0, x1 - r.width, y0 + t.width, x0 + l.width, y0 + t.width, x0,
                 y0 + t.width / 2.0, x1, y0 + t.width / 2.0);
    if (Visible(b))
        DrawSide(cr, b, false, x0, y1, x1, y1, x1 - r.width, y1 - b.width, x0 + l.width, y1 - b.width, x0,
                 y1 - b.width / 2.0, x1, y1 - b.width / 2.0);
    if (Visible(l))
        DrawSide(cr, l, true, x0, y0, x0 + l.width, y0 + t.width, x0 + l.width, y1 - b.width, x0, y1,
                 x0 + l.width / 2.0, y0, x0 + l.width / 2.0, y1);
    if (Visible(r))
        DrawSide(cr, r, false, x1, y0, x1 - r.width, y0 + t.width, x1 - r.width, y1 - b.width, x1, y1,
                 x1 - r.width / 2.0, y0, x1 - r.width / 2.0, y1);
    cairo_restore(cr);
}

void PageContainer::set_caption(const char* caption)
{
    m_title = caption ? caption : "";
}

void PageContainer::set_base_url(const char* base_url)
{
    // The base is resolved against the page URL. A null or unusable base falls back to the page
    // URL.
    const std::string resolved = base_url ? Resolve(base_url, m_pageUrl) : std::string();
    m_baseUrl = resolved.empty() ? m_pageUrl : resolved;
}

void PageContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void PageContainer::on_anchor_click(const char* url, const litehtml::element::ptr&)
{
    // Null, empty and fragment-only hrefs do nothing.
    if (!url || !*url || *url == '#')
        return;
    // Only http or https results are passed on; anything else is ignored.
    const std::string resolved = Resolve(url, m_baseUrl);
    if (!resolved.empty())
        m_link(resolved);
}

void PageContainer::set_cursor(const char* cursor)
{
    m_cursor = cursor ? cursor : "";
}

void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    // Empty or invalid UTF-8 text is left unchanged.
    if (text.empty() || !g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), nullptr))
        return;
    gchar* changed = nullptr;
    if (tt == litehtml::text_transform_uppercase) {
        // GLib returns a new string, which is copied into text and then freed.
        changed = g_utf8_strup(text.c_str(), static_cast<gssize>(text.size()));
    } else if (tt == litehtml::text_transform_lowercase) {
        changed = g_utf8_strdown(text.c_str(), static_cast<gssize>(text.size()));
    } else if (tt == litehtml::text_transform_capitalize) {
        // Only the first character of the text passed in is uppercased: "hello world" becomes
        // "Hello world".
        const gchar* rest = g_utf8_next_char(text.c_str());
        gchar* first = g_utf8_strup(text.c_str(), rest - text.c_str());
        text = std::string(first) + rest;
        g_free(first);
        return;
    }
    if (changed) {
        text = changed;
        g_free(changed);
    }
}

void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl)
{
    // Keyed by the resolved URL without fragment. A stored sheet is returned with baseurl set to
    // its own URL, so its relative references resolve against it.
    const std::string resolved = WithoutFragment(Resolve(url, baseurl));
    text.clear();
    if (resolved.empty())
        return;
    const auto found = m_styles.find(resolved);
    if (found != m_styles.end()) {
        text = found->second;
        baseurl = resolved;
        return;
    }
    // A missing sheet is requested once and imported as empty text meanwhile. At the
    // kMaxStyleSheets cap it is neither requested nor pending, so the build doesn't wait on it.
    if (m_pendingStyles.count(resolved) || m_styles.size() + m_pendingStyles.size() >= kMaxStyleSheets)
        return;
    m_pendingStyles.insert(resolved);
    m_request(FetchKind::StyleSheet, resolved);
}

void PageContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x,
                             bool valid_y)
{
    litehtml::position clip = pos;
    // For an axis marked invalid, the clip spans the whole view on that axis.
    if (!valid_x) {
        clip.x = 0;
        clip.width = m_viewWidth;
    }
    if (!valid_y) {
        clip.y = 0;
        clip.height = m_viewHeight;
    }
    m_clips.push_back(clip);
}

void PageContainer::del_clip()
{
    if (!m_clips.empty())
        m_clips.pop_back();
}

void PageContainer::get_client_rect(litehtml::position& client) const
{
    // The client area is the view itself at the origin.
    client = litehtml::position(0, 0, m_viewWidth, m_viewHeight);
}

std::shared_ptr<litehtml::element> PageContainer::create_element(const char*, const litehtml::string_map&,
                                                                 const std::shared_ptr<litehtml::document>&)
{
    // Returning null lets litehtml create its own element.
    return nullptr;
}

void PageContainer::get_media_features(litehtml::media_features& media) const
{
    // Media queries are answered from the view size, so they change with SetViewSize. The device
    // is reported as the view too.
    media.type = litehtml::media_type_screen;
    media.width = m_viewWidth;
    media.height = m_viewHeight;
    media.device_width = m_viewWidth;
    media.device_height = m_viewHeight;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "en";
    culture.clear();
}

void PageContainer::BeginDraw(void* context) const
{
    auto* cr = static_cast<cairo_t*>(context);
    // Every clip on the stack is intersected. The caller must call cairo_restore.
    cairo_save(cr);
    for (const litehtml::position& clip : m_clips) {
        cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
        cairo_clip(cr);
    }
}

std::string PageContainer::ImageUrl(const char* src, const char* baseurl) const
{
    if (!src || !*src)
        return {};
    // A null base becomes empty, which Resolve treats as the container's base URL.
    return WithoutFragment(Resolve(src, baseurl ? baseurl : ""));
}

const draw2d::Image* PageContainer::FindImage(const char* src, const char* baseurl) const
{
    const auto found = m_images.find(ImageUrl(src, baseurl));
    // An entry holding an empty image counts as missing: size 0 and nothing drawn.
    if (found == m_images.end() || found->second.IsEmpty())
        return nullptr;
    return &found->second;
}

}  // namespace browser
