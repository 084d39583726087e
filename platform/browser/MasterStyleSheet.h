// The browser's own rules for the HTML elements, applied beneath every page's style sheets:
// litehtml knows the tags but gives them no looks of their own.
#pragma once

namespace browser {

const char* MasterStyleSheet();

}  // namespace browser
