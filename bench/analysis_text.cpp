// The lexicon of 100,000 answers of 12 words drawn with a fixed seed from
// 20,000 distinct words, with a closed criterion of 5 categories: the build,
// the sort by frequency, one concordance of the most frequent word, the
// lexical cross table of the 500 most frequent words, the repeated segments
// with the default settings and the verbatim listing of 1,000 answers; the
// lexical variables of a survey of those answers (the number of words, the
// thematic variables of 5 themes) and the lemmatisation of 10,000 answers
// through qvn-lemmatiser.
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/concordance/Concordance.h"
#include "analysis/text/corpus/CorpusImport.h"
#include "analysis/text/corpus/CorpusSettings.h"
#include "analysis/text/export/AlcesteExport.h"
#include "analysis/text/concordance/CorpusTexts.h"
#include "analysis/text/lexicon/LexiconBuild.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/segments/RepeatedSegments.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/verbatim/SimilarAnswers.h"
#include "analysis/text/verbatim/VerbatimListing.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/text/lemma/LemmatiserExchange.h"
#include "analysis/text/themes/ThemeList.h"
#include "analysis/text/themes/ThematicVariables.h"
#include "analysis/text/variables/LexicalValues.h"
#include "analysis/text/variables/LexicalVariables.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "bench/support/BenchSurveyDocument.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace
{

// Times the text analysis on data drawn with fixed seeds, so each run gets the same input.
// Answers() makes its list once, and Reader() hands it out by index to the lexicon, concordance,
// table, segment and verbatim benchmarks. Apart from the one that measures the build, these
// prepare their lexicon before the timed loop. CorpusBench and VariablesBench are static fixtures,
// made at first use, that hold files and settings shared by the import, export and variable
// benchmarks. The import and variable benchmarks undo their work with the timer stopped, so that
// each iteration starts from the same state.
const std::vector<std::string>& Answers()
{
    static const std::vector<std::string> answers = []
    {
        std::vector<std::string> vocabulary;
        for (int i = 0; i < 20000; i++)
        {
            std::string word = "m";
            // Writes i in base 26 after the m, lowest digit first: 0 gives "ma", 26 gives "mab"
            // and 27 gives "mbb". Different numbers give different words, and the longest has five
            // characters. The test comes after the append so that 0 still gets a letter.
            for (int k = i;; k /= 26)
            {
                word += static_cast<char>('a' + k % 26);
                if (k < 26)
                    break;
            }
            vocabulary.push_back(word);
        }
        std::mt19937 random(20261217);
        std::vector<std::string> all;
        // Makes 1,200,000 words in all, about 60 of each vocabulary word. The draw is even, so the
        // most frequent words lead only by chance.
        for (int i = 0; i < 100000; i++)
        {
            std::string answer;
            for (int k = 0; k < 12; k++)
                answer += vocabulary[random() % vocabulary.size()] + " ";
            all.push_back(answer);
        }
        return all;
    }();
    return answers;
}

// The index counts from 0 and is not checked, so a source must not announce more observations than
// Answers() holds. The reader replaces the caller's text and returns true for each index.
quorin::SelectedAnswerReader Reader()
{
    return [](int i, std::string& text)
    {
        text = Answers()[static_cast<std::size_t>(i)];
        return true;
    };
}

void BuildLexicon(benchmark::State& state)
{
    const int count = static_cast<int>(Answers().size());
    quorin::TextLexicon lexicon;
    for (auto _ : state)
        benchmark::DoNotOptimize(quorin::BuildLexicon(lexicon, count, Reader()));
    // The token count is that of one build. The flag makes the library multiply it by the number
    // of iterations before dividing by the time.
    state.counters["tokens/s"] =
        benchmark::Counter(static_cast<double>(lexicon.tokenCount), benchmark::Counter::kIsIterationInvariantRate);
}

void SortLexicon(benchmark::State& state)
{
    quorin::TextLexicon lexicon;
    (void)quorin::BuildLexicon(lexicon, static_cast<int>(Answers().size()), Reader());
    lexicon.options.sortOrder = quorin::OccurrenceOrder;
    for (auto _ : state)
    {
        // Every sort starts from the order of appearance, as after a build.
        state.PauseTiming();
        // The sort works on displayOrder, so without this reset the second iteration would be
        // given a list already in order. Filling it with 0, 1, 2 and so on is kept out of the
        // measured time.
        std::iota(lexicon.displayOrder.begin(), lexicon.displayOrder.end(), 0);
        state.ResumeTiming();
        lexicon.Sort(1);
    }
}

void ConcordanceOfTheMostFrequentWord(benchmark::State& state)
{
    quorin::TextLexicon lexicon;
    const int count = static_cast<int>(Answers().size());
    (void)quorin::BuildLexicon(lexicon, count, Reader());
    lexicon.Sort(1);
    quorin::Concordance concordance;
    // The texts are prepared once, before the loop, so that only the search is timed.
    concordance.blocks = quorin::BuildCorpusTexts(count, Reader());
    // The pole is the head of the sorted list, so it can be read only after Sort.
    const std::string pole = lexicon.DisplayText(lexicon.displayOrder[0]);
    for (auto _ : state)
        benchmark::DoNotOptimize(concordance.Search(pole));
}

// The criterion's category of each answer, 1 to 5, from its own fixed seed.
const std::vector<int>& Categories()
{
    static const std::vector<int> categories = []
    {
        std::mt19937 random(5);
        std::vector<int> all;
        // One draw for each answer keeps this list parallel to Answers(): the same index gives an
        // answer and its category.
        for (std::size_t i = 0; i < Answers().size(); i++)
            all.push_back(static_cast<int>(random() % 5) + 1);
        return all;
    }();
    return categories;
}

void LexicalCrossTableOf500Words(benchmark::State& state)
{
    quorin::TextLexicon lexicon;
    const int count = static_cast<int>(Answers().size());
    (void)quorin::BuildLexicon(lexicon, count, Reader());
    lexicon.Sort(1);
    // Limits the table to 500 listed words out of the 20,000. It goes with the sort above, which
    // decides the words that head the list.
    lexicon.listedCount = 500;
    quorin::LexicalTableSource source;
    source.observationCount = count;
    source.read = Reader();
    source.categoryCount = 5;
    // Six slots for five categories: the codes run from 1 to 5 and index the list directly, so
    // slot 0 stays at zero.
    source.categoryCounts.assign(6, 0);
    for (const int c : Categories())
        source.categoryCounts[static_cast<std::size_t>(c)]++;
    // Codes are passed as a list, and assign replaces what the caller's list held, so each
    // observation has exactly one category.
    source.criterionCodes = [](int i, std::vector<int>& codes) { codes.assign(1, Categories()[static_cast<std::size_t>(i)]); };
    quorin::LexicalTable table;
    const quorin::LexicalTableSettings settings;
    for (auto _ : state)
    {
        // The same table serves all iterations. Its counts are marked as stale so that an
        // iteration does not rest on those of the one before.
        table.countsValid = false;
        quorin::ComputeLexicalTable(table, lexicon, source, settings);
        benchmark::DoNotOptimize(table.CountedTotal(table.Total()));
    }
}

void RepeatedSegmentsWithTheDefaults(benchmark::State& state)
{
    quorin::TextLexicon lexicon;
    const int count = static_cast<int>(Answers().size());
    (void)quorin::BuildLexicon(lexicon, count, Reader());
    lexicon.Sort(1);
    quorin::SegmentSource source;
    source.observationCount = count;
    source.read = Reader();
    for (auto _ : state)
    {
        const quorin::SegmentSearchResult result = quorin::SearchRepeatedSegments(lexicon, source, {});
        // The search leaves a result file on disk and returns its name. The file is removed in
        // each iteration so that none pile up, and the removal counts in the measured time.
        std::remove(result.resultFile.c_str());
        benchmark::DoNotOptimize(result.segments.size());
    }
}

void VerbatimListingOf1000Answers(benchmark::State& state)
{
    quorin::TextLexicon lexicon;
    (void)quorin::BuildLexicon(lexicon, static_cast<int>(Answers().size()), Reader());
    lexicon.Sort(1);
    // Marks the first 20 words of the display order, so it must follow the sort. They give the
    // upper-case option below something to act on.
    for (int k = 0; k < 20; k++)
        lexicon.SetMarked(lexicon.displayOrder[static_cast<std::size_t>(k)], true);
    quorin::VerbatimSource source;
    // The lexicon covers all 100,000 answers, but the listing is told of only 1,000 observations.
    source.observationCount = 1000;
    source.read = Reader();
    // Groups the answers by the same categories as the criterion of the cross table, one code for
    // each answer.
    source.groupingCodes = [](int i, std::vector<int>& codes) { codes.assign(1, Categories()[static_cast<std::size_t>(i)]); };
    source.groupingCategoryCount = 5;
    source.groupingName = "CRITERE";
    quorin::VerbatimSettings settings;
    settings.flags = quorin::ListAnswerTexts | quorin::ShowObservationNumber | quorin::ShowLexicalMeasures |
                     quorin::OrderAnswers | quorin::TreatSimilarAnswers | quorin::GroupAnswers |
                     quorin::UpperCaseMarked | quorin::CutToPieces;
    settings.sortKey = quorin::SortByIntensity;
    const quorin::SimilarityRules rules;
    for (auto _ : state)
        benchmark::DoNotOptimize(quorin::ListVerbatimAnswers(lexicon, settings, rules, source).listed);
}

} // namespace

