/*
 * Drives the calculated selection dialog on a headless display and checks what it shows, what OK
 * accepts and what marks end up in the result table. Opening the dialog blocks, so a test first
 * queues a step that acts on the open dialog and ends it with a command, then calls the selection
 * function, and last compares what the step recorded with the table. The thresholds and the mark
 * count live outside the dialog, so the fixture resets them before each test. The tests share one
 * small table whose counts and specificities can be worked out by hand.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/DialogSteps.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/CalculatedSelection.h"
#include "analysis/tabulation/tables/CalculatedSelectionDialog.h"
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

class CalculatedSelectionDialogTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        // The display has to be in place before a dialog opens on it, and the dialog's child
        // controls need their window classes registered.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        (void)AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
        Open();
        // Both are state shared by the whole program: without the reset, thresholds typed in one
        // test would be the starting values of the next.
        CalculatedThresholds() = CalculatedCriteria{};
        CalculatedMarkCount() = 0;
    }
    platform::HeadlessDisplay& Headless() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    void Step(std::function<void(HWND)> act, int command) { QueueDialogStep(std::move(act), command); }
    // Sent by hand after a test changes a control from code, so that the dialog's handler runs as
    // it would after a user's click. The high word of the parameter stays 0, which is the
    // notification code of a click.
    static void Command(HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    // List items count from 0 and table elements from 1, hence the shift: a selected item 0 is
    // returned as row or column 1.
    static std::vector<int> Selected(HWND dialog)
    {
        std::vector<int> lines;
        for (int i = 0; i < GetListCount(dialog, CalculatedList); ++i)
            if (IsListItemSelected(dialog, CalculatedList, i) > 0)
                lines.push_back(i + 1);
        return lines;
    }
    static std::string Text(HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 256);
        return text;
    }
    // The current result: [[10, 30], [30, 30]] with its totals, rows r1 and r2.
    ResultTable& Table(int kind = 2)
    {
        ResultTable& t = NewResultTable(kind);
        t.RowCount = 3;
        t.ColumnCount = 3;
        const double cells[2][2] = {{10, 30}, {30, 30}};
        // The totals below are built by addition, so the cells must start from zero even when one
        // test asks for the table several times. Row 1 then gets 10 + 30 = 40, row 2 gets 60, and
        // the corner 100.
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                t.Cells[i][j] = 0;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
            {
                t.Cells[i + 1][j + 1] = cells[i][j];
                t.Cells[i + 1][3] += cells[i][j];
                t.Cells[3][j + 1] += cells[i][j];
                t.Cells[3][3] += cells[i][j];
            }
        // Four entries for three lines, because index 0 is not a table line. The total line keeps
        // an empty label.
        t.RowLabels.assign(4, "");
        t.RowLabels[1] = "r1";
        t.RowLabels[2] = "r2";
        t.ColumnHeaders.assign(4, "");
        t.ColumnHeaders[1] = "c1";
        t.ColumnHeaders[2] = "c2";
        ResetTableSelection(t);
        return t;
    }
};

// A row is selected when it falls below at least one of the checked thresholds. With 50 and 1,5,
// row 1 comes in through its count (40 < 50) and row 2 through its specificity (1.25 < 1.5), so
// both are marked although neither fails both tests.
TEST_F(CalculatedSelectionDialogTest, SelectMarksByCountBySpecificityOrByBoth)
{
    struct Case
    {
        bool byCount;
        const char* count;
        bool bySpecificity;
        const char* specificity;
        std::vector<int> rows;
    };
    // Rows: counts 40 and 60, specificities 1.6 and 1.25.
    const Case cases[] = {
        {false, "", true, "1,5", {2}},
        {true, "50", false, "", {1}},
        {true, "50", true, "1,5", {1, 2}},
        {true, "-3", false, "", {}}, // a negative count reads as 0
    };
    for (const Case& c : cases)
    {
        ResultTable& t = Table();
        std::vector<int> lines;
        std::string label;
        bool okEnabled = false;
        // The step runs inside the SelectByCalculation call below, so the locals it captures by
        // reference are still alive when it fills them.
        Step(
            [&](HWND d) {
                (void)CheckDlgItem(d, CalculatedCountCheck, c.byCount ? 1 : 0);
                Command(d, CalculatedCountCheck);
                (void)CheckDlgItem(d, CalculatedSpecificityCheck, c.bySpecificity ? 1 : 0);
                Command(d, CalculatedSpecificityCheck);
                SetDlgItemString(d, CalculatedCountEdit, c.count);
                if (*c.specificity)
                    SetDlgItemString(d, CalculatedSpecificityEdit, c.specificity);
                Command(d, CalculatedSelectButton);
                lines = Selected(d);
                label = Text(d, CalculatedCountLabel);
                okEnabled = IsDlgItemEnabled(d, platform::IDOK) != 0;
            },
            platform::IDOK);
        const int end = SelectByCalculation(OfferRows | OfferColumns | OfferCountThreshold |
                                            OfferSpecificityThreshold | ForDeletion);
        EXPECT_EQ(lines, c.rows) << c.count << " / " << c.specificity;
        EXPECT_EQ(label, SelectionCountText(static_cast<int>(c.rows.size())));
        EXPECT_EQ(okEnabled, !c.rows.empty()) << "OK needs a selected line";
        if (c.rows.empty())
            continue; // OK was disabled: nothing accepted
        EXPECT_EQ(end, 1);
        EXPECT_EQ(CalculatedMarkCount(), static_cast<int>(c.rows.size()));
        EXPECT_EQ(t.SelectionAxis, SelectionRows);
        // Both rows are compared, not just the expected ones, so a mark set on a row outside the
        // selection fails too.
        for (int i = 1; i <= 2; ++i)
            EXPECT_EQ(t.SelectionMarks[static_cast<std::size_t>(i)],
                      std::count(c.rows.begin(), c.rows.end(), i) ? 1 : 0);
    }
    EXPECT_EQ(CalculatedThresholds().countThreshold, 0) << "the last count read is kept";
}

// One snapshot of the dialog is taken per mode and the snapshots are compared after the dialogs
// have closed. Each is cancelled, so the calls return 0 and the table is only read.
TEST_F(CalculatedSelectionDialogTest, TheModeChoosesCaptionAxesAndThresholds)
{
    struct Seen
    {
        std::string caption;
        bool axes, count, specificity, select;
        std::vector<std::string> lines;
    };
    // Visibility of one control stands for each option: the columns radio for the choice of axis,
    // the two edits for the thresholds, the button for the selection by calculation.
    auto look = [](HWND d) {
        char caption[128] = "";
        (void)platform::GetWindowText(d, caption, sizeof caption);
        Seen s{caption,
               platform::IsWindowVisible(platform::GetDlgItem(d, CalculatedColumnsRadio)) != 0,
               platform::IsWindowVisible(platform::GetDlgItem(d, CalculatedCountEdit)) != 0,
               platform::IsWindowVisible(platform::GetDlgItem(d, CalculatedSpecificityEdit)) != 0,
               platform::IsWindowVisible(platform::GetDlgItem(d, CalculatedSelectButton)) != 0,
               {}};
        for (int i = 0; i < GetListCount(d, CalculatedList); ++i)
        {
            std::string line;
            GetListItemText(d, CalculatedList, i, &line);
            s.lines.push_back(line);
        }
        return s;
    };
    (void)Table();
    Seen deletion{}, regroup{}, columns{}, flat{};
    Step([&](HWND d) { deletion = look(d); }, platform::IDCANCEL);
    EXPECT_EQ(SelectByCalculation(CalculatedSelectionModeFor(2, true)), 0);
    // Two looks in one dialog: the first on rows, the second after the switch to columns, which
    // refills the list. The column lines carry their specificity, while the row lines of this mode
    // show the count alone.
    Step(
        [&](HWND d) {
            regroup = look(d);
            (void)CheckDlgItem(d, CalculatedColumnsRadio, 1);
            Command(d, CalculatedColumnsRadio);
            columns = look(d);
        },
        platform::IDCANCEL);
    EXPECT_EQ(SelectByCalculation(CalculatedSelectionModeFor(2, false)), 0);
    EXPECT_FALSE(LastDialogOk());
    EXPECT_EQ(Utf8(deletion.caption), "Supprimer des lignes / colonnes");
    EXPECT_EQ(Utf8(regroup.caption), "Regrouper des lignes / colonnes");
    EXPECT_TRUE(deletion.axes && deletion.count && deletion.specificity && deletion.select);
    EXPECT_TRUE(regroup.axes && regroup.count && regroup.select);
    EXPECT_FALSE(regroup.specificity);
    EXPECT_EQ(deletion.lines, (std::vector<std::string>{"r1                         (40, 1,60)",
                                                        "r2                         (60, 1,25)"}));
    EXPECT_EQ(regroup.lines, (std::vector<std::string>{"r1                         (40)",
                                                       "r2                         (60)"}));
    EXPECT_EQ(columns.lines, (std::vector<std::string>{"c1                         (40, 1,60)",
                                                       "c2                         (60, 1,25)"}));
    // A flat table: rows only, its specificity unknown.
    (void)Table(1);
    Step([&](HWND d) { flat = look(d); }, platform::IDCANCEL);
    EXPECT_EQ(SelectByCalculation(CalculatedSelectionModeFor(1, true)), 0);
    EXPECT_FALSE(flat.axes);
    EXPECT_FALSE(flat.specificity);
    const ResultTable& t = *CurrentResult();
    // Kind 1 takes its count from the column before the last, here column 2 of 3, which gives 30
    // for row 1. The dash replaces the specificity that this kind lacks.
    EXPECT_EQ(CalculatedElementLine(t, 1, 1, true), "r1                         (30, -)");
    // These two kinds offer no calculated selection, which is told by a mode of 0.
    EXPECT_EQ(CalculatedSelectionModeFor(12, true), 0);
    EXPECT_EQ(CalculatedSelectionModeFor(13, false), 0);
}

// Column 2 is marked before the dialog opens and column 1 is chosen in it. OK merges the two,
// while the mark count covers just the column chosen in the dialog.
TEST_F(CalculatedSelectionDialogTest, OkAddsToTheMarksAlreadyThereAndZeroClearsTheList)
{
    ResultTable& t = Table();
    t.SelectionAxis = SelectionColumns;
    t.SelectionMarks[2] = 1;
    // Starts non-empty so that the check for an empty list below fails if the step never ran.
    std::vector<int> afterClear{-1};
    Step(
        [&](HWND d) {
            (void)CheckDlgItem(d, CalculatedColumnsRadio, 1);
            Command(d, CalculatedColumnsRadio);
            (void)SelectListItems(d, CalculatedList, 0, true);
            (void)SelectListItems(d, CalculatedList, 1, true);
            Command(d, CalculatedClearButton);
            afterClear = Selected(d);
            (void)SelectListItems(d, CalculatedList, 0, true);
            // The list's command follows the last selection so that the dialog takes it into
            // account before OK is sent.
            Command(d, CalculatedList);
        },
        platform::IDOK);
    ASSERT_EQ(SelectByCalculation(CalculatedSelectionModeFor(2, false)), 1);
    EXPECT_TRUE(afterClear.empty());
    EXPECT_EQ(CalculatedMarkCount(), 1);
    EXPECT_EQ(t.SelectionAxis, SelectionColumns);
    EXPECT_EQ(t.SelectionMarks[1], 1);
    EXPECT_EQ(t.SelectionMarks[2], 1) << "marks already there stay";
}
