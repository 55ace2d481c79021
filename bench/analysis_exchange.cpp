// The exchange of answers on the reference survey of the survey document
// benchmark (1,000,000 observations of 40 closed questions, 8 doubles and 2
// short texts): the delimited export and the import of the file it wrote, the
// SPSS export of all 50 questions and the import of the .sav it wrote, each
// SPSS run beside a bare ReadStat write and parse of the same shape. MB/s of
// text, cases per second and peak memory are reported.
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/exchange/DelimitedExport.h"
#include "analysis/document/exchange/DelimitedImport.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/spss/SpssExchange.h"
#include "analysis/document/exchange/spss/SpssExport.h"
#include "analysis/document/exchange/spss/SpssImport.h"
#include "analysis/shell/ShellMessages.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <benchmark/benchmark.h>
#include <readstat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

using namespace quorin;

constexpr int ExchangeObservations = 1000000;
constexpr int ExchangeClosed = 40;
constexpr int ExchangeNumeric = 8;
constexpr int ExchangeTexts = 2;
// Indexes 0 to 39 are closed questions, 40 to 47 numeric and 48 to 49 texts; the bare ReadStat
// writer below chooses its variable types by the same limits.
constexpr int ExchangeQuestions = ExchangeClosed + ExchangeNumeric + ExchangeTexts;

// Holds the survey that the exports read. Define is separate from the constructor because the
// delimited import also uses it, to give its target the same questions without answers.
struct ExchangeSurvey
{
    ExchangeSurvey()
    {
        bench_survey::InstallQuietMessages();
        Define(doc, "ref", ExchangeObservations);
    }

    // The reference questions; with count > 0 the answers are generated.
    void Define(SurveyDocument& target, const std::string& name, int count)
    {
        bench_survey::DefineReferenceQuestions(target, ExchangeClosed, ExchangeNumeric, ExchangeTexts, true);
        bench_survey::NameFiles(target, folder, name);
        target.version = 5108;
        RefreshSurveyState(target);
        // The answers are written only once the files are named and the state refreshed, and
        // before the check that follows. With count 0 the check and the preparation still run, on
        // a survey for which no answers were generated.
        if (count > 0)
            bench_survey::WriteReferenceAnswers(target, count, ExchangeClosed, ExchangeNumeric, ExchangeTexts,
                                                20261216);
        CheckAnswersFile(target, 0);
        PrepareObservations(target);
    }

    // The order of these members matters: folder is initialised from temporary.path, so temporary
    // must be declared first. Being first it is also destroyed last, after the document whose
    // files it holds.
    bench_survey::TemporaryFolder temporary{"analysis-exchange"};
    std::string folder = temporary.path;
    SurveyDocument doc;
};

ExchangeSurvey& TheExchangeSurvey()
{
    // Built on first use, whichever benchmark or path function asks first, and then shared by the
    // whole file.
    static ExchangeSurvey survey;
    return survey;
}

