#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/messages/StatusLine.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/TableView.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

using namespace quorin;

namespace
{

// The history's types of the analyses recorded here.
constexpr int KeptFlatType = 1, KeptCrossType = 2, KeptMeansByCriteriaType = 3, KeptCharacteristicsType = 7,
              KeptCrossedMeansType = 20, KeptGeneralisedType = 22;

std::string KeptFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's text without its outer "Analyses" section.
std::string WithoutAnalyses(const std::string& text)
{
    const std::size_t at = text.find("\r\nAnalyses\r\n");
    if (at == std::string::npos)
        return text;
    const std::size_t end = text.find("\r\nFin\r\n", at + 2);
    return text.substr(0, at + 2) + (end == std::string::npos ? std::string() : text.substr(end + 7));
}

} // namespace

// A copy of the sample survey, saved on disk, with the analysis window's
// view class and a main window for the status line.
class HistoryKeptWithSurveyTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        CloseAnalysisWindow();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        platform::WNDCLASS viewClass;
        viewClass.lpszClassName = TableViewClass;
        viewClass.lpfnWndProc = TableViewProc;
        viewClass.hbrBackground = static_cast<std::uintptr_t>(platform::COLOR_WINDOW + 1);
        platform::WNDCLASS existing;
        if (platform::GetClassInfo(TableViewClass, &existing))
            platform::UnregisterClass(TableViewClass);
        ASSERT_NE(platform::RegisterClass(viewClass), 0);
        mainWindow = std::make_unique<ScopedMainWindow>();
        quiet = std::make_unique<QuietOpening>();
        ASSERT_NE(mainWindow->Window(), nullptr);
        OpenSampleSurveyCopy(doc, folder);
        ASSERT_TRUE(doc.surveyOpen);
        before = doc.questionnaire.analyses.size();
    }
    void TearDown() override
    {
        CloseAnalysisWindow();
        FreeResultTable();
        ChosenQuestions() = QuestionChoice{};
        Characteristics() = CharacteristicsSetup{};
        Generalised().chosen.clear();
        (void)CloseSurvey(doc);
        quiet.reset();
        mainWindow.reset();
        platform::SetMessageBoxEcho(true);
        TabulationFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    int Question(const char* name) const { return FindQuestionByName(doc, name); }

    // The flat-table command on a question, as its dialog's OK chooses it.
    int ShowFlatTable(int question)
    {
        Display().QueueStep([question] {
            platform::HWND dialog = platform::GetActiveWindow();
            (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETCURSEL, static_cast<platform::WPARAM>(question), 0);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(3, platform::LBN_SELCHANGE), 0);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        });
        return OpenFlatTableCommand();
    }

    // The survey's analyses as a fresh reading of its files finds them.
    std::vector<AnalysisRecord> AnalysesOnDisk() const
    {
        SurveyDocument reread;
        EXPECT_EQ(LoadSurvey(reread, doc.surveyFileName), 1);
        return reread.questionnaire.analyses;
    }

    std::unique_ptr<ScopedMainWindow> mainWindow;
    std::unique_ptr<QuietOpening> quiet;
    std::size_t before = 0;
};

// A user who looks at a flat table and quits without saving keeps it in the
// history: the entry is on disk once the table shows, the status line says
// so; the same table again only makes that entry current, the survey's other
// unsaved changes left unsaved.
TEST_F(HistoryKeptWithSurveyTest, AFlatTablesNewEntryIsOnDiskOnceShownAndItsEqualSavesNothing)
{
    const int sexe = Question("sexe");
    ASSERT_GE(sexe, 0);
    HideStatusMessage();
    ASSERT_EQ(ShowFlatTable(sexe), 1);
    ASSERT_NE(AnalysisWindow(), nullptr);
    EXPECT_FALSE(doc.modified) << "saved";
    EXPECT_EQ(Utf8(StatusMessage()), "Enquête enregistrée");
    const std::vector<AnalysisRecord> kept = AnalysesOnDisk();
    ASSERT_EQ(kept.size(), before + 1);
    EXPECT_EQ(kept.back().Type, KeptFlatType);
    ASSERT_EQ(kept.back().NbVariables1, 1);
    EXPECT_EQ(kept.back().Variables1[0], sexe);

    CloseAnalysisWindow();
    HideStatusMessage();
    doc.modified = true; // another change of the user's, not saved yet
    const std::string file = KeptFileBytes(doc.surveyFileName);
    ASSERT_EQ(ShowFlatTable(sexe), 1);
    EXPECT_EQ(TheAnalysisHistory().Current(), static_cast<int>(before));
    EXPECT_TRUE(doc.modified) << "an equal entry saves nothing";
    EXPECT_EQ(StatusMessage(), "");
    EXPECT_EQ(KeptFileBytes(doc.surveyFileName), file);
    EXPECT_EQ(AnalysesOnDisk().size(), before + 1);
}

