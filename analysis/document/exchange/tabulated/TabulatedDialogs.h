#pragma once

#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/TabulatedFile.h"
#include "platform/win/WinTypes.h"

#include <string>

// The two dialogs of a tabulated data file opened as a survey: its options
// with a preview of the file ("IDD_240_OUVTABULE"), then the review of the
// questions detected in it ("IDD_240_CONFIRME").
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* OpenTabulatedTemplate = "IDD_240_OUVTABULE";
inline constexpr const char* ConfirmDetectionTemplate = "IDD_240_CONFIRME";

enum TabulatedControl : int
{
    TabulatedStartEdit = 11,
    TabulatedPathLabel = 12,
    TabulatedSeparatorsButton = 13,
    TabulatedSeparatorsLabel = 14,
    TabulatedNamesBox = 15,
    TabulatedGroupingBox = 16,
    TabulatedPreviewList = 100,
};

enum ConfirmDetectionControl : int
{
    ConfirmList = 4,
    ConfirmValuesEdit = 11,
    ConfirmSingle = 12,
    ConfirmScale = 13,
    ConfirmMultiple = 14,
    ConfirmNumeric = 15,
    ConfirmText = 16,
    ConfirmCode = 17,
    ConfirmDate = 18,
    ConfirmNameEdit = 30,
    ConfirmNotice = 31,
    ConfirmStartAgain = 3, // the button the template has not
};

// The file's text as the preview shows it: the lines from the start line,
// one a line ended by CR, fields separated by TAB.
std::string PrepareTabulatedPreview(const std::string& bytes, const ExchangeSettings& settings, int startLine);
// Fills the preview list of the options dialog from the file.
void ShowTabulatedPreview(platform::HWND dialog, const std::string& path, const ExchangeSettings& settings,
                          const TabulatedOptions& options);
// The options dialog on the file; OK keeps the options in
// TheTabulatedOptions(). 1 when confirmed, else 0.
int RunOpenTabulatedDialog(const std::string& path);

// The review of the document's questions: 1 confirmed, 0 cancelled, -1 start
// again. With readOnly only the names can change.
int RunConfirmDetectionDialog(SurveyDocument& doc, bool readOnly = false);
// The type buttons and the one selected question's values, name and notice.
void ShowDetectedQuestionDetails(platform::HWND dialog, SurveyDocument& doc, bool readOnly = false);
// The end of the review from the button used: 1 gives 1, 3 gives -1, any other 0.
int ConfirmDetectionResult(platform::INT_PTR button);

// The whole opening of the file as the survey target: the options, the
// analysis, the review (again from the options when asked) and the import.
// 1 when the survey was created; 0 with nothing of it left.
int OpenTabulatedFile(SurveyDocument& doc, const std::string& path, const std::string& target);

platform::INT_PTR OpenTabulatedDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                          platform::LPARAM lParam);
platform::INT_PTR ConfirmDetectionDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                             platform::LPARAM lParam);

} // namespace quorin
