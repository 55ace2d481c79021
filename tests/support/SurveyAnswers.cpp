/*
 * Builds questions and fills in their answers through Question's own setters. The three filling
 * functions take element r as the answer of record r, starting at 0, and leave records beyond the
 * end of the list as they were.
 */
#include "tests/support/SurveyAnswers.h"

#include "survey/Question.h"

namespace studytest
{

Question* AddQuestion(Survey& survey, unsigned type, const char* name, const char* modalities, int maxAnswers)
{
    auto* q = new Question(&survey);
    q->SetNameText(name);
    q->SetLabel(name);
    q->GetRecord().MaxReponses = maxAnswers;
    q->SetType(type);
    if (*modalities)
        q->SetModalities(SplitDistinctTokens(modalities));
    if (maxAnswers > 1)
        q->SetMaxAnswers(maxAnswers);
    survey.InsertQuestion(q, -1);
    return q;
}

void SetCodes(Question& q, const std::vector<int>& codes)
{
    for (size_t r = 0; r < codes.size(); r++)
        q.SetClosedAnswer(static_cast<int>(r), codes[r], 0);
}

// The inner index is the position: {{2, 4}, {}} puts 2 and 4 at positions 0 and 1 of record 0 and
// leaves record 1 alone.
void SetCodeLists(Question& q, const std::vector<std::vector<int>>& codes)
{
    for (size_t r = 0; r < codes.size(); r++)
        for (size_t p = 0; p < codes[r].size(); p++)
            q.SetClosedAnswer(static_cast<int>(r), codes[r][p], static_cast<int>(p));
}

void SetNumbers(Question& q, const std::vector<double>& values)
{
    for (size_t r = 0; r < values.size(); r++)
        q.SetNumericValue(static_cast<int>(r), values[r], 0);
}

} // namespace studytest