// A 50 MB text of sentences (fixed seed) with a mark annotation every 40
// sentences, in a folder of its own; the survey made of it in sentence mode,
// then its Alceste export with the mark as context variable.
struct CorpusBench
{
    CorpusBench()
    {
        // These separators are shared by the whole program, not kept in the import settings, so
        // they are set before any import. VariablesBench sets the same three again, so neither
        // fixture depends on the other having been made first.
        quorin::Words().wordSeparators = "\\ \" ' - = + & # % ^ \xA7 @ ~ ` ";
        quorin::Words().groupSeparators = " , / ( ) { } [ ] < > ";
        quorin::Words().sentenceSeparators = " . ? ! : ; ";
        // mkdtemp writes the final name over the X characters, so the pattern has to be a string
        // that can be changed.
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-corpus-XXXXXX").string();
        // If no folder can be made, the files go straight into /tmp, and the destructor tests for
        // that name so as not to delete the whole of /tmp.
        folder = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
        std::mt19937 random(20261217);
        std::string text;
        text.reserve(50u << 20);
        // Sentences are added whole until the text reaches 50 MiB, so the last one may carry it a
        // little past.
        for (int sentence = 0; text.size() < (50u << 20); sentence++)
        {
            // Sentences 0 to 39 fall under "groupe 0" and 40 to 79 under "groupe 1". The names
            // start again after 200 groups: sentence 8040 gives 201 % 200, so "groupe 1" once
            // more.
            if (sentence % 40 == 0)
                text += "[M=groupe " + std::to_string(sentence / 40 % 200) + "] ";
            // Gives 6 to 25 pieces for each sentence.
            const int words = 6 + static_cast<int>(random() % 20);
            // Each piece is the first six characters of an answer. Words have at most five, so a
            // piece holds a whole word and often the start of the next: "mbcd mab" is cut to "mbcd
            // m". A sentence can therefore hold more words than the count drawn.
            for (int k = 0; k < words; k++)
                text += Answers()[random() % Answers().size()].substr(0, 6) + (k + 1 < words ? " " : "");
            // Sentences 0, 7, 14 and so on end with an exclamation mark and a line break, the
            // others with a full stop and a space, so the import meets both kinds of ending.
            text += sentence % 7 == 0 ? " !\r\n" : ". ";
        }
        path = folder + "/corpus.txt";
        // The stream is a temporary, closed at the end of this statement, so the file is fully
        // written before an import reads it.
        std::ofstream(path, std::ios::binary) << text;
        bytes = static_cast<long long>(text.size());
        settings.cutMode = quorin::CutBySentence;
        // Only the first of the three levels has separators. They are the characters that end the
        // sentences written above.
        settings.levelSeparators = {". ? ! \r\n", "", ""};
        settings.annotationsOn = true;
        // The mark kind is set both as ticked and as met in the text, as the settings hold the two
        // apart.
        settings.kindTicked[quorin::KindSlot(quorin::MarkKind)] = true;
        settings.kindMet[quorin::KindSlot(quorin::MarkKind)] = true;
        quorin::FillDefaultAnnotationNames(settings);
    }
    ~CorpusBench()
    {
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::error_code ignored;
        if (folder != "/tmp")
            std::filesystem::remove_all(folder, ignored);
    }
    // Makes a survey from the corpus file in doc and returns the path of its .que file, or an
    // empty string if the import failed. The run number goes into the file name, so callers that
    // keep their files must use different numbers.
    std::string Import(quorin::SurveyDocument& doc, int run)
    {
        const std::string target = folder + "/corpus" + std::to_string(run) + ".que";
        if (quorin::CreateCorpusSurvey(doc, target, settings, {quorin::MakeCorpusFile(path)}) != 1)
            return {};
        return target;
    }
    std::string folder;
    std::string path;
    long long bytes = 0;
    quorin::CorpusImportSettings settings;
};

