/*
 * Drives the grid with direct calls, window messages and injected clicks, then checks the selected
 * cells, the focus, the sort order and the notifications sent. GridSelectionTest fixes the cell
 * sizes so that a row and column can be turned into a mouse position, and reads the selection back
 * from the cells. GridEditEndTest sends the closing message of an in-place editor without opening
 * one. Both rely on the notification log behind gridtest::Heard() and Codes(), which a test clears
 * when earlier messages would disturb its checks.
 */
#include "GridTestSupport.h"

#include "core/BusyCursor.h"
#include "core/Service.h"

#include <functional>
#include <vector>

namespace
{

using namespace platform;
using gridtest::GridFixture;

class GridSelectionTest : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        // One fixed row and one fixed column leave rows 1 to 5 and columns 1 to 4, so 20 cells can
        // be selected.
        MakeGrid(6, 5, 1, 1);
        ASSERT_TRUE(SizeCells(40, 20));
        grid->SetEditable(false); // a click then selects instead of opening an editor
    }
    // Gives a point inside a cell: (2,3) becomes x = 130, y = 50. It holds as long as the grid is
    // not scrolled and its cells keep the size set above.
    static LPARAM At(int row, int col) { return MAKELPARAM(col * 40 + 10, row * 20 + 10); }
    // The button flag goes with the press but not with the release, as Windows reports the buttons
    // still held after the event.
    void Click(int row, int col, unsigned flags = 0)
    {
        grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | flags, At(row, col));
        grid->SendMessage(WM_LBUTTONUP, flags, At(row, col));
    }
    // Collects row by row, so expected lists must be in that order. Fixed cells are looked at too,
    // so a header selected by mistake would show up.
    std::vector<GridCellID> Selected() const
    {
        std::vector<GridCellID> cells;
        for (int row = 0; row < grid->GetRowCount(); ++row)
            for (int col = 0; col < grid->GetColumnCount(); ++col)
                if (grid->IsCellSelected(row, col))
                    cells.emplace_back(row, col);
        return cells;
    }
};

TEST_F(GridSelectionTest, SelectRangeReplacesAndDeselectClears)
{
    grid->SelectRange(1, 1, 2, 2);
    EXPECT_EQ(Selected().size(), 4u);
    grid->SelectRange(3, 3, 3, 4);
    EXPECT_EQ(Selected(), (std::vector<GridCellID>{{3, 3}, {3, 4}}));
    // With both flags false the range is deselected and the rest of the selection is kept.
    grid->SelectRange(3, 4, 3, 4, false, false);
    EXPECT_EQ(Selected(), (std::vector<GridCellID>{{3, 3}}));
    // Bounds inside the fixed area are raised to the first non-fixed row and column.
    grid->SelectRange(0, 0, 1, 1);
    EXPECT_EQ(Selected(), (std::vector<GridCellID>{{1, 1}}));
    EXPECT_EQ(grid->GetSelectedCellRange(), GridCellRange(1, 1, 1, 1));
}

// Notes how many cells are selected when the wait cursor shows and when it goes.
class SelectionCursor : public BusyCursor
{
public:
    // The function is called again at each Begin and End, so the lists show the selection at those
    // very moments.
    explicit SelectionCursor(const std::function<int()>& count) : count(count) {}
    void Begin() override { atBegin.push_back(count()); }
    void End() override { atEnd.push_back(count()); }
    std::function<int()> count;
    std::vector<int> atBegin, atEnd;
};

