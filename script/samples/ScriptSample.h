#pragma once

#include "stats/hooks/Sample.h"

#include <memory>

class QuorinBasic;
class QuorinBasicVariables;
class SampleConditions;
class Statistics;

// The sample of a script condition: simple conditions are evaluated on the
// answers directly; any other condition is compiled once and run per record
// on its own table (missing mode 3, scales not read as numbers).
class ScriptSample : public Sample
{
public:
    // mode is the view record the sample was made for.
    ScriptSample(const Survey& survey, Statistics* statistics, const String& expression, int mode);
    ~ScriptSample() override;

    void GetQuestions(Questions& out) const override;
    // Null when the expression is not made of simple conditions.
    const SampleConditions* GetConditions() const { return conditions.get(); }

protected:
    bool Evaluate(int record) override;

private:
    std::unique_ptr<SampleConditions> conditions;
    std::unique_ptr<QuorinBasic> program;
    std::unique_ptr<QuorinBasicVariables> table;
};
