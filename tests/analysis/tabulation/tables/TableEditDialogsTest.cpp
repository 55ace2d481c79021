/*
 * Runs the dialogs that resize, rename and order the elements of a table, on a headless display
 * and without a user. Step queues an action and a closing command; the function under test then
 * opens its dialog, which consumes the step, and returns 1 after OK and 0 after Cancel. The step
 * must be queued first, because the call comes back only when the dialog has closed. The lambdas
 * may therefore capture locals by reference and the test reads them afterwards. Most of the checks
 * look at the current result, whose labels, cells and row order have to move together.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/DialogSteps.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/tables/CrossTable.h"
#include "analysis/tabulation/tables/TableEditDialogs.h"
#include "analysis/tabulation/windows/TableView.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;
using platform::HWND;

class TableEditDialogsTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        // The display is replaced before the controls are registered and before a dialog opens, so
        // that windows and queued keys go to the headless one.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2;a3", .categoryCount = 3});
        b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
        Open();
        // A by B: a1 (2, 1), a2 (1, 4), a3 (3, 0).
        const int counts[3][2] = {{2, 1}, {1, 4}, {3, 0}};
        // Each count becomes that many records, 11 in all. Row totals are 3, 5 and 3, column
        // totals 6 and 5; the tie between a1 and a3 is what shows a stable order.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                for (int n = 0; n < counts[i][j]; ++n)
                    Append({{static_cast<unsigned char>(i + 1)}, {static_cast<unsigned char>(j + 1)}});
        // The direction outlives the dialog that sets it, so each test starts from descending
        // again.
        OrderDescendingChoice() = true;
    }
    // The cast holds because SetUp installs a HeadlessDisplay.
    platform::HeadlessDisplay& Headless() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    void Step(std::function<void(HWND)> act, int command) { QueueDialogStep(std::move(act), command); }
    // Setting the check state and telling the dialog are separate steps: the message lets the
    // dialog react as it does to a real click.
    static void Click(HWND dialog, int id)
    {
        (void)CheckDlgItem(dialog, id, 1);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    ResultTable& Cross()
    {
        ResultTable& t = OpenCross(a, b);
        t.CellContentMode() = CrossCounts;
        // The content mode changes after OpenCross has built the table, so the cells are computed
        // again to hold plain counts.
        ComputeResultTable();
        return t;
    }
    std::vector<std::string> Rows(const ResultTable& t) const
    {
        std::vector<std::string> rows;
        for (int i = 1; i <= t.RowCount; ++i)
            rows.push_back(Utf8(t.RowLabels[static_cast<std::size_t>(i)]));
        return rows;
    }
    int a = 0, b = 0;
};

TEST_F(TableEditDialogsTest, DimensionsAreStoredOnOkOnly)
{
    ResultTable& t = Cross();
    t.ColumnWidth = 50;
    t.LabelColumnWidth = 80;
    t.HeadingLines() = 2;
    std::string shown;
    // The cancelled run reads the width the dialog opened with, then types new values that must
    // not reach the table.
    Step(
        [&shown](HWND d) {
            (void)GetDlgItemString(d, DimensionsTitleWidth, &shown, 16);
            SetDlgItemString(d, DimensionsColumnWidth, "64");
            SetDlgItemString(d, DimensionsTitleWidth, "120");
            SetDlgItemString(d, DimensionsHeadingLines, "3");
        },
        platform::IDCANCEL);
    EXPECT_EQ(EditTableDimensions(), 0);
    EXPECT_EQ(shown, "80");
    EXPECT_EQ(t.ColumnWidth, 50);
    Step(
        [](HWND d) {
            SetDlgItemString(d, DimensionsColumnWidth, "64");
            SetDlgItemString(d, DimensionsTitleWidth, "120");
            SetDlgItemString(d, DimensionsHeadingLines, "3");
        },
        platform::IDOK);
    EXPECT_EQ(EditTableDimensions(), 1);
    EXPECT_EQ(t.ColumnWidth, 64);
    EXPECT_EQ(t.LabelColumnWidth, 120);
    EXPECT_EQ(t.HeadingLines(), 3);
}

TEST_F(TableEditDialogsTest, RenameStartsFromTheTitleRefusesEmptyAndBreaksLinesOnCtrlEnter)
{
    ResultTable& t = Cross();
    EXPECT_EQ(RenameMarkedElement(), 0) << "nothing marked";
    t.SelectionAxis = SelectionRows;
    t.SelectionMarks[2] = 1;
    std::string first;
    bool openAfterEmpty = false;
    Step(
        [&](HWND d) {
            (void)GetDlgItemString(d, RenameEdit, &first, 64);
            SetDlgItemString(d, RenameEdit, "");
            (void)platform::SendMessage(d, platform::WM_COMMAND, platform::IDOK, 0);
            // OK was sent with an empty title just before, so a window that still exists and is
            // visible means the dialog refused to close.
            openAfterEmpty = platform::IsWindow(d) && platform::IsWindowVisible(d);
            SetDlgItemString(d, RenameEdit, "deux");
            (void)FocusDlgItem(d, RenameEdit);
            // Puts the caret behind the four letters of "deux" with nothing selected, so the keys
            // queued below add to the title instead of replacing it. The closing command is 0: the
            // final Enter ends this dialog.
            SelectEditText(d, RenameEdit, 4, 4);
        },
        0);
    // Ctrl+Enter breaks the line; Enter alone is OK.
    Headless().QueueKey(platform::VK_RETURN, platform::KeyControl);
    Headless().QueueText("x");
    Headless().QueueKey(platform::VK_RETURN);
    ASSERT_EQ(RenameMarkedElement(), 1);
    EXPECT_EQ(Utf8(first), "a2");
    EXPECT_TRUE(openAfterEmpty) << "an empty title is refused";
    EXPECT_EQ(Utf8(t.RowLabels[2]), "deux\r\nx");
}

TEST_F(TableEditDialogsTest, OrderingByTheTotalsOrBySelectedElement)
{
    ResultTable& t = Cross();
    ASSERT_EQ(Rows(t), (std::vector<std::string>{"a1", "a2", "a3", "TOTAL"}));
    // A copy, because ordering rewrites RowOrder and the test compares it with the earlier order.
    const std::vector<int> categories = t.RowOrder;
    // Ascending by the total column: a1 3, a3 3 (kept in that order), a2 5.
    Step([](HWND d) { Click(d, OrderAscending); }, platform::IDOK);
    ASSERT_EQ(OrderTableElements(), 1);
    EXPECT_FALSE(OrderDescendingChoice()) << "the direction is kept";
    EXPECT_EQ(Rows(t), (std::vector<std::string>{"a1", "a3", "a2", "TOTAL"}));
    EXPECT_EQ(t.Cells[2][1], 3.0) << "the cells moved with the titles";
    // Computing again would put the old counts under the new titles if RowOrder had not been
    // sorted along with the labels and cells.
    ComputeResultTable();
    EXPECT_EQ(t.Cells[2][1], 3.0) << "and the categories with them";
    EXPECT_NE(t.RowOrder, categories);
    // A marked row orders the columns: a2 (1, 4) descending puts b2 first.
    ResetTableSelection(t);
    t.SelectionAxis = SelectionRows;
    // Marks follow the displayed position, and after the ascending sort row 3 is a2.
    t.SelectionMarks[3] = 1;
    bool selectedEnabled = false;
    Step(
        [&](HWND d) {
            // Read before anything is clicked: a marked row must make this choice available and
            // already selected.
            selectedEnabled = IsDlgItemEnabled(d, OrderBySelected) != 0 && IsDlgItemChecked(d, OrderBySelected) != 0;
            Click(d, OrderDescending);
        },
        platform::IDOK);
    ASSERT_EQ(OrderTableElements(), 1);
    EXPECT_TRUE(selectedEnabled);
    EXPECT_EQ(Utf8(t.ColumnHeaders[1]), "b2");
    EXPECT_EQ(t.Cells[3][1], 4.0);
    // The total row key orders the columns by their totals: b1 6, b2 5.
    ResetTableSelection(t);
    // No direction is clicked here. Descending is left over from the previous dialog, so b1 with 6
    // comes before b2 with 5.
    Step([](HWND d) { Click(d, OrderByTotalRow); }, platform::IDOK);
    ASSERT_EQ(OrderTableElements(), 1);
    EXPECT_EQ(Utf8(t.ColumnHeaders[1]), "b1");
}

TEST_F(TableEditDialogsTest, AJuxtaposedTableIsOrderedByItsFirstColumnUnlessColumnsAreMarked)
{
    MultipleTablesState& m = MultipleTables();
    // MultipleTables() returns shared state and m refers to it, so it is saved here and put back
    // at the end for the tests that follow.
    const MultipleTablesState kept = m;
    struct Case
    {
        int kind;
        int marked; // the column marked before, 0 none or a row
        int key;    // the column the dialog offers as the marked element
    };
    for (const Case c : {Case{MultipleJuxtaposed, 0, 1}, Case{MultipleBrokenDown, -1, 1}, Case{MultipleJuxtaposed, 2, 2}})
    {
        SCOPED_TRACE(c.kind * 10 + c.marked);
        m = MultipleTablesState{};
        m.kind = c.kind;
        m.rowVariable = a;
        m.columnVariables = {b};
        // Two definitions are given so that the last case has a second column to mark.
        m.columnDefinitions = {EncodeColumnDefinition(b, 1), EncodeColumnDefinition(b, 2)};
        ASSERT_TRUE(SetUpJuxtaposedTable());
        ResultTable& t = *CurrentResult();
        if (c.marked > 0)
            (void)ClickTableElement(t, SelectionColumns, c.marked, false);
        if (c.marked < 0)
            (void)ClickTableElement(t, SelectionRows, 1, false);
        bool offered = false;
        Step([&](HWND d) { offered = IsDlgItemEnabled(d, OrderBySelected) && IsDlgItemChecked(d, OrderBySelected); },
             platform::IDCANCEL);
        (void)OrderTableElements();
        // The dialog was cancelled, yet the selection has changed: opening it replaces a missing
        // mark or a marked row by column 1, while a marked column 2 is kept.
        EXPECT_TRUE(offered);
        EXPECT_EQ(t.SelectionAxis, SelectionColumns);
        EXPECT_EQ(SelectedElementCount(t), 1);
        EXPECT_EQ(t.SelectionMarks[static_cast<std::size_t>(c.key)], 1);
    }
    FreeResultTable();
    m = kept;
}

TEST_F(TableEditDialogsTest, AFlatTableOrdersItsRowsByItsFirstColumn)
{
    ResultTable& t = OpenFlat(a);
    const int rows = t.RowCount;
    // Starts as true, the opposite of what is expected, so a step that does not run makes the test
    // fail.
    bool rankedShown = true;
    Step([&](HWND d) { rankedShown = platform::IsWindowVisible(platform::GetDlgItem(d, OrderByAllCitations)) != 0; },
         platform::IDOK);
    ASSERT_EQ(OrderTableElements(), 1);
    EXPECT_FALSE(rankedShown) << "a closed question has no ranks";
    EXPECT_EQ(t.RowCount, rows);
    // Neighbouring rows are compared in the descending order set in SetUp. The loop ends before
    // the total row, whose larger count would break the order.
    for (int i = 2; i < t.RowCount; ++i)
        EXPECT_GE(t.Cells[i - 1][1], t.Cells[i][1]) << "row " << i;
    EXPECT_EQ(Utf8(t.RowLabels[static_cast<std::size_t>(t.RowCount)]).substr(0, 5), "TOTAL") << "the total stays last";
}

// The table is filled by hand, with index 0 of labels and order reserved for the heading. Keys 2,
// 5, 2, 5 give r2, r4, r1, r3 when descending; sorting that ascending gives r1, r3, r2, r4. The
// total of 14 is the largest key but stays last both times.
TEST_F(TableEditDialogsTest, SortingIsStableAndKeepsTheTotalsWhereTheyAre)
{
    ResultTable t;
    t.Kind = 2;
    t.RowCount = 5;
    t.ColumnCount = 2;
    const double keys[] = {0, 2, 5, 2, 5, 14};
    t.RowLabels = {"", "r1", "r2", "r3", "r4", "T"};
    t.RowOrder = {0, 1, 2, 3, 4, 5};
    for (int i = 1; i <= 5; ++i)
        t.Cells[i][2] = keys[i];
    SortRows(t, true, 2);
    EXPECT_EQ(t.RowLabels, (std::vector<std::string>{"", "r2", "r4", "r1", "r3", "T"}));
    SortRows(t, false, 2);
    EXPECT_EQ(t.RowLabels, (std::vector<std::string>{"", "r1", "r3", "r2", "r4", "T"}))
        << "equal keys keep the order they had";
    EXPECT_EQ(t.Cells[5][2], 14.0);
}
