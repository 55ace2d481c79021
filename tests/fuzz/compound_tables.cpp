// quorin's compound-table file (".tc") beside a survey of a few questions and
// observations, opened as the program opens it (LoadCompoundTables); each
// table read is counted over the answers (its lines naming another survey left
// out: their path would open any file), then the set is written back in its
// place and opened again.
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/multi/CompoundCounting.h"
#include "analysis/tabulation/multi/CompoundTableFile.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/fuzz/FuzzDriver.h"
#include "tests/fuzz/FuzzQuorinMessages.h"

#include <algorithm>
#include <filesystem>

namespace
{

void AddQuestion(quorin::SurveyDocument& doc, int type, int maxAnswers, const char* name, const char* categories,
                 int count)
{
    auto record = quorin::InitQuestion();
    record->Type = type;
    record->MaxReponses = maxAnswers;
    record->TypeNombre = 2;
    record->Variable.Set(name);
    record->Modalites.Set(categories);
    record->NbModalites = count;
    // The index is taken before the push, so it equals the position the question is about to get.
    // One runtime entry is added with it, which keeps the two lists the same length.
    record->index = doc.QuestionCount();
    doc.questions.push_back(std::move(record));
    doc.runtime.emplace_back();
}

// A single, a multiple and a numeric question; six observations.
quorin::SurveyDocument& Survey()
{
    static quorin::SurveyDocument doc;
    // The survey is built on the first input only; later calls find its questions and return it as
    // it stands.
    if (doc.QuestionCount() > 0)
        return doc;
    const std::string folder = fuzz::ScratchFolder();
    // When mkdtemp fails the folder is /tmp itself, where answer files of another run may remain.
    // Removing an absent file is no error.
    for (const char* name : {"c.rep", "c.ouv"})
        std::filesystem::remove(folder + "/" + name);
    AddQuestion(doc, 1, 1, "S", "Oui;Non;Peut-\xEAtre", 3);
    AddQuestion(doc, 2, 3, "M", "a;b;c;d", 4);
    AddQuestion(doc, 4, 1, "N", "", 0);
    doc.surveyFileName = folder + "/c.que";
    doc.surveyName = std::string(1, 'c');
    doc.answersFileName = folder + "/c.rep";
    doc.openAnswersFileName = folder + "/c.ouv";
    // A constant 2^30, whatever the path, keeps the result independent of the real disk.
    doc.freeSpace = [](const std::string&) { return 1LL << 30; };
    // The loop below reads recordSize and the field offsets, so the state is refreshed after the
    // last question is added and before the first record is laid out.
    quorin::RefreshSurveyState(doc);
    for (int i = 0; i < 6; i++)
    {
        // Each record starts from zeros. Over the six observations S gets 0, 1, 2, 3, 0, 1, M gets
        // 0, 1, 2, 3, 4, 0 and N gets -4, -1, 2, 5, 8, 11.
        doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
        doc.currentRecord[static_cast<std::size_t>(doc.Question(0).fieldOffset)] = static_cast<unsigned char>(i % 4);
        doc.currentRecord[static_cast<std::size_t>(doc.Question(1).fieldOffset)] = static_cast<unsigned char>(i % 5);
        answer_layout::StoreInt32(doc.currentRecord.data() + doc.Question(2).fieldOffset, i * 3 - 4);
        (void)quorin::WriteObservation(doc, doc.observationCount);
    }
    quorin::PrepareObservations(doc);
    return doc;
}

bool NamesAnotherSurvey(const quorin::CompoundTable& table)
{
    // One such line excludes the whole table; a table without lines gives false and is still
    // counted.
    return std::any_of(table.lines.begin(), table.lines.end(),
                       [](const quorin::CompoundLine& line) { return line.kind == quorin::LineOtherSurvey; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::SilenceQuorinMessages();
    quorin::SurveyDocument& doc = Survey();
    quorin::AttachSurvey(doc);
    const std::string path = quorin::CompoundTableFilePath(doc.surveyFileName);
    fuzz::WriteFile(path, data, size);
    // Only a result of 1 goes on to counting and writing; any other ends this input.
    if (quorin::LoadCompoundTables(path) != 1)
        return 0;
    // The load returns a status, and the tables are fetched separately. This local set is an
    // object of its own, which the write below uses after the counting.
    const quorin::CompoundTableSet set = quorin::CompoundTables();
    for (const quorin::CompoundTable& table : set.tables)
        if (!NamesAnotherSurvey(table))
            (void)quorin::CountCompoundTable(doc, table);
    const std::string written = quorin::WriteCompoundTableBytes(set);
    // This replaces the input at the same path, so the second load reads the writer's bytes and
    // not the fuzzer's.
    fuzz::WriteFile(path, written.data(), written.size());
    (void)quorin::LoadCompoundTables(path);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    quorin::CompoundTableSet set;
    quorin::CompoundTable crossed;
    crossed.name = "Crois\xE9";
    crossed.columnQuestion = 0;
    // LineOtherSurvey is not in this list, so NamesAnotherSurvey is false for the table built from
    // it.
    const std::uint32_t kinds[] = {quorin::LineCategory, quorin::LineCurrentStratum, quorin::LineStratum,
                                   quorin::LineProfile,  quorin::LineSubtitle,       quorin::LineBlank,
                                   quorin::LineSubtotal, quorin::LineCumulated,      quorin::LineFixedValues};
    for (std::uint32_t kind : kinds)
    {
        quorin::CompoundLine line;
        line.kind = kind;
        line.question = 1;
        line.category = 2;
        line.stratum = 0;
        line.title = "ligne " + std::to_string(kind);
        // Indices 0 and 1 are the questions S and M of Survey(), so the seed refers to questions
        // that exist there.
        line.questions = {0, 1};
        line.values = {1, 2, 3, 4, 5};
        crossed.lines.push_back(line);
    }
    quorin::CompoundTable flat;
    flat.name = "Plat";
    // The first line keeps its default kind and only the second is made a subtotal.
    flat.lines.resize(2);
    flat.lines[1].kind = quorin::LineSubtotal;
    set.tables = {crossed, flat};
    quorin::CompoundTableSet one;
    one.tables = {flat};
    return {quorin::WriteCompoundTableBytes(set), quorin::WriteCompoundTableBytes(one)};
}