// The first call writes the 50 MB file, so callers fetch the fixture before their timed loop.
CorpusBench& Corpus()
{
    static CorpusBench corpus;
    return corpus;
}

void SentenceImportOf50Megabytes(benchmark::State& state)
{
    CorpusBench& corpus = Corpus();
    int run = 0;
    for (auto _ : state)
    {
        // Each iteration imports into a new document. Its construction and its destruction at the
        // end of the body both count in the measured time.
        quorin::SurveyDocument doc;
        const std::string target = corpus.Import(doc, run++);
        if (target.empty())
        {
            state.SkipWithError("the import failed");
            return;
        }
        state.PauseTiming();
        // The survey's files share one stem: dropping the four characters of ".que" from
        // corpus0.que leaves corpus0, to which each extension is added. Removing them keeps the
        // disk from filling up between iterations.
        for (const char* extension : {".que", ".rep", ".ouv"})
            std::filesystem::remove(target.substr(0, target.size() - 4) + extension);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * corpus.bytes);
}

void AlcesteExportOfTheCorpusSurvey(benchmark::State& state)
{
    CorpusBench& corpus = Corpus();
    quorin::SurveyDocument doc;
    // The survey is imported once, outside the timing. Number 1000 keeps its files apart from
    // those of the import benchmark, which counts up from 0 and deletes its own.
    if (corpus.Import(doc, 1000).empty())
    {
        state.SkipWithError("the import failed");
        return;
    }
    quorin::AlcesteExportSettings settings;
    settings.mainQuestion = 0;
    const std::string out = corpus.folder + "/alceste.txt";
    long long written = 0;
    for (auto _ : state)
    {
        // Each iteration writes to the same path, so only one export file is left. The list holds
        // question 1 as the context variable beside main question 0.
        if (!quorin::WriteAlcesteFile(doc, out, settings, {1}))
        {
            state.SkipWithError("the export failed");
            return;
        }
        // The size is taken from the finished file because the rate below is of bytes written, not
        // of corpus bytes read.
        written = static_cast<long long>(std::filesystem::file_size(out));
    }
    state.counters["observations"] = doc.observationCount;
    state.SetBytesProcessed(state.iterations() * written);
}

