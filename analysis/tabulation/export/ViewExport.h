#pragma once

#include <functional>
#include <string>
#include <vector>

// The export command on the active view: the view's text written to a text
// file the user names, in the plain 8-bit layout the copies share (cells
// separated by TAB, lines ended by CR LF, blocks by an empty line).
namespace quorin
{

// The current result as the text the export appends: with a table view
// open, its notes, an empty line, the view's text and an empty line;
// without one, an empty line, the title, CR LF, the commentary and an empty
// line. Empty without a current result.
std::string ResultTextBlock();
// Appends ResultTextBlock to a file; false when it cannot be written.
bool WriteResultText(const std::string& path);

// "Exporter..." with a view open: the answers listed by the results window
// go through the listing transfer to a file; the analysis and results
// windows write ResultTextBlock into a new file; another view with a text
// writes that text. 1 when a file was written; 0 when the name was
// cancelled, the view has nothing to export or the file could not be
// written (the user is told).
int ExportActiveView();

// A copy of the current result's extra text (a factorial view's text
// whatever it shows); empty without a current result.
std::string CopyExtraText();

// A symmetric matrix (a correlation matrix) as text: a first line of the
// titles as column headings after an empty cell, then per row its title and
// the values of columns 1 to the row's own, with decimals; line breaks
// inside a title become blanks.
std::string LowerTriangleText(const std::vector<std::string>& titles, const std::function<double(int, int)>& value,
                              int decimals);

} // namespace quorin
