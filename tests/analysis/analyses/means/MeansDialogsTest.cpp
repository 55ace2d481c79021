/*
 * Opens the dialogs of the means table on a headless display and checks what OK, Cancel and
 * refused input leave behind. A test first queues its steps, then calls the function that opens
 * the dialog; the steps run while that dialog is open, fill or read its controls and send it a
 * command. Results are then read from the table, from the chosen questions and from settings held
 * outside the table, such as the fixed limits and the dispersion width. Those settings outlive a
 * dialog, so the tests that change them put them back.
 */
#include "tests/analysis/analyses/means/MeansFixture.h"

#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/means/MeansAnalysis.h"
#include "analysis/analyses/means/MeansChartDialogs.h"
#include "analysis/analyses/means/MeansCharts.h"
#include "analysis/analyses/means/MeansComparison.h"
#include "analysis/analyses/means/MeansDialogs.h"
#include "analysis/analyses/means/MeansLayout.h"
#include "analysis/analyses/means/TwoEvaluations.h"
#include "analysis/analyses/means/TwoEvaluationsDialog.h"
#include "analysis/analyses/means/MeansTwoCriteria.h"
#include "analysis/analyses/regression/RegressionChartDialogs.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/TableView.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>
#include <limits>

using namespace quorin;
using platform::HWND;

namespace
{

// A missing answer. V2 has two of them among its ten rows, so its total mean is 92 / 8 = 11.5.
constexpr double NA = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Builds a small survey and its means table before each test. Rows 1 to 4 of the table are the
// non-response, c1, c2 and c3, followed by the total; columns 1 and 2 are V1 and V2. Index 0 of
// labels, headers and marks is not a data entry, so a mark on 3 means c2.
class MeansDialogsTest : public MeansFixture
{
protected:
    void SetUp() override
    {
        MeansFixture::SetUp();
        // Headless() casts the current display to this type without a check, so another kind of
        // display here would break Step.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        g = AddQuestion({.type = 1, .name = "G", .categories = "c1;c2;c3", .categoryCount = 3});
        v1 = AddQuestion({.type = 4, .name = "V1", .categoryCount = 1});
        v2 = AddQuestion({.type = 4, .name = "V2", .categoryCount = 1});
        v3 = AddQuestion({.type = 4, .name = "V3", .categoryCount = 1});
        Open();
        // Each row holds the category of G, then V1, V2 and V3; category 0 is a non-response. The
        // V1 means are 6 for the non-response, 5 for c1, 8.5 for c2 (34 / 4) and 2.5 for c3, with
        // 6 in total.
        const double rows[][4] = {{1, 4, 10, 1}, {1, 6, NA, 2}, {1, 5, 12, 3}, {2, 8, 15, 4}, {2, 9, 11, 5},
                                  {2, 7, 14, 6}, {2, 10, NA, 7}, {3, 3, 9, 8},  {3, 2, 8, 9},  {0, 6, 13, 10}};
        for (const auto& r : rows)
            Append({{static_cast<unsigned char>(r[0])}, Number(r[1]), Number(r[2]), Number(r[3])});
        ChosenQuestions().MeansRowQuestion = g;
        // V3 stays out of the table; it is there to give the two-evaluations dialog a third
        // criterion to offer.
        ChosenQuestions().CriteriaList = {v1, v2};
        ChosenQuestions().CriteriaCount = 2;
        ASSERT_EQ(BuildCategoryMeansTable(), 1);
        t = CurrentResult();
        ASSERT_NE(t, nullptr);
    }
    void TearDown() override
    {
        // The choice is held outside the fixture, so it is reset here or the next test would start
        // from it.
        TwoEvaluations() = TwoEvaluationsChoice{};
        MeansFixture::TearDown();
    }
    platform::HeadlessDisplay& Headless() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Looks at the open dialog through act, then sends the command.
    void Step(std::function<void(HWND)> act, int command)
    {
        // The step runs after Step has returned, so act and command are captured by value. The
        // dialog does not exist yet either, which is why its handle is looked up inside the step.
        // Queue the steps before the call that opens the dialog. Command 0 is used for a step that
        // only looks and leaves the dialog open.
        Headless().QueueStep([act, command] {
            HWND dialog = platform::GetActiveWindow();
            if (act)
                act(dialog);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(command), 0);
        });
    }

    int g = -1, v1 = -1, v2 = -1, v3 = -1;
    // Borrowed from CurrentResult(); the fixture does not delete it.
    ResultTable* t = nullptr;
};

