#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/windows/ChartOptionDialogs.h"
#include "analysis/tabulation/windows/MapDialogs.h"
#include "analysis/tabulation/windows/ResultCharts.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace quorin;

namespace
{

constexpr platform::ColorRef TableViewTestRed = 0x0000FF;  // 0x00BBGGRR
constexpr platform::ColorRef TableViewTestBlue = 0xFF0000;

// Swaps the red and blue bytes, because a ColorRef keeps red lowest while a bitmap pixel keeps it
// at bits 16 to 23. For example 0x00F0D0B0 becomes 0xB0D0F0.
std::uint32_t TableViewTestPixel(platform::ColorRef c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Clips the rectangle to the bitmap before scanning, so a cell partly outside the window is
// searched only where pixels exist. Right and bottom are exclusive, and a rectangle wholly outside
// gives false. The top byte of each pixel is masked off before comparing.
bool TableViewTestHasColour(const platform::Bitmap& bitmap, const platform::Rect& r, platform::ColorRef colour)
{
    for (int y = std::max(0, r.top); y < std::min(r.bottom, bitmap.Height()); y++)
        for (int x = std::max(0, r.left); x < std::min(r.right, bitmap.Width()); x++)
            if ((bitmap.GetPixel(x, y) & 0xFFFFFF) == TableViewTestPixel(colour))
                return true;
    return false;
}

// A chart whose labels sit where the test says, and which remembers the moves.
class TableViewTestCharts : public ResultCharts
{
public:
    // Paints nothing, so a black pixel found at a label's corner cannot come from the chart
    // itself.
    void Draw(platform::DeviceContext&, const ResultTable&, platform::Point) override {}
    // Has a label for every index of the one kind set in labelled. For other kinds it returns
    // false and leaves rect untouched.
    bool LabelRect(const ResultTable&, ChartLabelKind kind, int index, platform::Rect* rect) override
    {
        if (kind != labelled)
            return false;
        *rect = Label(index);
        return true;
    }
    // Records the move without applying it: Label gives the same rectangle afterwards, so a test
    // can compare positions before and after a drop.
    void MoveLabel(ResultTable&, ChartLabelKind kind, int index, platform::Point by) override
    {
        moves.push_back({kind, index, by});
    }
    // Labels are 80 by 20 pixels and 40 apart, so they never overlap. Label(1) covers x 100 to 180
    // and y 60 to 80, Label(2) the same x and y 100 to 120.
    static platform::Rect Label(int index) { return {100, 20 + 40 * index, 180, 40 + 40 * index}; }

    struct Move
    {
        ChartLabelKind kind;
        int index;
        platform::Point by;
    };
    ChartLabelKind labelled = ChartLabelKind::MapRow;
    std::vector<Move> moves;
};

bool TableViewTestIsBlack(const platform::Bitmap& bitmap, int x, int y) { return (bitmap.GetPixel(x, y) & 0xFFFFFF) == 0; }

} // namespace

class TableViewTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        // The order matters: TearDown puts saved[0] back into square -1 and saved[1] into square
        // -5. The painting test finds the first colour on a cell framed above and the second on
        // one framed below.
        for (int square : {-1, -5})
            saved.push_back(ColourOfSquare(square));
        SetColourOfSquare(-1, TableViewTestBlue);
        SetColourOfSquare(-5, TableViewTestRed);
    }
    void TearDown() override
    {
        SetColourOfSquare(-1, saved[0]);
        SetColourOfSquare(-5, saved[1]);
        FreeResultTable();
        TabulationFixture::TearDown();
    }
    // A significant 2 x 2 cross table whose three largest shares are framed.
    ResultTable& FramedCrossTable()
    {
        int a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
        int b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
        Open();
        // Unequal margins: the cells' shares of the chi-square differ (36, 24,
        // 24 and 16 %), so the smallest one stays unframed.
        const int counts[2][2] = {{30, 10}, {10, 50}};
        // Appends 100 records, one per respondent counted above. Answers are category numbers from
        // 1, so i = 1, j = 0 gives ten records answering 2 and 1. The row and column totals are 40
        // and 60, the expected counts 16, 24, 24 and 36, and each cell is off by 14. That gives
        // 196/16 = 12.25 for the first cell against 196/36 = 5.44 for the last, out of about 34.
        for (int i = 0; i < 2; i++)
            for (int j = 0; j < 2; j++)
                for (int n = 0; n < counts[i][j]; n++)
                    Append({{static_cast<unsigned char>(i + 1)}, {static_cast<unsigned char>(j + 1)}});
        ProgramCrossPair(a, b);
        ResultTable& t = NewResultTable(2);
        // The record is looked up by the same pair of questions that was just programmed, so
        // ProgramCrossPair has to come first.
        t.Source = FindCrossRecord(a, b);
        t.StatisticsFlags() = 16;
        t.CellContentMode() = 1;
        t.PercentageBase() = 1;
        t.DisplayFlags() = 8;
        // The layout, the notes and the titles are made last, once the source and the display
        // settings they can depend on are in place.
        BuildResultLayout();
        ResetResultNotes();
        UpdateResultTitles();
        return t;
    }
    // Returns a visible window of the given size that the caller must destroy. The tests use 900
    // by 500 where the whole table should show and 200 by 120 where it must scroll.
    platform::HWND OpenView(int width, int height)
    {
        platform::WNDCLASS viewClass;
        viewClass.lpszClassName = TableViewClass;
        viewClass.lpfnWndProc = TableViewProc;
        // Win32 takes a system colour as a class brush only with 1 added, since 0 would mean no
        // brush.
        viewClass.hbrBackground = static_cast<std::uintptr_t>(platform::COLOR_WINDOW + 1);
        platform::WNDCLASS existing;
        // An earlier test may have left the class registered, and a second registration under the
        // same name would fail.
        if (platform::GetClassInfo(TableViewClass, &existing))
            platform::UnregisterClass(TableViewClass);
        EXPECT_NE(platform::RegisterClass(viewClass), 0);
        platform::HWND view = platform::CreateWindow(TableViewClass, "", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0,
                                                     width, height, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(view, nullptr);
        return view;
    }

    std::vector<platform::ColorRef> saved;
};

