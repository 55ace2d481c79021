/*
 * Prepares a small survey in its own folder and connects it to the tabulation engine for the means
 * tests. SetUp clears the document and the engine's shared state, a test then adds its questions,
 * calls Open and appends observations, and TearDown disconnects the whole. The order matters,
 * because Append places its bytes by the record layout held in the document. Number and Utf8
 * convert between test values and the program's stored forms.
 */
#include "tests/analysis/analyses/means/MeansFixture.h"

#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansAnalysis.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

void MeansFixture::SetUp()
{
    std::string base = SUITE_OUTPUT_DIR;
    std::filesystem::create_directories(base);
    std::string pattern = base + "/meansXXXXXX";
    // mkdtemp replaces the X's in the string it is given, so on success pattern itself holds the
    // new folder's path.
    folder = mkdtemp(pattern.data()) ? pattern : base;
    installed = std::make_unique<ScopedService<quorin::ShellMessages>>(&messages);
    installedCharts = std::make_unique<ScopedService<quorin::ResultCharts>>(&frameCharts);
    quorin::RegisterQuorinBundle();
    quorin::InstallMeansAnalyses();
    // Reports 1 << 30 bytes (1 GiB) free, so the writers do not depend on the real disk.
    doc.freeSpace = [](const std::string&) { return 1LL << 30; };
    // A test may start again inside its body: the survey starts empty.
    quorin::ReleaseObservationArrays(doc);
    quorin::DropAnswerPage(doc);
    quorin::DropOpenAnswersCache(doc);
    // questions and runtime run in parallel, one entry per question, and are emptied together.
    doc.questions.clear();
    doc.runtime.clear();
    doc.observationCount = 0;
    doc.answersLoaded = false;
    doc.weightingOn = false;
    doc.weightQuestion = -1;
    doc.selection.strata.clear();
    doc.selection.currentStratum = 0;
    doc.selection.filterActive = false;
    doc.selection.countsValid = false;
    quorin::ReleaseCategoryMeans();
    quorin::FreeResultTable();
    // Attached after the reset, so the engine starts from the empty document.
    quorin::AttachSurvey(doc);
    quorin::ClearEngineCounts();
    quorin::Counts().programmedPairs.clear();
    quorin::Tabulation() = quorin::TabulationSettings{};
    quorin::ResetTestSettings();
    quorin::ResetDisplayProfiles(false);
    quorin::ChosenQuestions() = quorin::QuestionChoice{};
}

// The results are freed while the fixture's survey is still attached. A test may call this itself
// before the framework does, so a second run has to be harmless: the service pointers are then
// already null and the folder is gone.
void MeansFixture::TearDown()
{
    quorin::ReleaseCategoryMeans();
    quorin::FreeResultTable();
    quorin::ChosenQuestions() = quorin::QuestionChoice{};
    // doc dies with the fixture, so the engine must be pointed back at the program's own survey.
    quorin::AttachSurvey(quorin::TheSurvey());
    installedCharts.reset();
    installed.reset();
    // With an error code, remove_all reports a failed deletion here instead of throwing out of
    // TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

int MeansFixture::AddQuestion(const MeansQuestion& question)
{
    auto record = quorin::InitQuestion();
    record->Type = question.type;
    record->MaxReponses = question.maxAnswers;
    record->TypeNombre = question.numberKind;
    record->Variable.Set(question.name);
    record->Libelle.Set((std::string("Libelle ") + question.name).c_str());
    record->Modalites.Set(question.categories);
    record->NbModalites = question.categoryCount;
    // Taken before the push, the count equals the new question's zero-based position; after it,
    // the same number is QuestionCount() - 1, the value returned.
    record->index = doc.QuestionCount();
    doc.questions.push_back(std::move(record));
    doc.runtime.emplace_back();
    return doc.QuestionCount() - 1;
}

void MeansFixture::Open()
{
    // The pairs hold pointers so that the loop assigns the document's own names: folder/s.que,
    // folder/s.rep and folder/s.ouv.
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

void MeansFixture::Append(const std::vector<std::vector<unsigned char>>& fields)
{
    // The record starts as zeros, so a question given no bytes, or fewer than its field holds,
    // keeps 0 in the rest.
    doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
    for (std::size_t q = 0; q < fields.size() && q < static_cast<std::size_t>(doc.QuestionCount()); q++)
    {
        // Bytes are copied from the field's offset without a length check; a caller must not pass
        // more than the question's field holds.
        int offset = doc.Question(static_cast<int>(q)).fieldOffset;
        for (std::size_t b = 0; b < fields[q].size(); b++)
            doc.currentRecord[static_cast<std::size_t>(offset) + b] = fields[q][b];
    }
    doc.currentTexts.clear();
    // Writing at index observationCount adds the record after the last one. A failed assertion
    // leaves this method, not the calling test.
    ASSERT_TRUE(quorin::WriteObservation(doc, doc.observationCount));
    doc.selection.countsValid = false;
}

std::vector<unsigned char> MeansFixture::Number(double value)
{
    std::vector<unsigned char> bytes(8);
    // std::isnan is needed because NaN compares unequal even to itself.
    answer_layout::StoreDouble(bytes.data(), std::isnan(value) ? quorin::MeansMissingValue : value);
    return bytes;
}

// Reads the bytes as Latin-1, whose codes equal the Unicode code points, so two UTF-8 bytes are
// enough. For é, 0xE9: 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
std::string MeansFixture::Utf8(const std::string& bytes)
{
    std::string out;
    // unsigned char keeps bytes from 0x80 up positive; as signed values they would pass the test
    // below as ASCII.
    for (unsigned char c : bytes)
    {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
