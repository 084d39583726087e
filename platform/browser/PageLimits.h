// What a page may ask of the layout: litehtml lays elements out recursively and measures a table's
// cells more than once per nesting level, so very deep or deeply nested tables would exhaust the stack
// or take hours. Such pages are refused before litehtml sees them.
#pragma once

#include <string>

namespace browser {

constexpr int kMaxElementDepth = 256;
constexpr int kMaxTableDepth = 6;

// True when the page's element tree stays within both depths.
bool PageWithinLimits(const std::string& html);

}  // namespace browser
