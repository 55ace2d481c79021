// The analysis program's side of the side-by-side benchmark, one task per
// process as a user runs it: "open" opens the survey as the program opens one,
// "freq" opens it and makes the 40 flat tables from its counting pass, "cross"
// opens it and makes the 10 cross tables with their chi-square. The
// non-response row and column are removed (the program's option), so that the
// chi-square is over the same cells as the reference package's. Prints the
// in-process times, the counting rate and, for cross, every chi-square at full
// precision. The program's open reads the questionnaire and leaves the answers
// on disk until a pass needs them: "openpass" opens the survey and makes the
// first counting pass over every answer, the work the reference package's GET
// and EXECUTE do. Opening writes the survey's lock beside it and removes it at
// the end. Usage: compare_quorin MODE FOLDER
#include "bench/compare/SyntheticSurvey.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/BatchRun.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "core/que/QuestionnaireRecords.h"

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{

using namespace quorin;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void FinishTable()
{
    BuildResultLayout();
    ResetResultNotes();
    UpdateResultTitles();
}

// The counting pass alone, then the 40 tables from its counts; the pass's
// seconds in pass.
double FlatTables(double& pass)
{
    auto start = std::chrono::steady_clock::now();
    EnsureQuestionCounts();
    pass = Seconds(start);
    double total = 0;
    for (int q = 0; q < synthetic::ClosedCount; q++)
    {
        ResultTable& t = NewResultTable(1);
        t.Source = QuestionCounts(q);
        FinishTable();
        for (std::size_t k = 0; k < t.Source->counts.size(); k++)
        {
            total += t.Source->counts[k];
            // Each category's count (from 1: 0 is the non-response, which talvek's table leaves out),
            // compared with talvek's by the script.
            if (k > 0)
                std::printf("count %d %zu %u\n", q, k, t.Source->counts[k]);
        }
        FreeResultTable();
    }
    return total;
}

double CrossTables(const SurveyDocument& doc)
{
    for (int p = 0; p < synthetic::CrossPairs; p++)
        if (ProgramCrossPair(2 * p, 2 * p + 1) < 0)
            return -1;
    ClearEngineCounts();
    (void)CountAnswers();
    double sum = 0;
    for (int p = 0; p < synthetic::CrossPairs; p++)
    {
        ResultTable& t = NewResultTable(2);
        t.Source = FindCrossRecord(2 * p, 2 * p + 1);
        // The chi-square and its commentary under the table.
        t.StatisticsFlags() |= 16 | 2048;
        FinishTable();
        double chi = t.Statistics()[0];
        sum += chi;
        std::printf("chisq %s %s %.17g\n", doc.Question(2 * p).Variable.Get(), doc.Question(2 * p + 1).Variable.Get(),
                    chi);
        FreeResultTable();
    }
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "open") && std::strcmp(argv[1], "openpass") && std::strcmp(argv[1], "freq") &&
                      std::strcmp(argv[1], "cross")))
    {
        std::fprintf(stderr, "usage: compare_quorin open|openpass|freq|cross FOLDER\n");
        return 2;
    }
    // A batch run: nothing to ask, messages to the error output.
    static BatchMessages messages;
    static BatchRun batch("bench", false);
    messages.Install();
    batch.Install();
    Tabulation().options.removeNonResponses = true;
    std::string mode = argv[1];
    SurveyDocument& doc = TheSurvey();
    doc.surveyFileName = std::string(argv[2]) + "/survey.que";
    auto start = std::chrono::steady_clock::now();
    OpenSurvey(doc, OpenNamed);
    if (!doc.surveyOpen)
    {
        std::fprintf(stderr, "compare_quorin: survey not opened\n");
        return 1;
    }
    AttachSurvey(doc);
    double open = Seconds(start);
    double n = doc.observationCount;
    std::printf("open %.4f s, %.0f observations\n", open, n);
    start = std::chrono::steady_clock::now();
    if (mode == "openpass")
    {
        EnsureQuestionCounts();
        std::printf("openpass %.4f s: first counting pass over every answer\n", Seconds(start));
    }
    else if (mode == "freq")
    {
        double pass = 0;
        double check = FlatTables(pass);
        double t = Seconds(start);
        std::printf("freq %.4f s, counting pass %.4f s: %.1f million increments/s (check %.0f)\n", t, pass,
                    synthetic::ClosedCount * n / pass / 1e6, check);
    }
    else if (mode == "cross")
    {
        double check = CrossTables(doc);
        double t = Seconds(start);
        std::printf("cross %.4f s, %.1f million records/s (check %.3f)\n", t, synthetic::CrossPairs * n / t / 1e6,
                    check);
    }
    (void)CloseSurvey(doc);
    return 0;
}