TEST_F(TableViewTest, SeparatorStylesByKind)
{
    ResultTable& t = NewResultTable(1);
    struct Case
    {
        int kind;
        int R, C;
        std::vector<int> rows;    // from 1 to R + 1
        std::vector<int> columns; // from 1 to C + 1
        unsigned boundaryColumn;
    };
    // Each list has one entry more than there are rows or columns, because it holds the line
    // before the first one and the line after the last. The first case has 5 rows and so 6 row
    // styles. In the kind 5 case column 2 is flagged and the line after it, the third entry, is 2
    // between two 3s.
    const Case cases[] = {
        {1, 5, 2, {1, 3, 3, 3, 1, 1}, {1, 1, 1}, 0},
        {1, 3, 5, {1, 3, 1, 1}, {1, 1, 2, 1, 1, 1}, 0},
        {2, 4, 4, {1, 3, 3, 1, 1}, {1, 3, 3, 1, 1}, 0},
        {7, 3, 2, {1, 3, 3, 1}, {2, 2, 1}, 0},
        {4, 3, 3, {1, 1, 1, 1}, {1, 3, 1, 1}, 0},
        {5, 3, 4, {1, 3, 1, 1}, {2, 3, 2, 3, 1}, 2},
        {19, 3, 4, {1, 1, 1, 1}, {2, 3, 3, 2, 1}, 0},
        {9, 3, 3, {1, 0, 1, 1}, {1, 0, 1, 1}, 0},
    };
    for (const Case& c : cases)
    {
        // Kind alone would not tell the two kind 1 cases apart; with the column count they read
        // 102 and 105.
        SCOPED_TRACE(c.kind * 100 + c.C);
        t.Kind = c.kind;
        t.RowCount = c.R;
        t.ColumnCount = c.C;
        // One table serves all the cases, so the flag set for kind 5 would otherwise still be
        // there for kinds 19 and 9.
        std::fill(t.ColumnFlags.begin(), t.ColumnFlags.end(), 0u);
        // Columns are numbered from 1, which leaves 0 free to mean that no column is flagged.
        if (c.boundaryColumn)
            t.ColumnFlags[c.boundaryColumn] = 256;
        SeparatorStyles s = SetSeparatorStyles(t);
        // Entry 0 of the styles is unused and skipped, so that entry 1 lines up with the first
        // value expected.
        EXPECT_EQ(std::vector<int>(s.rows.begin() + 1, s.rows.end()), c.rows);
        EXPECT_EQ(std::vector<int>(s.columns.begin() + 1, s.columns.end()), c.columns);
    }
    EXPECT_EQ(HeaderLineCount(6), 3);
    EXPECT_EQ(HeaderLineCount(2), 2);
    EXPECT_FALSE(KindHasCharts(7));
    EXPECT_TRUE(KindHasCharts(2));
    EXPECT_FALSE(KindHasTests(23));
    EXPECT_TRUE(KindHasTests(20));
}