// The lexical variables of a survey of the 100,000 answers (one text
// question, cut by paragraph): each run appends the variable through the
// program's pipeline, which rewrites the answers, and takes it away again
// outside the timing.
struct VariablesBench
{
    // Builds the survey, the pipeline hook, the lexicon and the theme files in that order, as the
    // lexicon reads the survey and the themes take their words from the sorted lexicon. A failed
    // import or lexicon build is kept in ok, which the variable benchmarks test before they start.
    VariablesBench() : folder("lexical-variables")
    {
        bench_survey::InstallQuietMessages();
        quorin::Words().wordSeparators = "\\ \" ' - = + & # % ^ \xA7 @ ~ ` ";
        quorin::Words().groupSeparators = " , / ( ) { } [ ] < > ";
        quorin::Words().sentenceSeparators = " . ? ! : ; ";
        // Points the settings file into the temporary folder, so that the benchmarks do not use
        // the user's own.
        quorin::Paths().quorinIniPath = folder.path + "/Quorin.ini";
        ::setenv("XDG_DATA_HOME", (folder.path + "/data").c_str(), 1);
        std::string text;
        // The blank line after each answer ends a paragraph, so the import by paragraph makes one
        // observation of each answer.
        for (const std::string& answer : Answers())
            text += answer + "\r\n\r\n";
        const std::string path = folder.path + "/textes.txt";
        std::ofstream(path, std::ios::binary) << text;
        quorin::CorpusImportSettings settings;
        settings.cutMode = quorin::CutByParagraph;
        settings.levelSeparators = {"", "", ""};
        quorin::FillDefaultAnnotationNames(settings);
        ok = quorin::CreateCorpusSurvey(doc, folder.path + "/textes.que", settings, {quorin::MakeCorpusFile(path)}) == 1;
        quorin::RegisterPipelineKinds();
        // Installs the function that appends a new variable. It passes the kind through the shared
        // pipeline state, marks the name as given, and turns the append's result into success when
        // it is not negative.
        quorin::NewVariablePipeline() = [](quorin::SurveyDocument& d, int kind) {
            quorin::Pipeline().combinationKind = kind;
            quorin::Pipeline().nameGiven = true;
            return quorin::tools::AppendNewVariable(d, quorin::ReformatWaitKind) >= 0;
        };
        quorin::InstallLexicalComputations();
        // This is the lexicon of the shared workshop, not a local one, so it stays in place for
        // the benchmarks that run later.
        quorin::TextLexicon& lexicon = quorin::Workshop().lexicon;
        lexicon.studiedQuestion = 0;
        // The lexicon is built only if the import succeeded, since it reads its answers from the
        // imported document.
        ok = ok && quorin::BuildLexicon(lexicon, doc.observationCount, quorin::DocumentAnswerReader(doc, 0));
        lexicon.Sort(1);
        // Five themes of 40 frequent words each.
        std::string list;
        // Each theme takes the next 40 places of the sorted list, so no two share an entry: d = 2
        // covers places 80 to 119 and goes into theme3.dic.
        for (int d = 0; d < 5; d++)
        {
            std::string words;
            for (int k = 0; k < 40; k++)
                words += lexicon.DisplayText(lexicon.displayOrder[static_cast<std::size_t>(d * 40 + k)]) + "\r\n";
            const std::string name = "theme" + std::to_string(d + 1) + ".dic";
            std::ofstream(folder.path + "/" + name, std::ios::binary) << words;
            list += name + "\r\n";
        }
        // The list names the theme files one to a line, without their folder, and lies beside
        // them.
        std::ofstream(folder.path + "/themes.the", std::ios::binary) << list;
    }
    // Takes the variables past the text question away again.
    void Reset()
    {
        // The names are gathered first and deleted in one call, so no question number shifts
        // during the loop. Starting at 1 spares the text question, which is number 0.
        std::vector<std::string> names;
        for (int q = 1; q < doc.QuestionCount(); q++)
            names.push_back(doc.Question(q).Variable.Get());
        (void)quorin::DeleteVariablesNamed(doc, names);
    }
    // Declared before doc, so that it exists first and is destroyed last: the document is gone
    // before its folder.
    bench_survey::TemporaryFolder folder;
    quorin::SurveyDocument doc;
    bool ok = false;
};

