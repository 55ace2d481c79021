#pragma once

#include "core/text/String.h"

#include <memory>

class Question;
class Samples;
class Statistics;
class Survey;

// A condition formula compiled by the script language.
class CompiledFormula
{
public:
    virtual ~CompiledFormula() = default;
};

// What one run of a formula gave: a number or a text.
struct FormulaResult
{
    bool numeric = false;
    double number = 0;
    String text;
};

// Where a formula runs: the variable table is made on the survey with the
// list, the samples and the mode (3 or 1), scales counted as numbers; the
// question and the current record (-1 keeps it) are those of the caller;
// argument is the number of decimals of reals that the formula turns into
// text (-1: as the value writes itself).
struct FormulaContext
{
    const Survey* survey = nullptr;
    Statistics* owner = nullptr;
    const Samples* samples = nullptr;
    int mode = 1;
    const Question* question = nullptr;
    int record = -1;
    int argument = -1;
};

// What the statistics need of the script language to evaluate formulas; the
// script subsystem, which sits above them, installs its implementation as
// Service<FormulaEngine> (required: a formula cell without it is a defect).
class FormulaEngine
{
public:
    virtual ~FormulaEngine() = default;
    // Null when the text does not compile.
    virtual std::unique_ptr<CompiledFormula> CompileCondition(const String& text) const = 0;
    // False when the run fails, the table reports an error or there is no result.
    [[nodiscard]] virtual bool Execute(const CompiledFormula& formula, const FormulaContext& context,
                                       FormulaResult& result) const = 0;
};
