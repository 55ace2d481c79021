#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The questionnaire view: the modeless IDD_128_LISTQUES inside the main
// window, an owner-drawn list of the part titles and questions of the open
// survey, with the search bar, the popup menu and the dragging of rows.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* QuestionnaireViewTemplate = "IDD_128_LISTQUES";
inline constexpr int QuestionListControl = 3;

// Creates the view when closed (it shows the open survey), else focuses its list.
void OpenQuestionnaireView();
void CloseQuestionnaireView();
// Closes the view and opens it again at once (new fonts, colours or language).
void CloseViewForReopen();
// The view window, null while closed.
platform::HWND QuestionnaireViewWindow();
// While the view is open, the header texts being edited go into the questionnaire.
void StoreHeaderFields(SurveyDocument& doc);
// Rows and list items rebuilt from the parts and questions.
void RebuildQuestionnaireRows(SurveyDocument& doc);
// When the view is open: repaints it and refills the language and parts combos.
void RefreshViewAfterLanguage();
// The view's own commands (after ViewCommandGuard); 1 when carried out.
int RunViewCommand(SurveyDocument& doc, int id);
// The row drawn in the owner-drawn list, exposed for the tests: the number text.
std::string RowNumberText(const SurveyDocument& doc, int row);
// The search of the search bar: with extend every matching question is
// selected, else the next row after the current one that matches.
void SearchQuestionnaire(const SurveyDocument& doc, const std::string& text, bool extend);
// The edit chain of the question and part dialogs.
void RunViewEditLoop(SurveyDocument& doc, int action);
// Selects the current row alone and opens its dialog.
void EditCurrentRow(SurveyDocument& doc);
// The part dialog IDD_128_INTERTITRE on part p; true on OK.
bool RunPartDialog(SurveyDocument& doc, int p);

} // namespace quorin
