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
    ASSERT_EQ(t.CellMarks[1][1], MarkFramed | MarkBelow);
    ASSERT_EQ(t.CellMarks[2][2], MarkFramed | MarkAbove);
    ASSERT_EQ(t.CellMarks[3][3], 0u);
    auto bitmap = platform::Bitmap::Create(1200, 700);
    bitmap->Fill(0xFFFFFFFF);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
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
    EXPECT_FALSE(HasInk(*bitmap, platform::Rect{notes.left, notes.bottom + 5, notes.right, notes.bottom + 40}));
}

TEST_F(ResultTablePaintTest, ResetColumnsMeasureAgain)
{
    MarkedMeansTable();
    auto bitmap = platform::Bitmap::Create(800, 600);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    (void)PaintResultTable(*dc);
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
    font.height = -std::max(6, setting.size) * 96 / 72;
    font.weight = 700;
    dc->SelectFont(platform::CreateFontIndirect(font));
    EXPECT_GE(t.ColumnWidth, dc->GetTextExtent("Extraordinairement").cx + 12) << "the word is never cut";
    EXPECT_GE(t.Profile[7], 2) << "the title goes on two lines";
}
