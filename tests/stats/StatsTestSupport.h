/*
 * Builds small surveys in memory and stands in for the script, so that statistics can be tested
 * without files or a parser. The helper functions add questions and fill in answers record by
 * record. PredicateSample and PredicateConditions let a test choose the accepted records with a
 * function, and FakeScriptHooks hands out such conditions while keeping the expressions it was
 * given.
 */
#pragma once

#include "core/Service.h"
#include "stats/Statistics.h"
#include "stats/hooks/Sample.h"
#include "stats/hooks/ScriptHooks.h"
#include "survey/Survey.h"

#include <functional>
#include <memory>
#include <vector>

namespace statstest
{

// A question of the given type appended to the survey.
inline Question* AddQuestion(Survey& survey, unsigned type, const char* name, const char* modalities = "",
                             int maxAnswers = 1)
{
    auto* q = new Question(&survey);
    q->SetNameText(name);
    q->GetRecord().MaxReponses = maxAnswers;
    q->SetType(type);
    // An empty string leaves the question without categories. The pointer is read here, so it must
    // not be null.
    if (*modalities)
        q->SetModalities(SplitDistinctTokens(modalities));
    survey.InsertQuestion(q, -1);
    return q;
}

// Closed answers by record (0 = no answer).
inline void SetCodes(Question& q, const std::vector<int>& codes)
{
    // The index in the vector is the record, and the last argument is the answer position: 0 is
    // the first one. Further answers of a multiple question have to be set separately.
    for (size_t r = 0; r < codes.size(); r++)
        q.SetClosedAnswer(static_cast<int>(r), codes[r], 0);
}

// A value of 32767 enters a record without a number.
inline void SetNumbers(Question& q, const std::vector<double>& values)
{
    for (size_t r = 0; r < values.size(); r++)
        q.SetNumericValue(static_cast<int>(r), values[r], 0);
}

// A sample whose expression is a predicate on the record.
class PredicateSample : public Sample
{
public:
    PredicateSample(const Survey* survey, const String& expression, std::function<bool(int)> predicate)
        : Sample(survey, expression, 0), predicate(std::move(predicate))
    {
    }
    // Counts the calls to Evaluate, not to Accepts, so a test can tell whether the base class
    // reused an earlier result.
    int evaluations = 0;

protected:
    bool Evaluate(int record) override
    {
        evaluations++;
        return predicate(record);
    }

private:
    std::function<bool(int)> predicate;
};

class PredicateConditions : public SimpleConditions
{
public:
    explicit PredicateConditions(std::function<bool(int)> predicate) : predicate(std::move(predicate)) {}
    bool Accepts(int record) const override { return predicate(record); }

private:
    std::function<bool(int)> predicate;
};

// The script's services as a test sets them: every expression parsed is kept,
// and the conditions accept the records the test chooses.
class FakeScriptHooks : public ScriptHooks
{
public:
    // Mutable because ParseConditions is const but has to record what it receives.
    mutable std::vector<std::string> parsed;
    std::function<bool(int)> accepts = [](int) { return true; };
    // When false, parsing gives null, as for an expression that cannot be read.
    bool parses = true;

    std::unique_ptr<Sample> MakeSample(const Survey& survey, Statistics&, const String& expression,
                                       int mode) const override
    {
        return std::make_unique<Sample>(&survey, expression, mode);
    }
    std::unique_ptr<SimpleConditions> ParseConditions(const Survey&, const String& expression) const override
    {
        // Recorded before the check, so a refused expression is listed too.
        parsed.emplace_back(expression.GetText());
        if (!parses)
            return nullptr;
        return std::make_unique<PredicateConditions>(accepts);
    }
    String ConditionToExpression(const Survey&, const FilterRecord&) const override { return "RESTRICTION"; }
    String QuoteScriptName(const String& name) const override
    {
        String quoted = "[";
        quoted += name;
        quoted += "]";
        return quoted;
    }
    // Only token 288 has a name here; other keywords would be empty in a built expression.
    String GetKeywordName(int token) const override { return token == 288 ? "Parmi" : ""; }
};

} // namespace statstest
