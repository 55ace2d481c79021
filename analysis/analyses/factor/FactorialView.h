#pragma once

#include <string>
#include <vector>

// Small services around the factorial windows: the text of the active
// factorial view, its transfer to the report, the header line of the factor
// listings and the opening of a two-evaluations result.
namespace quorin
{

// The copy-as-text of the open principal components window: the
// correlation matrix as tab-separated text in display mode 1, else the
// result's text; empty when that window is not open.
std::string FactorialViewText();

// One element sent to the report: its paste code (16 heading, 1 bold, 4
// picture, 0 plain) and its text (empty for the picture).
struct FactorialReportItem
{
    int pasteCode = 0;
    std::string text;
};
// What the transfer bits choose: 1 the notes' first line, 2 the rest of the
// notes (only when there is one), 4 or 8 the picture when it has a width,
// 16 the result's text when there is one.
std::vector<FactorialReportItem> FactorialReportItems(int set, const std::string& notes, bool hasPicture,
                                                      const std::string& text);
// The transfer bits of the factorial views (31 at first).
int& FactorialTransferSet();
// The report output of the active factorial view.
void TransferFactorialView();

// Appends a tab, "   f%d\t" for factors 1 to count, then CR LF to the file.
void WriteFactorHeaderLine(const std::string& path, int factorCount);

} // namespace quorin
