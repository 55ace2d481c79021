#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The menu commands and menu states of the questionnaire stage (stage 0) and
// of the state without a survey, the checks the questionnaire view makes
// before its own commands, and the opening of a recent survey.
namespace quorin
{

struct SurveyDocument;

int OnQuestionnaireStageCommand(int id);
void OnQuestionnaireStageMenu(platform::HMENU menu);
int OnNoSurveyCommand(int id);
void OnNoSurveyMenu(platform::HMENU menu);
// 1 lets the view's command run.
int ViewCommandGuard(SurveyDocument& doc, int id);
// The survey of entry n of the recent files; 1 when it was opened.
int OnOpenRecentFile(int n);
// The questionnaire as text into a file chosen by the designer.
int ExportQuestionnaireText(SurveyDocument& doc);
// The description lines of every question, as the questionnaire view shows them.
std::string AllQuestionLines(const SurveyDocument& doc);
// Those lines, joined, on the clipboard ("Copier en &texte...").
void CopyQuestionnaireText(const SurveyDocument& doc);

} // namespace quorin
