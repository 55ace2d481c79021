#pragma once

#include "survey/Survey.h"
#include "survey/hooks/LanguageCodes.h"
#include "survey/hooks/PatternMatching.h"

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

// Plain substring and exact-list matching, enough for the condition tests.
class SimplePatterns : public PatternMatching
{
public:
    bool MatchPattern(const String& text, const String& pattern, bool) const override
    {
        return pattern == "*" || text.Compare(pattern, false) == 0;
    }
    bool MatchesPatternList(const String& text, const String& patterns, bool, bool wholeWords) const override
    {
        Strings list;
        list.Split(patterns.GetText(), ';');
        list.TrimAll();
        Strings words;
        words.SplitAny(text.GetText(), String(" "));
        for (int i = 0; i < list.GetCount(); i++)
        {
            if (wholeWords ? words.IndexOf(*list[i], false) >= 0 : text.Find(list[i]->GetText(), false) >= 0)
                return true;
        }
        return false;
    }
    bool MatchesNumberList(double number, const String& list) const override
    {
        Strings values;
        values.Split(list.GetText(), ';');
        for (int i = 0; i < values.GetCount(); i++)
            if (std::atof(values[i]->GetText()) == number)
                return true;
        return false;
    }
};

} // namespace surveytest
