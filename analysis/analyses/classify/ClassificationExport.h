#pragma once

#include <string>

// The classification window's text on the clipboard and in the report, and
// its entry among the open survey's views for the copy and report commands.
namespace quorin
{

struct SurveyDocument;

// The class table with the names shown, then CR LF CR LF and the comment.
std::string ClassificationClipboardText(const SurveyDocument& doc);
// That text on the clipboard; nothing when no classification is shown.
void CopyClassificationToClipboard();
// The title's first line as a heading, its other lines in bold, then the
// table and the comment, through the report output.
void SendClassificationToReport();
// The classification window's copy, text and report as the active view's.
void InstallClassificationTransfers();

} // namespace quorin
