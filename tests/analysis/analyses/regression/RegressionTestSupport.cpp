/*
 * Builds and removes the surroundings of a regression test: a private folder, a survey of numeric
 * questions written into it, and the program-wide settings at known values. MakeSurvey is the
 * usual way in: it adds the questions, opens the survey on its three file names, then appends the
 * rows, in that order because a record's size and offsets depend on the questions. SetUp and
 * TearDown may run more than once in one test, so they clear what an earlier round left instead of
 * counting on a new fixture.
 */
#include "tests/analysis/analyses/regression/RegressionTestSupport.h"

#include "analysis/analyses/regression/RegressionRun.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cstdlib>
#include <filesystem>

void RegressionFixture::SetUp()
{
    std::string base = SUITE_OUTPUT_DIR;
    std::filesystem::create_directories(base);
    std::string pattern = base + "/regXXXXXX";
    // mkdtemp replaces the six X in pattern itself, so on success pattern already holds the name
    // of the new folder.
    folder = mkdtemp(pattern.data()) ? pattern : base;
    messages.shown.clear();
    installed.reset();
    // make_unique builds the new object before the assignment destroys the old one; the reset
    // above keeps the two from overlapping when SetUp runs again.
    installed = std::make_unique<ScopedService<quorin::ShellMessages>>(&messages);
    doc.freeSpace = [](const std::string&) { return 1LL << 30; };
    quorin::ReleaseObservationArrays(doc);
    quorin::DropAnswerPage(doc);
    quorin::DropOpenAnswersCache(doc);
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
    quorin::FreeRegressionWork();
    quorin::FreeResultTable();
    quorin::AttachSurvey(doc);
    quorin::ClearEngineCounts();
    quorin::Tabulation() = quorin::TabulationSettings{};
    quorin::ResetTestSettings();
    quorin::ResetDisplayProfiles(false);
    quorin::RegressionDisplaySettings() = quorin::RegressionDisplay{};
    // No table is current: the next regression starts from the kind's first values.
    quorin::ForgetMapKindOptions();
    quorin::RegressionMap() = quorin::MapBlock{};
    // The defaults come after the blank block, which would otherwise wipe them out.
    quorin::ApplyKindDefaults(quorin::RegressionMap(), quorin::RegressionResultKind, 0);
    quorin::RegressionNonResponseSetting() = 1;
    quorin::RegressionOrderCriterion() = quorin::RegOrderOfQuestionnaire;
    quorin::RegressionLineShown() = true;
    quorin::ChosenQuestions() = quorin::QuestionChoice{};
    // The program's own number form (decimal comma), whatever a test before left.
    savedDisplay = quorin::Display();
    quorin::Display() = quorin::DisplaySwitches{};
}

void RegressionFixture::TearDown()
{
    quorin::FreeRegressionWork();
    quorin::FreeResultTable();
    // doc goes away with the fixture, so the engine is handed the program's own survey first.
    quorin::AttachSurvey(quorin::TheSurvey());
    quorin::Display() = savedDisplay;
    installed.reset();
    // With an error code remove_all does not throw, and a folder already gone on a second TearDown
    // is no failure.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

int RegressionFixture::AddNumeric(const char* name)
{
    auto record = quorin::InitQuestion();
    record->Type = 4;
    record->MaxReponses = 1;
    record->TypeNombre = 4;
    record->Variable.Set(name);
    record->Libelle.Set((std::string("Libelle ") + name).c_str());
    record->NbModalites = 1;
    // Taken before push_back, the count is the record's own position: 0 for the first question.
    record->index = doc.QuestionCount();
    doc.questions.push_back(std::move(record));
    doc.runtime.emplace_back();
    return doc.QuestionCount() - 1;
}

void RegressionFixture::Open()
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

// Values beyond the last question are ignored; a question without a value keeps the zero bytes of
// the buffer, which is not the same as no answer (32767).
void RegressionFixture::Append(const std::vector<double>& values)
{
    doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
    for (std::size_t q = 0; q < values.size() && q < static_cast<std::size_t>(doc.QuestionCount()); q++)
        answer_layout::StoreDouble(doc.currentRecord.data() + doc.Question(static_cast<int>(q)).fieldOffset, values[q]);
    doc.currentTexts.clear();
    ASSERT_TRUE(quorin::WriteObservation(doc, doc.observationCount));
    doc.selection.countsValid = false;
}

// Turns columns into rows: {{1, 2}, {3, 4}} is written as (1, 3) and (2, 4). The first column
// gives the number of rows, so there must be one, and the others must be at least as long.
void RegressionFixture::MakeSurvey(const std::vector<const char*>& names, const std::vector<std::vector<double>>& columns)
{
    for (const char* name : names)
        AddNumeric(name);
    Open();
    for (std::size_t row = 0; row < columns[0].size(); row++)
    {
        std::vector<double> values;
        for (const auto& column : columns)
            values.push_back(column[row]);
        Append(values);
    }
}

// Takes each byte as a Latin-1 character: 0xE9 becomes 0xC3 0xA9. Text already in UTF-8 would be
// encoded a second time.
std::string RegressionFixture::Utf8(const std::string& bytes)
{
    std::string out;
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

void RegressionFixture::OpenSampleSurvey()
{
    for (const char* extension : {".que", ".rep", ".ouv"})
        std::filesystem::copy_file(std::string(SUITE_SOURCE_DIR "/data/samples/enquete") + extension,
                                   folder + "/enquete" + extension);
    doc.surveyFileName = folder + "/enquete.que";
    quorin::OpenSurvey(doc, quorin::OpenNamed);
}
