// The open survey of the analysis program on the reference shape of the
// side-by-side comparison: 1,000,000 observations of 40 closed questions (2 to
// 12 categories, about 3 % without answer), 8 numeric questions stored as
// doubles and 2 short texts (records of 140 bytes), in the temporary folder.
// Measured with the page cache warm: a whole pass decoding every field, the
// paged access in order and at random, preparing the observations, and a
// filter of three conditions. Peak memory is reported beside the record bytes.
#include "analysis/document/AnswerFiles.h"
#include "analysis/document/AnswerPaging.h"
#include "analysis/document/QuestionTable.h"
#include "analysis/document/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/SurveyState.h"
#include "analysis/shell/ShellMessages.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/AnswerRecordLayout.h"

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

constexpr int Observations = 1000000;
constexpr int Closed = 40;
constexpr int Numeric = 8;
constexpr int Texts = 2;

class QuietMessages : public ShellMessages
{
public:
    void ShowMessage(const ShellMessage&) override {}
    bool ChooseFileToOpen(const std::string&, const std::string&, const std::string&, const std::string&,
                          std::string*) override
    {
        return false;
    }
    bool IsLocateKeyHeld() override { return false; }
};

struct Sequence
{
    std::uint64_t state = 20261215;
    std::uint32_t Below(std::uint32_t n)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33) % n;
    }
};

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct BenchSurvey
{
    BenchSurvey()
    {
        static QuietMessages quiet;
        Service<ShellMessages>::Install(&quiet);
        char pattern[] = "/tmp/bench-analysis-document-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        for (int i = 0; i < Closed + Numeric + Texts; i++)
        {
            auto q = InitQuestion();
            q->Type = i < Closed ? 1 : (i < Closed + Numeric ? 4 : 6);
            q->TypeNombre = 4;
            q->NbModalites = i < Closed ? 2 + i % 11 : 0;
            q->Variable.Set(("v" + std::to_string(i)).c_str());
            doc.questions.push_back(std::move(q));
            doc.runtime.emplace_back();
        }
        doc.surveyFileName = folder + "/ref.que";
        doc.answersFileName = folder + "/ref.rep";
        doc.openAnswersFileName = folder + "/ref.ouv";
        doc.version = 5108;
        RefreshSurveyState(doc);
        Generate();
        CheckAnswersFile(doc, 0);
        PrepareObservations(doc);
    }
    ~BenchSurvey()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void Generate()
    {
        Sequence random;
        std::ofstream rep(doc.answersFileName, std::ios::binary);
        std::ofstream ouv(doc.openAnswersFileName, std::ios::binary);
        unsigned char header[answer_layout::HeaderSize] = {};
        answer_layout::FillAnswersHeader(header, doc.signature, Observations, doc.version);
        rep.write(reinterpret_cast<const char*>(header), sizeof header);
        std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize));
        std::string texts;
        for (int o = 0; o < Observations; o++)
        {
            std::fill(record.begin(), record.end(), 0);
            for (int i = 0; i < Closed + Numeric; i++)
            {
                const QuestionRecord& q = doc.Question(i);
                bool missing = random.Below(100) < 3;
                if (i < Closed)
                    record[static_cast<std::size_t>(q.fieldOffset)] =
                        missing ? 0 : static_cast<unsigned char>(1 + random.Below(static_cast<std::uint32_t>(q.NbModalites)));
                else
                    answer_layout::StoreDouble(record.data() + q.fieldOffset,
                                               missing ? 32767.0 : random.Below(100000) / 100.0);
            }
            rep.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
            for (int t = 0; t < Texts; t++)
            {
                if (t > 0)
                    texts += '|';
                texts.append(8 + random.Below(13), static_cast<char>('a' + random.Below(26)));
            }
            texts += '*';
            if (texts.size() > (1 << 20))
            {
                ouv << texts;
                texts.clear();
            }
        }
        ouv << texts;
    }

    std::string folder;
    SurveyDocument doc;
};

BenchSurvey& Survey()
{
    static BenchSurvey survey;
    return survey;
}

void ReportMemory(benchmark::State& state, const SurveyDocument& doc)
{
    double recordBytes = static_cast<double>(doc.recordSize) * doc.observationCount;
    state.counters["peak_MB"] = PeakKilobytes() / 1024.0;
    state.counters["record_MB"] = recordBytes / (1024.0 * 1024.0);
    state.counters["peak_per_record_bytes"] = PeakKilobytes() * 1024.0 / recordBytes;
}

void BM_ScanEveryField(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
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
            for (int i = Closed; i < Closed + Numeric; i++)
                sum += answer_layout::LoadDouble(r + offsets[static_cast<std::size_t>(i)]);
            for (int i = Closed + Numeric; i < Closed + Numeric + Texts; i++)
                codes += r[offsets[static_cast<std::size_t>(i)]];
        });
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(codes);
    }
    state.SetItemsProcessed(state.iterations() * doc.observationCount);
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
    Sequence random;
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
    for (FilterCondition& c : filter.conditions)
        ResetCondition(c);
    filter.conditions[0].Variable = 0;
    filter.conditions[0].Modalites[1] = 1;
    filter.conditions[1].Operateur = 1;
    filter.conditions[1].Variable = 5;
    filter.conditions[1].Modalites[2] = filter.conditions[1].Modalites[3] = 1;
    filter.conditions[2].Operateur = 0;
    filter.conditions[2].Variable = Closed + 1;
    filter.conditions[2].BorneInf = 100;
    filter.conditions[2].BorneSup = 800;
    std::vector<std::int32_t> flags;
    for (auto _ : state)
        benchmark::DoNotOptimize(EvaluateFilter(doc, filter, flags));
    state.SetItemsProcessed(state.iterations() * doc.observationCount);
    ReportMemory(state, doc);
}
BENCHMARK(BM_EvaluateFilterOfThreeConditions)->Unit(benchmark::kMillisecond);

} // namespace
