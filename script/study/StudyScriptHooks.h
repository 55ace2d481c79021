#pragma once

#include "stats/hooks/FormulaEngine.h"
#include "stats/hooks/ScriptHooks.h"

// What the statistics ask of the script language: samples of conditions,
// simple conditions, questionnaire filters as text, script names and keywords.
// The study installs it in every statistics list it makes.
class StudyScriptHooks : public ScriptHooks
{
public:
    std::unique_ptr<Sample> MakeSample(const Survey& survey, Statistics& owner, const String& expression,
                                       int mode) const override;
    std::unique_ptr<SimpleConditions> ParseConditions(const Survey& survey, const String& expression) const override;
    String ConditionToExpression(const Survey& survey, const FilterRecord& filter) const override;
    String QuoteScriptName(const String& name) const override;
    String GetKeywordName(int token) const override;
};

// Formula cells of compound tables: conditions compiled and run by the study
// script engine.
class StudyFormulaEngine : public FormulaEngine
{
public:
    std::unique_ptr<CompiledFormula> CompileCondition(const String& text) const override;
    [[nodiscard]] bool Execute(const CompiledFormula& formula, const FormulaContext& context,
                               FormulaResult& result) const override;
};

// The one hooks object of the process (statistics lists that a program makes
// take it).
StudyScriptHooks& GetStudyScriptHooks();
