// The data-entry path of the analysis program on a survey of 1,000,000
// observations (5 closed questions, 2 dates, 2 short texts), in the temporary
// folder: appending 10,000 observations through the entry slots, moving
// through 10,000 observations in the modify window (read, unpack, layout of
// the page), and a duration computed over every observation.
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/entry/AutomaticValues.h"
#include "analysis/document/entry/Durations.h"
#include "analysis/document/entry/EntryLayout.h"
#include "analysis/document/entry/EntryState.h"
#include "analysis/shell/ShellMessages.h"
#include "core/Service.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

using namespace quorin;

// The number of observations generated. Appending raises doc.observationCount beyond it, so the
// two are not interchangeable once BM_EntryAppend has run.
constexpr int Observations = 1000000;
// Questions 0 to 4 are closed, 5 and 6 are dates, 7 and 8 are texts.
constexpr int Closed = 5;

// Fixed metrics in place of a real font, so the layout needs no device and gives the same boxes on
// every machine. The width counts bytes: a text of 10 bytes measures 70. The integer argument is
// ignored.
class EntryBenchMeasurer : public EntryMeasurer
{
public:
    int TextWidth(const std::string& text, int) override { return static_cast<int>(text.size()) * 7; }
    int FontHeight(int) override { return 16; }
    int AverageCharWidth(int) override { return 7; }
};

struct EntryBenchSurvey
{
    EntryBenchSurvey()
    {
        bench_survey::InstallQuietMessages();
        // The twelve names set on each question match the count of 12 given to the closed ones;
        // dates and texts are declared with 0 categories.
        for (int i = 0; i < Closed + 4; i++)
            bench_survey::AddQuestion(doc, i < Closed ? 1 : (i < Closed + 2 ? 8 : 6), i < Closed ? 12 : 0,
                                      "v" + std::to_string(i))
                .Modalites.Set("a;b;c;d;e;f;g;h;i;j;k;l");
        bench_survey::NameFiles(doc, folder.path, "e");
        // Reports a fixed 2^40 bytes free, so the result does not depend on the disk the benchmark
        // runs on.
        doc.freeSpace = [](const std::string&) { return 1LL << 40; };
        RefreshSurveyState(doc);
        for (int i = Closed; i < Closed + 2; i++)
            doc.Runtime(i).dateFormatKind = 5;
        // Generate takes the file names, the record size and the field offsets from doc, so it
        // comes after the naming and the refresh. Its streams are local and close when it returns,
        // so the check that follows finds complete files.
        Generate();
        CheckAnswersFile(doc, 0);
        PrepareObservations(doc);
    }
    void Generate()
    {
        std::ofstream rep(doc.answersFileName, std::ios::binary);
        std::ofstream ouv(doc.openAnswersFileName, std::ios::binary);
        unsigned char header[answer_layout::HeaderSize] = {};
        answer_layout::FillAnswersHeader(header, doc.signature, Observations, doc.version);
        rep.write(reinterpret_cast<const char*>(header), sizeof header);
        std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize));
        std::string texts;
        for (int o = 0; o < Observations; o++)
        {
            // One buffer serves all the records. The text fields are not assigned below, so they
            // stay zero.
            std::fill(record.begin(), record.end(), 0);
            // Codes run from 1 to 12 and are never 0: observation 11 gives 1 + 11 % 12 = 12 for
            // question 0 and 1 + 12 % 12 = 1 for question 1.
            for (int i = 0; i < Closed; i++)
                record[static_cast<std::size_t>(doc.Question(i).fieldOffset)] = static_cast<unsigned char>(1 + (o + i) % 12);
            // The first date is at most 43399.25 and the second at least 43500.5, so the second is
            // later in every record. Observation 0 has 43000.25 and 43500.5, which are 500.25
            // apart.
            answer_layout::StoreDouble(record.data() + doc.Question(Closed).fieldOffset, 43000 + o % 400 + 0.25);
            answer_layout::StoreDouble(record.data() + doc.Question(Closed + 1).fieldOffset, 43500 + o % 300 + 0.5);
            rep.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
            // Both texts of an observation, parted by a bar and closed by a star: observation 100
            // writes "texte 3|autre*".
            texts += "texte " + std::to_string(o % 97) + "|autre*";
            // Written out in blocks of about 1 MB, so the texts of a million observations are
            // never held together. The write after the loop takes the last, partial block.
            if (texts.size() > (1 << 20))
            {
                ouv << texts;
                texts.clear();
            }
        }
        ouv << texts;
    }
    // Declared before doc, so the folder exists before the document and is destroyed after it.
    bench_survey::TemporaryFolder folder{"analysis-entry"};
    SurveyDocument doc;
};

EntryBenchSurvey& EntrySurvey()
{
    static EntryBenchSurvey survey;
    return survey;
}

void BM_EntryAppend(benchmark::State& state)
{
    SurveyDocument& doc = EntrySurvey().doc;
    EntryState entry;
    AllocEntrySlots(doc, entry.entry);
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < 10000; k++)
        {
            // Read again at each step: the index just past the last observation is the place of
            // the new one.
            int i = doc.observationCount;
            LoadObservationIntoEntry(doc, entry, i);
            entry.entry.slots[0].value = 1 + k % 12;
            // A question's slots start at its firstSlot, so the text is placed through that index
            // and not through the question number.
            entry.entry.slots[static_cast<std::size_t>(doc.Runtime(Closed + 2).firstSlot)].ownedText = "nouveau";
            // WriteObservation receives the document and an index but not the entry, so the slots
            // must be stored in the document first.
            StoreEntrySlots(doc, entry, i);
            if (!WriteObservation(doc, i))
                state.SkipWithError("an append failed");
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["appends_per_second"] = 10000 / seconds;
    }
}
// A single iteration, because each one lengthens the shared survey by 10,000 observations.
BENCHMARK(BM_EntryAppend)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EntryMove(benchmark::State& state)
{
    SurveyDocument& doc = EntrySurvey().doc;
    EntryState entry;
    AllocEntrySlots(doc, entry.entry);
    EntryBenchMeasurer measure;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < 10000; k++)
        {
            // Jumps through the survey: step 126 lands on 997,794 and step 127 wraps to 5,713. As
            // 7919 shares no factor with 1,000,000, the 10,000 positions are all different. The
            // modulus is the generated count, so appended observations are not visited.
            int i = static_cast<int>((static_cast<long long>(k) * 7919) % Observations);
            LoadObservationIntoEntry(doc, entry, i);
            // The closed questions take turns, 0 to 4, each laid out in the same area of 800 by
            // 500.
            ClosedLayout layout = LayoutClosedCategories(doc, k % Closed, {0, 0, 800, 500}, measure);
            benchmark::DoNotOptimize(layout.boxes.data());
        }
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.counters["ms_per_move"] = ms / 10000;
    }
}
BENCHMARK(BM_EntryMove)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DurationPass(benchmark::State& state)
{
    SurveyDocument& doc = EntrySurvey().doc;
    DurationSettings settings;
    // The duration runs between the two date questions, 5 and 6.
    settings.from = Closed;
    settings.to = Closed + 1;
    settings.unit = DurationHours;
    for (auto _ : state)
    {
        double sum = 0;
        ScanObservations(doc, 12, [&](unsigned char* record, int) { sum += ComputeDuration(doc, settings, record); });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * doc.observationCount);
}
BENCHMARK(BM_DurationPass)->Unit(benchmark::kMillisecond);

} // namespace
