#pragma once

#include "survey/Survey.h"

#include <vector>

// Questions and answers put into a survey in memory, for the tests of the
// layers above the survey.
namespace studytest
{

// A question of the given type appended to the survey (which already has its records).
Question* AddQuestion(Survey& survey, unsigned type, const char* name, const char* modalities = "",
                      int maxAnswers = 1);
void SetCodes(Question& q, const std::vector<int>& codes);
// Several positions per record.
void SetCodeLists(Question& q, const std::vector<std::vector<int>>& codes);
void SetNumbers(Question& q, const std::vector<double>& values);

} // namespace studytest
