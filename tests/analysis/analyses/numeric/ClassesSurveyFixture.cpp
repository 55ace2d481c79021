/*
 * Makes a survey from nothing in a folder of its own and attaches it to the tabulation engine for
 * the length of one test. Questions are added first, then Open names the files and refreshes the
 * survey state, and after that Append writes observations through the document's own writer. The
 * order matters, since a record is laid out from its size and the questions' field offsets.
 * TearDown detaches the survey before its document is destroyed.
 */
#include "tests/analysis/analyses/numeric/ClassesSurveyFixture.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cstdlib>
#include <filesystem>

void ClassesSurveyFixture::SetUp()
{
    std::string base = SUITE_OUTPUT_DIR;
    std::filesystem::create_directories(base);
    // mkdtemp replaces the X's in place, so it needs a writable string, and pattern then holds the
    // real folder name. If it fails, the base folder is used.
    std::string pattern = base + "/clsXXXXXX";
    folder = mkdtemp(pattern.data()) ? pattern : base;
    installed = std::make_unique<ScopedService<quorin::ShellMessages>>(&messages);
    // A fixed answer of 1 GiB (2^30 bytes) keeps the tests independent of the real disk.
    doc.freeSpace = [](const std::string&) { return 1LL << 30; };
    quorin::ReleaseObservationArrays(doc);
    quorin::DropAnswerPage(doc);
    doc.questions.clear();
    doc.runtime.clear();
    doc.observationCount = 0;
    doc.selection.strata.clear();
    doc.selection.currentStratum = 0;
    doc.selection.filterActive = false;
    doc.selection.countsValid = false;
    quorin::FreeResultTable();
    quorin::AttachSurvey(doc);
    quorin::ClearEngineCounts();
}

void ClassesSurveyFixture::TearDown()
{
    quorin::FreeResultTable();
    // doc is a member of the fixture and goes with it, so the engine is given the program's own
    // survey back first.
    quorin::AttachSurvey(quorin::TheSurvey());
    installed.reset();
    // With an error code, remove_all reports a failure instead of throwing, so a leftover file
    // does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Returns the zero-based position of the new question. The runtime list grows in step with the
// questions, as both are indexed by that position.
int ClassesSurveyFixture::AddQuestion(const ClassesQuestion& spec)
{
    auto record = quorin::InitQuestion();
    record->Type = spec.type;
    record->MaxReponses = 1;
    record->TypeNombre = spec.numberKind;
    record->Variable.Set(spec.name);
    record->Libelle.Set((std::string("Libelle ") + spec.name).c_str());
    record->Modalites.Set(spec.categories);
    record->NbModalites = spec.categoryCount;
    record->index = doc.QuestionCount();
    doc.questions.push_back(std::move(record));
    doc.runtime.emplace_back();
    return doc.QuestionCount() - 1;
}

void ClassesSurveyFixture::Open()
{
    for (auto [name, extension] : {std::pair{&doc.surveyFileName, ".que"}, std::pair{&doc.answersFileName, ".rep"},
                                   std::pair{&doc.openAnswersFileName, ".ouv"}})
    {
        name->assign(folder);
        name->append("/s");
        name->append(extension);
    }
    doc.surveyName.assign(1, 's');
    quorin::RefreshSurveyState(doc);
}

// The record starts as zeros, so questions beyond the end of values keep zero bytes; surplus
// values are ignored. A closed answer takes one byte, which limits its code to 255. Writing at
// observationCount adds the observation after the existing ones, and earlier counts are then
// marked stale. A failed write ends this helper but not the calling test.
void ClassesSurveyFixture::Append(const std::vector<double>& values)
{
    doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
    for (std::size_t q = 0; q < values.size() && q < static_cast<std::size_t>(doc.QuestionCount()); q++)
    {
        const QuestionRecord& question = doc.Question(static_cast<int>(q));
        unsigned char* field = doc.currentRecord.data() + question.fieldOffset;
        if (question.Type == 4)
            answer_layout::StoreNumericField(field, question.TypeNombre, values[q]);
        else
            field[0] = static_cast<unsigned char>(values[q]);
    }
    doc.currentTexts.clear();
    ASSERT_TRUE(quorin::WriteObservation(doc, doc.observationCount));
    doc.selection.countsValid = false;
}
