// Speed of the two-variable statistics and factor analyses, on one thread: a
// weighted 10 x 8 cross table over 1,000,000 observations (the figure to read
// is the increments per second of the counting pass; the two frequencies are
// counted once, outside the timed loop), and a multiple correspondence
// analysis of 20 closed questions of 5 categories over 100,000 observations.
#include "stats/multivariate/CorrespondenceAnalysis.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/Statistics.h"
#include "survey/Survey.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int ObservationCount = 1000000;
constexpr int McaObservations = 100000;
constexpr int McaQuestions = 20;

struct Sequence
{
    std::uint64_t state = 98765;
    std::uint32_t Next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
};

Question* AddClosed(Survey& survey, const char* name, int categories, Sequence& sequence,
                    int observations = ObservationCount)
{
    auto* question = new Question(&survey);
    question->SetNameText(name);
    question->SetType(TypeClosed);
    String labels;
    for (int c = 0; c < categories; c++)
    {
        if (c)
            labels += ";";
        labels += String(("m" + std::to_string(c + 1)).c_str());
    }
    question->SetModalities(SplitDistinctTokens(labels.GetText()));
    survey.InsertQuestion(question, -1);
    for (int o = 0; o < observations; o++)
        question->SetClosedAnswer(o, static_cast<int>(sequence.Next() % static_cast<unsigned>(categories + 1)), 0);
    return question;
}

// Closed answers 0 (no answer) to 10 and 0 to 8; a weight between 0.5 and 1.49.
struct Data
{
    Survey survey;
    Question* rows = nullptr;
    Question* columns = nullptr;
    Question* weight = nullptr;

    Data()
    {
        survey.SetRecordCount(ObservationCount);
        Sequence sequence;
        rows = AddClosed(survey, "R", 10, sequence);
        columns = AddClosed(survey, "C", 8, sequence);
        weight = new Question(&survey);
        weight->SetNameText("W");
        weight->SetType(TypeNumeric);
        weight->GetRecord().TypeNombre = 4;
        survey.InsertQuestion(weight, -1);
        for (int o = 0; o < ObservationCount; o++)
            weight->SetNumericValue(o, 0.5 + (sequence.Next() % 100) / 100.0, 0);
    }
};

Data& GetData()
{
    static Data data;
    return data;
}

void BM_CrossTableWeighted(benchmark::State& state)
{
    Data& data = GetData();
    StatisticRules rules;
    rules.weightQuestion = data.weight;
    Samples none;
    Statistics list;
    // The frequencies stay in the list: each pass counts only the table.
    list.GetStatisticF(none, *data.rows, rules);
    list.GetStatisticF(none, *data.columns, rules);
    double checksum = 0;
    for (auto _ : state)
    {
        StatisticFF table(&list, none, data.rows, data.columns, rules, rules);
        table.Compute();
        checksum += table.ChiSquare();
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["increments/s"] = benchmark::Counter(
        static_cast<double>(ObservationCount) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Answers 1 to 5 drawn around a latent score, so that the questions are
// related and the analysis has real axes.
struct McaData
{
    Survey survey;
    Questions questions;
    ArrayList<StatisticRules> rules;

    McaData()
    {
        survey.SetRecordCount(McaObservations);
        Sequence sequence;
        std::vector<int> latent;
        for (int o = 0; o < McaObservations; o++)
            latent.push_back(static_cast<int>(sequence.Next() % 5));
        for (int q = 0; q < McaQuestions; q++)
        {
            std::string name = "Q" + std::to_string(q + 1);
            auto* question = new Question(&survey);
            question->SetNameText(name.c_str());
            question->SetType(TypeClosed);
            question->SetModalities(SplitDistinctTokens("a;b;c;d;e"));
            survey.InsertQuestion(question, -1);
            for (int o = 0; o < McaObservations; o++)
            {
                int code = sequence.Next() % 3 == 0 ? static_cast<int>(sequence.Next() % 5)
                                                    : latent[static_cast<size_t>(o)];
                question->SetClosedAnswer(o, code + 1, 0);
            }
            questions.Add(question);
            rules.Add(new StatisticRules());
        }
    }
    ~McaData() { rules.RemoveAll(); }
};

void BM_MultipleCorrespondence(benchmark::State& state)
{
    static McaData data;
    Samples none;
    double checksum = 0;
    for (auto _ : state)
    {
        Statistics list;
        // The frequencies are counted outside the analysis's own pass.
        for (Question* q : data.questions)
            list.GetStatisticF(none, *q, StatisticRules());
        StatisticAFCm mca(&list, none, data.questions, data.rules, nullptr, nullptr, nullptr);
        mca.Compute();
        checksum += mca.GetEigenvalues().GetCount() ? mca.GetEigenvalues()[0] : 0;
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["increments/s"] = benchmark::Counter(static_cast<double>(McaObservations) * McaQuestions *
                                                            static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(BM_MultipleCorrespondence)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossTableWeighted)->Unit(benchmark::kMillisecond);
