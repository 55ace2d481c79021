#pragma once

#include <string>

// Converting the open survey for an older program: a copy saved in the form
// that program reads, after the questions were checked to fit it.
namespace quorin
{

struct SurveyDocument;

enum class OlderTarget : int
{
    Macintosh = 0,        // the older text form, version 1010
    SecondGeneration = 1, // the older text form, version 2000
    Generation3000 = 2,
    Generation4000 = 3,
};

// The message that refuses a conversion, or "" when the questionnaire fits.
std::string OlderConversionRefusal(const SurveyDocument& doc, OlderTarget target);
// 1 converted (the survey open before is open again), 0 refused or cancelled.
int ConvertForOlderGeneration(SurveyDocument& doc, OlderTarget target);

} // namespace quorin
