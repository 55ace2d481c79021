// Auto-scrolling while selecting, cursors, system colours, Tab in a dialog and
// creation failures of the grid.
#include "tests/ui/grid/GridTestSupport.h"

#include "platform/controls/Button.h"
#include "platform/controls/StandardControls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Resources.h"
#include "platform/win/SystemMetrics.h"
#include "tests/support/LoadStretch.h"

#include <chrono>
#include <thread>

using namespace platform;

namespace
{

constexpr UINT_PTR kAutoScrollTimer = 513;

// 50 rows of 20 pixels and 12 columns of 40 under a fixed row and column, in 300 x 200.
class GridInputTest : public gridtest::GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        MakeGrid(50, 12, 1, 1);
        ASSERT_TRUE(SizeCells(40, 20));
        grid->UpdateScrollBars();
        grid->SetEditable(false); // a click then selects
    }
    void TearDown() override
    {
        ClipCursor(nullptr);
        GridFixture::TearDown();
    }
    static LPARAM At(int x, int y) { return MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)); }
    void CursorAt(int x, int y) const
    {
        Point point{x, y};
        ASSERT_TRUE(ClientToScreen(grid->GetHandle(), &point));
        SetCursorPos(point.x, point.y);
    }
    unsigned CursorId() const { return GetCursorId(GetCursor()); }
};

TEST_F(GridInputTest, DraggingBelowTheGridScrollsDownAndExtendsTheSelection)
{
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(50, 50)); // cell (2, 1)
    ASSERT_EQ(grid->GetMouseMode(), GRIDMOUSE_SELECTCELLS);
    CursorAt(50, 260);
    for (int tick = 0; tick < 15; ++tick)
        grid->SendMessage(WM_TIMER, kAutoScrollTimer, 0);
    // Fifteen steps down from row 2: the focus reached row 17 and the view followed it.
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(17, 1));
    EXPECT_GT(grid->GetScrollPosition(SB_VERT), 0);
    EXPECT_TRUE(grid->IsCellVisible(17, 1));
    const GridCellRange selected = grid->GetSelectedCellRange();
    EXPECT_EQ(selected.minRow, 2);
    EXPECT_GE(selected.maxRow, 17);
    // The x of the cursor was kept: the selection stays in column 1.
    EXPECT_EQ(selected.minCol, 1);
    EXPECT_EQ(selected.maxCol, 1);
    grid->SendMessage(WM_LBUTTONUP, 0, At(50, 190));
}

TEST_F(GridInputTest, EachEdgeScrollsItsWay)
{
    struct Case
    {
        const char* what;
        Point cursor;
        int bar;
        bool forward;
    };
    const Case cases[] = {
        {"below", {100, 230}, SB_VERT, true},
        {"above the cells", {100, 5}, SB_VERT, false},
        {"right", {330, 100}, SB_HORZ, true},
        {"left of the cells", {10, 100}, SB_HORZ, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Start from the middle of the table so that every direction can move.
        ASSERT_TRUE(grid->SetScrollPosition(SB_VERT, 200));
        ASSERT_TRUE(grid->SetScrollPosition(SB_HORZ, 120));
        const GridCellID start = grid->CellFromPoint(Point{100, 100});
        ASSERT_TRUE(grid->IsValid(start));
        grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100));
        const int before = grid->GetScrollPosition(c.bar);
        CursorAt(c.cursor.x, c.cursor.y);
        for (int tick = 0; tick < 8; ++tick)
            grid->SendMessage(WM_TIMER, kAutoScrollTimer, 0);
        const int after = grid->GetScrollPosition(c.bar);
        if (c.forward)
            EXPECT_GT(after, before);
        else
            EXPECT_LT(after, before);
        // The other direction did not move.
        const int other = c.bar == SB_VERT ? SB_HORZ : SB_VERT;
        EXPECT_EQ(grid->GetScrollPosition(other), c.bar == SB_VERT ? 120 : 200);
        EXPECT_TRUE(grid->IsCellSelected(start.row, start.col));
        EXPECT_GT(grid->GetSelectedCount(), 1);
        grid->SendMessage(WM_LBUTTONUP, 0, At(100, 100));
    }
}

TEST_F(GridInputTest, CursorInsideTheCellsDoesNotScroll)
{
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100));
    CursorAt(120, 120);
    grid->SendMessage(WM_TIMER, kAutoScrollTimer, 0);
    EXPECT_EQ(grid->GetScrollPosition(SB_VERT), 0);
    EXPECT_EQ(grid->GetScrollPosition(SB_HORZ), 0);
    // Another timer of the window is not the auto-scroll.
    CursorAt(50, 260);
    grid->SendMessage(WM_TIMER, kAutoScrollTimer + 1, 0);
    EXPECT_EQ(grid->GetScrollPosition(SB_VERT), 0);
    grid->SendMessage(WM_LBUTTONUP, 0, At(100, 100));
}

