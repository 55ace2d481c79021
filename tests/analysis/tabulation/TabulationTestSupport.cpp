/*
 * Builds small surveys for the tabulation tests and puts the shared engine state back around each
 * of them. SetUp makes a folder, installs the message and chart services, empties the document and
 * attaches it to the engine. A test then adds questions, calls Open to name the files and refresh
 * the survey state, and appends observations. TearDown frees the result and attaches the program's
 * own survey again before the document goes away. Helpers beside the fixture supply a main window,
 * filters and text conversion.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/messages/StatusLine.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/tables/CountTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/RowShares.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/text/CodePages.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

ScopedMainWindow::ScopedMainWindow() : before(quorin::MainWindow())
{
    platform::WNDCLASS mainClass;
    mainClass.lpfnWndProc = platform::DefWindowProc;
    mainClass.lpszClassName = "TABULATION TEST MAIN";
    // A class left registered under this name would make the registration below fail.
    platform::UnregisterClass("TABULATION TEST MAIN");
    // On failure the window stays null and the program's main window is left as it was.
    if (platform::RegisterClass(mainClass) == 0)
        return;
    window = platform::CreateWindow("TABULATION TEST MAIN", "", platform::WS_OVERLAPPEDWINDOW, 0, 0, 800, 600,
                                    nullptr, nullptr, nullptr, nullptr);
    quorin::MainWindow() = window;
}

ScopedMainWindow::~ScopedMainWindow()
{
    // The message is hidden while the test window is still the main window. The former window is
    // put back before the destruction, so that MainWindow does not name a destroyed window.
    quorin::HideStatusMessage();
    quorin::MainWindow() = before;
    if (window != nullptr)
        platform::DestroyWindow(window);
}

void TabulationFixture::SetUp()
{
    std::string base = SUITE_OUTPUT_DIR;
    std::filesystem::create_directories(base);
    std::string pattern = base + "/tabXXXXXX";
    // mkdtemp replaces the six X characters in place, so on success pattern holds the name of the
    // new folder. Otherwise the base folder is used.
    folder = mkdtemp(pattern.data()) ? pattern : base;
    installed = std::make_unique<ScopedService<quorin::ShellMessages>>(&messages);
    installedCharts = std::make_unique<ScopedService<quorin::ResultCharts>>(&frameCharts);
    // Reports 1 GiB free whatever the disk holds, so the tests do not depend on the machine.
    doc.freeSpace = [](const std::string&) { return 1LL << 30; };
    // A test may start again inside its body: the survey starts empty.
    quorin::ReleaseObservationArrays(doc);
    quorin::DropAnswerPage(doc);
    quorin::DropOpenAnswersCache(doc);
    // questions and runtime are parallel lists and have to be emptied together.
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
    doc.questionnaire.crossTables.clear();
    quorin::FreeResultTable();
    quorin::AttachSurvey(doc);
    quorin::ClearEngineCounts();
    quorin::Counts().programmedPairs.clear();
    // The settings from here on belong to the engine and not to the fixture, so values from an
    // earlier test would otherwise carry over.
    quorin::Tabulation() = quorin::TabulationSettings{};
    quorin::ResetTestSettings();
    quorin::ResetDisplayProfiles(false);
    quorin::RowShares().fill(0);
    quorin::CountTableImportPath().clear();
    quorin::CountTableWarningsSuppressed() = false;
}

void TabulationFixture::TearDown()
{
    quorin::FreeResultTable();
    quorin::Counts().programmedPairs.clear();
    // doc is a member of the fixture and dies with it, so the engine must not stay attached to it.
    quorin::AttachSurvey(quorin::TheSurvey());
    installedCharts.reset();
    installed.reset();
    // With an error code, a folder that cannot be removed does not throw out of the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Returns the index of the new question, counted from 0. Each question gets one entry in both
// questions and runtime, and its record stores the same index.
int TabulationFixture::AddQuestion(const TestQuestion& spec)
{
    auto record = quorin::InitQuestion();
    record->Type = spec.type;
    record->MaxReponses = spec.maxAnswers;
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

void TabulationFixture::Open()
{
    // Appended in place: the concatenated form trips a false -Wrestrict of GCC 12.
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

// Bytes not given stay 0, and fields beyond the last question are ignored. With one question,
// {{1}} writes a single 1 at that question's field offset.
void TabulationFixture::Append(const std::vector<std::vector<unsigned char>>& fields)
{
    doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
    for (std::size_t q = 0; q < fields.size() && q < static_cast<std::size_t>(doc.QuestionCount()); q++)
    {
        int offset = doc.Question(static_cast<int>(q)).fieldOffset;
        for (std::size_t b = 0; b < fields[q].size(); b++)
            doc.currentRecord[static_cast<std::size_t>(offset) + b] = fields[q][b];
    }
    doc.currentTexts.clear();
    // The index equals the number of observations so far, which places the new one after the last.
    // The selection counts are then marked stale because they do not include it.
    ASSERT_TRUE(quorin::WriteObservation(doc, doc.observationCount)) << (messages.shown.empty() ? std::string("?") : messages.shown.back());
    doc.selection.countsValid = false;
}

FilterCondition ConditionOn(int connector, int question)
{
    FilterCondition c;
    // The reset comes first, as it would otherwise undo the members set below.
    quorin::ResetCondition(c);
    c.Operateur = connector;
    c.Variable = question;
    c.Compris = 1;
    return c;
}

void FilterOnFirstCategory(quorin::SurveyDocument& doc, int question)
{
    auto filter = std::make_unique<FilterRecord>();
    FilterCondition keep = ConditionOn(-1, question);
    // Modalites is indexed by the category number itself, so entry 1 is category 1.
    keep.Modalites[1] = 1;
    filter->conditions = {keep};
    doc.selection.activeFilter = std::move(filter);
    doc.selection.filterActive = true;
}

std::vector<unsigned char> TabulationFixture::Number(double value)
{
    std::vector<unsigned char> bytes(8);
    answer_layout::StoreDouble(bytes.data(), value);
    return bytes;
}

std::string TabulationFixture::Fr(const char* utf8) { return quorin::FrenchText(utf8); }

std::string TabulationFixture::Utf8(const std::string& bytes)
{
    std::string out;
    // The loop variable is unsigned because an accented byte in a signed char would be negative
    // and pass for ASCII.
    for (unsigned char c : bytes)
    {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
        {
            // Each byte from 0x80 up is taken as the code point of the same number and written as
            // two bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
