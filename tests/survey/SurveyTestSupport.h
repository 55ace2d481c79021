#pragma once

#include "core/Service.h"
#include "survey/Survey.h"
#include "survey/hooks/LanguageCodes.h"

#include <string>

namespace surveytest
{

// A question of the given type added at the end of the survey.
inline Question* AddQuestion(Survey& survey, unsigned type, const char* name, const char* modalities = "")
{
    auto* q = new Question(&survey);
    q->SetNameText(name);
    q->SetType(type);
    if (*modalities)
        q->SetModalities(SplitDistinctTokens(modalities));
    survey.InsertQuestion(q, -1);
    return q;
}

// Language codes set by a test.
class FixedLanguageCodes : public LanguageCodes
{
public:
    String codes[3];
    String GetLanguageCode(int which) const override { return codes[which]; }
};

} // namespace surveytest
