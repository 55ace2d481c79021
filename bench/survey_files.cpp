// A survey of 50 questions of every type and 1,000,000 observations: writing
// the answers and open answers files, opening them, and reading every value.
#include "core/io/File.h"
#include "core/io/FileHandle.h"
#include "core/io/IoSettings.h"
#include "survey/answers/AnswersFile.h"
#include "survey/Survey.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

// How many observations the two writing benchmarks fill. BM_Open and BM_ReadEveryValue take their
// records from the file instead, yet their obs/s divides by this constant too, so it must match
// what BM_Write saved.
constexpr int Observations = 1000000;
constexpr int QuestionCount = 50;

// Dealt out in turn by i % 8 in MakeSurvey, so the 8 there must follow the length of this list.
// With 50 questions the first two types get seven each, the other six get six each.
const unsigned Types[] = {TypeClosed, TypeMultiple, TypeOrdered, TypeScale, TypeNumeric, TypeText, TypeCode, TypeDate};

// The same 50 questions on each call. The reading benchmarks pass 0 records and let ReadDataFile
// bring the answers in, so the definitions here must agree with those the file was written from.
std::unique_ptr<Survey> MakeSurvey(int records)
{
    auto s = std::make_unique<Survey>();
    s->GetHeader().Version = 5000;
    for (int i = 0; i < QuestionCount; i++)
    {
        auto* q = new Question(s.get());
        unsigned type = Types[i % 8];
        q->SetNameText(String(("q" + std::to_string(i)).c_str()));
        // Steps through 1 to 4, changing every eight questions, so that questions of one type
        // differ: the numeric ones (i = 4, 12, 20, 28, 36, 44) get 1, 2, 3, 4, 1, 2.
        q->GetRecord().TypeNombre = 1 + (i / 8) % 4;
        q->GetRecord().NbCarCode = 8;
        q->SetType(type);
        if (q->IsClosed())
        {
            Strings labels;
            for (const char* label : {"un", "deux", "trois", "quatre", "cinq"})
                labels.Add(label);
            q->SetModalities(labels);
            if (q->HasSeveralPositions())
                q->SetMaxAnswers(3);
        }
        s->InsertQuestion(q, -1);
    }
    s->SetRecordCount(records);
    return s;
}

// Answers depend only on o and i, so each run and both writing benchmarks store the same data.
void Fill(Survey& s)
{
    for (int i = 0; i < s.GetQuestionCount(); i++)
    {
        Question* q = s.GetQuestion(i);
        for (int o = 0; o < s.GetRecordCount(); o++)
        {
            // k runs from 0 to 96. For o = 1 and i = 4 it is 31 + 28 = 59, hence the numeric
            // answer 88.5; a closed question would get 1 + 59 % 5 = 5, the last of its five
            // labels. Texts are empty when k is a multiple of 3, about one in three.
            int k = (o * 31 + i * 7) % 97;
            if (q->IsClosed())
                q->SetClosedAnswer(o, 1 + k % 5, 0);
            else if (q->GetType() == TypeNumeric)
                q->SetNumericValue(o, k * 1.5, -1);
            else if (q->GetType() == TypeDate)
                q->SetNumericValue(o, 739000 + k, -1);
            else if (q->GetType() == TypeText)
                q->SetText(o, k % 3 ? String("une réponse ouverte") : String());
            else
                q->SetText(o, "AB12");
        }
    }
}

struct Folder
{
    Folder()
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/bench-survey-files-XXXXXX";
        if (mkdtemp(pattern))
            path = pattern;
    }
    ~Folder()
    {
        // An empty path means no folder was made, so there is nothing to remove.
        if (!path.empty())
            std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string path;
};

// Lives until the program exits, so the files BM_Write leaves are still there for the benchmarks
// that read them.
Folder folder;

File SurveyFile()
{
    return File((folder.path + "/bench.que").c_str());
}

// Sizes are taken from disk, so the figure means something only once BM_Write has run.
double FileBytes()
{
    return static_cast<double>(MakeAnswersPath(SurveyFile()).GetSize() + MakeOpenAnswersPath(SurveyFile()).GetSize());
}