TEST_F(TableViewTest, ScrollPositionsStayInTheRange)
{
    struct Case
    {
        unsigned code;
        int position;
        int thumb;
        int expected;
    };
    // The range is 0 to 20 in each case. A page from 17 or back from 3 would pass the limit and
    // stops on it, a line is one step, and the thumb value counts only for SB_THUMBPOSITION: 12 is
    // taken although the position was 4.
    const Case cases[] = {
        {platform::SB_PAGEDOWN, 20, 0, 20}, // at the end: nothing changes
        {platform::SB_PAGEDOWN, 17, 0, 20},
        {platform::SB_PAGEUP, 3, 0, 0},
        {platform::SB_LINEDOWN, 4, 0, 5},
        {platform::SB_LINEUP, 0, 0, 0},
        {platform::SB_THUMBPOSITION, 4, 12, 12},
        {platform::SB_TOP, 9, 0, 0},
        {platform::SB_BOTTOM, 9, 0, 20},
        {platform::SB_ENDSCROLL, 9, 0, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code * 100 + c.position);
        EXPECT_EQ(ScrolledPosition(c.code, c.position, c.thumb, 0, 20), c.expected);
    }
}

// The steps build on one another, as each click starts from the selection the one before left. The
// last argument tells an adding click (true) from a plain one (false).
TEST_F(TableViewTest, ClicksSelectToggleAndRefuseTheOtherKind)
{
    ResultTable& t = NewResultTable(2);
    t.RowCount = 4;
    t.ColumnCount = 3;
    EXPECT_EQ(ClickTableElement(t, SelectionRows, 2, false), TableClick::Selected);
    EXPECT_EQ(ClickTableElement(t, SelectionRows, 3, true), TableClick::Toggled);
    EXPECT_EQ(SelectedElementCount(t), 2);
    EXPECT_EQ(ClickTableElement(t, SelectionColumns, 1, true), TableClick::Refused) << "a column while rows are selected";
    EXPECT_EQ(SelectedElementCount(t), 2);
    // The refused click must leave both the count and the axis alone, not just report the refusal.
    EXPECT_EQ(t.SelectionAxis, SelectionRows);
    // Rows 2 and 3 are both selected here, so toggling each once more takes the count from 2 to 0.
    EXPECT_EQ(ClickTableElement(t, SelectionRows, 2, true), TableClick::Toggled);
    EXPECT_EQ(ClickTableElement(t, SelectionRows, 3, true), TableClick::Toggled);
    EXPECT_EQ(t.SelectionAxis, 0) << "a count of 0 clears the selection kind";
    EXPECT_EQ(ClickTableElement(t, SelectionColumns, 2, false), TableClick::Selected);
    EXPECT_EQ(ClickTableElement(t, SelectionRows, 1, false), TableClick::Selected) << "a plain click starts again";
    // Rows and columns share one array of marks, indexed by element number. Mark 2 was set for
    // column 2, and left in place it would now read as a selected row 2.
    EXPECT_EQ(t.SelectionMarks[2], 0);
    EXPECT_EQ(ClickTableElement(t, 0, 0, false), TableClick::Cleared);
    EXPECT_EQ(SelectedElementCount(t), 0);
    EXPECT_EQ(ClickTableElement(t, SelectionRows, 9, false), TableClick::Cleared) << "past the last row";
}

TEST_F(TableViewTest, PieSelectsTheFirstElementAndBarsDropIt)
{
    ResultTable& t = NewResultTable(2);
    t.RowCount = 3;
    t.ColumnCount = 3;
    t.ChartType() = 2;
    PrepareChartSelection(t);
    EXPECT_EQ(t.SelectionAxis, SelectionRows);
    EXPECT_EQ(t.SelectionMarks[1], 1);
    // The first row was selected by PrepareChartSelection itself, so leaving the pie takes it away
    // together with the bit that records this.
    t.ChartType() = 6;
    PrepareChartSelection(t);
    EXPECT_EQ(SelectedElementCount(t), 0);
    EXPECT_EQ(t.StateWord & AutomaticSelectionBit, 0u);

    // A selection of the user's survives the change of chart.
    (void)ClickTableElement(t, SelectionColumns, 2, false);
    // Column 2 is already selected, so the pie has no need to choose an element, and going back to
    // bars must find nothing of its own to drop.
    t.ChartType() = 2;
    PrepareChartSelection(t);
    t.ChartType() = 6;
    PrepareChartSelection(t);
    EXPECT_EQ(t.SelectionMarks[2], 1);

    // Flat tables need none.
    t.Kind = 1;
    // Column 2 is still selected from the step above and would make the count 1, so the selection
    // is emptied first.
    ResetTableSelection(t);
    t.ChartType() = 2;
    PrepareChartSelection(t);
    EXPECT_EQ(SelectedElementCount(t), 0);
}