TEST_F(GridInputTest, TheTimerRunsFromButtonDownToButtonUp)
{
    auto pumpFor = [](int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end)
        {
            gridtest::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(50, 50));
    CursorAt(50, 260);
    const auto end = std::chrono::steady_clock::now() + testsupport::Stretched(std::chrono::seconds(30));
    while (grid->GetScrollPosition(SB_VERT) == 0 && std::chrono::steady_clock::now() < end)
        pumpFor(20);
    EXPECT_GT(grid->GetScrollPosition(SB_VERT), 0);
    grid->SendMessage(WM_LBUTTONUP, 0, At(50, 190));
    pumpFor(40); // a tick already due may still come
    const int stopped = grid->GetScrollPosition(SB_VERT);
    pumpFor(150);
    EXPECT_EQ(grid->GetScrollPosition(SB_VERT), stopped);
}

TEST_F(GridInputTest, SizingConfinesTheMouseUntilTheButtonIsUp)
{
    // The divider between columns 1 and 2 in the header row lies at x = 80.
    grid->SendMessage(WM_MOUSEMOVE, 0, At(79, 10));
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(79, 10));
    ASSERT_EQ(grid->GetMouseMode(), GRIDMOUSE_SIZINGCOL);
    Rect clip;
    ASSERT_TRUE(GetClipCursor(&clip));
    Point left{40, 0};
    ASSERT_TRUE(ClientToScreen(grid->GetHandle(), &left));
    EXPECT_EQ(clip.left, left.x); // column 1 starts at x = 40 and may go down to width 0
    grid->SendMessage(WM_LBUTTONUP, 0, At(60, 10));
    EXPECT_EQ(grid->GetColumnWidth(1), 20);
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_LT(clip.left, left.x);
}

TEST_F(GridInputTest, ANarrowLastColumnIsGrabbedAtTheEnd)
{
    MakeGrid(4, 4, 1, 1);
    for (int col = 0; col < 4; ++col)
        ASSERT_TRUE(grid->SetColumnWidth(col, col == 3 ? 1 : 40));
    // Column 3 spans x = 120 only; x = 119, at the right edge of column 2, is also within
    // reach of the end of the cells, and there the narrow last column wins.
    grid->SendMessage(WM_MOUSEMOVE, 0, At(119, 10));
    ASSERT_EQ(grid->GetMouseMode(), GRIDMOUSE_OVERCOLDIVIDER);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(119, 10));
    grid->SendMessage(WM_LBUTTONUP, 0, At(150, 10));
    EXPECT_EQ(grid->GetColumnWidth(3), 30);
    EXPECT_EQ(grid->GetColumnWidth(2), 40);
}

TEST_F(GridInputTest, ANarrowLastRowIsGrabbedAtTheEnd)
{
    MakeGrid(4, 4, 1, 1);
    ASSERT_TRUE(SizeCells(40, 20));
    ASSERT_TRUE(grid->SetRowHeight(3, 1));
    // Row 3 spans y = 60 only; y = 59, at the bottom edge of row 2, is within reach of it too.
    grid->SendMessage(WM_MOUSEMOVE, 0, At(10, 59));
    ASSERT_EQ(grid->GetMouseMode(), GRIDMOUSE_OVERROWDIVIDER);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 59));
    grid->SendMessage(WM_LBUTTONUP, 0, At(10, 90));
    EXPECT_EQ(grid->GetRowHeight(3), 30);
    EXPECT_EQ(grid->GetRowHeight(2), 20);
}

// A cell that shows a hand over itself.
class HandCell : public GridCell
{
public:
    bool OnSetCursor() override
    {
        SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_HAND)));
        return true;
    }
};

