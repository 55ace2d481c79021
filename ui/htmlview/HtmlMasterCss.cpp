/*
 * Supplies the style sheet that gives HTML elements their default look, as one constant text built
 * into the program. It sets which elements are blocks, inline, table parts or hidden, then adds
 * margins, fonts and list marks.
 */
#include "ui/htmlview/HtmlMasterCss.h"

// The text is a string literal, so it lives as long as the program, is the same on each call and
// must not be freed by the caller.
const char* HtmlMasterCss()
{
    // Order matters among rules of equal weight, since the later one wins. The 40px left margin of
    // ul must follow the shorthand "margin: 1.12em 0", which would otherwise set it back to 0.
    // Margins in em follow the element's own font size: under a 16px parent, h1 is 32px and its
    // .67em margin about 21px. A C++ comment written inside the literal would become part of the
    // style sheet.
    return R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset,
h1, h2, h3, h4, h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer,
article, section, nav, aside, main, figure, figcaption, details, summary { display: block; }
head, script, style, title, meta, link, noscript, template, object, embed, iframe, applet { display: none; }
html { background-color: white; color: black; }
body { margin: 8px; }
span, a, b, strong, i, em, u, s, strike, font, code, tt, kbd, samp, small, big, sub, sup, label, abbr, cite, q, var { display: inline; }
img { display: inline-block; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; vertical-align: inherit; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
col { display: table-column; }
colgroup { display: table-column-group; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { font-weight: bold; text-align: center; }
caption { display: table-caption; text-align: center; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4 { margin: 1.12em 0; font-weight: bold; }
h5 { font-size: .83em; margin: 1.5em 0; font-weight: bold; }
h6 { font-size: .75em; margin: 1.67em 0; font-weight: bold; }
p, blockquote, ul, fieldset, form, ol, dl, dir, menu { margin: 1.12em 0; }
blockquote { margin-left: 40px; margin-right: 40px; }
b, strong { font-weight: bold; }
i, cite, em, var, address { font-style: italic; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
big { font-size: 1.17em; }
small, sub, sup { font-size: .83em; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
ol, ul, dir, menu, dd { margin-left: 40px; }
ol { list-style-type: decimal; }
ul { list-style-type: disc; }
ol ul, ul ol, ul ul, ol ol { margin-top: 0; margin-bottom: 0; }
center { text-align: center; }
hr { border: 1px inset; margin: .5em auto; }
a:link, a[href] { color: #0000EE; text-decoration: underline; cursor: pointer; }
br { display: block; }
)css";
}
