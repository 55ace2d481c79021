/*
 * Drives the summary tables, which give one row to each question of a type list or a group, from
 * the choice of their kind to their figures, texts, dialogs, mean comparison and history. Setting
 * up a table makes it the current result, which the cell texts, option dialogs and comparisons
 * then read and change. Expected figures come from small surveys worked out by hand, from R, or
 * from sums that must hold in the sample survey. Dialog answers are queued before the call that
 * opens the dialog, and the fixtures clear the shared table state after each test.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/SummaryEntries.h"
#include "tests/analysis/tabulation/DialogSteps.h"
#include "tests/analysis/tools/RByScript.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/multi/MultipleCommands.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/multi/MultipleTablesDialog.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/summary/SummaryDialogs.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/ResultDialogs.h"
#include "analysis/tabulation/windows/ResultTableText.h"
#include "analysis/tabulation/windows/TableView.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace quorin;
using platform::HWND;

namespace
{

// The presentation matters for a group of type 3000: 1 opens the statistics table, 2 a table of
// numbers.
grouperec Entry(int type, const char* name, const std::vector<int>& questions, int presentation = 1)
{
    return SummaryEntry(type, name, questions, presentation);
}

// The current table as its text export writes it: every line starts with
// its row's title and the first line holds the column titles, as the
// window shows them (line breaks inside a title become blanks).
void ExpectTitlesInTheTableText()
{
    const ResultTable& t = *CurrentResult();
    // Each break character becomes its own blank, so a "\r\n" inside a title turns into two
    // blanks.
    const auto flat = [](std::string title) {
        std::replace_if(title.begin(), title.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        return title;
    };
    std::vector<std::vector<std::string>> lines;
    std::istringstream text(ResultTableText());
    for (std::string line; std::getline(text, line);)
    {
        // getline splits at the line feed only; a carriage return left behind would stick to the
        // last cell and make the last column title differ.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        std::istringstream cellText(line);
        for (std::string cell; std::getline(cellText, cell, '\t');)
            cells.push_back(cell);
        lines.push_back(cells);
    }
    // One line for the column titles and one per row. A failed ASSERT leaves only this helper, so
    // the calling test goes on.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(t.RowCount + 1)) << "kind " << t.Kind;
    // Cell 0 of the first line stands above the row titles, so counting from 1 lines the cells up
    // with the table's headers, which also start at 1.
    for (int j = 1; j <= t.ColumnCount; j++)
    {
        ASSERT_GT(lines[0].size(), static_cast<std::size_t>(j));
        EXPECT_FALSE(lines[0][static_cast<std::size_t>(j)].empty()) << "kind " << t.Kind << " column " << j;
        EXPECT_EQ(lines[0][static_cast<std::size_t>(j)], flat(t.ColumnHeaders[static_cast<std::size_t>(j)]));
    }
    for (int i = 1; i <= t.RowCount; i++)
    {
        // An empty line yields no cells at all, so this must hold before cell 0 is read.
        ASSERT_FALSE(lines[static_cast<std::size_t>(i)].empty());
        EXPECT_FALSE(lines[static_cast<std::size_t>(i)][0].empty()) << "kind " << t.Kind << " row " << i;
        EXPECT_EQ(lines[static_cast<std::size_t>(i)][0], flat(t.RowLabels[static_cast<std::size_t>(i)]));
    }
}

} // namespace

// Gives each test two numeric questions, a single-choice and a multiple-choice one over three
// observations, small enough to work out every expected figure by hand. Dialogs run on a headless
// display and are answered by queued steps.
class SummaryTablesTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        // A fatal failure here makes GoogleTest skip the test body, so no dialog is tried without
        // its controls.
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        // This state outlives a test; a leftover choice, such as scales taken as numbers, would
        // change the kind of table that a group opens.
        MultipleTables() = MultipleTablesState{};
        // The order of these four calls is the order of the values in each Append below.
        a = AddQuestion({.type = 4, .name = "A", .categoryCount = 1, .numberKind = 4});
        b = AddQuestion({.type = 4, .name = "B", .categoryCount = 1, .numberKind = 4});
        c = AddQuestion({.type = 1, .name = "C", .categories = "c1;c2;c3", .categoryCount = 3});
        m = AddQuestion({.type = 2, .name = "M", .categories = "m1;m2;m3", .categoryCount = 3, .maxAnswers = 2});
        Open();
        // A {1, 2, 3}, B {4, 5, 6}; C: c1 twice, c3 once; M: m2 three times, m1 once, m3 never.
        Append({Number(1), Number(4), {1}, {2, 1}});
        // The 0 fills the unused second slot of M, which allows two answers: this observation
        // cites m2 alone.
        Append({Number(2), Number(5), {1}, {2, 0}});
        Append({Number(3), Number(6), {3}, {2, 0}});
        // The position in this list is the entry number given to SetUpSummaryTable: 0 for the
        // numeric questions, 1 for the closed ones.
        lists.lists = {Entry(1000, Fr("Questions numériques").c_str(), {a, b}), Entry(4000, Fr("Questions fermées").c_str(), {c, m})};
    }
    // The chosen questions are indexes into this test's survey and would point at other questions
    // in the next one, so they are emptied along with the table.
    void TearDown() override
    {
        FreeResultTable();
        Generalised().chosen.clear();
        MultipleTables() = MultipleTablesState{};
        platform::SetMessageBoxEcho(true);
        TabulationFixture::TearDown();
    }
    // Queues one answer to a dialog: act, if given, works on its controls, then command is
    // pressed. Steps are used up in the order queued, so they must be queued before the call that
    // opens the dialog.
    void Step(std::function<void(HWND)> act, int command) { QueueDialogStep(std::move(act), command); }

    int a = 0, b = 0, c = 0, m = 0;
    FixedTypeLists lists;
    // Declared after lists because members are destroyed in reverse order: the holder goes before
    // the object it points to.
    ScopedService<SummaryTypeLists> installedLists{&lists};
};

TEST_F(SummaryTablesTest, TheTypeCodeAndSeriesChooseTheKind)
{
    struct Case
    {
        int type, series, presentation;
        bool scaleSwitch, firstIsScale;
        int kind;
    };
    // The same code means different things in the two series: 2000 is kind 12 as a type list but 4
    // as a group. That group becomes 13 only if the scale switch is on and its first question is a
    // scale; the switch alone leaves it at 4. Kind 0 means that the pair opens no summary table.
    const Case cases[] = {
        {1000, TypeListSeries, 1, false, false, 13}, {2000, TypeListSeries, 1, false, false, 12},
        {4000, TypeListSeries, 1, false, false, 14}, {5000, TypeListSeries, 1, false, false, 4},
        {3000, TypeListSeries, 1, false, false, 0},  {3000, GroupSeries, 1, false, false, 13},
        {3000, GroupSeries, 2, false, false, 21},    {2000, GroupSeries, 1, false, false, 4},
        {2000, GroupSeries, 1, true, false, 4},      {2000, GroupSeries, 1, true, true, 13},
        {1000, GroupSeries, 1, false, false, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SummaryKindOf(k.type, k.series, k.presentation, k.scaleSwitch, k.firstIsScale), k.kind)
            << k.type << " series " << k.series << " presentation " << k.presentation;
}

TEST_F(SummaryTablesTest, NumericQuestionsShowTheirStatisticsAndTheWholeInTheLastRow)
{
    ASSERT_TRUE(SetUpSummaryTable(0, TypeListSeries));
    ResultTable& t = *CurrentResult();
    EXPECT_EQ(t.Kind, SummaryNumericKind);
    // The tag is a base for the series plus the entry number: 1000 + 0 here, whatever the type
    // code of the list.
    EXPECT_EQ(t.originTag, 1000);
    EXPECT_EQ(t.ColumnCount, 1) << "the kind's first options show the means";
    // The flags alone change nothing on the table: the layout has to be rebuilt to go from one
    // column to seven, and only then can the cells be computed.
    t.StatisticsFlags() = SummaryAllStatistics;
    BuildResultLayout();
    ComputeResultTable();
    ASSERT_EQ(t.RowCount, 3);
    ASSERT_EQ(t.ColumnCount, 7);
    EXPECT_EQ(Utf8(t.RowLabels[3]), "Ensemble");
    EXPECT_EQ(Utf8(t.Title), "Questions numériques\r\n");
    // The question list is kept in three places that must agree: the table's own block, the
    // generalised table's choice and the row variables of the multiple tables.
    ASSERT_TRUE(t.compoundBlock);
    EXPECT_EQ(t.compoundBlock->words[0], 2);
    EXPECT_EQ(t.compoundBlock->lists[2], (std::vector<std::int32_t>{a, b}));
    EXPECT_EQ(Generalised().chosen, (std::vector<int>{a, b})) << "the generalised table's choice";
    EXPECT_EQ(MultipleTables().rowVariables, (std::vector<int>{a, b}));
    // Per column: mean, minimum, maximum, count, deviation, sum, part.
    const double expected[3][7] = {
        {2.0, 1.0, 3.0, 3.0, 1.0, 6.0, 6.0 / 21.0},
        {5.0, 4.0, 6.0, 3.0, 1.0, 15.0, 15.0 / 21.0},
        {3.5, 1.0, 6.0, NotCounted, NotCounted, 21.0, 1.0},
    };
    // For A the deviation divides by n - 1: (1 + 0 + 1) / 2 = 1, where dividing by 3 would give
    // 0.816. The whole pools both questions: its mean is 21 / 6 = 3.5, and A's part is 6 / 21.
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 7; j++)
            EXPECT_NEAR(t.ShownValues[i][j], expected[i - 1][j - 1], 1e-9) << i << "," << j;
    EXPECT_EQ(SummaryCellText(3, 7), "100") << "a share of exactly 1";
    EXPECT_EQ(SummaryCellText(3, 4), "-") << "no count for the whole";
    EXPECT_EQ(SummaryCellText(1, 6), "6");
}

TEST_F(SummaryTablesTest, ClosedQuestionsShowTheirMostAndLeastCitedCategories)
{
    ASSERT_TRUE(SetUpSummaryTable(1, TypeListSeries));
    ResultTable& t = *CurrentResult();
    EXPECT_EQ(t.Kind, SummaryClosedKind);
    // 1000 for the type lists plus entry 1; the list's own code, 4000, plays no part in it.
    EXPECT_EQ(t.originTag, 1001);
    ASSERT_EQ(t.RowCount, 2);
    // Non-responses, the first and second most cited categories, then the least cited one.
    ASSERT_EQ(t.ColumnCount, 4);
    EXPECT_EQ(Utf8(t.ColumnHeaders[2]), "Modalité\r\ncitée en n° 1");
    // C: c1 2, c3 1, c2 0 -> first c1, second c3, least c2.
    EXPECT_EQ(Utf8(SummaryCellText(1, 2)), "c1 2");
    EXPECT_EQ(Utf8(SummaryCellText(1, 3)), "c3 1");
    EXPECT_EQ(Utf8(SummaryCellText(1, 4)), "c2 0");
    // M: m2 3, m1 1, m3 0.
    EXPECT_EQ(Utf8(SummaryCellText(2, 2)), "m2 3");
    EXPECT_EQ(Utf8(SummaryCellText(2, 4)), "m3 0");
    EXPECT_EQ(SummaryCellText(1, 1), "0") << "no non-response";
    // The mode is made of two bits, 1 for the count and 2 for the percentage; 3 shows both and 0
    // the label alone. The text is formed when it is asked for, so no recomputation is needed. The
    // share is 2 of 3 observations, 66,7%.
    t.CellContentMode() = 3;
    EXPECT_EQ(Utf8(SummaryCellText(1, 2)), "c1 2=66,7%");
    t.CellContentMode() = 0;
    EXPECT_EQ(Utf8(SummaryCellText(1, 2)), "c1");
}

// The exported text of the numeric and the closed questions' tables keeps
// the row and column titles; out of the table a cell is empty.
TEST_F(SummaryTablesTest, TheTextOfTheTableHoldsItsRowAndColumnTitles)
{
    for (const int entry : {0, 1})
    {
        ASSERT_TRUE(SetUpSummaryTable(entry, TypeListSeries));
        const ResultTable& t = *CurrentResult();
        EXPECT_EQ(t.Kind, entry == 0 ? SummaryNumericKind : SummaryClosedKind);
        ExpectTitlesInTheTableText();
        // Row 0 and column 0 stand for the titles; positions outside the table give an empty text
        // instead of failing.
        EXPECT_EQ(SummaryCellText(0, 1), t.ColumnHeaders[1]);
        EXPECT_EQ(SummaryCellText(1, 0), t.RowLabels[1]);
        EXPECT_EQ(SummaryCellText(t.RowCount + 1, 0), "");
        EXPECT_EQ(SummaryCellText(0, t.ColumnCount + 1), "");
        EXPECT_EQ(SummaryCellText(-1, 1), "");
    }
    // The loop ended with entry 1, so the current table is that of the closed questions.
    EXPECT_EQ(Utf8(SummaryCellText(1, 0)), "C");
    EXPECT_EQ(Utf8(SummaryCellText(2, 0)), "M");
}

TEST_F(SummaryTablesTest, GroupsOpenTheirTablesWithTheirLabelInTheTitle)
{
    grouperec numbers = Entry(3000, "Tableau", {a, b});
    // A group's label becomes a second line of the title, under its name.
    numbers.Libelle.Set("Les deux nombres");
    // The group of numbers is at position 1, hence entry 1 below and the tag 2000 + 1; groups
    // count from 2000 where type lists count from 1000.
    doc.questionnaire.groups = {Entry(2000, "Batterie", {c}), numbers};
    ASSERT_TRUE(SetUpSummaryTable(1, GroupSeries));
    EXPECT_EQ(CurrentResult()->Kind, SummaryNumericKind);
    EXPECT_EQ(CurrentResult()->originTag, 2001);
    EXPECT_EQ(CurrentResult()->Title, "Tableau\r\nLes deux nombres\r\n");
    ASSERT_TRUE(SetUpSummaryTable(0, GroupSeries));
    // With the scale switch off, a group of type 2000 opens as a joined multiple table and not as
    // a summary of statistics.
    EXPECT_EQ(CurrentResult()->Kind, MultipleJoined);
    EXPECT_EQ(CurrentResult()->originTag, 2000);
    EXPECT_FALSE(SetUpSummaryTable(2, GroupSeries)) << "no such entry";
    EXPECT_FALSE(SetUpSummaryTable(-1, TypeListSeries));
}

TEST_F(SummaryTablesTest, NumericSummaryDialogChoosesTheColumns)
{
    ASSERT_TRUE(SetUpSummaryTable(0, TypeListSeries));
    // Clears the other statistics first, so that the two columns expected below come only from the
    // boxes ticked here, whatever the dialog showed on opening.
    Step(
        [](HWND d) {
            for (int id : {NumericMeanCheck, NumericMinMaxCheck, NumericDeviationCheck, NumericPartCheck})
                (void)CheckDlgItem(d, id, 0);
            (void)CheckDlgItem(d, NumericNonResponsesCheck, 1);
            (void)CheckDlgItem(d, NumericSumCheck, 1);
            (void)CheckDlgItem(d, NumericIgnoreRadio, 0);
            (void)CheckDlgItem(d, NumericZeroRadio, 1);
        },
        platform::IDOK);
    // Gives 1 after OK and 0 after Cancel; a table whose kind has no such dialog gives -1, as the
    // closed questions do in the next test.
    ASSERT_EQ(EditSummaryOptions(true), 1);
    ResultTable& t = *CurrentResult();
    // The mask leaves out any other bits kept in the same flags.
    EXPECT_EQ(t.StatisticsFlags() & SummaryAllStatistics, SummaryCountBit | 64);
    EXPECT_EQ(t.NonResponsesAsZero(), 1);
    ASSERT_EQ(t.ColumnCount, 2) << "the table laid out again";
    EXPECT_EQ(t.ColumnHeaders[1], "Effectif");
    EXPECT_EQ(t.ColumnHeaders[2], "Somme");
    // The sum has moved from column 6 to column 2, because only the chosen statistics get columns:
    // 6 + 15 = 21 for the whole.
    EXPECT_EQ(t.ShownValues[3][2], 21.0);
    // Cancel leaves the options.
    Step([](HWND d) { (void)CheckDlgItem(d, NumericMeanCheck, 1); }, platform::IDCANCEL);
    EXPECT_EQ(EditNumericSummary(), 0);
    EXPECT_EQ(t.StatisticsFlags() & SummaryAllStatistics, SummaryCountBit | 64);
}

TEST_F(SummaryTablesTest, CountsDialogWritesCitationsAndPercentages)
{
    ASSERT_TRUE(SetUpSummaryTable(1, TypeListSeries));
    // Filled in by the step while the dialog is open, before the box is cleared, so it tells what
    // the dialog showed on opening.
    bool citations = false;
    Step(
        [&citations](HWND d) {
            citations = IsDlgItemChecked(d, SummaryCitationsCheck) != 0;
            (void)CheckDlgItem(d, SummaryCitationsCheck, 0);
            (void)CheckDlgItem(d, SummaryPercentagesCheck, 1);
        },
        platform::IDOK);
    ASSERT_EQ(EditSummaryOptions(false), 1);
    EXPECT_TRUE(citations) << "counts shown at first";
    // Only the percentage bit is left, so the cell loses its count: "c1 66,7%" instead of "c1
    // 2=66,7%".
    EXPECT_EQ(CurrentResult()->CellContentMode() & 3, 2);
    EXPECT_EQ(Utf8(SummaryCellText(1, 2)), "c1 66,7%");
    // No step is queued because no dialog may open here.
    EXPECT_EQ(EditSummaryOptions(true), -1) << "no test dialog for closed questions";
}

TEST_F(SummaryTablesTest, TwoMeansAreComparedAsRsStudentTest)
{
    // The test with a pooled variance: t = (2 - 5) / sqrt(1/3 + 1/3) = -3.674, with 3 + 3 - 2 = 4
    // degrees of freedom. R returns the three values in the order t, degrees, p.
    const std::vector<double> r = NumbersByR("c(t.test(c(1,2,3), c(4,5,6), var.equal = TRUE)$statistic, "
                                             "t.test(c(1,2,3), c(4,5,6), var.equal = TRUE)$parameter, "
                                             "t.test(c(1,2,3), c(4,5,6), var.equal = TRUE)$p.value)",
                                             std::string(SUITE_OUTPUT_DIR) + "/summary-ttest-r.txt");
    // Stops the test before r[0] to r[2] are read if R gave no result.
    ASSERT_EQ(r.size(), 3u) << "Rscript";
    // The comparison works on the statistics held with each question's counts, so these have to
    // exist first.
    EnsureQuestionCounts();
    ASSERT_NE(QuestionCounts(a), nullptr);
    const MeansStudent s = CompareMeanStatistics(QuestionCounts(a)->stats, QuestionCounts(b)->stats);
    ASSERT_TRUE(s.valid);
    // The sign follows the order of the arguments: A's mean is below B's, so t is negative.
    EXPECT_NEAR(s.t, r[0], 1e-6);
    EXPECT_NEAR(s.t, -3.674235, 1e-6);
    EXPECT_EQ(s.degrees, static_cast<int>(r[1]));
    // The program's Student distribution is the statistics core's
    // approximation: at 4 degrees of freedom within 0.002 of R's.
    EXPECT_NEAR(s.confidence, 1.0 - r[2], 2e-3);

    ASSERT_TRUE(SetUpSummaryTable(0, TypeListSeries));
    const std::string before = CurrentResult()->Notes;
    // The comparison opens the comment editor with its text; only OK lets that text into the
    // table's notes.
    Step(nullptr, platform::IDCANCEL);
    EXPECT_EQ(CompareTwoMeans(a, b), 0);
    EXPECT_EQ(CurrentResult()->Notes, before) << "the comment as it was after Cancel";
    Step(nullptr, platform::IDOK);
    EXPECT_EQ(CompareTwoMeans(a, b), 1);
    const std::string notes = Utf8(CurrentResult()->Notes);
    EXPECT_NE(notes.find("Comparaison des moyennes de 'A' et 'B' :"), std::string::npos) << notes;
    EXPECT_NE(notes.find("t = -3,67"), std::string::npos) << notes;
    // The confidence is also left in the table's statistics, at index 9, as a number and not just
    // as text.
    EXPECT_NEAR(CurrentResult()->Statistics()[9], s.confidence, 1e-12);
}

TEST_F(SummaryTablesTest, MultipleTablesDialogOpensTheChosenTypeList)
{
    std::vector<std::string> names;
    bool shown = false;
    // Two steps for a single call: the first presses the button that leads to the summaries, the
    // second finds the list of types filled and picks from it.
    Step(nullptr, MtFirstKindButton); // "Récapitulatifs"
    Step(
        [&](HWND d) {
            shown = platform::IsWindowVisible(platform::GetDlgItem(d, MtTypeCombo)) != 0;
            for (int k = 0; k < GetComboCount(d, MtTypeCombo); k++)
            {
                std::string text;
                GetComboItemText(d, MtTypeCombo, k, &text);
                names.push_back(text);
            }
            (void)SetComboSelection(d, MtTypeCombo, 1);
        },
        platform::IDOK);
    ASSERT_EQ(EditMultipleTables(), 1);
    EXPECT_TRUE(shown);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(Utf8(names[0]), "Questions numériques");
    // 1000 stands for the series of type lists, not for the code of the chosen list, which is
    // 4000; groupChoice holds the position in the combo box. Together they give the tag 1001
    // checked below.
    EXPECT_EQ(MultipleTables().kind, 1000);
    EXPECT_EQ(MultipleTables().groupChoice, 1);
    MultipleTables().kind = 1000;
    EXPECT_EQ(OnMultipleTableChosen(), 1);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->Kind, SummaryClosedKind);
    EXPECT_EQ(CurrentResult()->originTag, 1001);
    CloseAnalysisWindow();
}

namespace
{

// Records what it is asked to open and answers 1, as if the table had been shown, so that a test
// can check the request without building a table of numbers.
class RecordedNumbersTables : public SummaryNumbersTables
{
public:
    int Open(const grouperec& group, int entry, const std::vector<int>& questions) override
    {
        name = group.Nom.Get();
        opened = entry;
        columns = group.NbColonnes;
        shown = questions;
        return 1;
    }
    std::string name;
    // -1 is also the entry given for a table under no group, so a test that expects it must check
    // the other fields too.
    int opened = -1;
    int columns = 0;
    std::vector<int> shown;
};

} // namespace

TEST_F(SummaryTablesTest, AGroupOfNumbersShownAsAChartOpensATableOfNumbers)
{
    RecordedNumbersTables numbers;
    ScopedService<SummaryNumbersTables> installed{&numbers};
    doc.questionnaire.groups = {Entry(3000, "Nombres", {a, b}, 2)};
    EXPECT_EQ(OpenSummaryTable(0, GroupSeries), 1);
    EXPECT_EQ(numbers.opened, 0);
    EXPECT_EQ(numbers.name, "Nombres");
    EXPECT_EQ(numbers.shown, (std::vector<int>{a, b}));
    // No result table is made on this path; the request goes to the installed service alone.
    EXPECT_EQ(CurrentResult(), nullptr) << "the table of numbers is the analyses' to build";
}

// The summary tables the multiple tables dialog opens are remembered by the
// kind they open: a table of numbers with its questions, its column count
// and its group, which "Relancer" shows again (named while its group still
// holds those questions); a statistics table with its questions, resumed as
// the multiple table of its kind.
TEST_F(SummaryTablesTest, SummaryTablesAreRememberedByTheKindTheyOpenAndResumed)
{
    // Declared before the holder that points to it, so it outlives the holder.
    RecordedNumbersTables numbers;
    ScopedService<SummaryNumbersTables> installed{&numbers};
    grouperec grid = Entry(3000, "Nombres", {a, b}, 2);
    // The column count belongs to the group and has to reach both the service and the history
    // entry.
    grid.NbColonnes = 2;
    doc.questionnaire.groups = {Entry(2000, "Echelles", {c}), grid};
    SurveyAnalysisHistory& history = TheAnalysisHistory();
    // The history is shared; entries left by another test would shift the positions used below.
    history.Clear();
    // 2000 chooses the groups and 1000 the type lists; groupChoice is then the position within
    // that series, here the grid.
    MultipleTables().kind = 2000;
    MultipleTables().groupChoice = 1;
    ASSERT_EQ(OnMultipleTableChosen(), 1);
    MultipleTables().kind = 1000;
    MultipleTables().groupChoice = 0;
    ASSERT_EQ(OnMultipleTableChosen(), 1);
    CloseAnalysisWindow();
    ASSERT_EQ(history.Count(), 2);
    const AnalysisHistoryEntry chart = history.Entry(0);
    EXPECT_EQ(chart.Type(), SummaryNumbersKind);
    // The first list holds the questions, the second the settings of the grid: its column count,
    // then the position of its group.
    ASSERT_EQ(chart.FirstCount(), 2);
    EXPECT_EQ(chart.First(0), a);
    EXPECT_EQ(chart.First(1), b);
    ASSERT_EQ(chart.SecondCount(), 2);
    EXPECT_EQ(chart.Second(0), 2) << "its column count";
    EXPECT_EQ(chart.Second(1), 1) << "its group";
    EXPECT_EQ(history.Entry(1).Type(), SummaryNumericKind);
    EXPECT_EQ(history.Entry(1).FirstCount(), 2);
    EXPECT_EQ(history.Current(), 1);
    EXPECT_TRUE(doc.modified) << "a survey without its file keeps its history until it is saved";
    // The same table again: no other entry, that one current.
    MultipleTables().kind = 2000;
    MultipleTables().groupChoice = 1;
    ASSERT_EQ(OnMultipleTableChosen(), 1);
    // A table equal to one already remembered is not added again; its entry becomes current, so
    // the position goes back from 1 to 0.
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(history.Current(), 0);

    // Clears the record in place: the installed holder still points to this same object.
    numbers = {};
    ASSERT_EQ(ResumeHistoryEntry(0), 1);
    EXPECT_EQ(numbers.opened, 1);
    EXPECT_EQ(numbers.name, "Nombres");
    EXPECT_EQ(numbers.columns, 2);
    EXPECT_EQ(numbers.shown, (std::vector<int>{a, b}));
    // Its group now holds other questions: the same grid, under no group.
    doc.questionnaire.groups[1] = Entry(3000, "Autres", {b, a}, 2);
    // The group at position 1 now holds B, A instead of A, B, which is enough for it no longer to
    // match. The questions and the 2 columns then come from the history entry, with no name and
    // entry -1.
    numbers = {};
    ASSERT_EQ(ResumeHistoryEntry(0), 1);
    EXPECT_EQ(numbers.opened, -1);
    EXPECT_EQ(numbers.name, "");
    EXPECT_EQ(numbers.columns, 2);
    EXPECT_EQ(numbers.shown, (std::vector<int>{a, b}));

    ASSERT_EQ(ResumeHistoryEntry(1), 1);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->Kind, SummaryNumericKind);
    EXPECT_EQ(CurrentResult()->RowCount, 3) << "A, B and the whole";
    // Resuming an entry also makes it the current one.
    EXPECT_EQ(history.Current(), 1);
    CloseAnalysisWindow();
    // Leaves no entry for later tests, whose surveys have other questions.
    history.Clear();
}

// The sample survey's text questions: every selected observation is either
// a non-response or an answer, and the word counts hold together.
using SummaryTextsTest = TabulationFixture;

TEST_F(SummaryTextsTest, TextQuestionsOfTheSampleSurveyAddUpToItsObservations)
{
    QuietOpening quiet;
    OpenSampleSurveyCopy(doc, folder);
    ASSERT_TRUE(doc.surveyOpen);
    AttachSurvey(doc);
    std::vector<int> texts;
    // Gathers the questions of type 6, so the test does not depend on their positions in the
    // sample survey.
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 6)
            texts.push_back(q);
    ASSERT_FALSE(texts.empty());
    FixedTypeLists lists;
    lists.lists = {Entry(2000, "Textes", texts)};
    ScopedService<SummaryTypeLists> installed{&lists};
    ASSERT_TRUE(SetUpSummaryTable(0, TypeListSeries));
    ResultTable& t = *CurrentResult();
    EXPECT_EQ(t.Kind, SummaryTextsKind);
    ASSERT_EQ(t.RowCount, static_cast<int>(texts.size()));
    ASSERT_EQ(t.ColumnCount, 7);
    const double selected = SelectedObservationCount();
    // A survey whose texts were all empty would still satisfy the sums below; this makes sure that
    // at least one row has answers and frequent words.
    bool someAnswer = false;
    for (int i = 1; i <= t.RowCount; i++)
    {
        const double empty = t.ShownValues[i][1], words = t.ShownValues[i][2], distinct = t.ShownValues[i][4];
        EXPECT_EQ(empty + words, selected) << "row " << i;
        EXPECT_LE(distinct, words);
        EXPECT_LE(t.ShownValues[i][5], distinct) << "unique words are distinct words";
        EXPECT_LE(t.ShownValues[i][6], words);
        // Row i belongs to texts[i - 1], as rows count from 1. The counting pass keeps the
        // non-responses at index 5 of its statistics, and the table has to show the same number.
        EXPECT_EQ(QuestionCounts(texts[static_cast<std::size_t>(i - 1)])->stats[5], empty);
        someAnswer = someAnswer || (words > 0 && !SummaryCellText(i, 7).empty());
    }
    EXPECT_TRUE(someAnswer) << "the sample survey's texts are read";
    // Position 0: the comment has to begin with this heading, not merely contain it.
    EXPECT_EQ(t.Notes.find(Fr("Mots les plus fréquents pour chaque question :")), 0u) << t.Notes;
    ExpectTitlesInTheTableText();
    // This fixture is the base one under another name, without the clean-up that SummaryTablesTest
    // adds, so the table is freed here.
    FreeResultTable();
}

// In the analysis window: "Valeurs" opens the numeric summary's dialog, and
// "Comparer" with the two rows marked compares their means.
TEST_F(SummaryTablesTest, TheAnalysisWindowOpensTheSummaryDialogsAndComparesTwoRows)
{
    ASSERT_EQ(OpenSummaryTable(0, TypeListSeries), 1);
    HWND window = AnalysisWindow();
    ASSERT_NE(window, nullptr);
    ResultTable& t = *CurrentResult();
    EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(window, ButtonValues)));
    // A comparison needs two marked rows, and a table just opened has none.
    EXPECT_FALSE(platform::IsWindowEnabled(platform::GetDlgItem(window, ButtonCompare))) << "no rows marked";
    Step([](HWND d) { (void)CheckDlgItem(d, NumericSumCheck, 1); }, platform::IDOK);
    (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonValues, 0);
    // The means shown at first stay ticked, and the box ticked in the step adds the sums.
    EXPECT_EQ(t.ColumnCount, 2) << "means and sums";
    // Marks count from 1 like the rows: 1 is A and 2 is B. They are set directly, not by a click,
    // so the buttons have to be updated by hand before "Comparer" is enabled.
    t.SelectionAxis = SelectionRows;
    t.SelectionMarks[1] = 1;
    t.SelectionMarks[2] = 1;
    UpdateAnalysisButtons(window);
    EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(window, ButtonCompare)));
    Step(nullptr, platform::IDOK); // the comment editor
    (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonCompare, 0);
    EXPECT_NE(Utf8(t.Notes).find("Comparaison des moyennes de 'A' et 'B' :"), std::string::npos) << Utf8(t.Notes);
    CloseAnalysisWindow();
}

// Scale questions summarised together: the comment says the notation they
// share, and says none when their notations differ.
class SummaryScalesTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        MultipleTables() = MultipleTablesState{};
        // S1 and S2 have the same categories and so the same notation; S3 has two others, which
        // gives each test a matching and a differing pair.
        first = AddQuestion({.type = 5, .name = "S1", .categories = "Nul;Bof;Bien", .categoryCount = 3});
        second = AddQuestion({.type = 5, .name = "S2", .categories = "Nul;Bof;Bien", .categoryCount = 3});
        other = AddQuestion({.type = 5, .name = "S3", .categories = "Bas;Haut", .categoryCount = 2});
        Open();
        Append({{1}, {3}, {2}});
        Append({{2}, {3}, {1}});
        // Entry 0 holds the matching pair, entry 1 the differing one.
        lists.lists = {Entry(4000, "Echelles", {first, second}), Entry(4000, "Melange", {first, other})};
    }
    void TearDown() override
    {
        FreeResultTable();
        Generalised().chosen.clear();
        MultipleTables() = MultipleTablesState{};
        TabulationFixture::TearDown();
    }
    int first = 0, second = 0, other = 0;
    FixedTypeLists lists;
    ScopedService<SummaryTypeLists> installedLists{&lists};
};

TEST_F(SummaryScalesTest, TheCommentDescribesTheScaleTheQuestionsShare)
{
    // The notation names the first and last categories with their numbers: 1 for "Nul" and 3 for
    // "Bien".
    const std::string notation = "Les paramètres sont établis sur une notation de 1 (Nul) à 3 (Bien).";
    // Needed for the two group cases: without it a group of type 2000 opens as a joined table. The
    // type lists stay closed summaries even with the switch on.
    MultipleTables().scaleAsNumber = true;
    doc.questionnaire.groups = {Entry(2000, "Batterie", {first, second}), Entry(2000, "Deux", {first, other})};
    struct Case
    {
        int entry, series, kind;
        bool described;
    };
    const Case cases[] = {
        {0, TypeListSeries, SummaryClosedKind, true},
        {1, TypeListSeries, SummaryClosedKind, false},
        {0, GroupSeries, SummaryNumericKind, true},
        {1, GroupSeries, SummaryNumericKind, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << "entry " << k.entry << " series " << k.series);
        ASSERT_TRUE(SetUpSummaryTable(k.entry, k.series));
        EXPECT_EQ(CurrentResult()->Kind, k.kind);
        const std::string notes = Utf8(CurrentResult()->Notes);
        // The line end is part of the search, so the sentence must close its line with nothing
        // added after it.
        EXPECT_EQ(notes.find(notation + "\r\n") != std::string::npos, k.described) << notes;
        // "Bas" belongs to S3; it must stay out of the comment even when S3 is in the table.
        EXPECT_EQ(notes.find("Bas"), std::string::npos) << "no notation of another scale";
    }
}

// Under the preference "aveclibelle" the closed questions' summary titles
// its rows with the item part of their labels.
TEST_F(SummaryTablesTest, ClosedRowsTakeTheItemOfTheirLabelsUnderThePreference)
{
    // The label reads "battery : item"; the part before the colon is the name of the group set up
    // below, the part after it is the title expected for the row.
    doc.Question(c).Libelle.Set("Avis : Couleur");
    doc.Question(m).Libelle.Set("Avis : Marques");
    grouperec battery;
    battery.Type = 2000;
    battery.Nom.Set("Avis");
    doc.questionnaire.groups = {battery};
    // The group lists no questions here; the code in the runtime data is what marks C and M as
    // belonging to a battery.
    doc.runtime[static_cast<std::size_t>(c)].groupCode = 2000;
    doc.runtime[static_cast<std::size_t>(m)].groupCode = 2000;
    // The preference is shared by the whole program, so its value is put back after the loop.
    const int kept = Prefs().aveclibelle;
    for (const int withLabel : {0, 1})
    {
        SCOPED_TRACE(withLabel);
        Prefs().aveclibelle = withLabel;
        // The table is set up again for each value, so the row titles are made under the
        // preference just set: "C" without it, "Couleur" with it.
        ASSERT_TRUE(SetUpSummaryTable(1, TypeListSeries));
        const ResultTable& t = *CurrentResult();
        EXPECT_EQ(t.Kind, SummaryClosedKind);
        EXPECT_EQ(Utf8(t.RowLabels[1]), withLabel ? "Couleur" : "C");
        EXPECT_EQ(Utf8(t.RowLabels[2]), withLabel ? "Marques" : "M");
    }
    Prefs().aveclibelle = kept;
}