TEST_F(GridInputTest, SetCursorFollowsTheMouseMode)
{
    ASSERT_TRUE(grid->ReplaceCellClass(3, 3, &MakeGridCell<HandCell>));
    struct Case
    {
        const char* what;
        Point hover;    // where the mouse moved last (sets the mode)
        unsigned hit;   // the hit code of WM_SETCURSOR
        unsigned expected;
    };
    const Case cases[] = {
        {"over a column divider", {79, 10}, HTCLIENT, IDC_SIZEWE},
        {"over a row divider", {10, 39}, HTCLIENT, IDC_SIZENS},
        {"over a body cell", {100, 50}, HTCLIENT, IDC_ARROW},
        {"over a cell with its own cursor", {130, 70}, HTCLIENT, IDC_HAND},
        {"outside the cells", {290, 190}, HTCLIENT, IDC_ARROW},
        {"on the frame", {79, 10}, static_cast<unsigned>(HTVSCROLL), IDC_WAIT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        grid->SendMessage(WM_MOUSEMOVE, 0, At(c.hover.x, c.hover.y));
        CursorAt(c.hover.x, c.hover.y);
        SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_WAIT)));
        const LRESULT handled = grid->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(grid->GetHandle()),
                                                  MAKELPARAM(c.hit, WM_MOUSEMOVE));
        EXPECT_EQ(CursorId(), c.expected);
        EXPECT_EQ(handled != 0, c.hit == HTCLIENT);
    }
}

TEST_F(GridInputTest, VirtualGridShowsTheArrow)
{
    grid->SetVirtualMode(true);
    grid->SendMessage(WM_MOUSEMOVE, 0, At(100, 50));
    CursorAt(100, 50);
    SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_WAIT)));
    EXPECT_NE(grid->SendMessage(WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
    EXPECT_EQ(CursorId(), IDC_ARROW);
}

// Sets system colours for one test and puts the previous ones back.
class SystemColours
{
public:
    SystemColours() : window(GetSysColor(COLOR_WINDOW)), face(GetSysColor(COLOR_BTNFACE)),
                      shadow(GetSysColor(COLOR_BTNSHADOW))
    {
    }
    ~SystemColours()
    {
        SetSysColor(COLOR_WINDOW, window);
        SetSysColor(COLOR_BTNFACE, face);
        SetSysColor(COLOR_BTNSHADOW, shadow);
    }
    SystemColours(const SystemColours&) = delete;
    SystemColours& operator=(const SystemColours&) = delete;

private:
    ColorRef window;
    ColorRef face;
    ColorRef shadow;
};

TEST_F(GridInputTest, DefaultColoursFollowTheSystemColours)
{
    SystemColours restore;
    const ColorRef chosen = 0x00A0C0; // the user's own colour for the fixed rows
    grid->GetDefaultCell(true, false)->SetBackColour(chosen);
    SetSysColor(COLOR_WINDOW, 0x102030);
    SetSysColor(COLOR_BTNFACE, 0x405060);
    SetSysColor(COLOR_BTNSHADOW, 0x708090);
    grid->SendMessage(WM_SYSCOLORCHANGE, 0, 0);
    struct Case
    {
        const char* what;
        ColorRef actual;
        ColorRef expected;
    };
    const Case first[] = {
        {"normal cells", grid->GetDefaultCell(false, false)->GetBackColour(), 0x102030},
        {"fixed columns", grid->GetDefaultCell(false, true)->GetBackColour(), 0x405060},
        {"corner", grid->GetDefaultCell(true, true)->GetBackColour(), 0x405060},
        {"fixed rows keep the chosen colour", grid->GetDefaultCell(true, false)->GetBackColour(), chosen},
        {"outside the cells", grid->GetGridBkColour(), 0x708090},
    };
    for (const Case& c : first)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.actual, c.expected);
    }

    // A second change follows from the new colours; a background set by the user stays.
    grid->SetGridBkColour(0x111111);
    SetSysColor(COLOR_WINDOW, 0x203040);
    SetSysColor(COLOR_BTNSHADOW, 0x8090A0);
    grid->SendMessage(WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(grid->GetDefaultCell(false, false)->GetBackColour(), 0x203040u);
    EXPECT_EQ(grid->GetDefaultCell(false, true)->GetBackColour(), 0x405060u);
    EXPECT_EQ(grid->GetGridBkColour(), 0x111111u);
}

