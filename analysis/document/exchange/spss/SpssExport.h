#pragma once

#include <functional>
#include <string>

// Export of the open survey to an SPSS data file (.sav): the transfer-marked
// questions of the selected observations.
namespace quorin
{

struct SurveyDocument;

struct SpssExportRun
{
    // A test's way to make the file's writing fail after that many writes.
    int failAfterWrites = -1;
};

// 1 when the file was written whole; 0 after a failure, with no file left
// and a message shown.
int ExportSpssFile(SurveyDocument& doc, const std::string& path, const SpssExportRun& run = {});

// The options dialog's OK: the missing value from its edit (empty or
// negative reads as 0), the text limit from its check box.
void ApplySpssExportOptions(const std::string& missingEdit, bool textLimit);

} // namespace quorin
