#pragma once

// The viewer's default style sheet: how elements show when a page says
// nothing (blocks, tables, headings, links, lists, hidden head and scripts).
const char* HtmlMasterCss();
