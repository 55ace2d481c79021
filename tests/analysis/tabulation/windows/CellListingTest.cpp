/*
 * Checks that listing a table cell picks out the observations that cell counts, under a title
 * naming the cell's categories. The path under test has three stages: codes are collected for the
 * whole document, PrepareCellListing chooses a cell and returns its title, and IsCellMember then
 * answers for that cell. Other tests go through ListCellObservations or a real double-click
 * message, with a recording listing and queued dialog answers in place of a user. The result
 * table, the collected codes with their stale flag and the multiple-tables state outlive single
 * calls, so the tests set or reset them in a fixed order.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/RecordingBriefListing.h"
#include "tests/analysis/tabulation/DialogSteps.h"

#include "analysis/document/listing/BriefListing.h"
#include "analysis/tabulation/windows/CellListing.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tabulation/tables/TableEditDialogs.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace quorin;

// Leaves the observations in the fixture's doc and the table as the current result, which is why
// Members takes no argument and some tests ignore the reference CrossTable returns.
class CellListingTest : public TabulationFixture
{
protected:
    // GoogleTest calls this even when an ASSERT has ended the test early, so a table still current
    // is freed here before the base fixture takes down its own part.
    void TearDown() override
    {
        FreeResultTable();
        TabulationFixture::TearDown();
    }
    // A (a1, a2) by B (b1, b2) with the counts 3, 1 / 2, 4.
    ResultTable& CrossTable()
    {
        // Questions are declared before Open and observations appended after it, an order each
        // test that builds its own data keeps as well.
        int a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
        int b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
        Open();
        const int counts[2][2] = {{3, 1}, {2, 4}};
        // Appends one observation per unit of each count, with category codes starting at 1: i =
        // 1, j = 0 adds two observations coded 2 and 1, for a2 and b1. The document ends up with 3
        // + 1 + 2 + 4 = 10.
        for (int i = 0; i < 2; i++)
            for (int j = 0; j < 2; j++)
                for (int n = 0; n < counts[i][j]; n++)
                    Append({{static_cast<unsigned char>(i + 1)}, {static_cast<unsigned char>(j + 1)}});
        // The pair is programmed once the data is in and before FindCrossRecord looks up its
        // record, which the table then uses as its source.
        ProgramCrossPair(a, b);
        ResultTable& t = NewResultTable(2);
        t.Source = FindCrossRecord(a, b);
        t.CellContentMode() = 1;
        BuildResultLayout();
        UpdateResultTitles();
        return t;
    }
    // Counts the members of the cell last given to PrepareCellListing, so that call has to come
    // first. It tests each observation afresh, which makes the result independent of the number
    // stored in the table.
    int Members()
    {
        int members = 0;
        for (int i = 0; i < doc.observationCount; i++)
            members += IsCellMember(i) ? 1 : 0;
        return members;
    }
};

TEST_F(CellListingTest, ACrossCellListsTheObservationsItCounts)
{
    ResultTable& t = CrossTable();
    // One collection serves all four cells below; PrepareCellListing then just moves from cell to
    // cell over the same codes.
    ASSERT_TRUE(CollectAllCellMembers(doc));
    // One code a side for single questions.
    EXPECT_EQ(TheObservationCellCodes().rows.size(), static_cast<std::size_t>(doc.observationCount));
    EXPECT_EQ(TheObservationCellCodes().columns.size(), static_cast<std::size_t>(doc.observationCount));
    for (int i = 1; i <= 2; i++)
        for (int j = 1; j <= 2; j++)
        {
            const std::string title = Utf8(PrepareCellListing(t, i, j));
            EXPECT_EQ(title, "Observations telles que A = 'a" + std::to_string(i) + "' et B = 'b" + std::to_string(j) + "'");
            EXPECT_EQ(Members(), static_cast<int>(t.Cells[i][j])) << i << "," << j;
        }
}

TEST_F(CellListingTest, AFlatCellOfARankColumnListsThatRankOnly)
{
    // Answers are stored in rank order with 0 for an unused rank. B has code 2, so it stands
    // second in the first observation and first in the other two: 2 members at rank 1, 1 at rank
    // 2, none at rank 3 and 3 over all ranks.
    int q = AddQuestion({.type = 3, .name = "R", .categories = "A;B;C", .categoryCount = 3, .maxAnswers = 3});
    Open();
    Append({{1, 2, 3}});
    Append({{2, 1, 0}});
    Append({{2, 0, 0}});
    ResultTable& t = NewResultTable(1);
    t.Source = QuestionCounts(q);
    BuildResultLayout();
    // Two columns for each of the three ranks plus two for all ranks together make 8. The cases
    // below rely on this layout: columns 1 and 2 share rank 1, 3 and 4 rank 2, while 7 and 8 carry
    // no rank suffix.
    ASSERT_EQ(t.ColumnCount, 8);
    ASSERT_TRUE(CollectAllCellMembers(doc));
    // Up to three answers per observation need three row slots each, against the single one of a
    // single-answer question.
    EXPECT_EQ(TheObservationCellCodes().rowSlots, 3);
    struct Case
    {
        int column;
        const char* suffix;
        int members; // of category B
    };
    // The row is taken from RowOrder rather than written as 2, so the test doesn't assume that
    // rows stand in category order.
    const int rowB = t.RowOrder[2];
    const Case cases[] = {
        {1, " (au rang 1)", 2}, {2, " (au rang 1)", 2}, {3, " (au rang 2)", 1}, {4, " (au rang 2)", 1},
        {5, " (au rang 3)", 0}, {7, "", 3}, {8, "", 3},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Utf8(PrepareCellListing(t, rowB, c.column)), std::string("Observations telles que R = 'B'") + c.suffix)
            << c.column;
        EXPECT_EQ(Members(), c.members) << c.column;
    }
}

TEST_F(CellListingTest, TheWalkGoesByColumnThenRowAndRestartsAtEitherEnd)
{
    ResultTable& t = CrossTable();
    int row = 1, column = 1;
    // Starting from (1, 1), the column moves fastest; stepping past (2, 2) wraps round to (1, 1).
    const std::pair<int, int> forward[] = {{1, 2}, {2, 1}, {2, 2}, {1, 1}};
    for (auto [r, c] : forward)
    {
        StepListedCell(t, 1, row, column);
        EXPECT_EQ(std::make_pair(row, column), std::make_pair(r, c));
    }
    // Stepping back from the first cell stays on the first cell instead of wrapping to (2, 2).
    StepListedCell(t, -1, row, column);
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(1, 1)) << "before the first cell";
    row = 2;
    column = 1;
    StepListedCell(t, -1, row, column);
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(1, 2));
}

TEST_F(CellListingTest, ADoubleClickOnTheViewListsTheCellAndMovesOn)
{
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    ASSERT_TRUE(platform::RegisterStandardControls());
    CrossTable();
    RecordingBriefListing listing;
    // Each listing shown takes one answer: 1 moves to the next cell and 0 ends the walk. Starting
    // at (1, 2), the three answers give the cells (1, 2), (2, 1) and (2, 2).
    listing.answers = {1, 1, 0};
    ScopedService<BriefListing> installed(&listing);
    platform::WNDCLASS viewClass;
    viewClass.lpszClassName = TableViewClass;
    viewClass.lpfnWndProc = TableViewProc;
    viewClass.style = platform::CS_DBLCLKS;
    // Registering a class name that is already taken fails, so an earlier registration is removed
    // first and the window gets the class described here.
    platform::WNDCLASS existing;
    if (platform::GetClassInfo(TableViewClass, &existing))
        platform::UnregisterClass(TableViewClass);
    ASSERT_NE(platform::RegisterClass(viewClass), 0);
    platform::HWND view = platform::CreateWindow(TableViewClass, "", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0,
                                                 800, 400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(platform::RenderWindowImage(view), nullptr);
    // Marks the codes as out of date, so the double-click has to collect them again before
    // listing; the last check sees the flag cleared.
    CellCodesStale() = true;
    // The click is aimed at the middle of the cell for a1 and b2, which holds 1 observation.
    // SendMessage returns after the window procedure has finished, so the whole walk is recorded
    // before the window is destroyed.
    const platform::Rect cell = ResultCellRect(1, 2);
    (void)platform::SendMessage(view, platform::WM_LBUTTONDBLCLK, 0,
                                platform::MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    platform::DestroyWindow(view);
    ASSERT_EQ(listing.titles.size(), 3u);
    EXPECT_EQ(Utf8(listing.titles[0]), "Observations telles que A = 'a1' et B = 'b2'");
    EXPECT_EQ(Utf8(listing.titles[1]), "Observations telles que A = 'a2' et B = 'b1'");
    EXPECT_EQ(Utf8(listing.titles[2]), "Observations telles que A = 'a2' et B = 'b2'");
    EXPECT_EQ(listing.counts, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(listing.modes, (std::vector<int>(3, BriefListingSteps))) << "the listing offers the steps";
    EXPECT_FALSE(CellCodesStale());
}

TEST_F(CellListingTest, WithOneElementSelectedOrNoListingNothingIsShown)
{
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    ASSERT_TRUE(platform::RegisterStandardControls());
    ResultTable& t = CrossTable();
    RecordingBriefListing listing;
    {
        ScopedService<BriefListing> installed(&listing);
        ASSERT_EQ(ClickTableElement(t, SelectionRows, 1, false), TableClick::Selected);
        // With a row selected the call opens a dialog instead of a listing, so its cancelling
        // answer must be queued beforehand.
        QueueDialogStep(nullptr, platform::IDCANCEL);
        EXPECT_EQ(ListCellObservations(0, 0), 0);
        // Clears the selection so that the second call, made once the scoped service has ended,
        // meets the absence of a listing and not the rename dialog.
        ResetTableSelection(t);
    }
    EXPECT_EQ(ListCellObservations(0, 0), 0);
    EXPECT_TRUE(listing.titles.empty());
}

TEST_F(CellListingTest, ADoubleClickWithOneElementSelectedRenamesIt)
{
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    ASSERT_TRUE(platform::RegisterStandardControls());
    ResultTable& t = CrossTable();
    RecordingBriefListing listing;
    ScopedService<BriefListing> installed(&listing);
    struct Case
    {
        int axis;
        int index;
    };
    for (const Case c : {Case{SelectionRows, 2}, Case{SelectionColumns, 1}})
    {
        SCOPED_TRACE(c.axis);
        ASSERT_EQ(ClickTableElement(t, c.axis, c.index, false), TableClick::Selected);
        std::string shown;
        QueueDialogStep(
            [&shown](platform::HWND d) {
                (void)GetDlgItemString(d, RenameEdit, &shown, 64);
                SetDlgItemString(d, RenameEdit, "renamed");
            },
            platform::IDOK);
        // The same cell (1, 1) is clicked in both cases, yet row 2 and column 1 get renamed: the
        // selection decides, not the place clicked.
        const platform::Rect cell = ResultCellRect(1, 1);
        EXPECT_EQ(ListCellObservations(cell.left + 2, cell.top + 2), 0);
        const std::string& label = c.axis == SelectionRows ? t.RowLabels[static_cast<std::size_t>(c.index)]
                                                           : t.ColumnHeaders[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(Utf8(shown), c.axis == SelectionRows ? "a2" : "b1");
        EXPECT_EQ(Utf8(label), "renamed");
    }
    EXPECT_TRUE(listing.titles.empty()) << "a rename lists nothing";
}

TEST_F(CellListingTest, ADoubleClickOnATableOfCountsOpensItsDialogAgain)
{
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    ASSERT_TRUE(platform::RegisterStandardControls());
    CrossTable();
    ResultTable& counts = NewResultTable(15);
    ASSERT_EQ(counts.Kind, 15);
    RecordingBriefListing listing;
    ScopedService<BriefListing> installed(&listing);
    bool opened = false;
    // The flag is set from inside the dialog step, so it proves the dialog really opened; a return
    // of 0 alone would look the same if nothing had happened.
    QueueDialogStep([&opened](platform::HWND d) { opened = d != nullptr; }, platform::IDCANCEL);
    EXPECT_EQ(ListCellObservations(0, 0), 0);
    EXPECT_TRUE(opened) << "the table of counts' dialog";
    EXPECT_TRUE(listing.titles.empty());
}

TEST_F(CellListingTest, ACellOfAJoinedJuxtaposedOrBrokenDownTableListsTheObservationsItCounts)
{
    const int a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    const int b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2;b3", .categoryCount = 3});
    const int m = AddQuestion({.type = 2, .name = "M", .categories = "m1;m2", .categoryCount = 2, .maxAnswers = 2});
    Open();
    // A alternates, B cycles through three categories, and M depends on i % 4: 0 gives m1, 1 gives
    // both m2 and m1, 2 and 3 give m2. Observations 1, 5 and 9 therefore belong to two categories
    // of M, so 12 observations give 6 for m1 and 9 for m2.
    for (int i = 0; i < 12; i++)
        Append({{static_cast<unsigned char>(i % 2 + 1)}, {static_cast<unsigned char>(i % 3 + 1)},
                {static_cast<unsigned char>(i % 4 == 0 ? 1 : 2), static_cast<unsigned char>(i % 4 == 1 ? 1 : 0)}});
    MultipleTablesState& s = MultipleTables();
    // The state is reached by reference and lasts beyond this test, so a copy is kept to put back
    // at the end.
    const MultipleTablesState kept = s;
    struct Case
    {
        int kind;
        int row, column; // the cell whose title is checked
        const char* title;
    };
    const Case cases[] = {
        {MultipleJoined, 2, 3, "Observations telles que B = 'ECHELON 3'"},
        {MultipleJuxtaposed, 2, 5, "Observations telles que A = 'a1' et M = 'M m1'"},
        {MultipleBrokenDown, 2, 2, "Observations telles que A = 'a2' et M = 'M m2'"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.kind);
        // Each kind starts from a default state, so nothing set up for the previous kind carries
        // over.
        s = MultipleTablesState{};
        s.kind = k.kind;
        s.rowVariables = {a, b};
        s.rowVariable = a;
        s.columnVariables = {b, m};
        s.columnDefinitions = {EncodeColumnDefinition(b, 1), EncodeColumnDefinition(m, 2)};
        ASSERT_TRUE(SetUpJuxtaposedTable());
        ResultTable& t = *CurrentResult();
        t.CellContentMode() = 1;
        ComputeResultTable();
        // The codes collected for the previous table don't fit the new one, so they are marked
        // stale before its first cell is prepared.
        CellCodesStale() = true;
        // The last row is left out for each kind, and for the joined table the last column too;
        // the remaining cells must have a title and as many members as they count.
        const int lastColumn = k.kind == MultipleJoined ? t.ColumnCount - 1 : t.ColumnCount;
        for (int i = 1; i < t.RowCount; i++)
            for (int j = 1; j <= lastColumn; j++)
            {
                const std::string title = Utf8(PrepareCellListing(t, i, j));
                EXPECT_FALSE(title.empty()) << i << "," << j;
                EXPECT_EQ(Members(), static_cast<int>(t.Cells[i][j])) << i << "," << j;
                if (i == k.row && j == k.column)
                {
                    EXPECT_EQ(title, k.title);
                }
            }
        FreeResultTable();
    }
    s = kept;
}
