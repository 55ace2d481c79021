#pragma once

// The values of the analysed numeric question read from the open survey's
// answers for the numeric classes study.
namespace quorin
{

struct NumericClasses;
struct SurveyDocument;

// The values of the selected observations (a missing value counts as 0
// when non-responses count as 0, else as a non-response), ordered. False
// when the pass was stopped.
[[nodiscard]] bool ReadNumericValues(SurveyDocument& doc, NumericClasses& study);

} // namespace quorin
