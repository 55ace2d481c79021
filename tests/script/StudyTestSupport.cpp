/*
 * Prepares the survey that the study tests share and runs scripts against it. The study built-ins
 * and script hooks are set up during static initialisation, before any test body. StudySurvey then
 * fills five records with fixed answers, while RunStudy and Evaluate each compile a fresh program
 * and execute it on the caller's table, where the results remain.
 */
#include "tests/script/StudyTestSupport.h"

#include "core/Service.h"
#include "core/text/StdString.h"
#include "script/language/BasicFormulas.h"
#include "script/runtime/BasicVariable.h"
#include "script/study/StudyScriptHooks.h"

namespace
{

// The study built-ins take their places in the built-in table before any
// test registers built-ins of its own; the statistics lists of the tests
// take the study's script hooks, as in the programs.
const bool studyTables =
    (QuorinBasic::InitializeTables(), Service<ScriptHooks>::Install(&GetStudyScriptHooks()), true);

} // namespace

namespace studytest
{

// Category codes count from one, so the first score goes to index 1 and index 0 is left alone.
void SetScores(Question& q, const std::vector<double>& scores)
{
    q.GetRecord().weightsPresent = 1;
    for (size_t i = 0; i < scores.size(); i++)
        q.GetRecord().Ponderations[i + 1] = scores[i];
}

StudySurvey::StudySurvey()
{
    (void)studyTables;
    survey.SetRecordCount(5);
    // The order of these additions is relied on elsewhere: filter conditions name a question by
    // its position, with Q1 at 0, Age at 4 and T at 6.
    q1 = AddQuestion(survey, TypeClosed, "Q1", "a;b;c");
    q2 = AddQuestion(survey, TypeClosed, "Q2", "a;b;c");
    q3 = AddQuestion(survey, TypeClosed, "Q3", "a;b;c");
    q5 = AddQuestion(survey, TypeMultiple, "Q5", "a;b;c", 4);
    age = AddQuestion(survey, TypeNumeric, "Age");
    date = AddQuestion(survey, TypeDate, "D");
    text = AddQuestion(survey, TypeText, "T");
    date->GetRecord().Format.Set("jj/mm/aaaa");
    SetCodes(*q1, {1, 1, 2, 3, 0});
    SetCodes(*q2, {1, 3, 2, 1, 1});
    SetCodes(*q3, {3, 3, 3, 2, 2});
    // The first two records choose the same categories in opposite order, and the fourth chooses
    // none.
    SetCodeLists(*q5, {{1, 2}, {2, 1}, {3}, {}, {1, 3}});
    // The value 32767 stands for a missing age in the third record.
    SetNumbers(*age, {20, 35, 32767, 50, 17});
}

int RunStudy(QuorinBasicVariables& table, const char* script)
{
    QuorinBasic program;
    program.Compile(script);
    return Basic::Execute(program, table, -1);
}


// Gives the value as "type:text", or "none" when the run left no result; the error code is handed
// over only if the caller passes a place for it.
std::string Evaluate(QuorinBasicVariables& table, const char* expression, int* error)
{
    QuorinBasic program;
    Basic::LoadCondition(program, expression);
    int code = Basic::Execute(program, table, -1);
    if (error)
        *error = code;
    Variant value;
    if (!BasicVariables::GetResult(table, value))
        return "none";
    return std::to_string(static_cast<int>(value.GetType())) + ":" + ToStdString(value.ToString());
}

} // namespace studytest
