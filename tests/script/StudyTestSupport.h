#pragma once

#include "tests/support/SurveyAnswers.h"

#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariables.h"
#include "stats/Statistics.h"
#include "survey/Survey.h"

#include <memory>
#include <string>
#include <vector>

namespace studytest
{

void SetScores(Question& q, const std::vector<double>& scores);

// A survey of five records:
//   Q1, Q2, Q3 closed "a;b;c"      Q1 = 1 1 2 3 0, Q2 = 1 3 2 1 1, Q3 = 3 3 3 2 2
//   Q5 multiple "a;b;c" (4 answers) {1,2} {2,1} {3} {} {1,3}
//   Age numeric                    20 35 missing 50 17
//   D date, T text
class StudySurvey
{
public:
    StudySurvey();

    Survey survey;
    Statistics statistics;
    Question* q1;
    Question* q2;
    Question* q3;
    Question* q5;
    Question* age;
    Question* date;
    Question* text;
};

// Runs the script against the table at its current record; the error code.
int RunStudy(QuorinBasicVariables& table, const char* script);
// The value of a script expression at the record ("type:text").
std::string Evaluate(QuorinBasicVariables& table, const char* expression, int* error = nullptr);
} // namespace studytest
