#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The questionnaire's languages as the program's languages see them, and
// the language selectors of the questionnaire windows and of the dialogs
// that pick one language.
namespace quorin
{

struct SurveyDocument;

// The command of the questionnaire stage that opens the translation editor.
inline constexpr int TranslationsCommand = 40;

// One value per language record: -2 not a language of the questionnaire, -1
// the language of its current texts, else the index of its translation entry.
std::vector<int> BuildLanguageSlotMap(const SurveyDocument& doc);

// Lists the questionnaire's languages ("code - name", hidden blanks, a tab and
// the slot value) and selects the current one; with the editor entry, a
// separator and "Traductions..." follow.
void FillQuestionnaireLanguageCombo(const SurveyDocument& doc, platform::HWND dialog, int control, bool withEditor);
// Lists every language ("code - name") and selects the one of that code (case ignored).
void FillLanguageCombo(platform::HWND dialog, int control, const std::string& code);
// 1 with the chosen slot value in entry, -1 when a line after the languages
// is chosen, 0 when nothing is.
int ReadLanguageComboChoice(platform::HWND dialog, int control, int* entry);
// Applies a choice of the questionnaire selector: another language becomes
// the current one, "Traductions..." asks the main window for the editor,
// anything else selects the current language again. The combo is refilled.
void OnQuestionnaireLanguageChange(SurveyDocument& doc, platform::HWND dialog, int control);

} // namespace quorin
