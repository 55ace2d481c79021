#pragma once

#include <string>
#include <vector>

struct QuestionRecord;

// What the numeric classes hand to the rest of the program: the class
// labels, the class of an answer for the recoded variable, the limits typed
// in the limits dialog (on the study or on the question's stored limits) and
// the categories of the recoded scale variable.
namespace quorin
{

struct NumericClasses;

// "moins de #", "de # à #", "# et plus" of class k from 0.
std::string ClassLabel(const NumericClasses& study, int k);
// The category (1..c) of a value; a missing value gives 0 when non-responses
// are ignored, else counts as 0; 0 with no class.
int ComputeClassAnswer(const NumericClasses& study, double value);

// The inner limits of the window's limits dialog: each followed by " ; ",
// the last by " ;".
std::string InnerLimitsText(const NumericClasses& study, int decimals);
// Where the chosen limit's text lies in that text (end excluded); false when
// no inner limit is chosen.
bool ChosenLimitSpan(const NumericClasses& study, int decimals, int& start, int& end);
// Reads typed inner limits (cut at blanks, ';' and ':') into the study;
// false, the study as it was, when they do not increase strictly from the
// minimum to the maximum.
[[nodiscard]] bool ApplyTypedLimits(NumericClasses& study, const std::string& text);

// The stored limits of a question as the dialog shows them (" ; " between).
std::string StoredLimitsText(const QuestionRecord& question, int decimals);
enum StoredLimitsResult
{
    StoredLimitsCleared,
    StoredLimitsSet,
    StoredLimitsRefused, // text 15087, the classes flag cleared
};
// Limits typed for the question between the minimum and maximum of its values.
StoredLimitsResult ApplyStoredLimits(QuestionRecord& question, const std::string& text, double minimum, double maximum);

// The recoded variable: name (the question's, at most 38 characters, then
// "_C"), categories (empty labels as "mod_n", shortened alike to fit
// 10,000 characters).
std::string RecodedVariableName(const std::string& questionName);
std::string RecodedCategories(const std::vector<std::string>& labels);

} // namespace quorin
