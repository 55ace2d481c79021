#pragma once

#include "core/text/String.h"

#include <memory>

class Sample;
class Statistics;
class Survey;
struct FilterRecord;

// Simple conditions (question, operator, values) read from a script
// expression, combined left to right.
class SimpleConditions
{
public:
    virtual ~SimpleConditions() = default;
    // False for an empty list.
    virtual bool Accepts(int record) const = 0;
};

// What the statistics need of the script language, which sits above them:
// the study installs the script's implementation in its statistics list.
class ScriptHooks
{
public:
    virtual ~ScriptHooks() = default;
    // A filter defined by the expression; nothing is evaluated yet.
    virtual std::unique_ptr<Sample> MakeSample(const Survey& survey, Statistics& owner, const String& expression,
                                               int mode) const = 0;
    // Null when the expression is not a conjunction of simple conditions.
    virtual std::unique_ptr<SimpleConditions> ParseConditions(const Survey& survey,
                                                              const String& expression) const = 0;
    virtual String ConditionToExpression(const Survey& survey, const FilterRecord& filter) const = 0;
    virtual String QuoteScriptName(const String& name) const = 0;
    // The keyword of a token code in the current language (288: "Parmi").
    virtual String GetKeywordName(int token) const = 0;
};
