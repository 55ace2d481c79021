#pragma once

#include <string>
#include <vector>

// The languages of the survey: every known language marked '*' (the
// questionnaire's current one), 'x' (a translation entry) or blank; the user
// toggles the marks and OK adds and removes the entries that changed.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* LanguagesDialogTemplate = "IDD_128_TRADS1";

// One mark per language record.
std::vector<char> SurveyLanguageMarks(const SurveyDocument& doc);
// 'x' <-> blank on that line; '*' never changes. true when changed.
bool ToggleLanguageMark(std::vector<char>& marks, int line);
// "Langues ajoutées : #\r\nLangues supprimées : #" with the names that gained or
// lost their 'x', each followed by " ; "; "" when nothing changed.
std::string LanguageChangesText(const std::vector<char>& initial, const std::vector<char>& marks);
// Adds the entries that gained an 'x', then removes those that lost it.
void ApplyLanguageMarks(SurveyDocument& doc, const std::vector<char>& initial, const std::vector<char>& marks);
// Runs the dialog; 1 when confirmed.
int RunLanguagesDialog(SurveyDocument& doc);

} // namespace quorin
