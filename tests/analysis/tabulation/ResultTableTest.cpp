/*
 * Exercises the life of the current result table: its creation by kind, its reset, its release,
 * and the edits that remove, merge, sort or swap its rows and columns. NewResultTable makes a
 * table current, CurrentResult reads it back and FreeResultTable leaves none. Settings and map
 * options are kept per kind outside the table, so a later table of the same kind starts from them.
 * The edit tests fill parallel grids with values that encode their row or column, then check that
 * labels, flags, cells, work blocks and category order still agree. In the grids, index 0 is the
 * heading and the last counted row or column is the total.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/TableEditDialogs.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"

using namespace quorin;

// The record of the current result: its first values, the per-kind memory
// laid over them, the work blocks it owns and how they follow the edits.
class ResultTableTest : public TabulationFixture
{
protected:
    // The question is added before Open and Append, because Append walks the document's questions
    // and places each byte by the question's field offset. The single observation gives category 1
    // of question A.
    void SetUp() override
    {
        TabulationFixture::SetUp();
        AddQuestion({.type = 1, .name = "A", .categories = "a;b", .categoryCount = 2});
        Open();
        Append({{1}});
    }
};

TEST_F(ResultTableTest, ResetGivesTheFirstValuesOverWhateverTheTableHeld)
{
    // Each value set below differs from the first value checked after the reset, so a member that
    // the reset skips makes its own check fail. The high indices, such as RowOrder[257], show that
    // whole arrays are cleared and not just the part in use.
    ResultTable& t = NewResultTable(2);
    t.RowCount = 5;
    t.ColumnCount = 4;
    t.CellContentMode() = 256;
    t.BarThickness() = 40;
    t.GraphHeight() = 7;
    t.GraphDiameter() = 8;
    t.MarkerSize() = 9;
    t.SingleColour() = 0;
    t.columnTitleFormat = 0;
    t.valueTextFormat = 0;
    t.rowTitleFormat = 5;
    t.layoutFixed = 1;
    t.DisplayForm = 1;
    t.RowOrder[257] = 3;
    t.ColumnHeaders[12] = "x";
    t.Cells[3][3] = 2.0;
    t.tableRect = {1, 2, 3, 4};
    t.Title = "T";
    t.Notes = "N";
    t.notesText = "n";
    t.StateWord = 16;
    // The painter's row heights live outside the record, yet resetting the record has to clear
    // them too.
    PainterRowHeights().fill(9);
    ResetResultTable();
    EXPECT_EQ(PainterRowHeights()[0], 0) << "the painter's row heights start again";
    EXPECT_EQ(t.RowCount, 0);
    EXPECT_EQ(t.ColumnCount, 0);
    EXPECT_EQ(t.CellContentMode(), 0);
    EXPECT_EQ(t.BarThickness(), 5);
    EXPECT_EQ(t.GraphHeight(), 100);
    EXPECT_EQ(t.GraphDiameter(), 200);
    EXPECT_EQ(t.MarkerSize(), 5);
    EXPECT_EQ(t.SingleColour(), 1);
    EXPECT_EQ(t.columnTitleFormat, 21u);
    EXPECT_EQ(t.valueTextFormat, 2u);
    EXPECT_EQ(t.rowTitleFormat, 0u);
    EXPECT_EQ(t.layoutFixed, 0);
    EXPECT_EQ(t.DisplayForm, 2);
    // RowOrder leads from a category to the row that shows it, and -1 stands for a category
    // without a row.
    EXPECT_EQ(t.RowOrder[257], -1);
    EXPECT_TRUE(t.ColumnHeaders[12].empty());
    EXPECT_EQ(t.Cells[3][3], 0.0);
    EXPECT_TRUE(t.tableRect.IsEmpty());
    EXPECT_TRUE(t.Title.empty());
    EXPECT_TRUE(t.Notes.empty());
    EXPECT_TRUE(t.notesText.empty());
    EXPECT_EQ(t.StateWord, 0u);
}

TEST_F(ResultTableTest, EveryKindStartsEmptyWithItsOwnBlocks)
{
    // Each kind is created, checked and freed in turn, so a block left over from one kind would
    // show up in the next.
    for (int kind = 0; kind <= 23; kind++)
    {
        SCOPED_TRACE(kind);
        ResultTable& t = NewResultTable(kind);
        EXPECT_EQ(t.Kind, kind);
        EXPECT_EQ(t.RowCount, 0);
        EXPECT_EQ(t.ColumnCount, 0);
        EXPECT_EQ(t.DisplayForm, 2);
        EXPECT_TRUE(std::all_of(t.RowOrder.begin(), t.RowOrder.end(), [](int c) { return c == -1; }));
        EXPECT_TRUE(std::all_of(t.ColumnOrder.begin(), t.ColumnOrder.end(), [](int c) { return c == -1; }));
        ASSERT_EQ(t.RowOrder.size(), 258u);
        EXPECT_TRUE(t.Title.empty());
        EXPECT_TRUE(std::all_of(t.RowLabels.begin(), t.RowLabels.end(), [](const std::string& s) { return s.empty(); }));
        EXPECT_NE(t.pairMatrices, nullptr);
        EXPECT_NE(t.meanMatrices, nullptr);
        EXPECT_NE(t.mapBlock, nullptr);
        // The pair, mean and map blocks exist for each kind tried here, while the characteristics
        // block belongs to kind 7 alone.
        EXPECT_EQ(t.characteristicsBlock != nullptr, kind == 7);
        EXPECT_EQ(t.compoundBlock, nullptr);
        // The compound block is not made with the table but by this call, which returns null for
        // the kinds that have none.
        EXPECT_EQ(AttachCompoundDefinition(t) != nullptr, KindHasCompoundBlock(kind));
        if (t.compoundBlock)
        {
            // Source is a plain pointer into the block that the record owns, so it is valid only
            // as long as that block is.
            EXPECT_EQ(t.Source, t.compoundBlock.get());
        }
        FreeResultTable();
    }
    EXPECT_EQ(CurrentResult(), nullptr);
    // Freeing when there is no current result must be harmless and leave the result null.
    FreeResultTable();
    EXPECT_EQ(CurrentResult(), nullptr);
}

TEST_F(ResultTableTest, AKindKeepsItsSettingsButNotItsWidths)
{
    // Kind 2 is opened, changed and freed, then kind 1, then kind 2 again. The table between them
    // shows that the memory is kept per kind: 321 must not reach kind 1 but must return with kind
    // 2, whereas both widths start again at 0.
    ResultTable& first = NewResultTable(2);
    first.CellContentMode() = 4;
    first.GraphHeight() = 321;
    first.ColumnWidth = 120;
    first.LabelColumnWidth = 90;
    FreeResultTable();
    ResultTable& other = NewResultTable(1);
    EXPECT_NE(other.GraphHeight(), 321);
    FreeResultTable();
    ResultTable& again = NewResultTable(2);
    EXPECT_EQ(again.CellContentMode(), 4);
    EXPECT_EQ(again.GraphHeight(), 321);
    EXPECT_EQ(again.ColumnWidth, 0);
    EXPECT_EQ(again.LabelColumnWidth, 0);
}

// Run under the sanitizer build, a second table over one whose every block
// is in use shows any block the record does not own.
TEST_F(ResultTableTest, ANewTableOverAFullOneReleasesItsBlocks)
{
    // Nothing is freed between the rounds, so the second NewResultTable replaces a table whose
    // blocks are all still filled. One round would not reach that path.
    for (int round = 0; round < 2; round++)
    {
        ResultTable& t = NewResultTable(7);
        ASSERT_NE(t.meanMatrices, nullptr);
        t.meanMatrices->meansCounts = std::make_unique<QuestionAccumulator>();
        t.meanMatrices->meansCounts->counts.assign(300, 1u);
        t.compoundBlock = std::make_unique<CompoundDefinition>();
        t.compoundBlock->lists[0].assign(100, 3);
        t.extraText.assign(5000, 'x');
    }
    // The reference from the loop is out of scope, so the table of the second round is fetched as
    // the current result.
    ResultTable* t = CurrentResult();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->compoundBlock->lists[0].size(), 100u);
}

// What lives per cell and per column follows a removal and a sort.
TEST_F(ResultTableTest, WorkBlocksMoveWithTheRowsAndColumns)
{
    ResultTable& t = NewResultTable(3);
    t.RowCount = 4;
    t.ColumnCount = 4;
    ASSERT_NE(t.pairMatrices, nullptr);
    ASSERT_NE(t.meanMatrices, nullptr);
    // The values name their place: 100 + k and 200 + k for row k of the two pair grids, k and 0.5
    // x k for column k of the means data. Row 4, the last one, keeps its zeros.
    for (int k = 1; k <= 3; k++)
    {
        t.Cells[k][1] = 10.0 * k;
        t.Cells[1][k] = 10.0 * k;
        t.workValues[k][1] = k;
        t.pairMatrices->first[k][1] = 100 + k;
        t.pairMatrices->second[k][1] = 200 + k;
        t.meanMatrices->squares[1][k] = 300 + k;
        t.meanMatrices->columnWord[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(k);
        t.meanMatrices->columnTables[FisherStatistic][static_cast<std::size_t>(k)][0] = 0.5 * k;
    }
    // Rows 2 to 4 move up by one, so row 1 now holds 102 and row 2 holds 203. Row 3 receives the
    // zeros of the former row 4, which proves that the old 103 was not left behind.
    RemoveResultRow(t, 1);
    EXPECT_EQ(t.workValues[1][1], 2.0);
    EXPECT_EQ(t.pairMatrices->first[1][1], 102.0);
    EXPECT_EQ(t.pairMatrices->second[2][1], 203.0);
    EXPECT_EQ(t.pairMatrices->first[3][1], 0.0);
    // Column 3 takes the place of column 2 and brings its word 3 and its statistic 0.5 x 3 = 1.5.
    RemoveResultColumn(t, 2);
    EXPECT_EQ(t.meanMatrices->columnWord[2], 3u);
    EXPECT_EQ(t.meanMatrices->columnTables[FisherStatistic][2][0], 1.5);
    // Rows now 20, 30 in column 1: the sort puts 30 first.
    SortRowsByDecreasing(t, 1);
    EXPECT_EQ(t.Cells[1][1], 30.0);
    EXPECT_EQ(t.workValues[1][1], 3.0);
    EXPECT_EQ(t.pairMatrices->first[1][1], 103.0);
    EXPECT_EQ(t.pairMatrices->first[2][1], 102.0);
}

TEST_F(ResultTableTest, MergedRowsAddTheirSums)
{
    ResultTable& t = NewResultTable(3);
    t.RowCount = 4;
    t.ColumnCount = 2;
    ASSERT_NE(t.pairMatrices, nullptr);
    for (int i = 1; i <= 3; i++)
    {
        t.Cells[i][1] = i;
        t.pairMatrices->first[i][1] = 10.0 * i;
        t.meanMatrices->squares[i][1] = 100.0 * i;
    }
    // Axis 1 makes the marks count as row numbers. Rows 1 and 3 are not neighbours, so the merge
    // has to add row 3 into row 1 and then close the gap: 1 + 3 = 4, 10 + 30 = 40, 100 + 300 =
    // 400. Row 2 stays unchanged.
    t.SelectionAxis = 1;
    t.SelectionMarks[1] = 1;
    t.SelectionMarks[3] = 1;
    MergeMarkedRows(t);
    EXPECT_EQ(t.RowCount, 3);
    EXPECT_EQ(t.Cells[1][1], 4.0);
    EXPECT_EQ(t.pairMatrices->first[1][1], 40.0);
    EXPECT_EQ(t.meanMatrices->squares[1][1], 400.0);
    EXPECT_EQ(t.pairMatrices->first[2][1], 20.0);
}

TEST_F(ResultTableTest, TheMapBlockStartsFromItsKindAndRemembersItsOptions)
{
    // The remembered map options outlive a table and a test, so they are forgotten both before the
    // first values are checked and after the test has changed them.
    ForgetMapKindOptions();
    ResultTable& cross = NewResultTable(2);
    ASSERT_NE(cross.mapBlock, nullptr);
    EXPECT_EQ(cross.mapBlock->squareSize, 100);
    EXPECT_EQ(cross.mapBlock->pointScale, 100);
    cross.mapBlock->squareSize = 37;
    cross.mapBlock->horizontalAxis = 2;
    // The record's own column width is not the map's.
    cross.ColumnWidth = 55;
    cross.mapBlock->columnWidth = 90;
    FreeResultTable();
    ResultTable& means = NewResultTable(3);
    ASSERT_NE(means.mapBlock, nullptr);
    // Kind 3 has its own first values, 4 and 20, and the 37 set on kind 2 must not appear here.
    EXPECT_EQ(means.mapBlock->squareSize, 4);
    EXPECT_EQ(means.mapBlock->pointScale, 20);
    FreeResultTable();
    ResultTable& again = NewResultTable(2);
    ASSERT_NE(again.mapBlock, nullptr);
    EXPECT_EQ(again.mapBlock->squareSize, 37);
    EXPECT_EQ(again.mapBlock->columnWidth, 90);
    EXPECT_EQ(again.mapBlock->horizontalAxis, 0) << "the axes are not remembered";
    EXPECT_EQ(again.ColumnWidth, 0);
    FreeResultTable();
    ForgetMapKindOptions();
}

// Labels put back lose only the offsets the user gave them, on both axes.
TEST_F(ResultTableTest, PuttingTheMapLabelsBackClearsOnlyTheirOffsets)
{
    // The first two numbers of a LabelBox are the offsets, followed by x, y and width. The last
    // slot is filled as well, to show that the whole array is walked.
    MapBlock block;
    block.rowLabels[2] = LabelBox{5, -3, 10, 20, 30};
    block.columnLabels[1] = LabelBox{0, 7, 1, 2, 3};
    block.columnLabels[MapSlots - 1] = LabelBox{-4, 0, 0, 0, 8};
    PutLabelsBack(block);
    for (const std::vector<LabelBox>* labels : {&block.rowLabels, &block.columnLabels})
        for (const LabelBox& label : *labels)
        {
            EXPECT_EQ(label.dx, 0);
            EXPECT_EQ(label.dy, 0);
        }
    EXPECT_EQ(block.rowLabels[2].x, 10);
    EXPECT_EQ(block.rowLabels[2].y, 20);
    EXPECT_EQ(block.rowLabels[2].width, 30);
    EXPECT_EQ(block.columnLabels[MapSlots - 1].width, 8);
}

TEST_F(ResultTableTest, RemovingAndMergingMarkedRowsKeepTheCategoriesInStep)
{
    // Five data rows and the total; row i shows category i, cells i x 10 + j.
    auto fresh = []() -> ResultTable& {
        ResultTable& t = NewResultTable(2);
        t.RowCount = 6;
        t.ColumnCount = 3;
        // Seven entries cover index 0 and rows 1 to 6, short enough for the whole vector to be
        // compared after the removal.
        t.RowOrder.assign(7, 0);
        for (int i = 1; i <= 6; i++)
        {
            t.RowOrder[static_cast<std::size_t>(i)] = i;
            for (int j = 0; j <= 3; j++)
            {
                t.Cells[i][j] = 10.0 * i + j;
                t.pairMatrices->first[i][j] = 100.0 * i + j;
            }
        }
        // The selection is reset before the axis is set, so that each case starts without marks
        // and adds only its own.
        ResetTableSelection(t);
        t.SelectionAxis = 1;
        return t;
    };
    ResultTable& removed = fresh();
    removed.SelectionMarks[2] = 1;
    DeleteMarkedRows(removed);
    EXPECT_EQ(removed.RowCount, 5);
    // Category 2 lost its row and gets -1, and each category below it now points one row higher: 3
    // to row 2, up to 6, the total, to row 5.
    EXPECT_EQ(removed.RowOrder, (std::vector<int>{0, 1, -1, 2, 3, 4, 5}));
    EXPECT_EQ(removed.Cells[2][1], 31.0) << "the rows below moved up";
    EXPECT_EQ(removed.pairMatrices->first[2][3], 303.0) << "and their pair grid with them";

    ResultTable& merged = fresh();
    merged.SelectionMarks[2] = 1;
    merged.SelectionMarks[4] = 1;
    MergeMarkedRows(merged);
    EXPECT_EQ(merged.RowCount, 5);
    // Column 0 is added up like the others: 20 + 40 = 60 there, and 23 + 43 = 66 in column 3.
    for (int j = 0; j <= 3; j++)
        EXPECT_EQ(merged.Cells[2][j], 20.0 + j + 40.0 + j) << "column " << j;
    EXPECT_EQ(merged.pairMatrices->first[2][1], 201.0 + 401.0);
    EXPECT_EQ(merged.RowOrder[4], 2) << "row 4's category now points to row 2";
    // Category 5 was in row 5 and follows the rows that moved up when row 4 was merged away.
    EXPECT_EQ(merged.RowOrder[5], 4);
}

TEST_F(ResultTableTest, SwappingKeepsEveryBitOfTheElementsAndTheKeptColumnsInPlace)
{
    ResultTable& t = NewResultTable(2);
    t.RowCount = 4;
    t.ColumnCount = 4;
    for (int k = 1; k <= 3; k++)
    {
        t.RowLabels[static_cast<std::size_t>(k)] = "r" + std::to_string(k);
        // The high bit is set on all three rows beside the row's number, so a swap that dropped or
        // masked bits would be noticed.
        t.RowFlags[static_cast<std::size_t>(k)] = 0x8000u | static_cast<std::uint32_t>(k);
        t.RowOrder[static_cast<std::size_t>(k)] = k;
        t.rowRule[static_cast<std::size_t>(k)] = k;
        t.Cells[k][1] = 10.0 * k;
        t.workValues[k][1] = k;
        t.pairMatrices->first[k][1] = 100 + k;
        t.ColumnHeaders[static_cast<std::size_t>(k)] = "c" + std::to_string(k);
        t.ColumnOrder[static_cast<std::size_t>(k)] = k;
        // In the first turn this adds 1 to the 10 just stored, so Cells[1][1] is 11 before the
        // swap and 30 after it.
        t.Cells[1][k] += k;
    }
    // Column 1 ends a block and carries 2, column 3 carries 4. The swap exchanges the 2 and the 4,
    // but the block end marks a position and must remain on column 1.
    t.ColumnFlags[1] = FlagBlockEnd | 2u;
    t.ColumnFlags[3] = 4u;
    SwapResultRows(t, 1, 3);
    EXPECT_EQ(t.RowLabels[1], "r3");
    EXPECT_EQ(t.RowFlags[1], 0x8003u);
    EXPECT_EQ(t.RowFlags[3], 0x8001u);
    EXPECT_EQ(t.rowRule[1], 3);
    EXPECT_EQ(t.Cells[1][1], 30.0);
    EXPECT_EQ(t.workValues[3][1], 1.0);
    EXPECT_EQ(t.pairMatrices->first[1][1], 103.0);
    EXPECT_EQ(t.RowOrder[3], 1) << "category 3 is now shown in row 1";
    EXPECT_EQ(t.RowOrder[1], 3);
    SwapResultColumns(t, 1, 3);
    EXPECT_EQ(t.ColumnHeaders[1], "c3");
    EXPECT_EQ(t.ColumnFlags[1], FlagBlockEnd | 4u) << "the kept mark stays at its place";
    EXPECT_EQ(t.ColumnFlags[3], 2u);
    EXPECT_EQ(t.ColumnOrder[1], 3);
    // Neither call may change anything: the first names the same row twice, the second names row
    // 0, the heading.
    SwapResultRows(t, 2, 2);
    SwapResultRows(t, 0, 2);
    EXPECT_EQ(t.RowLabels[2], "r2") << "the heading and a row with itself do not move";
}

TEST_F(ResultTableTest, EachKindExchangesItsElementsOrRefuses)
{
    // The outcome depends on kind, axis and block ends. Kind 5 exchanges its rows even with a
    // block end set, but refuses two columns when a block ends between them. Kinds 14 and 19
    // refuse on the axis tried, and kind 0 reports Unchanged instead of a refusal.
    const struct
    {
        int kind;
        int axis;
        bool blockEnd;
        SwapOutcome outcome;
    } cases[] = {
        {1, 1, false, SwapOutcome::Swapped},  {2, 2, false, SwapOutcome::Swapped},
        {5, 1, true, SwapOutcome::Swapped},   {5, 2, false, SwapOutcome::Swapped},
        {5, 2, true, SwapOutcome::Refused},   {14, 1, false, SwapOutcome::Refused},
        {19, 2, false, SwapOutcome::Refused}, {0, 1, false, SwapOutcome::Unchanged},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(std::to_string(k.kind) + " " + std::to_string(k.axis));
        ResultTable& t = NewResultTable(k.kind, false);
        t.RowCount = t.ColumnCount = 4;
        t.SelectionAxis = k.axis;
        t.RowLabels[1] = t.ColumnHeaders[1] = "one";
        // Column 2 lies between the swapped columns 1 and 3, so its mark puts them in different
        // blocks.
        t.ColumnFlags[2] = k.blockEnd ? FlagBlockEnd : 0u;
        EXPECT_EQ(SwapTableElements(t, 1, 3), k.outcome);
        const std::string& moved = k.axis == 1 ? t.RowLabels[3] : t.ColumnHeaders[3];
        // Refused and Unchanged must both leave the label where it was; only Swapped may bring it
        // to place 3.
        EXPECT_EQ(moved == "one", k.outcome == SwapOutcome::Swapped);
    }
}