// Takes the bytes and cases of one iteration and multiplies them by the iterations; the rate
// counter then divides by the elapsed time. Two iterations over 100,000,000 bytes count as 200 MB.
// These are decimal megabytes, while peak_MB divides kilobytes by 1024.
void ExchangeReport(benchmark::State& state, double bytes, double cases)
{
    state.counters["MB_per_s"] = benchmark::Counter(bytes / 1e6 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    state.counters["cases_per_s"] =
        benchmark::Counter(cases * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = bench_survey::PeakKilobytes() / 1024.0;
}

std::string ExchangeDelimitedPath() { return TheExchangeSurvey().folder + "/answers.txt"; }
std::string ExchangeSpssPath() { return TheExchangeSurvey().folder + "/answers.sav"; }

void BM_DelimitedExport(benchmark::State& state)
{
    ExchangeSurvey& survey = TheExchangeSurvey();
    for (auto _ : state)
    {
        // Marked again in each iteration, inside the timing, so every export starts from the same
        // marks.
        MarkEveryQuestion(survey.doc, false);
        if (ExportAnswersToFile(survey.doc, ExchangeDelimitedPath(), ExchangeSettings{}) != ExportOutcome::Written)
            state.SkipWithError("export failed");
    }
    // Each iteration writes to the same path, so the size of the last file stands for all of them.
    ExchangeReport(state, static_cast<double>(std::filesystem::file_size(ExchangeDelimitedPath())),
                   ExchangeObservations);
}
BENCHMARK(BM_DelimitedExport)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DelimitedImport(benchmark::State& state)
{
    ExchangeSurvey& survey = TheExchangeSurvey();
    // The export benchmark may have been filtered out on the command line. The file is then
    // written here, before the timed loop.
    if (!std::filesystem::exists(ExchangeDelimitedPath()))
    {
        MarkEveryQuestion(survey.doc, false);
        (void)ExportAnswersToFile(survey.doc, ExchangeDelimitedPath(), ExchangeSettings{});
    }
    for (auto _ : state)
    {
        // Defining the target is kept out of the measured time. A new target for each iteration
        // means the import never adds to the answers of an earlier one.
        state.PauseTiming();
        SurveyDocument target;
        survey.Define(target, "imported", 0);
        MarkEveryQuestion(target, true);
        DelimitedImportRun run;
        // Whatever the import asks, the answer is 2, so the run never waits for a user.
        run.ask = [](const std::string&, bool) { return 2; };
        state.ResumeTiming();
        // The count is checked as well as the outcome, so an import that reports success with
        // fewer observations than were exported is still an error.
        if (ImportAnswersFromText(target, ExchangeDelimitedPath(), ExchangeSettings{}, run) != ImportOutcome::Imported ||
            target.observationCount != ExchangeObservations)
            state.SkipWithError("import failed");
    }
    ExchangeReport(state, static_cast<double>(std::filesystem::file_size(ExchangeDelimitedPath())),
                   ExchangeObservations);
}
BENCHMARK(BM_DelimitedImport)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SpssExport(benchmark::State& state)
{
    ExchangeSurvey& survey = TheExchangeSurvey();
    for (auto _ : state)
    {
        // Inside the loop, so loading the library is part of the measured export.
        LoadSpssLibrary();
        MarkEveryQuestion(survey.doc, true);
        // Only the result 1 is accepted here; any other value, zero or not, stops the benchmark
        // with an error.
        if (ExportSpssFile(survey.doc, ExchangeSpssPath()) != 1)
            state.SkipWithError("export failed");
    }
    ExchangeReport(state, static_cast<double>(std::filesystem::file_size(ExchangeSpssPath())), ExchangeObservations);
}
BENCHMARK(BM_SpssExport)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SpssImport(benchmark::State& state)
{
    ExchangeSurvey& survey = TheExchangeSurvey();
    // Same precaution as in the delimited import: the file is made here if BM_SpssExport has not
    // run.
    if (!std::filesystem::exists(ExchangeSpssPath()))
    {
        LoadSpssLibrary();
        MarkEveryQuestion(survey.doc, true);
        (void)ExportSpssFile(survey.doc, ExchangeSpssPath());
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        std::string into = survey.folder + "/spss";
        // An iteration starts with an empty folder, so it cannot meet files left by the previous
        // one. Removing a folder that does not exist yet does nothing.
        std::filesystem::remove_all(into);
        std::filesystem::create_directories(into);
        // Passed to the import without any question defined, unlike the target of the delimited
        // import, which receives the reference questions first.
        SurveyDocument target;
        state.ResumeTiming();
        if (ImportSpssFile(target, ExchangeSpssPath(), into + "/spss.que") != 1)
            state.SkipWithError("import failed");
    }
    ExchangeReport(state, static_cast<double>(std::filesystem::file_size(ExchangeSpssPath())), ExchangeObservations);
}
BENCHMARK(BM_SpssImport)->Unit(benchmark::kMillisecond)->Iterations(1);

// ReadStat hands over each block of output together with the context given to
// readstat_begin_writing_sav, here the open FILE. With an element size of 1, fwrite returns a
// number of bytes, which lets ReadStat recognise a short write.
ssize_t ExchangeBareWrite(const void* bytes, size_t length, void* context)
{
    return static_cast<ssize_t>(std::fwrite(bytes, 1, length, static_cast<std::FILE*>(context)));
}

// ReadStat alone writing the same shape: 40 labelled numbers, 8 doubles, 2 strings.
void BM_BareReadStatWrite(benchmark::State& state)
{
    std::string path = TheExchangeSurvey().folder + "/bare.sav";
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        readstat_writer_t* writer = readstat_writer_init();
        readstat_set_data_writer(writer, ExchangeBareWrite);
        std::vector<readstat_variable_t*> variables;
        // All the variables are added before writing begins, since the file's dictionary describes
        // them ahead of the rows. Texts are declared 255 bytes wide, though the rows put only 12
        // bytes in them.
        for (int i = 0; i < ExchangeQuestions; i++)
        {
            bool text = i >= ExchangeClosed + ExchangeNumeric;
            variables.push_back(readstat_add_variable(writer, ("v" + std::to_string(i)).c_str(),
                                                      text ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE,
                                                      text ? 255 : 0));
        }
        // The number of rows is announced here, so the loop below must write exactly that many.
        // The file passed here is the context that ExchangeBareWrite receives.
        readstat_begin_writing_sav(writer, file, ExchangeObservations);
        for (int o = 0; o < ExchangeObservations; o++)
        {
            readstat_begin_row(writer);
            // Every variable gets a value in every row. The numbers run from 0 to 6: row 5 gives
            // variable 3 the value 8 % 7 = 1.
            for (int i = 0; i < ExchangeQuestions; i++)
                if (i >= ExchangeClosed + ExchangeNumeric)
                    readstat_insert_string_value(writer, variables[static_cast<std::size_t>(i)], "abcdefghijkl");
                else
                    readstat_insert_double_value(writer, variables[static_cast<std::size_t>(i)], (o + i) % 7);
            readstat_end_row(writer);
        }
        // Ending comes first because it may still send output through the callback, which needs
        // the file open. Closing the file then flushes it, so the size read after the loop is
        // complete.
        readstat_end_writing(writer);
        readstat_writer_free(writer);
        std::fclose(file);
    }
    ExchangeReport(state, static_cast<double>(std::filesystem::file_size(path)), ExchangeObservations);
}
BENCHMARK(BM_BareReadStatWrite)->Unit(benchmark::kMillisecond)->Iterations(1);

// Returning READSTAT_HANDLER_OK lets the parse go on with the variable included.
int ExchangeBareVariable(int, readstat_variable_t*, const char*, void*) { return READSTAT_HANDLER_OK; }
// Adds each value to the double behind context, so the parse has a result that depends on the
// data. The class is tested first because only a numeric value can be read as a double; a string
// counts as 1.
int ExchangeBareValue(int, readstat_variable_t*, readstat_value_t value, void* context)
{
    *static_cast<double*>(context) += readstat_value_type_class(value) == READSTAT_TYPE_CLASS_NUMERIC
                                          ? readstat_double_value(value)
                                          : 1.0;
    return READSTAT_HANDLER_OK;
}

void BM_BareReadStatParse(benchmark::State& state)
{
    // Parses the file of the SPSS export and not bare.sav, so the time compares directly with
    // BM_SpssImport on the same input.
    ExchangeSurvey& survey = TheExchangeSurvey();
    if (!std::filesystem::exists(ExchangeSpssPath()))
    {
        LoadSpssLibrary();
        MarkEveryQuestion(survey.doc, true);
        (void)ExportSpssFile(survey.doc, ExchangeSpssPath());
    }
    for (auto _ : state)
    {
        double sum = 0;
        readstat_parser_t* parser = readstat_parser_init();
        readstat_set_variable_handler(parser, ExchangeBareVariable);
        readstat_set_value_handler(parser, ExchangeBareValue);
        // The address of sum is handed to both handlers as their context; only the value handler
        // uses it.
        readstat_parse_sav(parser, ExchangeSpssPath().c_str(), &sum);
        readstat_parser_free(parser);
        benchmark::DoNotOptimize(sum);
    }
    ExchangeReport(state, static_cast<double>(std::filesystem::file_size(ExchangeSpssPath())), ExchangeObservations);
}
BENCHMARK(BM_BareReadStatParse)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
