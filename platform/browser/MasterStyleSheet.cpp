/*
 * Supplies the browser's default CSS as one constant text. Browser loads it once into the litehtml
 * context when it is constructed, so its rules sit under every page's own style sheets.
 */
#include "platform/browser/MasterStyleSheet.h"

namespace browser {

// Returns a pointer to a string literal: it lives for the whole program, and the caller owns and
// frees nothing.
const char* MasterStyleSheet()
{
    // Some rules match values used elsewhere. The 16px body size and the "Liberation Sans" family
    // equal PageContainer's defaults. "cursor: pointer" on links is what Browser's IsOverLink
    // tests. A border="0" attribute removes the borders that table[border] adds.
    return R"css(
html { display: block; background-color: #ffffff; color: #000000; }
head, title, meta, link, style, script, base, template, noscript, param { display: none; }
body { display: block; margin: 8px; font-family: "Liberation Sans", sans-serif; font-size: 16px; line-height: 1.2; }

address, article, aside, blockquote, center, dd, details, dialog, dir, div, dl, dt, fieldset, figcaption, figure,
footer, form, h1, h2, h3, h4, h5, h6, header, hgroup, hr, main, menu, nav, ol, p, pre, section, summary, ul {
    display: block;
}

h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 0.83em 0; font-weight: bold; }
h4 { font-size: 1em; margin: 1.12em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.5em 0; font-weight: bold; }
h6 { font-size: 0.75em; margin: 1.67em 0; font-weight: bold; }

p, dl, menu, dir { margin: 1em 0; }
blockquote, figure { margin: 1em 40px; }
center { text-align: center; }
address, cite, dfn, em, i, var { font-style: italic; }
b, strong, th { font-weight: bold; }
big { font-size: 1.17em; }
small, sub, sup { font-size: 0.83em; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
pre, code, kbd, samp, tt { font-family: "Liberation Mono", monospace; }
pre { white-space: pre; margin: 1em 0; }
hr { margin: 0.5em auto; border: 1px inset #a0a0a0; height: 0; }

ul, ol { padding-left: 40px; margin: 1em 0; }
ul ul, ol ul, ul ol, ol ol { margin: 0; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
ol ul ul, ul ul ul { list-style-type: square; }
li { display: list-item; }
dd { margin-left: 40px; }

table { display: table; border-collapse: separate; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
table[border] { border: 1px outset #808080; }
table[border] > tr > td, table[border] > tr > th, table[border] > * > tr > td, table[border] > * > tr > th {
    border: 1px inset #808080;
}
table[border="0"], table[border="0"] > tr > td, table[border="0"] > tr > th, table[border="0"] > * > tr > td,
table[border="0"] > * > tr > th {
    border-style: none;
}
col { display: table-column; }
colgroup { display: table-column-group; }

a:link, a:visited, a { color: #0645ad; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
img[align="left"] { float: left; }
img[align="right"] { float: right; }
br { display: block; }
)css";
}

}  // namespace browser
