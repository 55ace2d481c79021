/*
 * Builds a small survey in memory, with one question for each type used here, and names its files
 * in the scratch folder. BuildSurvey adds the questions first, then sets the record count and
 * fills the answers by question index, so the order of the Add calls must match the indices 0 to 5
 * in the loop.
 */
#pragma once

#include "survey/answers/AnswersFile.h"
#include "survey/Survey.h"

#include <string>

namespace fuzz
{

inline Question* Add(Survey& s, unsigned type, const char* name)
{
    auto* q = new Question(&s);
    q->SetNameText(name);
    q->SetType(type);
    s.InsertQuestion(q, -1);
    return q;
}

// A questionnaire of every answer kind, with count observations filled in.
inline void BuildSurvey(Survey& s, int count)
{
    s.GetHeader().Version = 5000;
    Add(s, TypeClosed, "c")->SetModalities(SplitDistinctTokens("un;deux;trois"));
    Question* m = Add(s, TypeMultiple, "m");
    m->SetModalities(SplitDistinctTokens("x;y;z"));
    m->SetMaxAnswers(2);
    Add(s, TypeNumeric, "n")->GetRecord().TypeNombre = 4;
    Add(s, TypeText, "t");
    Add(s, TypeCode, "k")->GetRecord().NbCarCode = 6;
    Add(s, TypeDate, "d");
    s.SetRecordCount(count);
    for (int o = 0; o < count; o++)
    {
        // The answers cycle through 1, 2 and 3: observation 3 gets 1 + 3 % 3 = 1 again.
        s.GetQuestion(0)->SetClosedAnswer(o, 1 + o % 3, -1);
        s.GetQuestion(1)->SetClosedAnswer(o, 1 + o % 3, 0);
        s.GetQuestion(2)->SetNumericValue(o, o * 1.5, -1);
        s.GetQuestion(3)->SetValueText(o, ("texte " + std::to_string(o)).c_str(), -1);
        s.GetQuestion(4)->SetText(o, ("K" + std::to_string(o)).c_str());
        s.GetQuestion(5)->SetNumericValue(o, 740000.0 + o, -1);
    }
}

// The base path of the survey files in the scratch folder.
inline File SurveyFile(const char* name)
{
    return File((ScratchFolder() + "/" + name + ".que").c_str());
}

} // namespace fuzz
