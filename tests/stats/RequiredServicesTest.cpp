// A service that the statistics need and that nobody installed stops the
// program with its name, instead of answering a quiet default.
#include "stats/StatisticCompound.h"

#include "stats/frequencies/StatisticFt.h"
#include "stats/Statistics.h"
#include "tests/stats/StatsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace statstest;

namespace
{

// Asks for the smallest compound table with a formula cell: one row and one column, both the same
// sample that accepts the two records. With no formula engine installed, the call has to stop the
// program instead of returning.
void CompoundFormulaCell()
{
    Survey survey;
    survey.SetRecordCount(2);
    PredicateSample all(&survey, "tous", [](int) { return true; });
    Samples rows, columns, none;
    rows.Add(&all);
    columns.Add(&all);
    Strings labels;
    labels.Add("tous");
    Statistics list;
    StatisticCompound::Context context;
    context.survey = &survey;
    (void)GetStatisticCompound(list, none, rows, columns, labels, labels, StatisticRules(), StatisticRules(), "N",
                               true, true, context);
}

void ScriptSample()
{
    Survey survey;
    Statistics list;
    (void)list.GetSample(survey, "Q1 = 1", 1);
}

// Ignoring stop words needs their file, and the file is found through a service that this test
// leaves uninstalled.
void StopWords()
{
    Survey survey;
    survey.SetRecordCount(1);
    Question* q = AddQuestion(survey, TypeText, "T");
    q->SetValueText(0, "le chat", -1);
    StatisticRules rules;
    rules.textMode = 1;
    rules.ignoreStopWords = 1;
    Statistics list;
    Samples none;
    (void)list.GetStatisticX(none, *q, rules);
}

TEST(RequiredServicesDeathTest, MissingServiceStopsWithItsName)
{
    // EXPECT_DEATH runs each call in a child process and matches the message as a pattern against
    // its error output. One stop therefore does not keep the next case from running, and a call
    // that returns normally fails its case.
    struct Case
    {
        const char* what;
        std::function<void()> run;
        const char* message;
    } cases[] = {
        {"formula cell of a compound table", CompoundFormulaCell, "service not installed: FormulaEngine"},
        {"sample of a script expression", ScriptSample, "service not installed: ScriptHooks"},
        {"stop-word file", StopWords, "service not installed: MediaFileLookup"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(c.run(), c.message);
    }
}

} // namespace
