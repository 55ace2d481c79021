#pragma once

#include "core/text/String.h"

// The clipboard formats Windows programs exchange, under their Windows names.
inline constexpr const char* HtmlClipboardFormatName = "HTML Format";

// A text (current code page) as Unicode text on the clipboard; the clipboard
// is emptied first when asked. False when the clipboard refused it.
bool CopyTextToClipboard(const String& text, bool emptyFirst);
// An HTML fragment (UTF-8 bytes, as the HTML writers give) on the clipboard:
// as HTML for other programs and as the "HTML Format" block with its byte
// offsets, kept exactly as Windows programs read it.
bool CopyHtmlToClipboard(const String& fragment, bool emptyFirst);
// The same with the analysis program's bare block (platform::HtmlBlockLayout::Bare).
bool CopyBareHtmlToClipboard(const String& fragment, bool emptyFirst);
