#include "script/samples/ScriptSample.h"

#include "script/language/BasicFormulas.h"
#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariable.h"
#include "script/study/QuorinBasicVariables.h"
#include "script/samples/SampleConditions.h"
#include "script/runtime/ScriptLock.h"
#include "survey/Survey.h"

#include <mutex>

ScriptSample::ScriptSample(const Survey& survey, Statistics* statistics, const String& expression, int mode)
    : Sample(&survey, expression, mode)
{
    if (expression.IsEmpty())
        return;
    auto parsed = std::make_unique<SampleConditions>();
    if (parsed->Parse(survey, expression))
    {
        conditions = std::move(parsed);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    program = std::make_unique<QuorinBasic>();
    Basic::LoadCondition(*program, expression);
    // The table only reads: it tracks no question and writes nothing.
    table = std::make_unique<QuorinBasicVariables>(const_cast<Survey*>(&survey), statistics, nullptr, 3, false);
    table->Reset(nullptr, mode);
}

ScriptSample::~ScriptSample()
{
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    table.reset();
    program.reset();
}

bool ScriptSample::Evaluate(int record)
{
    if (GetExpression().IsEmpty())
        return true;
    if (conditions)
        return conditions->Accepts(record);
    if (!program)
        return false;
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    table->currentRecord = record;
    if (Basic::Execute(*program, *table, 0) != 0)
        return false;
    Variant result;
    return BasicVariables::GetResult(*table, result) && ConditionHolds(result);
}

void ScriptSample::GetQuestions(Questions& out) const
{
    if (conditions)
    {
        conditions->GetQuestions(out);
        return;
    }
    if (!table)
        return;
    const Survey* survey = GetSurvey();
    for (BasicVariable* variable : *table)
    {
        Question* q = survey->FindQuestion(variable->name);
        if (!q)
            q = survey->FindQuestionByVariable(variable->name);
        if (q)
            out.Add(q);
    }
}
