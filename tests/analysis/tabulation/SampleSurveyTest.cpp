#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/QuestionLists.h"
#include "analysis/document/SurveyOpening.h"
#include "analysis/document/SurveyOpeningServices.h"
#include "analysis/document/SurveyPasswordDialogs.h"
#include "analysis/document/ViewRegistry.h"
#include "core/que/QuestionnaireRecords.h"
#include "stats/StatisticF.h"
#include "stats/StatisticFF.h"
#include "stats/StatisticRules.h"
#include "stats/Statistics.h"
#include "survey/DBase.h"

#include <filesystem>

using namespace quorin;

namespace
{

class QuietOpening : public SurveyOpeningServices, public DocumentPrompts, public SurveyPasswordDialogs, public SurveyViews
{
public:
    bool ChooseSurveyToOpen(const std::string&, std::string&, bool&) override { return false; }
    bool ChooseSaveName(SaveDialogKind, const std::string&, const std::string&, SaveChoice&) override { return false; }
    int AskYesNoCancel(const char*) override { return 0; }
    void SwitchToStage(int) override {}
    int CurrentStage() override { return -1; }
    void AddRecentFile(const std::string&) override {}
    std::string UserName() override { return "test"; }
    bool AskOpenLockedSurvey() override { return true; }
    bool AskYesNo(int, const char*) override { return false; }
    PasswordSetAnswer AskNewPassword(bool, bool) override { return {}; }
    std::optional<std::string> AskPassword(const std::string&, bool) override { return std::nullopt; }
    bool IsViewOpen(ViewKind) override { return false; }
    void SendToView(ViewKind, unsigned) override {}
    void CloseView(ViewKind) override {}
    void RecomputeAnalysisResult() override {}
    void RecomputeAutomaticAnalysis() override {}
    void SetMainTitle(const std::string&) override {}
    std::string GetMenuItemText(int) override { return ""; }
};

} // namespace

// The sample survey counted by this engine and by the main program's statistics.
TEST_F(TabulationFixture, SampleSurveyCountsAndChiSquaresEqualTheMainPrograms)
{
    QuietOpening quiet;
    ScopedService<SurveyOpeningServices> a(&quiet);
    ScopedService<DocumentPrompts> b(&quiet);
    ScopedService<SurveyPasswordDialogs> c(&quiet);
    ScopedService<SurveyViews> d(&quiet);
    for (const char* extension : {".que", ".rep", ".ouv"})
        std::filesystem::copy_file(std::string(SUITE_SOURCE_DIR "/data/samples/enquete") + extension,
                                   folder + "/enquete" + extension);
    doc.surveyFileName = folder + "/enquete.que";
    OpenSurvey(doc, OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    DBase original(File((folder + "/enquete.que").c_str()), "enquete");
    ASSERT_TRUE(original.Open(0, false, nullptr));
    Statistics statistics;
    Samples all;
    StatisticRules rules;
    std::vector<int> singles;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 1)
            singles.push_back(q);
    ASSERT_GE(singles.size(), 2u);
    ProgramCrossPair(singles[0], singles[1]);
    EnsureQuestionCounts();
    for (int q : singles)
    {
        SCOPED_TRACE(q);
        StatisticF* frequencies = statistics.GetStatisticF(all, *original.GetQuestion(q), rules);
        ASSERT_NE(frequencies, nullptr);
        const Vector& counts = frequencies->GetCounts();
        int n = doc.Question(q).NbModalites;
        int offset = counts.GetCount() - n;
        ASSERT_TRUE(offset == 0 || offset == 1) << counts.GetCount();
        for (int k = 1; k <= n; k++)
            EXPECT_EQ(counts[k - 1 + offset], AccumulatorCount(*QuestionCounts(q), k)) << k;
    }
    auto* cross = dynamic_cast<StatisticFF*>(
        statistics.GetStatisticXX(all, *original.GetQuestion(singles[0]), *original.GetQuestion(singles[1]), rules, rules));
    ASSERT_NE(cross, nullptr);
    ResultTable& t = OpenCross(singles[0], singles[1]);
    const Matrix& cells = cross->GetCounts();
    ASSERT_EQ(cells.GetRowCount(), t.RowCount - 1);
    ASSERT_EQ(cells.GetColumnCount(), t.ColumnCount - 1);
    for (int i = 1; i < t.RowCount; i++)
        for (int j = 1; j < t.ColumnCount; j++)
            EXPECT_EQ(cells(i - 1, j - 1), t.Cells[i][j]) << i << ", " << j;
    EXPECT_NEAR(cross->ChiSquare(), t.Statistics()[0], 1e-9);
    original.Unlock();
    FreeResultTable();
    (void)CloseSurvey(doc);
}
