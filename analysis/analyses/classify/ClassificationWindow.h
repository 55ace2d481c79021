#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The automatic classification window ("IDD_213_NUEES1"): the list of the
// classifications made, the classes of the current one and its comment; it
// creates the classification variable and runs other classifications.
namespace quorin
{

struct SurveyDocument;

enum ClassificationWindowControl
{
    ClassificationVariableButton = 3,
    ClassificationComment = 5,
    ClassificationDetailButton = 6,
    ClassificationRenameButton = 7,
    ClassificationAnalyseButton = 9,
    ClassificationOtherButton = 11,
    ClassificationRunsCombo = 21,
    ClassificationClassList = 44,
};

inline constexpr int ClassificationCommand = 75;

// Opens the window (the criteria dialog first unless skipDialog); 1 when open.
int OpenClassificationWindow(bool skipDialog);
platform::HWND ClassificationWindow();
void CloseClassificationWindow();
// The classifications of the current settings: an automatic search, or one
// run; 1 when at least one classification exists afterwards.
int RunClassification(SurveyDocument& doc);

// The class names shown (renamed or default), the current texts.
std::vector<std::string>& ClassNames();
std::string ClassificationTitleText(const SurveyDocument& doc);
std::string ClassificationCommentText(const SurveyDocument& doc);
// The class table with the names shown, between two blank lines.
std::string GetClassificationText(const SurveyDocument& doc);
// The title, the text and the comment appended to the file; false when it
// cannot be written.
bool AppendClassificationToFile(const SurveyDocument& doc, const std::string& path);
// The classification variable (its classes as categories) under the name the
// user gives ("CLASSIFICATION" offered); its index, or -1 when the name was
// refused or the variable not made.
int CreateClassificationVariable(SurveyDocument& doc);

platform::INT_PTR ClassificationWindowProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam);

} // namespace quorin
