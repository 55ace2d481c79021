// The study server's CSV export of 100,000 records by 50 questions of every
// type, in labels mode, through a buffered stream into a counting sink.
#include "core/io/OutputStream.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"
#include "web/study/exports/DataExports.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// Measures how fast a large survey is written as CSV when storage costs nothing. The sample fills
// a survey with predictable answers once and lists its questions and records in the export table.
// Each pass then writes that table through a buffer into a sink that only adds up sizes, from
// which the two rates are computed.
constexpr int Records = 100000;
constexpr int Questions = 50;

// Counts the bytes it is given and keeps none.
class CountingSink : public OutputStream
{
public:
    int Write(const void*, int n) override
    {
        // Returning n tells the caller that everything was accepted.
        bytes += n;
        return n;
    }
    long long bytes = 0;
};

struct ExportSample
{
    ExportSample()
    {
        survey.SetRecordCount(Records);
        const unsigned types[] = {TypeClosed, TypeMultiple, TypeOrdered, TypeScale, TypeNumeric, TypeText, TypeCode,
                                  TypeDate};
        for (int q = 0; q < Questions; ++q)
        {
            // The eight types repeat in turn; with 50 questions the first two occur seven times
            // and the others six.
            const unsigned type = types[q % 8];
            const std::string name = "Q" + std::to_string(q + 1);
            const bool closed = (type & ClosedTypes) != 0;
            const bool several = (type & SeveralPositionTypes) != 0;
            Question* question = studytest::AddQuestion(survey, type, name.c_str(),
                                                        closed ? "un;deux;trois;quatre;cinq" : "", several ? 3 : 1);
            for (int o = 0; o < Records; ++o)
            {
                if (closed)
                {
                    // Answers run from 1 to 5. For o = 0 and q = 1 the first is 2 and the second
                    // 4; the shift of 2 modulo 5 keeps the two different.
                    question->SetClosedAnswer(o, 1 + (o + q) % 5, 0);
                    if (several)
                        question->SetClosedAnswer(o, 1 + (o + q + 2) % 5, 1);
                }
                else if (type == TypeNumeric)
                    question->SetNumericValue(o, (o % 1000) * 1.5, 0);
                else if (type == TypeDate)
                    question->SetNumericValue(o, 733000 + o % 365, 0);
                else
                    question->SetValueText(o, "r\xE9ponse libre", -1);
            }
            table.variables.push_back(question);
        }
        for (int o = 0; o < Records; ++o)
            table.records.push_back(o);
        table.withLabels = true;
    }

    // The table points to questions of this survey, so the survey is declared first and destroyed
    // last.
    Survey survey;
    VariablesExport table;
};

void BM_CSVExport(benchmark::State& state)
{
    static ExportSample sample;
    long long bytes = 0;
    for (auto _ : state)
    {
        CountingSink sink;
        {
            // The inner scope ends the buffered stream before the sink is read, so bytes written
            // out on its destruction are counted.
            BufferedOutputStream buffered(sink);
            WriteVariablesCSV(buffered, ';', sample.table);
        }
        bytes += sink.bytes;
    }
    const double fields = static_cast<double>(Records) * Questions;
    // This figure is for one pass, 5,000,000 fields, and the flag multiplies it by the iterations.
    // The bytes are already summed over the passes and use the plain rate.
    state.counters["fields_per_s"] = benchmark::Counter(fields, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB_per_s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CSVExport)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
