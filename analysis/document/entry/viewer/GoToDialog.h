#pragma once

#include <string>

// "Atteindre / Sélectionner des observations" ("IDD_300_ATTEINDRE1"): the
// observation to show next, chosen by its number, by a value of a question
// or by the active profile, and the navigation restrictions.
namespace quorin
{

struct SurveyDocument;

// The last choices of the dialog, kept for the whole run.
struct GoToChoices
{
    int mode = 0; // 0 by number, 1 by value, 2 by profile
    int question = -1;
    std::string value; // at most 255 characters
    int target = 0;    // the observation chosen
};

GoToChoices& TheGoToChoices();

// The active filter becomes one condition: question q has the value given as
// text (a closed question's category by its label, a number or scale as a
// list of values, other types as a pattern). 0 when no category has that
// label: the filter then matches nothing.
int MakeValueCondition(SurveyDocument& doc, int q, const std::string& text);

// Flags: 1 from the entry window, 4 hides the two restriction boxes. 1 when
// confirmed, with the observation in TheGoToChoices().target.
int RunGoToDialog(SurveyDocument& doc, int currentObservation, int flags);

} // namespace quorin
