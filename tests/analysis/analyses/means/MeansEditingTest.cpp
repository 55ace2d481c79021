/*
 * Builds one table of means from ten known observations, then merges, sorts, deletes or compares
 * its rows and columns. SetUp stores the questions and observations, has the table computed and
 * keeps it in t. An edit or report works on the selection held in that table, so Mark has to run
 * before it. Questions put by a modal dialog are answered by a step queued beforehand on the
 * headless display. Where cell values depend on changed data or on another cell content,
 * ComputeResultTable runs before they are read.
 */
#include "tests/analysis/analyses/means/MeansFixture.h"

#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansComparison.h"
#include "analysis/analyses/means/MeansComputation.h"
#include "analysis/analyses/means/MeansEditing.h"
#include "analysis/analyses/means/MeansLayout.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/tables/TableEditDialogs.h"
#include "analysis/tabulation/windows/TableView.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cmath>
#include <limits>

using namespace quorin;

namespace
{

// Stands for "no answer" in the rows below, as in R; Number turns it into the missing value the
// survey stores.
constexpr double NA = std::numeric_limits<double>::quiet_NaN();

} // namespace

// The table functions work on the current result rather than on a parameter, so t points at that
// same table and sees the edits made in place. The pointer is not owned here: the fixture's
// TearDown frees the table.
class MeansEditingTest : public MeansFixture
{
protected:
    // The data set of the R references: G (0 no answer, c1 .. c3) by V1 and V2.
    void SetUp() override
    {
        MeansFixture::SetUp();
        // The headless display has to be in place before controls are registered and before
        // Headless() casts the current display to that type.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        g = AddQuestion({.type = 1, .name = "G", .categories = "c1;c2;c3", .categoryCount = 3});
        v1 = AddQuestion({.type = 4, .name = "V1", .categoryCount = 1});
        v2 = AddQuestion({.type = 4, .name = "V2", .categoryCount = 1});
        // Open follows the last AddQuestion and precedes the first Append, which takes the record
        // size and field offsets from the document.
        Open();
        // Columns are G, V1 and V2. The two NA values make the V2 counts differ from the V1
        // counts, and the last row, with G = 0, gives the table its non-response row.
        const double rows[][3] = {{1, 4, 10}, {1, 6, NA}, {1, 5, 12}, {2, 8, 15}, {2, 9, 11},
                                  {2, 7, 14}, {2, 10, NA}, {3, 3, 9},  {3, 2, 8},  {0, 6, 13}};
        for (const auto& r : rows)
            Append({{static_cast<unsigned char>(r[0])}, Number(r[1]), Number(r[2])});
        ChosenQuestions().MeansRowQuestion = g;
        ChosenQuestions().CriteriaList = {v1, v2};
        ChosenQuestions().CriteriaCount = 2;
        ASSERT_EQ(BuildCategoryMeansTable(), 1);
        t = CurrentResult();
        ASSERT_NE(t, nullptr);
        // Row 1 is the non-response, rows 2 to 4 are c1 to c3 and row 5 is the total; the tests
        // address rows by these numbers.
        ASSERT_EQ(t->RowCount, 5);
    }
    void Mark(int axis, std::vector<int> elements)
    {
        // Earlier marks have to go first, since a test may call Mark several times on the same
        // table and the sets would otherwise add up.
        ResetTableSelection(*t);
        t->SelectionAxis = axis;
        for (int i : elements)
            t->SelectionMarks[static_cast<std::size_t>(i)] = 1;
    }
    std::vector<std::string> Labels()
    {
        // Labels are stored from index 1, so the loop runs from 1 to RowCount inclusive.
        std::vector<std::string> labels;
        for (int r = 1; r <= t->RowCount; r++)
            labels.push_back(Utf8(t->RowLabels[static_cast<std::size_t>(r)]));
        return labels;
    }
    std::string Report() { return Utf8(MeansComparisonText()); }
    platform::HeadlessDisplay& Headless() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // The name dialog of the merge: what it starts with, then the name typed and OK (or cancel).
    void AnswerMergeName(const std::string& name, int command, std::string* shown)
    {
        // The step runs later, while the dialog is open, so name and command are captured by
        // value. The string behind shown must still exist then.
        Headless().QueueStep([name, command, shown] {
            platform::HWND dialog = platform::GetActiveWindow();
            if (shown != nullptr)
                (void)GetDlgItemString(dialog, RenameEdit, shown, 600);
            // The name is typed even when the command is a cancel, which lets a test show that a
            // typed name is dropped.
            SetDlgItemString(dialog, RenameEdit, name);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(command), 0);
        });
    }

    int g = -1, v1 = -1, v2 = -1;
    ResultTable* t = nullptr;
};

