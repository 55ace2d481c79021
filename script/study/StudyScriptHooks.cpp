/*
 * Connects the statistics to the script language: it makes samples and conditions from
 * expressions, and compiles and runs formula cells. CompileCondition returns a program behind the
 * CompiledFormula interface, and Execute runs it against one record of the context with a fresh
 * variable table. Both hold the script lock while they work.
 */
#include "script/study/StudyScriptHooks.h"

#include "script/runtime/Basic.h"
#include "script/language/BasicFormatter.h"
#include "script/language/BasicFormulas.h"
#include "core/text/NumberIntervals.h"
#include "core/text/TextPatterns.h"
#include "script/samples/ConditionText.h"
#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariables.h"
#include "script/samples/SampleConditions.h"
#include "script/runtime/ScriptLock.h"
#include "script/samples/ScriptSample.h"
#include "survey/Survey.h"

#include <mutex>

namespace
{

// Owns its program, so a formula can be compiled once and executed for many records.
class CompiledCondition : public CompiledFormula
{
public:
    QuorinBasic program;
};

} // namespace

std::unique_ptr<Sample> StudyScriptHooks::MakeSample(const Survey& survey, Statistics& owner,
                                                     const String& expression, int mode) const
{
    return std::make_unique<ScriptSample>(survey, &owner, expression, mode);
}

// Null when the expression does not parse as simple conditions, so callers must test the result.
std::unique_ptr<SimpleConditions> StudyScriptHooks::ParseConditions(const Survey& survey,
                                                                    const String& expression) const
{
    auto conditions = std::make_unique<SampleConditions>();
    if (!conditions->Parse(survey, expression))
        return nullptr;
    return conditions;
}

String StudyScriptHooks::ConditionToExpression(const Survey& survey, const FilterRecord& filter) const
{
    // The leading :: selects the free function; without it the method would call itself endlessly.
    return ::ConditionToExpression(survey, filter);
}

String StudyScriptHooks::QuoteScriptName(const String& name) const
{
    return ::QuoteScriptName(name);
}

String StudyScriptHooks::GetKeywordName(int token) const
{
    return Basic::GetKeywordName(token);
}

std::unique_ptr<CompiledFormula> StudyFormulaEngine::CompileCondition(const String& text) const
{
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    auto compiled = std::make_unique<CompiledCondition>();
    Basic::LoadCondition(compiled->program, text);
    return compiled;
}

bool StudyFormulaEngine::Execute(const CompiledFormula& formula, const FormulaContext& context,
                                 FormulaResult& result) const
{
    // A formula that did not come from CompileCondition fails the cast and is refused, as is a
    // context without a survey.
    const auto* compiled = dynamic_cast<const CompiledCondition*>(&formula);
    if (!compiled || !context.survey)
        return false;
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    // A run changes only the program's run state, never its codes.
    auto& program = const_cast<QuorinBasic&>(compiled->program);
    // The table only reads: it tracks no writable question.
    QuorinBasicVariables table(const_cast<Survey*>(context.survey), context.owner, context.samples, context.mode,
                               true);
    table.Reset(nullptr, context.record);
    // Set after Reset, which would replace it with its own null argument.
    table.trackedQuestion = const_cast<Question*>(context.question);
    // The caller's argument is the decimals of reals turned into text.
    if (Basic::Execute(program, table, context.argument) != 0)
        return false;
    Variant value;
    // A run without a value counts as a failure; result is written only past this point, so on
    // false it keeps what the caller had in it.
    if (!BasicVariables::GetResult(table, value) || value.IsEmpty())
        return false;
    result.numeric = value.GetType() == Variant::TypeInteger || value.GetType() == Variant::TypeReal;
    // The text is filled in both cases: an integer 12 gives numeric true and number 12, while a
    // text value gives numeric false and number 0.
    result.number = result.numeric ? value.ToDouble() : 0;
    result.text = value.ToString();
    return true;
}

StudyScriptHooks& GetStudyScriptHooks()
{
    // Built on the first call, and only once even when several threads make it together.
    static StudyScriptHooks hooks;
    return hooks;
}