void BM_Write(benchmark::State& state)
{
    auto s = MakeSurvey(Observations);
    Fill(*s);
    for (auto _ : state)
    {
        bool written = s->WriteDataFile(SurveyFile());
        benchmark::DoNotOptimize(written);
    }
    double bytes = FileBytes();
    // An iteration-invariant rate is multiplied by the number of iterations before the division by
    // time: 200 MB written twice in 4 s shows as 100 MB/s.
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["obs/s"] = benchmark::Counter(Observations, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["record bytes"] = static_cast<double>(s->GetRecordSize());
}

// The same bytes written the plain way: each file truncated and written in
// place, nothing flushed to disk. The yardstick of the durable save above.
bool PlainWrite(Survey& s, const File& file)
{
    // The buffer is written out once it passes this size, so it can exceed it by what one
    // observation adds.
    std::size_t limit = static_cast<std::size_t>(GetWriteBufferSize());
    FileHandle out;
    if (!out.Create(MakeAnswersPath(file)))
        return false;
    std::string buffer;
    s.WriteDataHeader(buffer);
    for (int o = 0; o < s.GetRecordCount(); o++)
    {
        s.WriteRecord(buffer, o);
        if (buffer.size() > limit && !out.WriteAll(buffer.data(), buffer.size()))
            return false;
        if (buffer.size() > limit)
            buffer.clear();
    }
    // Whatever stayed below the limit, at the least the header when there are no records.
    if (!out.WriteAll(buffer.data(), buffer.size()))
        return false;
    out.Close();
    Questions texts;
    s.CollectQuestions(TypeText, texts);
    FileHandle open;
    if (!open.Create(MakeOpenAnswersPath(file)))
        return false;
    // The last write left its bytes in the buffer; without this they would open the second file as
    // well.
    buffer.clear();
    for (int o = 0; o < s.GetRecordCount(); o++)
    {
        s.WriteOpenAnswers(buffer, o, texts);
        // Closes each observation's texts, even when they are all empty.
        buffer.push_back('*');
        if (buffer.size() > limit && !open.WriteAll(buffer.data(), buffer.size()))
            return false;
        if (buffer.size() > limit)
            buffer.clear();
    }
    return open.WriteAll(buffer.data(), buffer.size());
}

void BM_PlainWrite(benchmark::State& state)
{
    auto s = MakeSurvey(Observations);
    Fill(*s);
    // A name of its own, so that the files BM_Write saved stay as they are for BM_Open.
    File file((folder.path + "/plain.que").c_str());
    for (auto _ : state)
    {
        bool written = PlainWrite(*s, file);
        benchmark::DoNotOptimize(written);
    }
    double bytes = static_cast<double>(MakeAnswersPath(file).GetSize() + MakeOpenAnswersPath(file).GetSize());
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["obs/s"] = benchmark::Counter(Observations, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Open(benchmark::State& state)
{
    double peak = 0;
    // Declared outside the loop because the memory counter below measures the last survey opened.
    std::unique_ptr<Survey> s;
    for (auto _ : state)
    {
        // Freeing the previous survey is not part of opening.
        state.PauseTiming();
        // Freed before the next one is built, so that two full surveys never add up in the peak.
        s.reset();
        s = MakeSurvey(0);
        state.ResumeTiming();
        SurveyReadResult code = s->ReadDataFile(SurveyFile(), false);
        benchmark::DoNotOptimize(code);
        state.PauseTiming();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // ru_maxrss is in kilobytes on Linux and never goes down during the process: surveys
        // filled by benchmarks run earlier count in it too.
        peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
        state.ResumeTiming();
    }
    double bytes = FileBytes();
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["obs/s"] = benchmark::Counter(Observations, benchmark::Counter::kIsIterationInvariantRate);
    // Peak resident memory of the process over the answers file's record data.
    double recordData = static_cast<double>(MakeAnswersPath(SurveyFile()).GetSize() - AnswersHeaderSize);
    state.counters["peak/record data"] = peak / recordData;
    // What the values and record headers take in memory, per byte of record data.
    double held = static_cast<double>(s->GetRecordCount()) * sizeof(Survey::RecordHeader);
    for (int i = 0; i < s->GetQuestionCount(); i++)
        held += static_cast<double>(s->GetQuestion(i)->GetValues().GetMemoryBytes());
    state.counters["memory/record data"] = held / recordData;
}

void BM_ReadEveryValue(benchmark::State& state)
{
    auto s = MakeSurvey(0);
    // After SkipWithError the timed loop below does not run.
    if (s->ReadDataFile(SurveyFile(), false) != SurveyReadResult::Read)
        state.SkipWithError("answers not read");
    for (auto _ : state)
    {
        // Adds up text lengths and numeric values alike; the total has no meaning and only keeps
        // the reads from being optimized away.
        double sum = 0;
        for (int i = 0; i < s->GetQuestionCount(); i++)
        {
            const Question* q = s->GetQuestion(i);
            for (int o = 0; o < s->GetRecordCount(); o++)
                sum += q->GetType() == TypeText || q->GetType() == TypeCode ? q->GetValueText(o, -1).GetLength()
                                                                             : q->GetNumericValue(o, -1);
        }
        benchmark::DoNotOptimize(sum);
    }
    // Counts the answers file alone, whereas BM_Open adds the open answers file, so the two MB/s
    // figures have different bases.
    double bytes = static_cast<double>(MakeAnswersPath(SurveyFile()).GetSize());
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["obs/s"] = benchmark::Counter(Observations, benchmark::Counter::kIsIterationInvariantRate);
}

// BM_Write is the durable save (temporary files, flushed, renamed, folder
// flushed); BM_PlainWrite writes the same bytes in place without flushing.
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->Iterations(2);
// Benchmarks run in the order they are registered; this one and the next read the files of
// BM_Write, which must stay ahead of them.
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadEveryValue)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
