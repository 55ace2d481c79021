#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform
{
class Bitmap;
}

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

// What a factorial view (a factor map, the regression or the two-variable
// correlation window) gives the copy and the report: its title text, the
// picture of its drawing (null when nothing is drawn) and its text.
struct FactorialViewContent
{
    std::string notes;
    std::shared_ptr<platform::Bitmap> picture;
    std::string text;
};
// The content of the open principal components or correspondence window.
FactorialViewContent FactorMapViewContent();
// Inside an open report output: the element choice on FactorialTransferSet,
// then the chosen items pasted; nothing when the choice is cancelled.
void SendFactorialViewToReport(const FactorialViewContent& content);
// The report transfer of the open principal components or correspondence
// window, inside an open report output.
void TransferFactorialView();
// "Copier": the picture on the clipboard (an alert when there is none).
void CopyFactorialViewPicture(const FactorialViewContent& content);
// The copy and report entries of the factor maps in the table of active views.
void InstallFactorMapTransfers();

// Appends a tab, "   f%d\t" for factors 1 to count, then CR LF to the file.
void WriteFactorHeaderLine(const std::string& path, int factorCount);

} // namespace quorin