TEST_F(GridInputTest, CreationFailuresAreAnswersNotExceptions)
{
    EXPECT_TRUE(GridCtrl::RegisterWindowClass());
    EXPECT_TRUE(GridCtrl::RegisterWindowClass()); // already known: still true

    GridCtrl orphan(3, 3);
    EXPECT_FALSE(orphan.Create(Rect{0, 0, 50, 50}, nullptr, 5)); // a child needs a parent
    EXPECT_EQ(orphan.GetHandle(), nullptr);

    HWND gone = CreateWindowEx(0, "GridTestParent", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    EXPECT_FALSE(orphan.Create(Rect{0, 0, 50, 50}, gone, 5));

    // Twice on one object: the second is refused, the first window stays.
    EXPECT_FALSE(grid->Create(Rect{0, 0, 50, 50}, parent, 78));
    EXPECT_TRUE(IsWindow(grid->GetHandle()));

    GridCtrl unbound;
    EXPECT_FALSE(unbound.SubclassDlgItem(4242, parent)); // no such item
    EXPECT_FALSE(unbound.SubclassDlgItem(77, parent));   // already a grid's window
    EXPECT_EQ(unbound.GetHandle(), nullptr);
    // An unbound grid still answers its model.
    EXPECT_TRUE(unbound.SetRowCount(2));
    EXPECT_EQ(unbound.GetRowCount(), 2);
}

// A dialog holding a grid between two buttons, driven like an application's loop.
class GridDialogTest : public ::testing::Test
{
protected:
    static constexpr int kBefore = 201;
    static constexpr int kGrid = 202;
    static constexpr int kAfter = 203;
    void SetUp() override
    {
        ASSERT_TRUE(RegisterStandardControls());
        ASSERT_TRUE(GridCtrl::RegisterWindowClass());
        static const DialogItemTemplate items[] = {
            {ButtonClassName, "Avant", kBefore, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 5, 5, 50, 14},
            {"GridCtrl", "", kGrid, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 5, 25, 150, 80},
            {ButtonClassName, "Apr\xE8s", kAfter, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 5, 110, 50, 14},
        };
        static DialogTemplate dialog;
        dialog.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        dialog.cx = 170;
        dialog.cy = 130;
        dialog.caption = "Grille";
        dialog.items = items;
        dialog.itemCount = static_cast<int>(std::size(items));
        window = CreateDialogIndirectParam(nullptr, &dialog, nullptr, nullptr, 0);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(grid.SubclassDlgItem(kGrid, window));
        ASSERT_TRUE(grid.SetRowCount(3));
        ASSERT_TRUE(grid.SetColumnCount(3));
        ASSERT_TRUE(grid.SetFixedRowCount(1));
        ASSERT_TRUE(grid.SetFixedColumnCount(1));
        grid.SetEditable(false);
        SetFocus(grid.GetHandle());
    }
    void TearDown() override
    {
        grid.DestroyWindow();
        DestroyWindow(window);
        Run();
    }
    void Run() const
    {
        MSG msg;
        for (int i = 0; i < 2000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
        {
            if (WindowBase::PreTranslateTree(msg) || (window && IsWindow(window) && IsDialogMessage(window, &msg)))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The shift key stays down until the key was handled.
    void Press(UINT key, bool shift = false) const
    {
        if (shift)
            InjectKey(VK_SHIFT, true);
        InjectKey(key, true);
        InjectKey(key, false);
        Run();
        if (shift)
            InjectKey(VK_SHIFT, false);
        Run();
    }
    HWND window = nullptr;
    GridCtrl grid;
};

TEST_F(GridDialogTest, TabMovesThroughTheCellsThenLeavesTheGrid)
{
    grid.SetFocusCell(1, 1);
    Press(VK_TAB);
    EXPECT_EQ(grid.GetFocusCell(), GridCellID(1, 2));
    EXPECT_EQ(GetFocus(), grid.GetHandle());
    Press(VK_TAB);
    EXPECT_EQ(grid.GetFocusCell(), GridCellID(2, 1));
    Press(VK_TAB);
    EXPECT_EQ(grid.GetFocusCell(), GridCellID(2, 2));
    // The last cell: the focus cell stays and the dialog moves on.
    Press(VK_TAB);
    EXPECT_EQ(grid.GetFocusCell(), GridCellID(2, 2));
    EXPECT_EQ(GetFocus(), GetDlgItem(window, kAfter));
}

TEST_F(GridDialogTest, ShiftTabInTheFirstCellGoesBack)
{
    grid.SetFocusCell(1, 2);
    Press(VK_TAB, true);
    EXPECT_EQ(grid.GetFocusCell(), GridCellID(1, 1));
    EXPECT_EQ(GetFocus(), grid.GetHandle());
    Press(VK_TAB, true);
    EXPECT_EQ(grid.GetFocusCell(), GridCellID(1, 1));
    EXPECT_EQ(GetFocus(), GetDlgItem(window, kBefore));
}

TEST_F(GridDialogTest, AGridThatLeavesTabToTheDialog)
{
    grid.SetHandleTabKey(false);
    grid.SetFocusCell(1, 1);
    Press(VK_TAB);
    EXPECT_EQ(grid.GetFocusCell(), GridCellID(1, 1));
    EXPECT_EQ(GetFocus(), GetDlgItem(window, kAfter));
}

} // namespace
