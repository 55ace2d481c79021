#pragma once

// The "SPSS pour Windows" conversion of "Enregistrer sous...": the questions
// to transfer and the options (IDD_240_OPTSPSS), the file to write, the
// export itself, then the companion viewer on the new file.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* SpssExportOptionsTemplate = "IDD_240_OPTSPSS";

// The options dialog: OK marks the chosen questions for the transfer and
// keeps the missing value and the text limit. 1 on OK, else 0.
int RunSpssExportOptions(SurveyDocument& doc);
// The whole command; 1 when a file was written.
int ExportToSpss(SurveyDocument& doc);

} // namespace quorin