TEST_F(GridSelectionTest, TheWaitCursorShowsWhileARangeIsSelected)
{
    SelectionCursor cursor([this] { return static_cast<int>(Selected().size()); });
    // The cursor is declared before its registration, so it outlives it: locals are destroyed in
    // reverse order.
    ScopedService<BusyCursor> use(&cursor);
    grid->SelectRange(1, 1, 2, 2);
    EXPECT_EQ(cursor.atBegin, (std::vector<int>{0})) << "shown before the cells change";
    EXPECT_EQ(cursor.atEnd, (std::vector<int>{4})) << "gone once they are selected";
    grid->SelectRange(1, 1, 1, 1, false, false);
    // The whole list is compared, which also shows that each SelectRange call ends the wait cursor
    // exactly once: 4 cells, then 3 after one is deselected.
    EXPECT_EQ(cursor.atEnd, (std::vector<int>{4, 3}));
    // While selection is disabled nothing happens, the cursor neither.
    grid->EnableSelection(false);
    const std::size_t shown = cursor.atBegin.size();
    grid->SelectRange(1, 1, 3, 3);
    EXPECT_EQ(cursor.atBegin.size(), shown);
}

TEST_F(GridSelectionTest, ClearSelectionLeavesNothing)
{
    grid->SelectAllCells();
    grid->SetFocusCell(2, 2);
    EXPECT_EQ(Selected().size(), 20u);
    grid->ClearSelection();
    EXPECT_TRUE(Selected().empty());
    // Clearing the selection drops the focus cell as well, so code that needs one must set it
    // again.
    EXPECT_FALSE(grid->IsValid(grid->GetFocusCell()));
    EXPECT_EQ(grid->GetSelectedCount(), 0);
}

TEST_F(GridSelectionTest, DisabledSelectionChangesNothing)
{
    grid->EnableSelection(false);
    grid->SelectRange(1, 1, 3, 3);
    grid->SelectAllCells();
    grid->SelectRows(GridCellID(2, 2));
    EXPECT_TRUE(Selected().empty());
    // The state bit is read directly too, so that a selection hidden by the query but still stored
    // would be noticed.
    EXPECT_EQ(grid->GetCellState(2, 2) & GRIDSTATE_SELECTED, 0);
}

TEST_F(GridSelectionTest, FocusCellIsRaisedOutOfTheFixedArea)
{
    const GridCellID previous = grid->SetFocusCell(0, 0);
    // The previous focus cell is returned; a default GridCellID stands for none.
    EXPECT_EQ(previous, GridCellID());
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(1, 1));
    EXPECT_TRUE(grid->GetCellState(1, 1) & GRIDSTATE_FOCUSED);
    grid->SetFocusCell(3, 2);
    EXPECT_FALSE(grid->GetCellState(1, 1) & GRIDSTATE_FOCUSED);
}

TEST_F(GridSelectionTest, ShiftAndCtrlClicks)
{
    Click(1, 1);
    EXPECT_EQ(Selected(), (std::vector<GridCellID>{{1, 1}}));
    // Shift selects the block between the cell clicked first, (1,1), and this one: 2 rows by 3
    // columns.
    Click(2, 3, MK_SHIFT);
    EXPECT_EQ(Selected().size(), 6u); // rows 1-2 by columns 1-3
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(2, 3));
    // Ctrl adds a cell and keeps the rest, 6 + 1 = 7; on a selected cell, as below, it takes that
    // cell away again.
    Click(4, 4, MK_CONTROL);
    EXPECT_EQ(Selected().size(), 7u);
    EXPECT_TRUE(grid->IsCellSelected(4, 4));
    Click(1, 1, MK_CONTROL); // deselects that cell only
    EXPECT_EQ(Selected().size(), 6u);
    EXPECT_FALSE(grid->IsCellSelected(1, 1));
    EXPECT_TRUE(grid->IsCellSelected(2, 3));
}

