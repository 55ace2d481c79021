/*
 * Counts the answers of a closed question, either at one chosen rank or at all positions, and
 * gives earlier answers more points. CountAnswers fills the counts and the points by answer code,
 * and ComputeScores turns the points into scores by shown category. Finish and Sort therefore run
 * the base step first and then rebuild the scores.
 */
#include "stats/frequencies/StatisticFm.h"

#include "core/MissingValue.h"
#include "survey/Question.h"

StatisticFm::StatisticFm(Statistics* owner, int kind, const Samples& samples, const Question* question,
                         const StatisticRules& rules)
    : StatisticF(owner, kind, samples, question, rules), rankPoints(labels.GetCount())
{
}

std::unique_ptr<Statistic> StatisticFm::Clone() const
{
    return std::make_unique<StatisticFm>(*this);
}

void StatisticFm::CountAnswers(int record)
{
    bool missing = question->IsMissing(record, false);
    double w = AddWeights(record, missing);
    if (missing)
    {
        counts[0] += w;
        return;
    }
    int positions = question->GetPositions();
    int rank = rules.answerRank;
    // With a valid rank only that position is counted and no points are given; a 0 there makes the
    // record missing.
    if (rank > 0 && rank <= positions)
    {
        int code = question->GetClosedAnswer(record, rank - 1);
        if (code < counts.GetCount())
            counts[code] += w;
        if (code == 0)
            missingWeight += w;
        return;
    }
    // k counts the answers met so far, so empty positions cost no points: with 4 positions holding
    // 5, 0, 2, 0, code 5 earns 4 and code 2 earns 3.
    int k = 0;
    for (int p = 0; p < positions; p++)
    {
        int code = question->GetClosedAnswer(record, p);
        if (code == 0)
            continue;
        // This bound also protects rankPoints, so it must be at least as long as counts.
        if (code < counts.GetCount())
        {
            rankPoints[code] += positions - k;
            counts[code] += w;
        }
        k++;
    }
}

void StatisticFm::AddRecord(int record)
{
    CountAnswers(record);
}

void StatisticFm::Compute()
{
    ForEachRecord([this](int r) { CountAnswers(r); });
    CompleteCounts();
}

void StatisticFm::Finish()
{
    StatisticF::Finish();
    ComputeScores();
}

void StatisticFm::Sort(const StatisticRules& sortRules)
{
    StatisticF::Sort(sortRules);
    ComputeScores();
}

void StatisticFm::ComputeScores()
{
    double respondents = totalWeight - missingWeight;
    scores.SetCount(0);
    for (int i = 0; i < rankPoints.GetCount() && i < categoryMap.GetCount(); i++)
    {
        int s = categoryMap[i];
        if (s < 0)
            continue;
        // Shown positions can come in any order, so the list grows to reach s; a category with 12
        // points and 5 respondents scores 2.4.
        while (scores.GetCount() <= s)
            scores.Add(0.0);
        scores[s] = respondents == 0 ? MissingValue : rankPoints[i] / respondents;
    }
}

double StatisticFm::GetScore(int i) const
{
    return i >= 0 && i < scores.GetCount() ? scores[i] : MissingValue;
}