TEST_F(TableViewTest, ViewPaintsFramedCellsAndTheSelectionAtTheirRectangles)
{
    ResultTable& t = FramedCrossTable();
    // The colour checks below rest on this mark: cell (1, 1) holds 30 where 16 are expected, hence
    // framed and above.
    ASSERT_EQ(t.CellMarks[1][1], MarkFramed | MarkAbove);
    platform::HWND view = OpenView(900, 500);
    // A click on the second row's label selects it.
    auto image = platform::RenderWindowImage(view);
    ASSERT_NE(image, nullptr);
    // Index 0 stands for the label, as rows and columns count from 1. This is the label of row 2,
    // and the click goes to its middle.
    const platform::Rect label = ResultCellRect(2, 0);
    const platform::Point inside{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    // A title set by hand before the click, so that the check after it can tell that the click
    // replaced it.
    t.subtitle = "Titre choisi";
    (void)platform::SendMessage(view, platform::WM_LBUTTONDOWN, 0, platform::MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(t.SelectionAxis, SelectionRows);
    EXPECT_EQ(t.SelectionMarks[2], 1);
    EXPECT_EQ(t.subtitle, "") << "the chart's title is made again for the new selection";
    image = platform::RenderWindowImage(view);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(platform::SavePng(*image, std::string(SUITE_OUTPUT_DIR) + "/table_view.png"), platform::ImageError::None);
    EXPECT_TRUE(TableViewTestHasColour(*image, ResultCellRect(1, 1), TableViewTestBlue)) << "framed above";
    EXPECT_TRUE(TableViewTestHasColour(*image, ResultCellRect(1, 2), TableViewTestRed)) << "framed below";
    // This cell has the smallest share, 16 %, so neither frame colour may appear in it.
    EXPECT_FALSE(TableViewTestHasColour(*image, ResultCellRect(2, 2), TableViewTestRed) ||
                 TableViewTestHasColour(*image, ResultCellRect(2, 2), TableViewTestBlue));
    platform::Rect band = ResultCellRect(2, 0);
    EXPECT_EQ(image->GetPixel(band.left + 5, band.top + 1) & 0xFFFFFF, TableViewTestPixel(0x00F0D0B0))
        << "the selection highlight on the selected label";
    platform::Rect other = ResultCellRect(1, 0);
    // Row 1 is probed at the same offset in its own label, which shows that the highlight belongs
    // to the selected row and is not the common label background.
    EXPECT_NE(image->GetPixel(other.left + 5, other.top + 1) & 0xFFFFFF, TableViewTestPixel(0x00F0D0B0));
    platform::DestroyWindow(view);
}

TEST_F(TableViewTest, ScrollingMovesTheDrawingByTheSteps)
{
    FramedCrossTable();
    platform::HWND view = OpenView(200, 120);
    (void)platform::RenderWindowImage(view);
    UpdateTableViewScrollRanges(view);
    int minimum = 0, maximum = 0;
    ASSERT_TRUE(platform::GetScrollRange(view, platform::SB_VERT, &minimum, &maximum));
    // With more than two steps available, the single line down below cannot already be stopped by
    // the end of the range.
    ASSERT_GT(maximum, 2) << "the notes reach below the window";
    const platform::Rect before = ResultCellRect(1, 1);
    (void)platform::SendMessage(view, platform::WM_VSCROLL, platform::SB_LINEDOWN, 0);
    (void)platform::SendMessage(view, platform::WM_HSCROLL, platform::SB_LINEDOWN, 0);
    // The origin is in pixels while scroll positions count steps, so one line down moves it by
    // exactly one step constant. The horizontal message can use SB_LINEDOWN because Win32 gives it
    // the same value as SB_LINERIGHT.
    EXPECT_EQ(TableViewOrigin(view).y, TableViewVerticalStep);
    EXPECT_EQ(TableViewOrigin(view).x, TableViewHorizontalStep);
    (void)platform::RenderWindowImage(view);
    const platform::Rect after = ResultCellRect(1, 1);
    // The drawing moves against the origin: scrolling down raises the cell by the same number of
    // pixels.
    EXPECT_EQ(after.top, before.top - TableViewVerticalStep);
    EXPECT_EQ(after.left, before.left - TableViewHorizontalStep);
    (void)platform::SendMessage(view, platform::WM_VSCROLL, platform::SB_BOTTOM, 0);
    (void)platform::SendMessage(view, platform::WM_VSCROLL, platform::SB_PAGEDOWN, 0);
    EXPECT_EQ(TableViewOrigin(view).y, maximum * TableViewVerticalStep) << "a page-down at the end changes nothing";
    platform::DestroyWindow(view);
}

TEST_F(TableViewTest, DraggingAMapLabelMovesItsFocusRectangleThenTheLabel)
{
    ResultTable& t = FramedCrossTable();
    // Declared before the scoped service that holds its address, so it is destroyed after it.
    TableViewTestCharts charts;
    ScopedService<ResultCharts> installed(&charts);
    t.DisplayForm = 3;
    platform::HWND view = OpenView(900, 500);
    // Label 2 spans (100, 100) to (180, 120). The button goes down at (105, 105), and the later
    // offsets are measured from that point, not from the label's corner.
    const platform::Rect label = TableViewTestCharts::Label(2);
    (void)platform::SendMessage(view, platform::WM_LBUTTONDOWN, 0, platform::MAKELPARAM(label.left + 5, label.top + 5));
    EXPECT_EQ(platform::GetCapture(), view);
    auto image = platform::RenderWindowImage(view);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(TableViewTestIsBlack(*image, label.left, label.top)) << "the dotted focus rectangle";
    EXPECT_FALSE(TableViewTestIsBlack(*image, label.left + 1, label.top));
    // The dots on the right edge are every second pixel counted from the top. The label is 20
    // high, so its last row, 119, lies 19 below the top and falls between dots; the expression
    // steps back by 19 % 2 = 1 to row 118.
    EXPECT_TRUE(TableViewTestIsBlack(*image, label.right - 1, label.bottom - 1 - (label.Height() - 1) % 2));

    (void)platform::SendMessage(view, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(label.left + 25, label.top + 15));
    image = platform::RenderWindowImage(view);
    // The mouse went from (105, 105) to (125, 115), a move of 20 and 10, so the frame's corner is
    // now at (120, 110).
    EXPECT_TRUE(TableViewTestIsBlack(*image, label.left + 20, label.top + 10)) << "moved with the mouse";
    EXPECT_FALSE(TableViewTestIsBlack(*image, label.left, label.top)) << "the old frame repainted away";
    EXPECT_TRUE(charts.moves.empty()) << "the label moves when the button goes up";

    (void)platform::SendMessage(view, platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(label.left + 35, label.top + 20));
    EXPECT_EQ(platform::GetCapture(), nullptr);
    ASSERT_EQ(charts.moves.size(), 1u);
    EXPECT_EQ(charts.moves[0].kind, ChartLabelKind::MapRow);
    EXPECT_EQ(charts.moves[0].index, 2);
    // The chart gets the whole distance from press to release, 35 - 5 and 20 - 5, in one call. The
    // mouse move on the way adds nothing to it.
    EXPECT_EQ(charts.moves[0].by.x, 30);
    EXPECT_EQ(charts.moves[0].by.y, 15);
    image = platform::RenderWindowImage(view);
    EXPECT_FALSE(TableViewTestIsBlack(*image, label.left + 30, label.top + 15)) << "no frame once dropped";
    platform::DestroyWindow(view);
}

TEST_F(TableViewTest, OnlyMapsAndTheTwoCriteriaChartHaveDraggableLabels)
{
    ResultTable& t = FramedCrossTable();
    struct Case
    {
        int form;
        int chartType;
        ChartLabelKind labelled;
        bool drags;
    };
    // In the first case LabelRect refuses MapRow, so the view has to go on and ask for MapColumn.
    // The last two cases do offer a label of some kind, so what stops the drag there is the
    // display form or the chart type.
    const Case cases[] = {
        {3, 0, ChartLabelKind::MapColumn, true}, // a column label when no row label is there
        {1, 15, ChartLabelKind::PointRow, true},
        {1, 6, ChartLabelKind::PointRow, false}, // bars
        {2, 15, ChartLabelKind::MapRow, false},  // a table selects instead
    };
    platform::HWND view = OpenView(900, 500);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.form * 100 + c.chartType);
        // A new recorder for each case, so moves starts empty and its size counts this case's
        // drops alone.
        TableViewTestCharts charts;
        charts.labelled = c.labelled;
        ScopedService<ResultCharts> installed(&charts);
        t.DisplayForm = c.form;
        t.ChartType() = c.chartType;
        const platform::Rect label = TableViewTestCharts::Label(1);
        (void)platform::SendMessage(view, platform::WM_LBUTTONDOWN, 0, platform::MAKELPARAM(label.left + 2, label.top + 2));
        // Capture is what shows a drag in progress, and it must be read before the button goes up,
        // since the release gives it back.
        EXPECT_EQ(platform::GetCapture() == view, c.drags);
        (void)platform::SendMessage(view, platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(label.left + 12, label.top + 2));
        EXPECT_EQ(charts.moves.size(), c.drags ? 1u : 0u);
        if (c.drags)
        {
            ASSERT_FALSE(charts.moves.empty());
            EXPECT_EQ(charts.moves[0].kind, c.labelled);
        }
    }
    // The frame-only stand-in draws no label: nothing to drag.
    FrameOnlyCharts frame;
    // The recorders of the loop are gone by now. The click below lands on (140, 70), the centre of
    // Label(1), where the two dragging cases found their label.
    ScopedService<ResultCharts> standIn(&frame);
    t.DisplayForm = 3;
    (void)platform::SendMessage(view, platform::WM_LBUTTONDOWN, 0, platform::MAKELPARAM(140, 70));
    EXPECT_EQ(platform::GetCapture(), nullptr);
    platform::Rect none;
    EXPECT_FALSE(frame.LabelRect(t, ChartLabelKind::MapRow, 1, &none));
    platform::DestroyWindow(view);
}

