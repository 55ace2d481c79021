// The open survey of the analysis program on the reference shape of the
// side-by-side comparison: 1,000,000 observations of 40 closed questions (2 to
// 12 categories, about 3 % without answer), 8 numeric questions stored as
// doubles and 2 short texts (records of 140 bytes), in the temporary folder.
// Measured with the page cache warm: a whole pass decoding every field, the
// paged access in order and at random, preparing the observations, and a
// filter of three conditions. Peak memory is reported beside the record bytes.
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/ShellMessages.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

using namespace quorin;

// The question indexes run in this order: closed questions from 0, numeric ones from Closed, texts
// from Closed + Numeric. The field loops and the filter below rely on that order.
constexpr int Closed = bench_survey::ReferenceSurvey::Closed;
constexpr int Numeric = bench_survey::ReferenceSurvey::Numeric;
constexpr int Texts = bench_survey::ReferenceSurvey::Texts;

struct BenchSurvey : bench_survey::ReferenceSurvey
{
    BenchSurvey() : ReferenceSurvey("analysis-document", "ref", 20261215) {}
};

BenchSurvey& Survey()
{
    // Built on the first call and shared by the benchmarks of this file. Each of them calls
    // Survey() before its timed loop, so generating the survey is not measured.
    static BenchSurvey survey;
    return survey;
}

void ReportMemory(benchmark::State& state, const SurveyDocument& doc)
{
    // The cast comes before the product, so it is computed in double: 140 bytes times 1,000,000
    // observations fits an int, but at that record size an int would overflow beyond about 15.3
    // million observations.
    double recordBytes = static_cast<double>(doc.recordSize) * doc.observationCount;
    state.counters["peak_MB"] = bench_survey::PeakKilobytes() / 1024.0;
    state.counters["record_MB"] = recordBytes / (1024.0 * 1024.0);
    // A ratio without unit: 1 means a peak equal to the size of all the records, about 133.5 MB
    // for 140,000,000 bytes.
    state.counters["peak_per_record_bytes"] = bench_survey::PeakKilobytes() * 1024.0 / recordBytes;
}

void BM_ScanEveryField(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    // Looked up once before the timing, so the callback below only indexes a vector for each
    // field. The index is the question's own, which is why the numeric and text loops start at
    // Closed and Closed + Numeric.
    std::vector<int> offsets;
    for (int i = 0; i < doc.QuestionCount(); i++)
        offsets.push_back(doc.Question(i).fieldOffset);
    for (auto _ : state)
    {
        double sum = 0;
        long long codes = 0;
        ScanObservations(doc, 12, [&](unsigned char* r, int) {
            for (int i = 0; i < Closed; i++)
                codes += r[offsets[static_cast<std::size_t>(i)]];
            // A numeric field is a stored double and is decoded with LoadDouble, where a closed
            // answer is read as a single byte.
            for (int i = Closed; i < Closed + Numeric; i++)
                sum += answer_layout::LoadDouble(r + offsets[static_cast<std::size_t>(i)]);
            // Only the first byte of each text field in the record is read; the pass does not
            // touch the open answers themselves.
            for (int i = Closed + Numeric; i < Closed + Numeric + Texts; i++)
                codes += r[offsets[static_cast<std::size_t>(i)]];
        });
        // Without these two uses the compiler could drop the sums, and with them the decoding that
        // is being measured.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(codes);
    }
    state.SetItemsProcessed(state.iterations() * doc.observationCount);
    // Counts whole records, whatever part of them the callback reads.
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(doc.observationCount) * doc.recordSize);
    ReportMemory(state, doc);
}
BENCHMARK(BM_ScanEveryField)->Unit(benchmark::kMillisecond);

void BM_GetAnswerFieldInOrder(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    for (auto _ : state)
    {
        long long codes = 0;
        // A page of 640,000 bytes holds about 4,571 records of 140 bytes, so walking in order
        // needs some 219 refills for the million observations.
        for (int o = 0; o < doc.observationCount; o++)
            codes += *GetAnswerField(doc, 0, o);
        benchmark::DoNotOptimize(codes);
    }
    state.SetItemsProcessed(state.iterations() * doc.observationCount);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(doc.observationCount) * doc.recordSize);
}
BENCHMARK(BM_GetAnswerFieldInOrder)->Unit(benchmark::kMillisecond);

// At random every access outside the page refills it (640,000 bytes): the
// rate is that of one page read per access.
void BM_GetAnswerFieldAtRandom(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    // Declared outside the loop, so a second iteration goes on with the sequence and does not
    // repeat the positions of the first.
    bench_survey::Sequence random(20261215);
    // Kept small because nearly every access may cost a page: 2,000 refills already read 1.28 GB,
    // and a million would read 640 GB.
    constexpr int Accesses = 2000;
    for (auto _ : state)
    {
        long long codes = 0;
        for (int k = 0; k < Accesses; k++)
            codes += *GetAnswerField(doc, 0, static_cast<int>(random.Below(static_cast<std::uint32_t>(doc.observationCount))));
        benchmark::DoNotOptimize(codes);
    }
    state.SetItemsProcessed(state.iterations() * Accesses);
}
BENCHMARK(BM_GetAnswerFieldAtRandom)->Unit(benchmark::kMillisecond);

void BM_PrepareObservations(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    // Works on the shared survey itself, so the benchmarks that run after this one see the
    // observations as the last iteration prepared them.
    for (auto _ : state)
        PrepareObservations(doc);
    state.SetItemsProcessed(state.iterations() * doc.observationCount);
    ReportMemory(state, doc);
}
BENCHMARK(BM_PrepareObservations)->Unit(benchmark::kMillisecond);

void BM_EvaluateFilterOfThreeConditions(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    FilterRecord filter;
    filter.conditions.resize(3);
    // Gives every condition a known start; the members not assigned below, such as the operator of
    // the first condition, keep what the reset put there.
    for (FilterCondition& c : filter.conditions)
        ResetCondition(c);
    filter.conditions[0].Variable = 0;
    filter.conditions[0].Modalites[1] = 1;
    filter.conditions[1].Operateur = 1;
    filter.conditions[1].Variable = 5;
    // Two categories are marked in the same condition, where the first condition marks one.
    filter.conditions[1].Modalites[2] = filter.conditions[1].Modalites[3] = 1;
    filter.conditions[2].Operateur = 0;
    // Question 41, the second numeric one, so the condition is given by its bounds and marks no
    // category.
    filter.conditions[2].Variable = Closed + 1;
    filter.conditions[2].BorneInf = 100;
    filter.conditions[2].BorneSup = 800;
    // Declared outside the loop, so the vector can keep its storage from one evaluation to the
    // next.
    std::vector<std::int32_t> flags;
    for (auto _ : state)
        benchmark::DoNotOptimize(EvaluateFilter(doc, filter, flags));
    state.SetItemsProcessed(state.iterations() * doc.observationCount);
    ReportMemory(state, doc);
}
BENCHMARK(BM_EvaluateFilterOfThreeConditions)->Unit(benchmark::kMillisecond);

} // namespace