TEST_F(MeansEditingTest, MergingTwoCategoriesGivesTheMeanAndDeviationOfTheirUnion)
{
    Mark(SelectionRows, {2, 4}); // c1 and c3
    // Cancelled, the name dialog leaves the table as it was.
    AnswerMergeName("ignored", platform::IDCANCEL, nullptr);
    // The marks set above are not set again before the second call, so this also relies on a
    // cancelled merge keeping the selection.
    EXPECT_EQ(GroupSelectedMeansRows(), 0);
    EXPECT_EQ(t->RowCount, 5);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Non réponse", "c1", "c2", "c3", "TOTAL"}));
    // A non-empty start value tells an empty edit field apart from a step that never ran.
    std::string shown = "not asked";
    AnswerMergeName("c1 ou c3", platform::IDOK, &shown);
    ASSERT_EQ(GroupSelectedMeansRows(), 1);
    EXPECT_EQ(shown, "") << "a merge's name starts empty";
    ASSERT_EQ(t->RowCount, 4);
    // The merged row stands where the first marked row stood, and c2 moves down from row 3 to row
    // 3 of a shorter table, just before the total.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Non réponse", "c1 ou c3", "c2", "TOTAL"}));
    struct Case
    {
        int content;
        int column;
        double expected;
    };
    // R: u <- c(v[g == 1], v[g == 3]); mean(u, na.rm = TRUE); sd(u, na.rm = TRUE)
    const Case cases[] = {
        {ShowMeans, 1, 4},
        {ShowDeviations, 1, 1.5811388300841898},
        {ShowMeans, 2, 9.75},
        {ShowDeviations, 2, 1.707825127659933},
        {ShowCounts, 2, 4},
    };
    // For V1 the union is 4, 6, 5, 3, 2: mean 20 / 5 = 4, squared deviations 10, so the deviation
    // is sqrt(10 / 4) = 1.58. For V2 it is 10, 12, 9, 8, the missing value left out: 39 / 4 = 9.75
    // from 4 counts.
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.content * 10 + k.column);
        t->CellContentMode() = k.content;
        ComputeResultTable();
        EXPECT_NEAR(t->ShownValues[2][k.column], k.expected, k.expected * 1e-9);
    }
    // The merged row took c3's category.
    EXPECT_EQ(t->RowOrder[3], 2);
    // Row 2 is the merged row and holds 3, while c2 in row 3 keeps its own 2.
    EXPECT_EQ(t->RowOrder[2], 3);
}

TEST_F(MeansEditingTest, SortingRowsTwiceInOneDirectionChangesNothing)
{
    struct Case
    {
        bool descending;
        std::vector<std::string> order;
    };
    // Means of V1: non-response 6, c1 5, c2 8.5, c3 2.5; the total stays last.
    const Case cases[] = {
        {true, {"c2", "Non réponse", "c1", "c3", "TOTAL"}},
        {false, {"c3", "c1", "Non réponse", "c2", "TOTAL"}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.descending);
        // The second argument is the column sorted by, here V1.
        SortMeansRows(k.descending, 1);
        ComputeResultTable();
        EXPECT_EQ(Labels(), k.order);
        // The same direction again must keep the order; a sort that toggled would reverse it here.
        SortMeansRows(k.descending, 1);
        ComputeResultTable();
        EXPECT_EQ(Labels(), k.order);
    }
    // The last case was ascending, so row 1 is now c3 with (3 + 2) / 2 = 2.5. A sort that moved
    // just the labels would show another category's mean here.
    EXPECT_NEAR(t->ShownValues[1][1], 2.5, 1e-12) << "the sums moved with the rows";
}