VariablesBench& Variables()
{
    static VariablesBench bench;
    return bench;
}

void NumberOfWordsVariable(benchmark::State& state)
{
    VariablesBench& b = Variables();
    if (!b.ok)
    {
        state.SkipWithError("the survey was not made");
        return;
    }
    for (auto _ : state)
    {
        // Question 0 is the text question, and a negative result means that no variable was made.
        if (quorin::CreateRecodedVariable(b.doc, 0, quorin::RecodeLength) < 0)
        {
            state.SkipWithError("the variable was not appended");
            return;
        }
        state.PauseTiming();
        // Without this the survey would gain a variable in each iteration, and every later rewrite
        // of the answers would have more to carry.
        b.Reset();
        state.ResumeTiming();
    }
    state.counters["observations"] = b.doc.observationCount;
}

void ThematicVariablesOfFiveThemes(benchmark::State& state)
{
    VariablesBench& b = Variables();
    if (!b.ok)
    {
        state.SkipWithError("the survey was not made");
        return;
    }
    // Asks for the intensity variables and also for the variable of the themes present. The
    // counter at the end shows how many variables one call created.
    quorin::TheThemeOptions().bits = quorin::ThemeIntensityVariables | quorin::ThemesPresentVariable;
    // The list is read before the loop, so the timing covers only the creation of the variables.
    const std::vector<std::string> themes = quorin::ReadThemeList(b.folder.path + "/themes.the");
    std::size_t created = 0;
    for (auto _ : state)
    {
        created = quorin::CreateThematicVariables(b.doc, 0, themes).size();
        state.PauseTiming();
        b.Reset();
        state.ResumeTiming();
    }
    state.counters["variables"] = static_cast<double>(created);
}