TEST_F(GridSelectionTest, HeaderClicksSortAndSelect)
{
    grid->SetHeaderSort(true);
    gridtest::Heard().clear();
    Click(0, 2);
    EXPECT_EQ(grid->GetSortColumn(), 2);
    EXPECT_TRUE(grid->GetSortAscending());
    const std::vector<int> codes = Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), GRIDN_COLUMNCLICK), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), NM_CLICK), codes.end());
    // The whole column is selected from the header.
    for (int row = 1; row < 6; ++row)
        EXPECT_TRUE(grid->IsCellSelected(row, 2)) << row;
    // A second click on the same header turns the order round.
    Click(0, 2);
    EXPECT_FALSE(grid->GetSortAscending());
    Click(0, 3);
    EXPECT_EQ(grid->GetSortColumn(), 3);
    // A different column keeps the current direction instead of starting again with ascending.
    EXPECT_FALSE(grid->GetSortAscending());
    // A click in a fixed column selects the row.
    Click(3, 0);
    EXPECT_TRUE(grid->IsCellSelected(3, 1));
    EXPECT_TRUE(grid->IsCellSelected(3, 4));
    EXPECT_FALSE(grid->IsCellSelected(2, 1));
}

TEST_F(GridSelectionTest, ClickSendsItsNotificationsInOrder)
{
    gridtest::Heard().clear();
    Click(2, 2);
    gridtest::Pump();
    // The full list is compared, so a missing, extra or misplaced notification fails. The
    // selection is reported before the click.
    EXPECT_EQ(Codes(), (std::vector<int>{GRIDN_SELCHANGING, GRIDN_SELCHANGED, NM_CLICK}));
    ASSERT_FALSE(gridtest::Heard().empty());
    EXPECT_EQ(gridtest::Heard().back().row, 2);
    EXPECT_EQ(gridtest::Heard().back().column, 2);
}

TEST_F(GridSelectionTest, RightClickOnAHeaderMovesTheFocusIntoTheLine)
{
    grid->SendMessage(WM_RBUTTONUP, 0, At(0, 3));
    // The header cell cannot take the focus, so row 0 is raised to row 1 while the column is kept.
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(1, 3));
    ASSERT_FALSE(Codes().empty());
    EXPECT_EQ(Codes().back(), NM_RCLICK);
    // The cells end at x = 5 * 40 = 200 and y = 6 * 20 = 120, so this point hits none and the
    // notification carries row -1.
    grid->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(290, 190));
    ASSERT_FALSE(gridtest::Heard().empty());
    EXPECT_EQ(gridtest::Heard().back().row, -1);
}

TEST_F(GridSelectionTest, KeyboardMovesTheFocusAndTabStopsAtTheEnd)
{
    grid->SetFocusCell(1, 1);
    struct Case
    {
        unsigned key;
        GridCellID expected;
    };
    // Each case starts where the one before ended, so the order matters. Left and Up stop at the
    // first non-fixed column and row, Tab at the end of row 1 goes on to (2,1), and Page Down
    // reaches the last row.
    const Case cases[] = {
        {VK_RIGHT, {1, 2}}, {VK_DOWN, {2, 2}}, {VK_LEFT, {2, 1}}, {VK_LEFT, {2, 1}},  {VK_UP, {1, 1}},
        {VK_UP, {1, 1}},    {VK_TAB, {1, 2}},  {VK_END, {1, 4}},  {VK_TAB, {2, 1}},   {VK_HOME, {2, 1}},
        {VK_RETURN, {3, 1}}, {VK_NEXT, {5, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        grid->SendMessage(WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(grid->GetFocusCell(), c.expected);
    }
    EXPECT_TRUE(grid->IsCellSelected(5, 1));
    grid->SetFocusCell(5, 4);
    // In the last cell Tab has nowhere to go and does not wrap to the start.
    grid->SendMessage(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(5, 4));
}

TEST_F(GridSelectionTest, EnterIsTakenBeforeTheDialog)
{
    grid->SetFocusCell(1, 2);
    MSG msg;
    msg.hwnd = grid->GetHandle();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    // A true result means that the key is used up, so a dialog does not also take Enter for its
    // default button.
    EXPECT_TRUE(WindowBase::PreTranslateTree(msg));
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(2, 2));
}

TEST_F(GridSelectionTest, ColumnDividerDragResizesDownToZero)
{
    // The divider between columns 1 and 2 in the header row lies at x = 80.
    grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(79, 10));
    // The divider can be caught one pixel to the left of its line.
    EXPECT_EQ(grid->GetMouseMode(), GRIDMOUSE_OVERCOLDIVIDER);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(79, 10));
    EXPECT_EQ(grid->GetMouseMode(), GRIDMOUSE_SIZINGCOL);
    grid->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 10));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(60, 10));
    // The width runs from the column's left edge to the release point, 60 - 40 = 20; it is not the
    // old width less the distance dragged, which would give 40 - 19 = 21.
    EXPECT_EQ(grid->GetColumnWidth(1), 20);
    EXPECT_EQ(grid->GetMouseMode(), GRIDMOUSE_NONE);

    // The narrower column has moved the divider to x = 60, so it is caught at 59 now.
    grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(59, 10));
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(59, 10));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    // The release lies left of the column's own edge, 10 - 40 = -30, and the width stops at zero.
    // No move came before it, so the release itself applies the size.
    EXPECT_EQ(grid->GetColumnWidth(1), 0);
}

