#pragma once

#include <string>

struct QuestionRecord;

// The questionnaire's translations: one entry per translation language in
// the header and in every question, part and group, added, removed, filled
// from the current texts and exchanged with them.
namespace quorin
{

struct SurveyDocument;

// Codes separated by ';'; each gets an entry everywhere, filled from the
// current texts.
void AddSurveyLanguages(SurveyDocument& doc, const std::string& codes);
// The first entry of each code (case ignored) is dropped everywhere; the
// others keep their order. Codes not found are ignored.
void RemoveSurveyLanguages(SurveyDocument& doc, const std::string& codes);
// Missing texts of every entry take the current ones; 1 when a category
// placeholder was replaced.
int FillMissingTranslations(SurveyDocument& doc);
// Placeholders ("mod-EN-2") in entry k's categories become the question's own labels; 1 when changed.
int FixCategoryPlaceholders(QuestionRecord& question, int k);
// Exchanges the current texts with entry k's (0 <= k < the entry count).
void SwitchQuestionnaireLanguage(SurveyDocument& doc, int k);
// The n-th (from 1) label of a ';'-separated list without one blank at each
// end; "" for an empty list or an empty label, "???" past the end or for an
// empty last label.
std::string GetCategoryListItem(const std::string& list, int n);

} // namespace quorin