TEST_F(MeansDialogsTest, TheComparisonJoinsTheCommentOnlyAfterOk)
{
    t->SelectionAxis = SelectionRows;
    t->SelectionMarks[3] = 1;
    // Taken before any dialog opens, as the reference for both the text on show and the text added
    // to the notes.
    const std::string report = MeansComparisonText();
    ASSERT_FALSE(report.empty());
    const std::string before = t->Notes;
    std::string shown;
    // Capturing shown by reference is sound because the step runs inside CompareSelectedMeans,
    // while this scope is still alive.
    Step([&shown](HWND dialog) { (void)GetDlgItemString(dialog, 3, &shown, 4000); }, platform::IDCANCEL);
    EXPECT_EQ(CompareSelectedMeans(), 0);
    EXPECT_EQ(t->Notes, before) << "cancelled: the comment is unchanged";
    EXPECT_EQ(shown, report) << "the dialog shows the report";
    Step(nullptr, platform::IDOK);
    EXPECT_EQ(CompareSelectedMeans(), 1);
    EXPECT_EQ(t->Notes, before + report);
}

TEST_F(MeansDialogsTest, ValuesAndTestsDialogsWriteTheTable)
{
    std::string caption;
    // The step clears the old radio button and checks the new one itself, so one button of each
    // pair is on when OK reads them.
    Step(
        [&caption](HWND dialog) {
            (void)GetDlgItemString(dialog, ValuesAlwaysCheck, &caption, 256);
            (void)CheckDlgItem(dialog, ValuesMeansRadio, 0);
            (void)CheckDlgItem(dialog, ValuesDeviationsRadio, 1);
            (void)CheckDlgItem(dialog, ValuesIgnoreRadio, 0);
            (void)CheckDlgItem(dialog, ValuesZeroRadio, 1);
        },
        platform::IDOK);
    ASSERT_EQ(EditMeansValueOptions(), 1);
    EXPECT_EQ(Utf8(caption), "Afficher toujours les moyennes");
    EXPECT_EQ(t->CellContentMode(), ShowDeviations);
    EXPECT_EQ(t->NonResponsesAsZero(), 1);
    // OK twice with the same checks leaves the framing as it was.
    for (int pass = 0; pass < 2; pass++)
    {
        Step([](HWND dialog) { (void)CheckDlgItem(dialog, TestsMeansCheck, 1); }, platform::IDOK);
        ASSERT_EQ(EditMeansTestOptions(), 1);
        EXPECT_EQ(t->StatisticsFlags(), MarkDifferentMeans);
        // Tested on both passes: code that toggled the framing bit instead of setting it would
        // pass the first time and clear it the second.
        EXPECT_EQ(t->DisplayFlags() & MeansFramedCells, MeansFramedCells);
    }
    Step([](HWND dialog) { (void)CheckDlgItem(dialog, TestsMeansCheck, 0); }, platform::IDOK);
    ASSERT_EQ(EditMeansTestOptions(), 1);
    EXPECT_EQ(t->DisplayFlags() & MeansFramedCells, 0);
    Step(nullptr, platform::IDCANCEL);
    EXPECT_EQ(EditMeansValueOptions(), 0);
}

TEST_F(MeansDialogsTest, OrderingByTheTotalsOrdersTheCriteria)
{
    // Two criteria and no selection: the key is the total row (V1 6, V2 11.5).
    Step([](HWND dialog) { (void)CheckDlgItem(dialog, OrderDescendingRadio, 1); }, platform::IDOK);
    // Descending on 6 and 11.5 puts V2 first, so V1 moves to column 2. The mark set further down
    // relies on this.
    ASSERT_EQ(OrderMeansTable(), 1);
    EXPECT_EQ(Utf8(t->ColumnHeaders[1]), "V2");
    EXPECT_EQ(ChosenQuestions().CriteriaList, (std::vector<int>{v2, v1})) << "the chosen criteria follow";
    // A marked column orders the rows by it.
    ResetTableSelection(*t);
    t->SelectionAxis = SelectionColumns;
    t->SelectionMarks[2] = 1; // V1
    Step(
        [](HWND dialog) {
            (void)CheckDlgItem(dialog, OrderDescendingRadio, 0);
            (void)CheckDlgItem(dialog, OrderAscendingRadio, 1);
        },
        platform::IDOK);
    ASSERT_EQ(OrderMeansTable(), 1);
    // The V1 means 6, 5, 8.5 and 2.5 in ascending order start with c3, the fourth row before the
    // sort.
    EXPECT_EQ(Utf8(t->RowLabels[1]), "c3") << "the smallest mean of V1 first";
    EXPECT_FALSE(MeansOrderDescending());
    // The direction is a setting outside the table and TearDown does not restore it.
    MeansOrderDescending() = true;
}