void LemmatisationOf10000Answers(benchmark::State& state)
{
    // The fixture is fetched for what its constructor sets up, the settings file path and the data
    // folder, which must be in place before the lemmatiser is configured and looked for. Its
    // survey is not used here.
    VariablesBench& b = Variables();
    (void)quorin::WriteIniString("LEXICAL", "LEMMATISEUR", QVN_LEMMATISER, quorin::QuorinIni());
    if (!quorin::FindLemmatiser(false))
    {
        state.SkipWithError("qvn-lemmatiser is not there");
        return;
    }
    // French answers of 12 words from a small vocabulary, as the lemmatiser meets them.
    static const char* const words[] = {"les", "enfants", "chantaient", "une", "belle", "chanson", "le", "chat",
                                        "mange", "rapidement", "des", "pommes", "vertes", "dans", "jardin",
                                        "nous", "avons", "vu", "maisons", "anciennes"};
    std::mt19937 random(7);
    std::string input;
    // Each answer is one line that opens with an asterisk. The number of lines must match the
    // 10000 given to IndexLemmatiserOutput below.
    for (int i = 0; i < 10000; i++)
    {
        input += "*";
        for (int k = 0; k < 12; k++)
            input += std::string(" ") + words[random() % 20];
        input += "\r\n";
    }
    quorin::LemmatiserState& s = quorin::Lemmatiser();
    const std::string path = s.folder + "/bench.dat";
    std::ofstream(path, std::ios::binary) << input;
    s.options = quorin::LemmaCategories | quorin::LemmaCompoundWords;
    // The output is indexed only if the lemmatiser ran, and any result of the indexing other than
    // 0 counts as a failure. Both steps are timed.
    for (auto _ : state)
        if (!quorin::RunLemmatiser(path) || quorin::IndexLemmatiserOutput(10000) != 0)
        {
            state.SkipWithError("the lemmatisation failed");
            return;
        }
    state.counters["answers/s"] = benchmark::Counter(10000.0, benchmark::Counter::kIsIterationInvariantRate);
    (void)b;
}

// The fixed count replaces the library's own choice, which could repeat the untimed Reset many
// times over. Benchmarks run in the order registered here by default, so this one normally bears
// the making of VariablesBench, outside its timed loop.
BENCHMARK(NumberOfWordsVariable)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ThematicVariablesOfFiveThemes)->Unit(benchmark::kMillisecond)->Iterations(3);
// The lemmatiser is another process: the rate is of the wall clock.
BENCHMARK(LemmatisationOf10000Answers)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(LexicalCrossTableOf500Words)->Unit(benchmark::kMillisecond);
BENCHMARK(RepeatedSegmentsWithTheDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK(VerbatimListingOf1000Answers)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildLexicon)->Unit(benchmark::kMillisecond);
BENCHMARK(SortLexicon)->Unit(benchmark::kMillisecond);
BENCHMARK(ConcordanceOfTheMostFrequentWord)->Unit(benchmark::kMillisecond);
// Three iterations also bound the number of 50 MB imports, each of which writes a survey to disk.
BENCHMARK(SentenceImportOf50Megabytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AlcesteExportOfTheCorpusSurvey)->Unit(benchmark::kMillisecond)->Iterations(3);
