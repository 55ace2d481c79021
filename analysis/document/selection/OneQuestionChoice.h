#pragma once

#include <vector>

// "Sélectionner une variable" (IDD_300_SELECT1VAR): one question chosen in
// a question combo that admits the types of a mask (bit n-1 for type n).
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* OneQuestionChoiceTemplate = "IDD_300_SELECT1VAR";
inline constexpr int OneQuestionCombo = 3;

// The questions the chooser offers, in questionnaire order.
std::vector<int> OneQuestionChoices(const SurveyDocument& doc, unsigned typeMask);
// The chosen question (the initial one selected when it is offered, else the
// first), or -1 when cancelled or when nothing is offered; the list filters
// are as they were afterwards.
int ChooseOneQuestion(const SurveyDocument& doc, int initial, unsigned typeMask);

} // namespace quorin