// Every kind of analysis remembered goes to disk once as the flat table's
// does, through the one recorder.
TEST_F(HistoryKeptWithSurveyTest, EveryKindOfEntryIsSavedWithTheSurveyOnce)
{
    const int region = Question("region"), sexe = Question("sexe"), note = Question("note"), age = Question("age");
    ASSERT_GE(std::min({region, sexe, note, age}), 0);
    struct Case
    {
        const char* name;
        int type;
        std::function<int()> record;
    };
    const Case cases[] = {
        {"cross table", KeptCrossType, [&] { return RecordCrossTableAnalysis(region, sexe); }},
        {"crossed means", KeptCrossedMeansType,
         [&] {
             ChosenQuestions() = QuestionChoice{region, sexe, {note}, 1};
             return RecordCrossedMeansAnalysis();
         }},
        {"means by criteria", KeptMeansByCriteriaType,
         [&] {
             ChosenQuestions() = QuestionChoice{note, -1, {region, sexe}, 2};
             return RecordMeansByCriteriaAnalysis();
         }},
        {"characteristics", KeptCharacteristicsType,
         [&] {
             Characteristics().RowQuestion = region;
             Characteristics().Criteria = {sexe, age};
             return RecordCharacteristicsAnalysis();
         }},
        {"principal components", PrincipalComponentsType,
         [&] {
             ChosenQuestions() = QuestionChoice{-1, -1, {note, age}, 2};
             return RecordCriteriaAnalysis(PrincipalComponentsType, 1);
         }},
        {"correlation", CorrelationType, [&] { return RecordAnalysisLists(CorrelationType, {note}, {age}); }},
        {"structured listing", StructuredListingType,
         [&] { return RecordAnalysisLists(StructuredListingType, {age, note}, {sexe, 2, 0}); }},
        {"generalised table", KeptGeneralisedType,
         [&] {
             Generalised().chosen = {region, note};
             return RecordGeneralisedAnalysis();
         }},
    };
    std::size_t expected = before;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HideStatusMessage();
        doc.modified = true;
        const int at = c.record();
        ++expected;
        EXPECT_EQ(at, static_cast<int>(expected - 1));
        EXPECT_TRUE(doc.modified) << "the history alone is written: the user's other change stays to save";
        EXPECT_EQ(Utf8(StatusMessage()), "Enquête enregistrée");
        const std::vector<AnalysisRecord> kept = AnalysesOnDisk();
        ASSERT_EQ(kept.size(), expected);
        EXPECT_EQ(kept.back().Type, c.type);
        // Again: found, not written, not saved.
        HideStatusMessage();
        doc.modified = true;
        EXPECT_EQ(c.record(), at);
        EXPECT_TRUE(doc.modified);
        EXPECT_EQ(StatusMessage(), "");
    }
}

// A survey never saved has no file to keep the entry in: it stays in the
// history, the survey marked modified, nothing said.
TEST_F(HistoryKeptWithSurveyTest, ANeverSavedSurveyKeepsItsEntryUntilItIsSaved)
{
    const int sexe = Question("sexe");
    const std::string file = KeptFileBytes(doc.surveyFileName);
    const std::string kept = doc.surveyFileName;
    doc.surveyFileName = folder + "/sans-nom.que";
    HideStatusMessage();
    doc.modified = false;
    (void)RecordFlatTableAnalysis(sexe);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(StatusMessage(), "");
    EXPECT_FALSE(std::filesystem::exists(doc.surveyFileName));
    EXPECT_EQ(doc.questionnaire.analyses.size(), before + 1);
    EXPECT_EQ(KeptFileBytes(kept), file);
    doc.surveyFileName = kept;
    doc.modified = false;
}

// A cross table run on the sample leaves its questionnaire as it is but for
// the history: its version, the identifiers, the category lists and the
// study file are the bytes they were.
TEST_F(HistoryKeptWithSurveyTest, AnEntryWritesTheHistoryAloneLeavingTheQuestionnaireAsItWas)
{
    std::filesystem::copy_file(SUITE_SOURCE_DIR "/data/samples/enquete.hyp", folder + "/enquete.hyp");
    const std::string que = KeptFileBytes(doc.surveyFileName);
    const std::string hyp = KeptFileBytes(folder + "/enquete.hyp");
    ASSERT_NE(hyp.find("Compatible=1"), std::string::npos);
    const int region = Question("region"), sexe = Question("sexe");
    (void)RecordCrossTableAnalysis(sexe, region);
    EXPECT_FALSE(doc.modified);
    const std::string after = KeptFileBytes(doc.surveyFileName);
    EXPECT_NE(after, que) << "the entry is on disk";
    EXPECT_EQ(WithoutAnalyses(after), WithoutAnalyses(que));
    EXPECT_EQ(after.substr(0, 14), que.substr(0, 14));
    EXPECT_EQ(KeptFileBytes(folder + "/enquete.hyp"), hyp);
    const std::vector<AnalysisRecord> kept = AnalysesOnDisk();
    ASSERT_EQ(kept.size(), before + 1);
    EXPECT_EQ(kept.back().Type, KeptCrossType);
    EXPECT_EQ(kept.back().Variables1[0], sexe);
    EXPECT_EQ(kept.back().Variables2[0], region);
}
