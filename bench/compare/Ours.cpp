// Our side of the side-by-side benchmark, one task per process as a user runs
// it: "open" opens the survey, "freq" opens it and counts the 40 frequency
// tables, "cross" opens it and counts the 10 cross tables with their
// chi-square. Prints the in-process times, the counting rates and, for cross,
// the chi-square of every pair at full precision. Usage: compare_ours MODE FOLDER
#include "bench/compare/SyntheticSurvey.h"

#include "core/io/File.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/Statistics.h"
#include "survey/Survey.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double CountFrequencies(const Survey& s)
{
    StatisticRules rules;
    Samples none;
    Statistics list;
    double total = 0;
    for (int i = 0; i < synthetic::ClosedCount; i++)
    {
        const StatisticF* table = list.GetStatisticF(none, *s.GetQuestion(i), rules);
        total += table->GetTotal(1);
        // Each category's count (from 1, the table's first row), compared with quorin's by the script.
        const Vector& counts = table->GetCounts();
        for (int k = 0; k < counts.GetCount(); k++)
            std::printf("count %d %d %.0f\n", i, k + 1, counts[k]);
    }
    return total;
}

double CountCrossTables(const Survey& s)
{
    StatisticRules rules;
    Samples none;
    Statistics list;
    double sum = 0;
    for (int pair = 0; pair < synthetic::CrossPairs; pair++)
    {
        const Question* a = s.GetQuestion(2 * pair);
        const Question* b = s.GetQuestion(2 * pair + 1);
        StatisticFF table(&list, none, a, b, rules, rules);
        table.Compute();
        double chi = table.ChiSquare();
        sum += chi;
        std::printf("chisq %s %s %.17g %d\n", a->GetName().GetText(), b->GetName().GetText(), chi,
                    table.GetDegreesOfFreedom());
    }
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "open") && std::strcmp(argv[1], "freq") && std::strcmp(argv[1], "cross")))
    {
        std::fprintf(stderr, "usage: compare_ours open|freq|cross FOLDER\n");
        return 2;
    }
    std::string mode = argv[1];
    Survey s;
    auto start = std::chrono::steady_clock::now();
    if (s.ReadQuestionnaireFile(File((std::string(argv[2]) + "/survey.que").c_str()), 0, false) != SurveyReadResult::Read ||
        s.answersUnread)
    {
        std::fprintf(stderr, "compare_ours: survey not opened\n");
        return 1;
    }
    double open = Seconds(start);
    double n = s.GetRecordCount();
    std::printf("open %.4f s, %.0f observations\n", open, n);
    start = std::chrono::steady_clock::now();
    if (mode == "freq")
    {
        double check = CountFrequencies(s);
        double t = Seconds(start);
        std::printf("freq %.4f s, %.1f million increments/s (check %.0f)\n", t,
                    synthetic::ClosedCount * n / t / 1e6, check);
    }
    else if (mode == "cross")
    {
        double check = CountCrossTables(s);
        double t = Seconds(start);
        std::printf("cross %.4f s, %.1f million records/s (check %.3f)\n", t, synthetic::CrossPairs * n / t / 1e6,
                    check);
    }
    return 0;
}
