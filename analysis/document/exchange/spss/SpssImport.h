#pragma once

#include <string>

// An SPSS data file (.sav) as a new survey: each variable one question, each
// case one observation.
namespace quorin
{

struct SurveyDocument;
struct SpssVariableView;

namespace spss_import
{
inline constexpr int ByName = 1;
inline constexpr int ByLabel = 2;
inline constexpr int NoClosedFromLabels = 4;
inline constexpr int IgnoreZeroLabel = 8;
inline constexpr int TestOnly = 16;
inline constexpr int ClosedAsScale = 32;
} // namespace spss_import

// The options dialog's OK: the option bits from its controls, the test count
// from its edit (empty or negative reads as 0).
void ApplySpssImportOptions(bool byName, bool byLabel, bool closedFromLabels, bool ignoreZero, bool scale,
                            bool testOnly, const std::string& testCountEdit);

// Reads the file at source into a new survey whose questionnaire is target
// (its answer files beside it), with TheSpssExchange()'s options. The open
// survey must be closed. 1 when the survey exists with its answers; 0
// otherwise, with no file of the new survey left (a damaged file shows
// message 13127).
int ImportSpssFile(SurveyDocument& doc, const std::string& source, const std::string& target);

// Whether a text holds a character other than a space.
int HasNonBlankChar(const std::string& text);

} // namespace quorin
