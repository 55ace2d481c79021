#pragma once

#include <string>
#include <vector>

// A new variable of the survey made from a generalised table: a closed
// variable whose categories are the values taken, or an open numeric, coded
// or text variable holding what each observation cited.
namespace quorin
{

struct SurveyDocument;

// The source kind of the new-variable pipeline for these variables.
inline constexpr int TableValuesComputation = 22;
inline constexpr int MaxTakenValues = 255;

// The answer of one observation in the variable being made.
struct TableAnswer
{
    std::vector<int> slots;
    double number = 32767.0;
    std::string text;
};

// Numbers the values taken (the rows of RowsTaken, at most 255) 1, 2... in
// display order; the count numbered.
int NumberTakenValues();
TableAnswer ComputeTableAnswer(int observation);
// The taken values' texts, each followed by a blank ('_' for inner blanks
// with link words on).
std::string ComputeTableTextAnswer(int observation);
// The name of date format kind 0..9, or of the duration (10); "" for others.
std::string DateFormatName(int kind);
// The new variable's name: the date format's name for dates, else the
// survey's next "VARIABLE_#".
std::string DefaultTableVariableName(const SurveyDocument& doc);
bool IsTableVariableNameUsed(const SurveyDocument& doc, const std::string& name);
// Adds the variable of the new-variable type setting to the survey (its
// answers written, the survey saved): 1, or 0 with the survey unchanged.
[[nodiscard]] int CreateVariableFromTable(SurveyDocument& doc, const std::string& name);

} // namespace quorin
