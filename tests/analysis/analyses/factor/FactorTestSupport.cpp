#include "tests/analysis/analyses/factor/FactorTestSupport.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/AcpWindow.h"
#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/ResultTable.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cstdlib>
#include <filesystem>

namespace
{

// The views as far as the principal components window goes.
class FactorTestViews : public quorin::SurveyViews
{
public:
    bool IsViewOpen(quorin::ViewKind kind) override
    {
        return kind == quorin::ViewKind::PrincipalComponents && quorin::AcpWindow() != nullptr;
    }
    // A message for a view that is not open is dropped, so SendMessage does not get a null window.
    void SendToView(quorin::ViewKind kind, unsigned message) override
    {
        if (IsViewOpen(kind))
            (void)platform::SendMessage(quorin::AcpWindow(), message, 0, 0);
    }
    // The kind is ignored, as the principal components window is the only view these tests can
    // open.
    void CloseView(quorin::ViewKind) override { quorin::CloseAcpWindow(); }
    void RecomputeAnalysisResult() override {}
    void RecomputeAutomaticAnalysis() override {}
    void SetMainTitle(const std::string&) override {}
    std::string GetMenuItemText(int) override { return ""; }
};

} // namespace

void FactorFixture::SetUp()
{
    std::string base = SUITE_OUTPUT_DIR;
    std::filesystem::create_directories(base);
    std::string pattern = base + "/acpXXXXXX";
    // mkdtemp replaces the X's in the pattern itself, so pattern holds the real folder name once
    // the call succeeds.
    folder = mkdtemp(pattern.data()) ? pattern : base;
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    ASSERT_TRUE(platform::RegisterStandardControls());
    quorin::RegisterQuorinBundle();
    platform::WNDCLASS mapClass;
    mapClass.lpszClassName = quorin::FactorMapClass;
    mapClass.lpfnWndProc = quorin::FactorMapWindowProc;
    // Without this style Windows sends no double-click messages to the window.
    mapClass.style = platform::CS_DBLCLKS;
    mapClass.hbrBackground = static_cast<std::uintptr_t>(platform::COLOR_WINDOW + 1);
    platform::WNDCLASS existing;
    // The class outlives a single test, and registering a name twice fails, so an earlier
    // registration is removed first.
    if (platform::GetClassInfo(quorin::FactorMapClass, &existing))
        platform::UnregisterClass(quorin::FactorMapClass);
    ASSERT_NE(platform::RegisterClass(mapClass), 0);
    platform::SetMessageBoxEcho(false);
    platform::ClearMessageBoxLog();
    // Set up again inside a test: the slots are given back before they are
    // taken again, so that the end of the test restores what was there before it.
    installedViews.reset();
    installedMessages.reset();
    views = std::make_unique<FactorTestViews>();
    // The service holds a bare pointer to views. That is why it was reset above, before views was
    // replaced.
    installedViews = std::make_unique<ScopedService<quorin::SurveyViews>>(views.get());
    // A fixed answer of 2^30 keeps the tests independent of the disk they run on.
    doc.freeSpace = [](const std::string&) { return 1LL << 30; };
    // A test may start again inside its body: the survey starts empty.
    quorin::ReleaseObservationArrays(doc);
    quorin::DropAnswerPage(doc);
    quorin::DropOpenAnswersCache(doc);
    doc.questions.clear();
    doc.runtime.clear();
    questions.clear();
    doc.observationCount = 0;
    doc.answersLoaded = false;
    doc.selection.strata.clear();
    doc.selection.currentStratum = 0;
    doc.selection.filterActive = false;
    doc.selection.countsValid = false;
    installedMessages = std::make_unique<ScopedService<quorin::ShellMessages>>(&messages);
    quorin::FreeAcp();
    quorin::FreeObservationArrays();
    quorin::ForgetMapKindOptions();
    quorin::Acp() = quorin::AcpState{};
    quorin::AcpCriteria().clear();
    quorin::FreeResultTable();
    quorin::AttachSurvey(doc);
    quorin::ClearEngineCounts();
    quorin::ResetDisplayProfiles(false);
}