TEST_F(MeansEditingTest, DeletingACriterionRemovesItFromTheChosenCriteria)
{
    Mark(SelectionColumns, {1});
    DeleteSelectedMeansRowsOrColumns();
    ASSERT_EQ(t->ColumnCount, 1);
    EXPECT_EQ(Utf8(t->ColumnHeaders[1]), "V2");
    // The choice of questions has to shrink with the table, so that list, count and columns still
    // agree.
    EXPECT_EQ(ChosenQuestions().CriteriaList, std::vector<int>{v2});
    EXPECT_EQ(ChosenQuestions().CriteriaCount, 1);
    // The last row is the total: the eight V2 answers add up to 92, and 92 / 8 = 11.5.
    EXPECT_NEAR(t->ShownValues[t->RowCount][1], 11.5, 1e-12);
}

TEST_F(MeansEditingTest, ComparisonReports)
{
    struct Case
    {
        // One marked row is compared with the total, several rows with one another, and two
        // columns within each category.
        int axis;
        std::vector<int> marked;
        // Fragments are searched for instead of the full text. The criterion name is padded to 40
        // characters, hence the 38 spaces after V1. For c1 against c3 on V2, means 11 and 8.5 with
        // variances 1 and 0.25 over 2 values each give 2.5 / sqrt(0.5 + 0.125) = 3.16.
        std::vector<std::string> pieces;
    };
    // t from R as in the table tests: divisor-n variances,
    // c2 vs all (V1) 2.6171196129510683; c1 vs c3 (V2) 3.1622776601683791;
    // V1 vs V2 within c2 4.2796950211065523.
    const Case cases[] = {
        {SelectionRows, {3}, {"Comparaison des moyennes des modalités 'c2' et 'TOTAL' : \r\n\r\n",
                              "'V1" + std::string(38, ' ') + "' : 8,50 / 6,00\tLa diff. ", "(t = 2,62, 1-p = "}},
        {SelectionRows, {2, 3, 4}, {"des modalités 'c1' et 'c3'", "(t = 3,16, "}},
        {SelectionColumns, {1, 2}, {"Comparaison des moyennes pour 'V1' et 'V2' :\r\n\r\n", "'c2' : 8,50 / 13,33\t",
                                    "(t = 4,28, "}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.marked.size());
        Mark(k.axis, k.marked);
        const std::string report = Report();
        for (const std::string& piece : k.pieces)
            EXPECT_NE(report.find(piece), std::string::npos) << piece << "\n" << report;
    }
    Mark(SelectionRows, {});
    EXPECT_EQ(Report(), "") << "nothing marked, no report";
}

TEST_F(MeansEditingTest, ACertainDifferenceShowsAboveNinetyNineNinetyNine)
{
    // c1 against c2 on V1, 1000 values each, far apart: 1 - p rounds to 100.
    CurrentSettings().percentDecimals = 2;
    // The record is changed in place through a reference, which saves appending two thousand
    // observations; ComputeResultTable then has to run so that the table follows the new values.
    CategoryMeansRecord& m = *CurrentCategoryMeans();
    m.P[2][0] = 1000;
    m.P[2][1] = 0;
    m.S[2][1] = 1000;
    m.Q[2][1] = 1001;
    m.P[3][0] = 1000;
    m.P[3][1] = 0;
    m.S[3][1] = 100000;
    m.Q[3][1] = 10000001;
    ComputeResultTable();
    Mark(SelectionRows, {2, 3});
    const std::string report = Report();
    // With two decimals a plain rounding would print 100,00%, claiming certainty; the report must
    // give the bound instead.
    EXPECT_NE(report.find("1-p = >99,99%)"), std::string::npos) << report;
    CurrentSettings().percentDecimals = 1;
}