TEST_F(MeansDialogsTest, TwoEvaluationsNeedThreeCriteria)
{
    std::vector<std::string> errors;
    const auto error = [&errors](HWND dialog) {
        std::string text;
        (void)GetDlgItemString(dialog, EvalErrorLine, &text, 256);
        // The text counts only while the line is visible; a hidden line is recorded as empty,
        // whatever text it still holds.
        errors.push_back(platform::IsWindowVisible(platform::GetDlgItem(dialog, EvalErrorLine)) ? text : "");
    };
    // The criteria list holds V1, V2, V3; the global combo the same three.
    Step([](HWND dialog) {
        (void)SelectListItems(dialog, EvalCriteriaList, 0, true);
        (void)SelectListItems(dialog, EvalCriteriaList, 1, true);
        (void)SetComboSelection(dialog, EvalGlobalCombo, 2);
    }, platform::IDOK);
    // A refused OK leaves the dialog open, so this step and the ones after it work on the same
    // dialog and its earlier selections.
    Step(error, 0);
    // The list now has V1, V2 and V3, which is enough criteria, but V3 is also the global one, so
    // the second message replaces the first.
    Step([](HWND dialog) { (void)SelectListItems(dialog, EvalCriteriaList, 2, true); }, platform::IDOK);
    Step(error, 0);
    Step(nullptr, platform::IDCANCEL);
    EXPECT_EQ(ChooseTwoEvaluations(), 0);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(Utf8(errors[0]), "Compléter la définition");
    EXPECT_EQ(Utf8(errors[1]), "La même variable ne peut pas apparaître dans les deux évaluations");
}

TEST_F(MeansDialogsTest, ChartOptionsDialogsWriteTheChartSettings)
{
    Step(
        [](HWND dialog) {
            (void)CheckDlgItem(dialog, ProfileExtremesRadio, 0);
            (void)CheckDlgItem(dialog, ProfileFixedRadio, 1);
            SetDlgItemString(dialog, ProfileMinimumEdit, "2");
            // The decimal comma is deliberate: "4,5" must be read as 4.5.
            SetDlgItemString(dialog, ProfileMaximumEdit, "4,5");
            (void)CheckDlgItem(dialog, ProfileRowsRadio, 0);
            (void)CheckDlgItem(dialog, ProfileColumnsRadio, 1);
            (void)CheckDlgItem(dialog, ProfileTotalCheck, 1);
            (void)CheckDlgItem(dialog, ProfileValuesCheck, 0);
        },
        platform::IDOK);
    ASSERT_EQ(EditProfileOptions(), 1);
    // The whole word is compared, so a values bit left on or another stray bit fails the test.
    EXPECT_EQ(t->Profile[20], 0x2000) << "curves on the columns, no values shown";
    EXPECT_EQ(t->Profile[21] & (ChartFixedLimits | ChartTotalCurve), ChartFixedLimits | ChartTotalCurve);
    EXPECT_DOUBLE_EQ(MeansFixedMinimum(), 2.0);
    EXPECT_DOUBLE_EQ(MeansFixedMaximum(), 4.5);
    MeansFixedMinimum() = 1.0;
    MeansFixedMaximum() = 5.0;
    // Saved because the dialog writes a setting that TearDown does not put back.
    const int width = MeansDispersionWidth();
    Step(
        [](HWND dialog) {
            (void)CheckDlgItem(dialog, DispersionMeansCheck, 1);
            (void)CheckDlgItem(dialog, DispersionDeviationsCheck, 0);
            (void)CheckDlgItem(dialog, DispersionNoneRadio, 0);
            (void)CheckDlgItem(dialog, DispersionOneRadio, 0);
            (void)CheckDlgItem(dialog, DispersionTwoRadio, 1);
        },
        platform::IDOK);
    ASSERT_EQ(EditDispersionOptions(), 1);
    EXPECT_EQ(MeansDispersionWidth(), 2);
    // The mask covers both column bits, so this checks that the means bit is on and the deviations
    // bit is off.
    EXPECT_EQ(t->Profile[21] & (ChartMeansColumn | ChartDeviationsColumn), ChartMeansColumn);
    Step(nullptr, platform::IDCANCEL);
    EXPECT_EQ(EditDispersionOptions(), 0) << "Cancel is the one refusal";
    MeansDispersionWidth() = width;
}

namespace
{

// The chart dialogs installed before the two-criteria ones: counts what reaches them.
class RecordingChartDialogs : public ChartOptionDialogs
{
public:
    // Returns true as an accepted dialog would, so the caller's result shows that the call was
    // passed on.
    bool EditOptions(ResultTable&) override
    {
        options++;
        return true;
    }
    bool EditDimensions(ResultTable&) override
    {
        dimensions++;
        return true;
    }
    int options = 0;
    int dimensions = 0;
};

} // namespace