void FactorFixture::TearDown()
{
    // The window is closed first, while the analysis data and the installed services still exist.
    quorin::CloseAcpWindow();
    quorin::FreeAcp();
    quorin::FreeObservationArrays();
    quorin::FreeResultTable();
    // The engine must let go of doc here, since doc is destroyed with the fixture.
    quorin::AttachSurvey(quorin::TheSurvey());
    installedViews.reset();
    installedMessages.reset();
    platform::SetMessageBoxEcho(true);
    std::error_code ignored;
    // The error_code overload does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::filesystem::remove_all(folder, ignored);
}

// Returns the question's index, counted from 0. The index is also kept in questions, which tests
// assign as the list of criteria.
int FactorFixture::AddNumeric(const char* name)
{
    auto record = quorin::InitQuestion();
    record->Type = 4;
    record->MaxReponses = 1;
    record->TypeNombre = 4;
    record->Variable.Set(name);
    record->Libelle.Set(name);
    // Taken before the push, so the count equals the position the record is about to get.
    record->index = doc.QuestionCount();
    doc.questions.push_back(std::move(record));
    // questions and runtime grow together, one entry per question.
    doc.runtime.emplace_back();
    questions.push_back(doc.QuestionCount() - 1);
    return doc.QuestionCount() - 1;
}

// The categories are separated by semicolons and count must agree with them, as in "un;deux" with
// 2. The index is returned but not added to questions, so a closed question does not become a
// criterion.
int FactorFixture::AddClosed(const char* name, const char* categories, int count)
{
    auto record = quorin::InitQuestion();
    record->Type = 1;
    record->MaxReponses = 1;
    record->Variable.Set(name);
    record->Libelle.Set(name);
    record->Modalites.Set(categories);
    record->NbModalites = count;
    record->index = doc.QuestionCount();
    doc.questions.push_back(std::move(record));
    doc.runtime.emplace_back();
    return doc.QuestionCount() - 1;
}

void FactorFixture::Open()
{
    // The three files share the stem "s", which is also the survey's name, and differ only in
    // extension.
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

// The index one past the last adds an observation: five calls on an empty survey write 0 to 4.
void FactorFixture::Append(const std::vector<double>& values) { Rewrite(doc.observationCount, values); }

void FactorFixture::Rewrite(int i, const std::vector<double>& values)
{
    // The record starts as zeros at full size, so questions without a value in the list keep zero
    // bytes.
    doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
    for (std::size_t q = 0; q < values.size() && q < static_cast<std::size_t>(doc.QuestionCount()); q++)
    {
        const QuestionRecord& record = doc.Question(static_cast<int>(q));
        unsigned char* field = doc.currentRecord.data() + record.fieldOffset;
        // Numeric answers take a double; a closed one takes a single byte, so its category code
        // must fit in 0 to 255.
        if (record.Type == 4)
            answer_layout::StoreDouble(field, values[q]);
        else
            field[0] = static_cast<unsigned char>(values[q]);
    }
    doc.currentTexts.clear();
    ASSERT_TRUE(quorin::WriteObservation(doc, i));
    // Counts made before this write no longer match the answers and have to be redone.
    doc.selection.countsValid = false;
}

void FactorFixture::SmallSurvey()
{
    AddNumeric("x1");
    AddNumeric("x2");
    AddNumeric("x3");
    Open();
    for (const auto& row : std::vector<std::vector<double>>{{2, 1, 6}, {5, 4, 2}, {3, 6, 5}, {8, 3, 1}, {7, 5, 3}})
        Append(row);
    // Open refreshed the state before any observation existed, so it is done again now that there
    // are five.
    quorin::RefreshSurveyState(doc);
    quorin::AcpCriteria() = questions;
}

// Returns the texts in the order they were logged since SetUp last cleared the log.
std::vector<std::string> FactorFixture::Boxes() const
{
    std::vector<std::string> texts;
    for (const platform::MessageBoxRecord& r : platform::GetMessageBoxLog())
        texts.push_back(Utf8(r.text));
    return texts;
}

// Takes each byte as the Latin-1 character of the same number. For é, 0xE9 gives 0xC0 | 3 = 0xC3
// and 0x80 | 0x29 = 0xA9.
std::string FactorFixture::Utf8(const std::string& bytes)
{
    std::string out;
    // The loop variable must be unsigned: as a signed char, 0xE9 would be negative and pass for
    // ASCII.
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
