/*
 * Sets up what a group card needs for a test and logs what the card asks of its statistics.
 * GroupFixture owns the services, survey, study, sheet and source; its helpers add questions with
 * answers known in advance, and Card makes a card that points to these, so the fixture must
 * outlive its cards. RecordingSource writes each request into calls and passes it on to the
 * study's cache, so the card works with real results.
 */
#pragma once

#include "objects/cards/group/GroupObject.h"
#include "objects/cards/group/GroupStatisticsSource.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/support/SurveyAnswers.h"

#include "stats/Statistics.h"
#include "stats/multivariate/StatisticXXX.h"
#include "survey/Survey.h"

#include <memory>
#include <string>
#include <vector>

namespace grouptest
{

// The study's cache, with every call written down as "X A", "XX A B",
// "FFN A B N" or "XXX A B ... /mode value".
class RecordingSource : public GroupStatisticsSource
{
public:
    explicit RecordingSource(Statistics& cache) : real(cache) {}

    Statistic* GetStatisticX(const Samples& samples, const Question& q, const StatisticRules& r) override
    {
        calls.push_back("X " + cardstest::Text(q.GetName()));
        // Noted for this request alone; the other methods leave the count as it was.
        lastSampleCount = samples.GetCount();
        return real.GetStatisticX(samples, q, r);
    }
    StatisticXX* GetStatisticXX(const Samples& samples, const Question& a, const Question& b,
                                const StatisticRules& ra, const StatisticRules& rb) override
    {
        calls.push_back("XX " + cardstest::Text(a.GetName()) + " " + cardstest::Text(b.GetName()));
        return real.GetStatisticXX(samples, a, b, ra, rb);
    }
    StatisticFFN* GetStatisticFFN(const Samples& samples, const Question& a, const Question& b, const Question& n,
                                  const StatisticRules& ra, const StatisticRules& rb,
                                  const StatisticRules& rn) override
    {
        calls.push_back("FFN " + cardstest::Text(a.GetName()) + " " + cardstest::Text(b.GetName()) + " " +
                        cardstest::Text(n.GetName()));
        return real.GetStatisticFFN(samples, a, b, n, ra, rb, rn);
    }
    StatisticXXX* GetFactorialAnalysis(const Samples& samples, const Questions& questions,
                                       const ArrayList<StatisticRules>& rules,
                                       const FactorAnalysisOptions& options) override
    {
        std::string call = "XXX";
        for (int i = 0; i < questions.GetCount(); ++i)
            call += " " + cardstest::Text(questions[i]->GetName());
        // For A, N1 and N2 with multiple off and value type 7 the entry reads XXX A N1 N2 /0 7.
        call += " /" + std::to_string(options.multiple ? 1 : 0) + " " + std::to_string(options.valueType);
        calls.push_back(call);
        return real.GetStatisticXXX(samples, questions, rules, options);
    }
    Sample* GetSample(const Survey& survey, const String& expression) override
    {
        calls.push_back("Sample " + cardstest::Text(expression));
        return real.GetSample(survey, expression, -1);
    }

    int Count(const std::string& prefix) const
    {
        int n = 0;
        // A match counts only at position 0. The prefix X with a space counts one-question calls,
        // while X alone would count the XX and XXX calls too.
        for (const std::string& call : calls)
            n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    Statistics& real;
    std::vector<std::string> calls;
    // Stays -1 until GetStatisticX is called, which differs from a call with 0 samples.
    int lastSampleCount = -1;
};

// A survey of n records, a study over it with a real cache, and a sheet.
struct GroupFixture
{
    explicit GroupFixture(int records = 6)
    {
        survey.SetRecordCount(records);
        study.survey = &survey;
    }

    std::unique_ptr<GroupObject> Card(const std::vector<const char*>& names, bool reorder = false)
    {
        auto card = std::make_unique<GroupObject>(&sheet, reorder);
        card->study = &study;
        card->survey = &survey;
        card->statisticsSource = &source;
        // A name need not belong to a question of the survey; some tests pass missing ones on
        // purpose.
        for (const char* name : names)
            card->AddVariable(name, StatisticRules());
        return card;
    }

    // A closed question of that many categories, answered 1, 2, ... in turn.
    Question* Closed(const char* name, int categories, unsigned type = 1)
    {
        // For A and 2 categories the labels are A1;A2. The question's name is part of each label,
        // so A and B get different lists and are crossed; ClosedWith serves for questions that
        // share their categories.
        std::string labels;
        for (int k = 1; k <= categories; ++k)
            labels += (k > 1 ? ";" : "") + std::string(name) + std::to_string(k);
        Question* q = studytest::AddQuestion(survey, type, name, labels.c_str());
        std::vector<int> codes;
        // Six records over 5 categories get 1, 2, 3, 4, 5, 1. The number of categories is the
        // divisor, so it must be at least 1.
        for (int r = 0; r < survey.GetRecordCount(); ++r)
            codes.push_back(r % categories + 1);
        studytest::SetCodes(*q, codes);
        return q;
    }

    // A closed question with the given category labels ("a;b;c").
    Question* ClosedWith(const char* name, const char* labels)
    {
        Question* q = studytest::AddQuestion(survey, 1, name, labels);
        std::vector<int> codes;
        // Taken from the question just made, so the codes go round as many categories as the label
        // list gave.
        const int n = q->GetModalityCount();
        for (int r = 0; r < survey.GetRecordCount(); ++r)
            codes.push_back(r % n + 1);
        studytest::SetCodes(*q, codes);
        return q;
    }

    Question* Numeric(const char* name)
    {
        Question* q = studytest::AddQuestion(survey, 16, name);
        std::vector<double> values;
        // Every numeric question gets the same values, 1 up to the record count, so any two of
        // them rise together.
        for (int r = 0; r < survey.GetRecordCount(); ++r)
            values.push_back(r + 1);
        studytest::SetNumbers(*q, values);
        return q;
    }

    // Declaration order matters: the services are made first and destroyed last, and source must
    // follow study because it is bound to study.statistics.
    cardstest::CardServices services;
    Survey survey;
    cardstest::CardStudy study;
    cardstest::CardSheet sheet;
    RecordingSource source{study.statistics};
};

inline std::vector<std::string> VariableNames(const GroupObject& card)
{
    std::vector<std::string> names;
    for (const String& name : card.variables)
        names.push_back(cardstest::Text(name));
    return names;
}

} // namespace grouptest
