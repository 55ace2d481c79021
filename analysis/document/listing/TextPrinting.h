#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

struct RichTextPrintResult;

// Printing a plain text file: laid out page by page on the printer, its page
// count found first with the default printer so that the print question
// offers the range and the footers read "n / N".
namespace quorin
{

// tabCount 0: no stops of its own; n > 0: the first n (at most 32) of
// tabPositions in screen pixels; -d: stops every d screen pixels. An
// unreadable file prints nothing. False when a print job failed.
[[nodiscard]] bool PrintTextThroughRichEdit(const std::string& path, const std::string& title, const std::string& face,
                                            int size, int tabCount, const int* tabPositions, platform::HWND owner,
                                            RichTextPrintResult* result = nullptr);
// With the program's defaults: no title, a stop every 50 pixels.
[[nodiscard]] bool PrintTextFile(const std::string& path, const char* face = "Courier New", int size = 13,
                                 RichTextPrintResult* result = nullptr);

// A text written by `write` into the run's temporary folder under that file
// name, printed as PrintTextFile prints, then removed; false when it could
// not be written or the print job failed.
[[nodiscard]] bool PrintWrittenText(const std::string& name, const std::function<bool(const std::string& path)>& write);

// A listing of observations or results on the printer: the text file in
// "Courier New" 13 (owner null: the program's dialog owner). False when the
// print job failed; a cancelled question is no failure.
[[nodiscard]] bool PrintTextListing(platform::HWND owner, const std::string& path,
                                    RichTextPrintResult* result = nullptr);

} // namespace quorin
