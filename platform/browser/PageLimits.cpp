#include "platform/browser/PageLimits.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

namespace browser {

namespace {

std::string TagName(const std::string& html, std::size_t& at)
{
    std::string name;
    while (at < html.size() && (std::isalnum(static_cast<unsigned char>(html[at])) || html[at] == '-'))
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[at++])));
    return name;
}

// A rough first pass in linear time: the HTML parser slows down with the square of the depth of
// unclosed elements, so a page whose open elements pile up past the limit is refused before parsing.
// Elements without an end tag, or whose end tag may be left out, never pile up and are not counted.
bool OpenElementsWithinLimit(const std::string& html)
{
    static const std::set<std::string> uncounted{
        "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source", "track",
        "wbr", "p", "li", "dt", "dd", "tr", "td", "th", "thead", "tbody", "tfoot", "option", "optgroup",
        "colgroup", "caption", "html", "head", "body", "script", "style", "textarea", "title", "xmp"};
    std::vector<std::string> open;
    std::size_t at = 0;
    while ((at = html.find('<', at)) != std::string::npos) {
        ++at;
        if (html.compare(at, 3, "!--") == 0) {
            at = html.find("-->", at);
            if (at == std::string::npos)
                break;
            continue;
        }
        const bool closing = at < html.size() && html[at] == '/';
        if (closing)
            ++at;
        const std::string name = TagName(html, at);
        if (name.empty())
            continue;
        if (!closing && (name == "script" || name == "style" || name == "textarea" || name == "title" ||
                         name == "xmp")) {
            at = html.find("</" + name, at);
            if (at == std::string::npos)
                break;
            continue;
        }
        if (uncounted.count(name))
            continue;
        if (closing) {
            const auto match = std::find(open.rbegin(), open.rend(), name);
            if (match != open.rend())
                open.erase(std::prev(match.base()), open.end());
            continue;
        }
        const std::size_t end = html.find('>', at);
        if (end != std::string::npos && end > at && html[end - 1] == '/')
            continue;
        open.push_back(name);
        if (open.size() > static_cast<std::size_t>(kMaxElementDepth))
            return false;
    }
    return true;
}

}  // namespace

bool PageWithinLimits(const std::string& html)
{
    if (!OpenElementsWithinLimit(html))
        return false;
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    if (!output)
        return false;
    struct Visit {
        const GumboNode* node;
        int depth;
        int tables;
    };
    // Walked with a list of its own: the tree may be deeper than the stack would allow.
    std::vector<Visit> pending{{output->root, 1, 0}};
    bool within = true;
    while (within && !pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        if (visit.node->type != GUMBO_NODE_ELEMENT && visit.node->type != GUMBO_NODE_TEMPLATE)
            continue;
        const GumboElement& element = visit.node->v.element;
        const int tables = visit.tables + (element.tag == GUMBO_TAG_TABLE ? 1 : 0);
        within = visit.depth <= kMaxElementDepth && tables <= kMaxTableDepth;
        for (unsigned i = 0; i < element.children.length; ++i)
            pending.push_back({static_cast<const GumboNode*>(element.children.data[i]), visit.depth + 1, tables});
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return within;
}

}  // namespace browser