TEST_F(GridSelectionTest, InjectedClickReachesTheGrid)
{
    // This click goes through the display's input instead of straight to the window procedure, so
    // it also covers finding the window and cell under the point (130,50).
    HeadlessDisplay::ClickWindow(grid->GetHandle(), Point{3 * 40 + 10, 2 * 20 + 10});
    gridtest::Pump();
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(2, 3));
    EXPECT_TRUE(grid->IsCellSelected(2, 3));
}

} // namespace

namespace
{

using namespace platform;

// Tests what the grid does with the result of an edit, apart from any real editor window.
class GridEditEndTest : public gridtest::GridFixture
{
protected:
    // What an in-place editor sends to the grid when it closes.
    void EditorCloses(int row, int col, const std::string& text, int lastKey)
    {
        GridDispInfo info;
        info.hdr.hwndFrom = nullptr;
        info.hdr.idFrom = GRID_EDIT_ID;
        info.hdr.code = static_cast<UINT>(GRIDN_ENDEDIT);
        info.row = row;
        info.column = col;
        info.mask = 5;
        // The key that closed the editor travels with the text and decides whether the focus moves
        // on.
        info.data = lastKey;
        info.text = text;
        // SendMessage returns after the grid has handled the message, so a pointer to a local is
        // valid throughout.
        grid->SendMessage(WM_NOTIFY, GRID_EDIT_ID, reinterpret_cast<LPARAM>(&info));
    }
};

TEST_F(GridEditEndTest, EditedTextIsStoredAndTabMovesOn)
{
    MakeGrid(4, 4, 1, 1);
    ASSERT_TRUE(grid->SetCellText(1, 1, "ancien"));
    grid->SetFocusCell(1, 1);
    // Storing the old text marked the cell as modified; clearing that leaves the edit as the cause
    // of the later mark.
    grid->SetModified(false);
    gridtest::Heard().clear();
    EditorCloses(1, 1, "nouveau \xC3\xA9t\xC3\xA9", VK_TAB);
    EXPECT_EQ(grid->GetCellText(1, 1), "nouveau \xC3\xA9t\xC3\xA9");
    EXPECT_TRUE(grid->IsModified(1, 1));
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(1, 2));
    ASSERT_FALSE(Codes().empty());
    // The end of the edit is reported before anything that the move to the next cell sends.
    EXPECT_EQ(Codes().front(), GRIDN_ENDEDIT);
}

TEST_F(GridEditEndTest, UnchangedTextSendsNothing)
{
    MakeGrid(4, 4, 1, 1);
    ASSERT_TRUE(grid->SetCellText(1, 1, "m\xC3\xAAme"));
    grid->SetFocusCell(1, 1);
    gridtest::Heard().clear();
    // The text equals the cell's own, so there is nothing to store or report, and Escape leaves
    // the focus where it was.
    EditorCloses(1, 1, "m\xC3\xAAme", VK_ESCAPE);
    EXPECT_EQ(grid->GetCellText(1, 1), "m\xC3\xAAme");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(1, 1));
}

} // namespace