namespace
{

// Counts the option dialogs asked for, confirming none.
class TableViewTestChartDialogs : public ChartOptionDialogs
{
public:
    // The comma operator counts the call and then yields false, so the caller sees a dialog that
    // was not confirmed.
    bool EditOptions(ResultTable&) override { return ++options, false; }
    bool EditDimensions(ResultTable&) override { return ++dimensions, false; }
    int options = 0;
    int dimensions = 0;
};

class TableViewTestMapDialogs : public MapDialogs
{
public:
    bool EditOptions(ResultTable&) override { return ++options, false; }
    bool EditDimensions(ResultTable&) override { return ++dimensions, false; }
    int options = 0;
    int dimensions = 0;
};

} // namespace

TEST_F(TableViewTest, DoubleClickOnAChartOrAMapOpensItsOptions)
{
    ResultTable& t = FramedCrossTable();
    TableViewTestCharts charts;
    ScopedService<ResultCharts> drawn(&charts);
    TableViewTestChartDialogs chartDialogs;
    TableViewTestMapDialogs mapDialogs;
    ScopedService<ChartOptionDialogs> chartInstalled(&chartDialogs);
    ScopedService<MapDialogs> mapInstalled(&mapDialogs);
    struct Case
    {
        int form;
        unsigned message;
        int chartOptions;
        int mapOptions;
    };
    // The chart and map rows differ in mouse button too, so the opening of the options is checked
    // for left, right and middle double clicks.
    const Case cases[] = {
        {1, platform::WM_LBUTTONDBLCLK, 1, 0},
        {1, platform::WM_RBUTTONDBLCLK, 1, 0},
        {3, platform::WM_MBUTTONDBLCLK, 0, 1},
        {2, platform::WM_LBUTTONDBLCLK, 0, 0}, // a table lists the cell instead
    };
    platform::HWND view = OpenView(900, 500);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.form);
        // Only the options counters start again for each case. The dimensions counters run on
        // through the loop, so the check that their sum is 0 covers the earlier cases as well.
        chartDialogs.options = mapDialogs.options = 0;
        t.DisplayForm = c.form;
        (void)platform::SendMessage(view, c.message, 0, platform::MAKELPARAM(600, 400));
        EXPECT_EQ(chartDialogs.options, c.chartOptions);
        EXPECT_EQ(mapDialogs.options, c.mapOptions);
        EXPECT_EQ(chartDialogs.dimensions + mapDialogs.dimensions, 0);
    }
    platform::DestroyWindow(view);
}
