/*
 * Recomputes a question from its own script: the formula runs once for each accepted record, the
 * results decide the question's type and categories, and only then are they stored.
 */
#include "script/study/StudyVariableComputation.h"

#include "script/runtime/Basic.h"
#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariables.h"
#include "stats/hooks/Sample.h"
#include "survey/NewQuestion.h"
#include "survey/Survey.h"

bool StudyVariableComputation::Recompute(Survey& survey, Question& question, const Samples* samples,
                                         Statistics* statistics, Sample* filter)
{
    const OwnedText& script = question.GetRecord().Basic;
    // A question without a script is left as it is and counts as a success.
    if (!HasText(script))
        return true;
    QuorinBasic program;
    Basic::LoadFormula(program, *script);
    // The options are the missing-value mode, plus 10 when scales are not read as numbers.
    const int options = question.GetRecord().OptionsBasic;
    // Options 12 gives mode 2 without scales as numbers; options 2 gives mode 2 with them.
    QuorinBasicVariables table(&survey, statistics, samples, options % 10, options < 10);
    table.Reset(&question, -1);
    // Passing false keeps each value as a result, so a run error returns before StoreResults
    // touches the question.
    while (table.WriteBack(false))
        if (!filter || filter->Accepts(table.currentRecord))
            if (Basic::Execute(program, table, -1) != 0)
                return false;
    NewQuestion made;
    table.InferResultQuestion(made, &question);
    table.StoreResults(made, question, nullptr);
    return true;
}