// "Options" and "Dimensions" of the analysis window on chart type 15: the
// two-criteria dialogs over the table's own map block, title and frame, the
// boxes of the table's kind; the other charts keep the dialogs installed before.
TEST_F(MeansDialogsTest, TheTwoCriteriaChartOfATableTakesItsOwnOptionsAndDimensions)
{
    RecordingChartDialogs before;
    ScopedService<ChartOptionDialogs> installed(&before);
    TwoCriteriaChartDialogs dialogs;
    // Must follow the installation of the recorder: the new dialogs pass charts of other types to
    // the ones they find in place.
    dialogs.InstallInFront();
    ASSERT_EQ(Service<ChartOptionDialogs>::Find(), &dialogs);
    t->DisplayForm = 1;
    t->ChartType() = 7;
    EXPECT_TRUE(Service<ChartOptionDialogs>::Find()->EditOptions(*t));
    EXPECT_TRUE(Service<ChartOptionDialogs>::Find()->EditDimensions(*t));
    EXPECT_EQ(before.options, 1);
    EXPECT_EQ(before.dimensions, 1);
    t->ChartType() = TwoCriteriaChart;
    EXPECT_FALSE(MeansWindowCommand(CategoryMeansKind, ButtonTests)) << "left to the chart dialogs";
    EXPECT_FALSE(MeansWindowCommand(CategoryMeansKind, ButtonDimensions));

    struct Case
    {
        int kind;
        bool alternate;
        bool deviation;
    };
    // The means table comes first because CurrentResult() must still be the fixture's table; the
    // other cases create their own. Only the summary pairs questions, so only it offers the
    // alternate box. Two evaluations place points from plain cells, with no deviation to offer.
    const Case cases[] = {{CategoryMeansKind, false, true}, {SummaryNumericKind, true, true}, {TwoEvaluationsKind, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        ResultTable& table = c.kind == CategoryMeansKind ? *CurrentResult() : NewResultTable(c.kind);
        table.DisplayForm = 1;
        table.ChartType() = TwoCriteriaChart;
        table.ShowFrame() = 1;
        // Both start as the opposite of what is expected, so a step that never ran cannot pass.
        bool alternateShown = !c.alternate, deviationShown = !c.deviation;
        Step(
            [&](HWND dialog) {
                alternateShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, TwoCritAlternateCheck));
                deviationShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, TwoCritDeviationCheck));
                (void)CheckDlgItem(dialog, TwoCritCoordinatesCheck, 1);
                (void)CheckDlgItem(dialog, TwoCritFrameCheck, 0);
                SetDlgItemString(dialog, TwoCritTitleEdit, "Notre titre:Axe choisi");
            },
            platform::IDOK);
        ASSERT_TRUE(Service<ChartOptionDialogs>::Find()->EditOptions(table));
        EXPECT_EQ(alternateShown, c.alternate);
        EXPECT_EQ(deviationShown, c.deviation);
        ASSERT_NE(CurrentMapBlock(), nullptr);
        // Equality, not a mask: with the coordinates box checked, no other option bit may be set.
        EXPECT_EQ(CurrentMapBlock()->twoCriteriaOptions, TwoCritShowCoordinates);
        EXPECT_EQ(table.subtitle, "Notre titre:Axe choisi");
        EXPECT_EQ(table.ShowFrame(), 0);
        bool heightShown = true;
        Step(
            [&heightShown](HWND dialog) {
                heightShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, TwoCritHeightEdit));
                SetDlgItemString(dialog, TwoCritWidthEdit, "480");
                SetDlgItemString(dialog, TwoCritMarkerEdit, "7");
            },
            platform::IDOK);
        ASSERT_TRUE(Service<ChartOptionDialogs>::Find()->EditDimensions(table));
        EXPECT_FALSE(heightShown) << "the height is the regression's alone";
        // The stored scale is not the typed width: 480 in the box gives 120 here.
        EXPECT_EQ(CurrentMapBlock()->pointScale, 120);
        EXPECT_EQ(CurrentMapBlock()->criteriaMarkerSize, 7);
        // The regression's own chart is left as it was.
        MapBlock regression;
        // A fresh block with the regression's defaults serves as the reference for its untouched
        // map.
        ApplyKindDefaults(regression, RegressionResultKind, 0);
        EXPECT_EQ(RegressionMap().twoCriteriaOptions, 0);
        EXPECT_EQ(RegressionMap().pointScale, regression.pointScale);
    }
    // Still the single calls made on chart type 7: the three rounds on the two-criteria chart did
    // not reach the earlier dialogs.
    EXPECT_EQ(before.options, 1);
    EXPECT_EQ(before.dimensions, 1);
}
