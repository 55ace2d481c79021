/*
 * Paints result tables into bitmaps and checks the outcome by the rectangles the painter reports
 * and by the colour of single pixels. The fixtures give chosen colours to numbered colour squares,
 * so a frame, rule or bar can be recognised by its pixel, and put the old colours back afterwards.
 * A table comes from appended records or is filled by hand; PaintResultTable then draws it, and
 * ResultCellRect and LastResultDrawing describe that latest painting. So a test paints before it
 * asks for a cell's place, and flushes before it reads pixels.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/tabulation/output/DrawnResultPictures.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"

using namespace quorin;

namespace
{

// The red byte is the lowest here but the highest in a bitmap pixel, so comparisons go through
// AsPixel: 0x0000FF becomes 0xFF0000.
constexpr platform::ColorRef Red = 0x0000FF;   // 0x00BBGGRR
constexpr platform::ColorRef Blue = 0xFF0000;

std::uint32_t Rgb(std::uint32_t argb) { return argb & 0xFFFFFF; }

// A ColorRef as the bitmap's 0xRRGGBB.
std::uint32_t AsPixel(platform::ColorRef c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

} // namespace

class ResultTablePaintTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        for (int square : {-1, -5})
            saved.push_back(ColourOfSquare(square));
        SetColourOfSquare(-1, Blue);
        SetColourOfSquare(-5, Red);
    }

    // The table and the question choice are reached through global functions and would otherwise
    // carry over into the next test, where MakeTablePicture may expect no current table.
    void TearDown() override
    {
        SetColourOfSquare(-1, saved[0]);
        SetColourOfSquare(-5, saved[1]);
        ReleaseResultTable();
        ChosenQuestions() = QuestionChoice{};
        TabulationFixture::TearDown();
    }

    // Cells 1 3 | 5 7 over 2 4 | 10 12, every cell mean tested at 0.
    void MarkedMeansTable()
    {
        int a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
        int b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
        int v = AddQuestion({.type = 4, .name = "V", .categoryCount = 1, .numberKind = 4});
        Open();
        // The cell means are 2 and 6 over 3 and 11, with 44 / 8 = 5.5 for the whole table. Cell
        // 1,1 thus lies below the whole and cell 2,2 above it, which is what the marks must show.
        for (auto [x, y, value] : {std::tuple{1, 1, 1.0}, {1, 1, 3.0}, {1, 2, 5.0}, {1, 2, 7.0}, {2, 1, 2.0}, {2, 1, 4.0},
                                   {2, 2, 10.0}, {2, 2, 12.0}})
            Append({{static_cast<unsigned char>(x)}, {static_cast<unsigned char>(y)}, Number(value)});
        SignificanceThresholds()[4][3] = 0.0;
        QuestionChoice& choice = ChosenQuestions();
        choice.MeansRowQuestion = a;
        choice.MeansColumnQuestion = b;
        choice.CriteriaList = {v};
        choice.CriteriaCount = 1;
        ASSERT_EQ(NewMeansTable(), 1);
        CurrentResult()->StatisticsFlags() = 0x100;
        CurrentResult()->CellContentMode() = 1;
        BuildResultLayout();
        ResetResultNotes();
        UpdateResultTitles();
    }

    bool HasColour(const platform::Bitmap& bitmap, const platform::Rect& r, platform::ColorRef colour) const
    {
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++)
                if (Rgb(bitmap.GetPixel(x, y)) == AsPixel(colour))
                    return true;
        return false;
    }

    // Dark pixels: anti-aliased text is never quite black everywhere.
    bool HasInk(const platform::Bitmap& bitmap, const platform::Rect& r) const
    {
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++)
            {
                std::uint32_t p = Rgb(bitmap.GetPixel(x, y));
                // Ink is a pixel with all three channels below 0x80. Pure red or blue does not
                // count, as one channel is 0xFF, so coloured frames are not mistaken for text.
                if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80)
                    return true;
            }
        return false;
    }

    std::vector<platform::ColorRef> saved;
};

TEST_F(ResultTablePaintTest, FramedCellsAndNotesWhereTheLayoutSays)
{
    MarkedMeansTable();
    const ResultTable& t = *CurrentResult();
    // The marks are checked before any drawing, so a wrong mark is told apart from wrong painting.
    // ASSERT ends the test, since the colours below would then mean nothing.
    ASSERT_EQ(t.CellMarks[1][1], MarkFramed | MarkBelow);
    ASSERT_EQ(t.CellMarks[2][2], MarkFramed | MarkAbove);
    ASSERT_EQ(t.CellMarks[3][3], 0u);
    auto bitmap = platform::Bitmap::Create(1200, 700);
    // HasInk takes a black pixel for text, so the ground must be white before the empty strip
    // under the notes can be tested.
    bitmap->Fill(0xFFFFFFFF);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    // The table comes before the notes, which take their place from it: their top is 10 pixels
    // under its bottom edge.
    platform::Rect table = PaintResultTable(*dc);
    platform::Rect notes = DrawResultNotes(*dc);
    dc->Flush();
    EXPECT_EQ(platform::SavePng(*bitmap, std::string(SUITE_OUTPUT_DIR) + "/means_table.png"), platform::ImageError::None);

    EXPECT_EQ(table.left, ResultDrawingMargin);
    EXPECT_EQ(notes.top, table.bottom + 10);
    EXPECT_GE(notes.Width(), NotesMinimumWidth);
    EXPECT_GT(notes.Height(), 20);
    EXPECT_EQ(LastResultDrawing().headingLines, 2);
    // The table keeps where it was drawn.
    EXPECT_EQ(t.tableRect, table);
    EXPECT_EQ(t.commentRect, notes);

    platform::Rect below = ResultCellRect(1, 1);
    platform::Rect above = ResultCellRect(2, 2);
    platform::Rect grand = ResultCellRect(3, 3);
    EXPECT_TRUE(HasColour(*bitmap, below, Red)) << "a mean below the whole table's";
    EXPECT_FALSE(HasColour(*bitmap, below, Blue));
    EXPECT_TRUE(HasColour(*bitmap, above, Blue)) << "a mean above it";
    EXPECT_FALSE(HasColour(*bitmap, grand, Red) || HasColour(*bitmap, grand, Blue)) << "the grand total is never framed";
    // The frame runs along the right of the cell, inside its rectangle.
    EXPECT_EQ(Rgb(bitmap->GetPixel(below.right - 3, (below.top + below.bottom) / 2)), AsPixel(Red));
    // Text lands in the notes box.
    EXPECT_TRUE(HasInk(*bitmap, notes));
    // The strip from 5 to 40 pixels under the box must stay empty: text too tall for the measured
    // box would show up there.
    EXPECT_FALSE(HasInk(*bitmap, platform::Rect{notes.left, notes.bottom + 5, notes.right, notes.bottom + 40}));
}

TEST_F(ResultTablePaintTest, ResetColumnsMeasureAgain)
{
    MarkedMeansTable();
    auto bitmap = platform::Bitmap::Create(800, 600);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    (void)PaintResultTable(*dc);
    // The first painting measures the width and stores it in the table. A width already there is
    // kept, so ResetTableColumns has to be called before the painter measures again, and the same
    // contents then give the same width.
    int width = CurrentResult()->ColumnWidth;
    EXPECT_GT(width, 15);
    CurrentResult()->ColumnWidth = 400;
    (void)PaintResultTable(*dc);
    EXPECT_EQ(LastResultDrawing().columnWidth, 400) << "a width set by the user is kept";
    ResetTableColumns();
    (void)PaintResultTable(*dc);
    EXPECT_EQ(CurrentResult()->ColumnWidth, width);
    EXPECT_EQ(PaintResultTable(*dc).Width() >= LastResultDrawing().titleColumnWidth + 3 * width, true);
}

TEST_F(ResultTablePaintTest, TheTablePictureIsTheTableAsTheViewDrawsIt)
{
    DrawnResultPictures pictures;
    EXPECT_EQ(pictures.MakeTablePicture(), nullptr) << "no current table, no picture";
    EXPECT_FALSE(pictures.HasChart());

    MarkedMeansTable();
    auto screen = platform::Bitmap::Create(1200, 700);
    screen->Fill(0xFFFFFFFF);
    auto dc = platform::DeviceContext::CreateForBitmap(screen);
    const platform::Rect table = PaintResultTable(*dc);
    dc->Flush();
    const platform::Rect below = ResultCellRect(1, 1);

    PictureRecord* record = pictures.MakeTablePicture();
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->picture);
    EXPECT_EQ(record->widthExtent, table.right + ResultDrawingMargin);
    EXPECT_EQ(record->heightExtent, table.bottom + ResultDrawingMargin);
    EXPECT_EQ(record->picture->Width(), record->widthExtent);
    EXPECT_EQ(record->picture->Height(), record->heightExtent);
    EXPECT_TRUE(HasInk(*record->picture, table));
    const int w = record->widthExtent, h = record->heightExtent;
    EXPECT_FALSE(HasInk(*record->picture, platform::Rect{w - 10, 0, w, h}) ||
                 HasInk(*record->picture, platform::Rect{0, h - 10, w, h}))
        << "nothing is cut at the right or the bottom";
    // The framed cell is where, and of the colour, the view shows it.
    const int x = below.right - 3;
    const int y = (below.top + below.bottom) / 2;
    EXPECT_EQ(Rgb(record->picture->GetPixel(x, y)), AsPixel(Red));
    EXPECT_EQ(record->picture->GetPixel(x, y), screen->GetPixel(x, y));
}

TEST_F(ResultTablePaintTest, AColumnIsAtLeastAsWideAsTheLongestWordOfItsTitle)
{
    // The table is filled by hand, with no records behind it. Rows and columns count from 1, and
    // number 2 is labelled as the total in both directions.
    ResultTable& t = NewResultTable(15);
    t.RowCount = 2;
    t.ColumnCount = 2;
    t.RowLabels[1] = "a";
    t.RowLabels[2] = "TOTAL";
    t.ColumnHeaders[1] = "Extraordinairement long";
    t.ColumnHeaders[2] = "TOTAL";
    for (int i = 1; i <= 2; i++)
    {
        t.RowFlags[static_cast<std::size_t>(i)] = FlagData;
        t.ColumnFlags[static_cast<std::size_t>(i)] = FlagData;
        for (int j = 1; j <= 2; j++)
            t.ShownValues[i][j] = t.Cells[i][j] = 1;
    }
    auto bitmap = platform::Bitmap::Create(600, 300);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    (void)PaintResultTable(*dc);
    // The headings' font: the analysis font in bold.
    const FontSetting& setting = CurrentSettings().analysisFont;
    platform::LogFont font;
    font.faceName = setting.face.empty() ? std::string("Arial") : setting.face;
    // Points become pixels at 96 to the inch, with 6 points as the least: size 10 gives -960 / 72
    // = -13, size 4 counts as 6 and gives -8. The check on the width holds only if this matches
    // the font the headings are drawn in.
    font.height = -std::max(6, setting.size) * 96 / 72;
    font.weight = 700;
    dc->SelectFont(platform::CreateFontIndirect(font));
    EXPECT_GE(t.ColumnWidth, dc->GetTextExtent("Extraordinairement").cx + 12) << "the word is never cut";
    EXPECT_GE(t.Profile[7], 2) << "the title goes on two lines";
}

namespace
{

// None of the three counts as ink for HasInk, because each has a channel of 0x80 or more: the rule
// colour becomes the pixel 0x805020, whose red is exactly 0x80. A test can therefore look for text
// in a cell bordered by rules.
constexpr platform::ColorRef PaintTestRule = 0x00205080;
constexpr platform::ColorRef PaintTestHair = 0x00408020;
constexpr platform::ColorRef PaintTestBar = 0x0000C000;

// A table made by hand: rows and columns of data with their titles.
ResultTable& PaintTestTable(int kind, int rows, int columns, const std::string& header = "c")
{
    // Index 0 is left for the titles; data starts at 1. The last row and column get no special
    // label or flag, yet tests count on them being treated as totals by their position.
    ResultTable& t = NewResultTable(kind);
    t.RowCount = rows;
    t.ColumnCount = columns;
    for (int i = 1; i <= rows; i++)
    {
        t.RowLabels[static_cast<std::size_t>(i)] = "r" + std::to_string(i);
        t.RowFlags[static_cast<std::size_t>(i)] = FlagData;
    }
    for (int j = 1; j <= columns; j++)
    {
        t.ColumnHeaders[static_cast<std::size_t>(j)] = header + std::to_string(j);
        t.ColumnFlags[static_cast<std::size_t>(j)] = FlagData;
    }
    return t;
}

// The pixels of the colour on a horizontal (or vertical) run through the point.
int PaintTestRun(const platform::Bitmap& bitmap, int x, int y, bool vertical, platform::ColorRef colour)
{
    int count = 0;
    // Nine pixels, 4 on either side of the point, so a rule need not start exactly on the given
    // edge. Only matches are counted: a two-pixel rule gives 2, and a second rule of the same
    // colour within reach would be added to it.
    for (int d = -4; d <= 4; d++)
    {
        const int px = vertical ? x : x + d;
        const int py = vertical ? y + d : y;
        if ((bitmap.GetPixel(px, py) & 0xFFFFFF) == AsPixel(colour))
            count++;
    }
    return count;
}

} // namespace

class ResultTableRulesTest : public ResultTablePaintTest
{
protected:
    void SetUp() override
    {
        ResultTablePaintTest::SetUp();
        for (int square : {-10, -12, -3})
            own.push_back(ColourOfSquare(square));
        SetColourOfSquare(-10, PaintTestRule);
        SetColourOfSquare(-12, PaintTestHair);
        SetColourOfSquare(-3, PaintTestBar);
    }
    void TearDown() override
    {
        SetColourOfSquare(-10, own[0]);
        SetColourOfSquare(-12, own[1]);
        SetColourOfSquare(-3, own[2]);
        ResultTablePaintTest::TearDown();
    }
    std::shared_ptr<platform::Bitmap> Paint(int width = 1400, int height = 700)
    {
        auto bitmap = platform::Bitmap::Create(width, height);
        bitmap->Fill(0xFFFFFFFF);
        auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
        (void)PaintResultTable(*dc);
        (void)DrawResultNotes(*dc);
        dc->Flush();
        return bitmap;
    }
    std::vector<platform::ColorRef> own;
};

TEST_F(ResultTableRulesTest, HeadingLinesOfAResetTable)
{
    struct Case
    {
        int kind;
        std::string header;
        int lines;
    };
    const Case cases[] = {
        {2, "c", 2},
        {6, "c", 3},
        {15, "un titre de colonne bien plus long que tout ce que la colonne montre", 0}, // more than 2, at most 6
        {15, std::string(40, 'x') + " " + std::string(40, 'y') + " z z z z z z z z z z z z z z z z", 0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.header);
        ResultTable& t = PaintTestTable(k.kind, 3, 3, k.header);
        // A stale count of 5 shows that the reset makes the painter work the lines out again: kind
        // 2 comes back to 2 and kind 6 to 3.
        t.HeadingLines() = 5;
        ResetTableColumns();
        (void)Paint();
        if (k.lines != 0)
            EXPECT_EQ(LastResultDrawing().headingLines, k.lines);
        else
        {
            EXPECT_GT(LastResultDrawing().headingLines, 2);
            EXPECT_LE(LastResultDrawing().headingLines, 6) << "a heading never takes more than 6 lines";
        }
        EXPECT_EQ(t.HeadingLines(), LastResultDrawing().headingLines);
    }
}

TEST_F(ResultTableRulesTest, AFlatTablesDataColumnsAlternateOneAndTwoPixelRules)
{
    ResultTable& t = PaintTestTable(1, 4, 6);
    const auto bitmap = Paint();
    EXPECT_EQ(t.columnRule[2], 1);
    EXPECT_EQ(t.columnRule[3], 2);
    const int y = (ResultCellRect(2, 1).top + ResultCellRect(2, 1).bottom) / 2 - 5;
    for (int j = 2; j <= 5; j++)
    {
        SCOPED_TRACE(j);
        const int x = ResultCellRect(2, j).left;
        EXPECT_EQ(PaintTestRun(*bitmap, x, y, false, PaintTestRule), j % 2 == 0 ? 1 : 2);
    }
    // Between data rows a hair line of its own colour, above the total a rule.
    const int x = ResultCellRect(2, 0).right - 4;
    EXPECT_EQ(PaintTestRun(*bitmap, x, ResultCellRect(2, 1).top, true, PaintTestHair), 1);
    EXPECT_EQ(PaintTestRun(*bitmap, x, ResultCellRect(4, 1).top, true, PaintTestRule), 1);
    // The frame and the heading line are two pixels wide.
    EXPECT_EQ(PaintTestRun(*bitmap, x, ResultCellRect(1, 1).top, true, PaintTestRule), 2);
    EXPECT_EQ(PaintTestRun(*bitmap, ResultCellRect(2, 0).left, y, false, PaintTestRule), 2);
}

TEST_F(ResultTableRulesTest, IntensityBarsInTheRowsOfProportions)
{
    ResultTable& t = PaintTestTable(2, 3, 3);
    t.CellContentMode() = 2; // row percentages: the total column has no bar
    t.DisplayFlags() = 1;
    // Only row 1 is marked as proportions, so 0.9 in row 2 gets no bar although it would do as a
    // share.
    t.RowFlags[1] |= FlagProportion;
    t.ShownValues[1][1] = 1.7;
    t.ShownValues[1][2] = 0.5;
    t.ShownValues[1][3] = 1.0;
    t.ShownValues[2][1] = 0.9;
    EXPECT_TRUE(IsIntensityCell(1, 1));
    EXPECT_FALSE(IsIntensityCell(1, 3)) << "the total column of row percentages";
    EXPECT_FALSE(IsIntensityCell(2, 1)) << "a row of counts";
    const auto bitmap = Paint();
    platform::Rect full = ResultCellRect(1, 1);
    // The bar lies 2 pixels inside the cell, and full becomes that inner area. A share above 1 is
    // cut to it: 1.7 colours the last pixel, right - 1, but not right.
    full.Inflate(-2, -2);
    const int y = full.top + 1;
    EXPECT_EQ(Rgb(bitmap->GetPixel(full.left, y)), AsPixel(PaintTestBar));
    EXPECT_EQ(Rgb(bitmap->GetPixel(full.right - 1, y)), AsPixel(PaintTestBar)) << "1.7 fills the whole cell";
    EXPECT_NE(Rgb(bitmap->GetPixel(full.right, y)), AsPixel(PaintTestBar)) << "and not beyond it";
    platform::Rect half = ResultCellRect(1, 2);
    half.Inflate(-2, -2);
    // The bar of 0.5 ends at the middle. One pixel on either side is probed and the middle itself
    // left out, so rounding there doesn't matter: an inner width of 60 tests the offsets 29 and
    // 31.
    EXPECT_EQ(Rgb(bitmap->GetPixel(half.left + half.Width() / 2 - 1, y)), AsPixel(PaintTestBar));
    EXPECT_NE(Rgb(bitmap->GetPixel(half.left + half.Width() / 2 + 1, y)), AsPixel(PaintTestBar));
    EXPECT_FALSE(HasColour(*bitmap, ResultCellRect(1, 3), PaintTestBar));
    EXPECT_FALSE(HasColour(*bitmap, ResultCellRect(2, 1), PaintTestBar));
    t.DisplayFlags() = 0;
    EXPECT_FALSE(IsIntensityCell(1, 1)) << "bars only when they are asked for";
}

TEST_F(ResultTableRulesTest, TheIntensityCellsOfEachKind)
{
    struct Case
    {
        int kind;
        int content;
        int row, column;
        bool bar;
    };
    // 4 rows and 4 columns, the last of each the total.
    const Case cases[] = {
        {1, 0, 2, 2, true},  {1, 0, 4, 2, false}, {1, 0, 4, 3, true},  {2, 2, 2, 4, false}, {2, 2, 4, 2, true},
        {2, 4, 4, 2, false}, {2, 4, 2, 4, true},  {4, 0, 2, 4, false}, {4, 0, 4, 2, true},  {5, 0, 2, 2, false},
    };
    // The contents decide which total goes without a bar: with 2 the total column (2,4) has none
    // but the total row (4,2) has one, and with 4 it is the other way round. Kind 4 follows the
    // pattern of contents 2, and kind 5 has no bar even in cell 2,2.
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " cell " << k.row << "," << k.column);
        ResultTable& t = PaintTestTable(k.kind, 4, 4);
        t.DisplayFlags() = 1;
        t.CellContentMode() = k.content;
        // The flag sits on the column here, on the row in the test above; either one is enough.
        t.ColumnFlags[static_cast<std::size_t>(k.column)] |= FlagProportion;
        EXPECT_EQ(IsIntensityCell(k.row, k.column), k.bar);
    }
}

TEST_F(ResultTableRulesTest, TheCrossTablesCornerShowsTheColumnQuestionAboveTheRowQuestion)
{
    int row = AddQuestion({.type = 1, .name = "LIGNELONGUEQUESTION", .categories = "a;b", .categoryCount = 2});
    int column = AddQuestion({.type = 1, .name = "C", .categories = "x;y", .categoryCount = 2});
    Open();
    for (int i = 1; i <= 2; i++)
        for (int j = 1; j <= 2; j++)
            Append({{static_cast<unsigned char>(i)}, {static_cast<unsigned char>(j)}});
    ResultTable& t = OpenCross(row, column);
    ASSERT_EQ(t.Kind, 2);
    const auto bitmap = Paint();
    (void)platform::SavePng(*bitmap, std::string(SUITE_OUTPUT_DIR) + "/cross_corner.png");
    // Cell 0,0 is the corner, cut at half its height. The part from 40 pixels on tells the long
    // name from the short one: ink below the middle, none above it.
    const platform::Rect corner = ResultCellRect(0, 0);
    const int middle = (corner.top + corner.bottom) / 2;
    // The long row question reaches far to the right at the bottom; the
    // one-letter column question stays at the left at the top.
    EXPECT_TRUE(HasInk(*bitmap, {corner.left, corner.top, corner.left + 15, middle}));
    EXPECT_FALSE(HasInk(*bitmap, {corner.left + 40, corner.top, corner.right, middle}));
    EXPECT_TRUE(HasInk(*bitmap, {corner.left + 40, middle, corner.right, corner.bottom}));
    EXPECT_GE(LastResultDrawing().titleColumnWidth, 100) << "the title column has room for the question's name";
}

TEST_F(ResultTableRulesTest, TheTitleAndTheNotesUnderTheDrawing)
{
    ResultTable& t = PaintTestTable(15, 2, 2);
    (void)Paint();
    // A copy, since the next painting gives LastResultDrawing new numbers and the later comparison
    // still needs those of the table without a title.
    const ResultTableDrawing plain = LastResultDrawing();
    EXPECT_EQ(plain.tableRect.bottom, plain.origin.y + plain.headingHeight + 2 * plain.rowHeight)
        << "an empty title adds nothing under the table";
    t.Title = "Un titre\rsur deux lignes";
    (void)Paint();
    EXPECT_GT(LastResultDrawing().tableRect.bottom, plain.tableRect.bottom);
    // A chart: the notes start 10 pixels under its rectangle, at least 800 wide.
    t.DisplayForm = 1;
    // The bottom of 430 gives the notes their top of 440. The rectangle is only 600 wide, so the
    // minimum decides the width of the notes.
    t.graphRect = {30, 30, 630, 430};
    t.Notes = "Une note";
    auto bitmap = platform::Bitmap::Create(1000, 700);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    const platform::Rect notes = DrawResultNotes(*dc);
    EXPECT_EQ(notes.top, 440);
    EXPECT_EQ(notes.Width(), NotesMinimumWidth);
    EXPECT_EQ(t.commentRect, notes);
}

TEST_F(ResultTableRulesTest, RowHeightsShareTheChartOutEqually)
{
    ResultTable& t = PaintTestTable(2, 5, 2);
    // The old value 7 must be overwritten, or a height left untouched could go unnoticed. The last
    // of the 5 rows is the total and gets no height: 1000 / 4 = 250 for each of the other four,
    // then 0.
    PainterRowHeights().fill(7);
    ResetRowHeights();
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(PainterRowHeights()[static_cast<std::size_t>(k)], 250);
    EXPECT_EQ(PainterRowHeights()[4], 0);
    t.RowCount = 4;
    ResetRowHeights();
    EXPECT_EQ(PainterRowHeights()[0], 333) << "by integer division";
}
