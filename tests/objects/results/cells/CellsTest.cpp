/*
 * Checks result tables cell by cell: placing and styling, column removal, transposing, widths,
 * painting, and output as HTML and plain text. Most tests build a small table, add cells through
 * the method for their kind, and then look at the returned cell or the written text. The cell
 * methods take ownership and return a raw pointer, through which tests go on reading or changing
 * the placed cell. The last tests read a table style from XML and find styles by name in the
 * settings.
 */
#include "objects/results/cells/Cells.h"

#include "tests/objects/results/ResultsTestSupport.h"

#include "core/xml/XMLReader.h"
#include "core/io/InputStream.h"

#include <gtest/gtest.h>

using namespace resultstest;

namespace
{

// Sets face and size explicitly, because several tests expect 8pt Arial in the HTML or a size
// relative to 8.
std::unique_ptr<Cell> TextCell(const char* text)
{
    auto cell = std::make_unique<Cell>();
    cell->SetText(text, nullptr);
    cell->font.face = "Arial";
    cell->font.size = 8;
    return cell;
}

// Only the background is set, so it serves as a label that tells which style a cell received.
std::unique_ptr<CellStyle> Style(int background)
{
    auto style = std::make_unique<CellStyle>();
    style->background = background;
    return style;
}

TEST(Cells, ATableWithoutCellsWritesNothing)
{
    Cells table(0);
    EXPECT_EQ(Html([&](HTMLOutputStream& html) { table.WriteHTML(html, nullptr); }), "");
    EXPECT_EQ(S(table.GetText()), "");
}

TEST(Cells, AGapInARowGetsABorderedEmptyCell)
{
    // 0 is a border colour, black; -1 in other tests means no border.
    Cells table(0);
    table.BodyCell(TextCell("a"), 0, 0, 1, 1);
    // Column 1 is left free, so the writer has to fill the gap itself to keep b in the third
    // column.
    table.BodyCell(TextCell("b"), 0, 2, 1, 1);
    const std::string html = Html([&](HTMLOutputStream& out) { table.WriteHTML(out, nullptr); });
    EXPECT_NE(html.find("<td style=\"border-style: solid; border-width: .5pt; border-color: #000000\">&nbsp;\r\n</td>"),
              std::string::npos)
        << html;
    // A reverse search limited to position 0 only matches at the start, so this checks that the
    // HTML begins with the table tag.
    EXPECT_EQ(html.rfind("<table cellspacing=\"0\" align=\"center\" style=\"font: 8pt Arial; color: #000000; "
                         "border-style: solid; border-width: 1; border-color: #000000; border-collapse: collapse\">",
                         0),
              0u)
        << html;
}

TEST(Cells, WithoutBorderColourTheGapHasNoAttributes)
{
    Cells table(-1);
    table.BodyCell(TextCell("a"), 0, 0, 1, 1);
    table.BodyCell(TextCell("b"), 0, 2, 1, 1);
    const std::string html = Html([&](HTMLOutputStream& out) { table.WriteHTML(out, nullptr); });
    EXPECT_NE(html.find("<td>&nbsp;\r\n</td>"), std::string::npos) << html;
    EXPECT_EQ(html.find("border"), std::string::npos) << html;
}

TEST(Cells, RemoveColumnMovesRemovesAndShrinks)
{
    Cells table(-1);
    Cell* wide = table.BodyCell(TextCell("wide"), 0, 1, 1, 2);
    table.BodyCell(TextCell("gone"), 1, 2, 1, 1);
    Cell* right = table.BodyCell(TextCell("right"), 1, 3, 1, 1);
    Cell* before = table.BodyCell(TextCell("before"), 1, 0, 1, 2);
    // Column 2 goes: the wide cell over columns 1 and 2 shrinks to one, the cell in column 2 is
    // deleted, and the one in column 3 moves to 2. The kept pointers must still be valid
    // afterwards.
    table.RemoveColumn(2);
    EXPECT_EQ(table.GetCellCount(), 3);
    EXPECT_EQ(wide->column, 1);
    EXPECT_EQ(wide->columnSpan, 1);
    EXPECT_EQ(right->column, 2);
    // A span that ends before the removed column keeps its width.
    EXPECT_EQ(before->columnSpan, 2);
}

TEST(Cells, BorderSidesInCss)
{
    struct Case
    {
        int sides;
        const char* css;
    };
    // The sides are bits: 1 left, 2 top, 4 right and 8 bottom. 15 sets all four, and 5 = 1 + 4
    // leaves out top and bottom, which are then switched off by name. -1 means unset and gives the
    // same text as 15.
    const Case cases[] = {
        {0, ""},
        {-1, "; border-style: solid; border-width: .5pt; border-color: #0000FF"},
        {15, "; border-style: solid; border-width: .5pt; border-color: #0000FF"},
        {5, "; border-style: solid; border-top-style: none; border-bottom-style: none; border-width: .5pt; "
            "border-color: #0000FF"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sides);
        CellStyle style;
        style.borderSides = c.sides;
        // Colours keep blue in the high byte, so 0xFF0000 is written as #0000FF.
        style.borderColour = 0xFF0000;
        Cell cell;
        cell.ApplyStyle(&style);
        EXPECT_EQ(S(cell.CellStyleText(String(), 0, false)), c.css);
    }
}

TEST(Cells, BorderSidesWhenPainted)
{
    CellStyle full;
    full.borderSides = 15;
    CellStyle two;
    // Left and bottom only, which cannot be drawn as one rectangle.
    two.borderSides = 1 | 8;
    for (const CellStyle* style : {&full, &two})
    {
        RecordingDC dc;
        Cell cell;
        cell.rect = platform::Rect{10, 20, 50, 40};
        cell.ApplyStyle(style);
        Pen pen(0x00FF00);
        cell.PaintBorders(dc, pen);
        if (style == &full)
        {
            ASSERT_EQ(dc.outlines.size(), 1u);
            // One more than the cell's right and bottom, 50 and 40, so that the outline also
            // covers those edge lines.
            EXPECT_EQ(dc.outlines[0], (platform::Rect{10, 20, 51, 41}));
            EXPECT_TRUE(dc.lines.empty());
        }
        else
        {
            EXPECT_TRUE(dc.outlines.empty());
            ASSERT_EQ(dc.lines.size(), 2u);
            // The left side runs down to the bottom corner, and the bottom side goes on from there
            // to the right.
            EXPECT_EQ(dc.lines[0].from, (platform::Point{10, 20}));
            EXPECT_EQ(dc.lines[0].to, (platform::Point{10, 40}));
            EXPECT_EQ(dc.lines[1].from, (platform::Point{10, 40}));
            EXPECT_EQ(dc.lines[1].to, (platform::Point{50, 40}));
        }
    }
    RecordingDC dc;
    Cell none;
    // A pen colour of -1 means no border, so no outline may be recorded.
    Pen noPen(-1);
    none.PaintBorders(dc, noPen);
    EXPECT_TRUE(dc.outlines.empty());
}

TEST(Cells, OpacityMovesTheBackgroundTowardsWhite)
{
    EXPECT_EQ(BlendWithWhite(0xFFFFFF, 50), 0xFFFFFF);
    // At half opacity a zero byte becomes 127, half of 255 rounded down, while 0xFF is already at
    // white and stays.
    EXPECT_EQ(BlendWithWhite(0x0000FF, 50), 0x7F7FFF); // red 255, green 127, blue 127
    EXPECT_EQ(BlendWithWhite(0x123456, 100), 0x123456);
    Cell cell;
    cell.background = 0x0000FF;
    cell.opacity = 50;
    const std::string html = Html([&](HTMLOutputStream& out) { cell.WriteHTMLCell(out, nullptr, -1); });
    // The blended 0x7F7FFF with its bytes in HTML order, red first.
    EXPECT_NE(html.find("bgcolor=\"#FF7F7F\""), std::string::npos) << html;
    Cell unset;
    unset.opacity = 50;
    // Without a background there is nothing to blend, so opacity alone must not produce a colour.
    EXPECT_EQ(Html([&](HTMLOutputStream& out) { unset.WriteHTMLCell(out, nullptr, -1); }).find("bgcolor"),
              std::string::npos);
}

TEST(Cells, BodyStylesAlternateByRowOnlyWithBothRowStyles)
{
    TableStyle both;
    both.even.row = Style(1);
    both.odd.row = Style(2);
    both.even.col = Style(3);
    both.odd.col = Style(4);
    // Has an even row style but no odd one. Rows then cannot alternate, and the pair of column
    // styles is used instead.
    TableStyle evenOnly;
    evenOnly.even.row = Style(1);
    evenOnly.even.col = Style(3);
    evenOnly.odd.col = Style(4);
    TableStyle evenRowAlone;
    evenRowAlone.even.row = Style(1);
    struct Case
    {
        const TableStyle* style;
        int row;
        int column;
        int background;
    };
    // With both row styles the row's parity decides: rows 0 and 2 give 1, row 1 gives 2. Without
    // the pair, column 1 gives 4 and column 0 gives 3. A lone even row style is not used at all,
    // even in row 0, so the background stays -1.
    const Case cases[] = {
        {&both, 0, 1, 1},         {&both, 1, 0, 2},          {&both, 2, 1, 1},
        {&evenOnly, 0, 1, 4},     {&evenOnly, 1, 0, 3},      {&evenRowAlone, 0, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        Cells table(-1);
        table.SetStyle(c.style);
        EXPECT_EQ(table.BodyCell(TextCell("x"), c.row, c.column, 1, 1)->background, c.background);
        // The transposed table tests the other index.
        CellsTranspose transposed(-1);
        transposed.SetStyle(c.style);
        // Row and column are swapped in the call, so the transposed table has to arrive at the
        // same background.
        EXPECT_EQ(transposed.BodyCell(TextCell("x"), c.column, c.row, 1, 1)->background, c.background);
    }
}

TEST(Cells, KindsFallBackAsTheTableSays)
{
    // Only three parts are set, so a cell kind without a part of its own shows by its background
    // which one it falls back to.
    TableStyle style;
    style.title.row = Style(10);
    style.title.col = Style(11);
    style.total.row = Style(12);
    Cells table(-1);
    table.SetStyle(&style);
    EXPECT_EQ(table.ColumnTitleCell(TextCell("x"), 0, 1, 1, 1)->background, 10);
    EXPECT_EQ(table.CornerCell(TextCell("x"), 0, 0, 1, 1)->background, 11);
    EXPECT_EQ(table.TotalCornerCell(TextCell("x"), 5, 5, 1, 1)->background, 12);
    EXPECT_EQ(table.TotalRowTitleCell(TextCell("x"), 5, 0, 1, 1)->background, 12);
    // Falls back to the title's column style although a total style exists, unlike the total row's
    // title above.
    EXPECT_EQ(table.TotalColumnTitleCell(TextCell("x"), 0, 5, 1, 1)->background, 11);
    CellsTranspose transposed(-1);
    transposed.SetStyle(&style);
    // Transposed, the column title takes the column part and the row title the row part; the
    // corner keeps 11 as before.
    EXPECT_EQ(transposed.ColumnTitleCell(TextCell("x"), 0, 1, 1, 1)->background, 11);
    EXPECT_EQ(transposed.RowTitleCell(TextCell("x"), 1, 0, 1, 1)->background, 10);
    EXPECT_EQ(transposed.CornerCell(TextCell("x"), 0, 0, 1, 1)->background, 11);
    EXPECT_EQ(transposed.TotalColumnCell(TextCell("x"), 1, 5, 1, 1)->background, 12);
    Cell* placed = table.BodyCell(TextCell("x"), 1, 1, 1, 2);
    EXPECT_EQ(placed->margins, (platform::Rect{3, 3, 3, 3}));
    EXPECT_EQ(placed->columnSpan, 2);
}

TEST(Cells, TableColourReferencesTakeTheCardsColoursOrTheStyles)
{
    TableStyle style;
    style.colours[2] = 0x00AA00;
    style.title.row = std::make_unique<CellStyle>();
    // A multiple of TableColourUnit refers to a table colour, counted from 1: 3 units mean
    // colours[2].
    style.title.row->borderColour = 3 * TableColourUnit;
    style.title.row->background = 1 * TableColourUnit;
    style.title.row->textColour = 0x123456;
    // The highest number referred to and not how many are used: only 1 and 3 occur, yet the count
    // is 3.
    EXPECT_EQ(TableStyleColourCount(style), 3);
    struct Case
    {
        std::vector<int> cardColours;
        int border;
        int background;
    };
    // A card colour of -1 leaves the choice to the style, so a row of them acts like no card
    // colours. In the last case reference 3 takes the card's third colour, 0x222222, and reference
    // 1 its first, 0x111111.
    const Case cases[] = {
        {{}, 0x00AA00, 0},
        {{-1, -1, -1, -1, -1}, 0x00AA00, 0},
        {{0x111111, -1, 0x222222, -1, -1}, 0x222222, 0x111111},
    };
    for (const Case& c : cases)
    {
        Cells table(0);
        table.SetStyle(&style, c.cardColours.empty() ? nullptr : c.cardColours.data());
        EXPECT_EQ(table.GetStyle()->title.row->borderColour, c.border);
        EXPECT_EQ(table.GetStyle()->title.row->background, c.background);
        // A plain colour is no reference and passes through unchanged.
        EXPECT_EQ(table.GetStyle()->title.row->textColour, 0x123456);
    }
    // The settings' own style keeps its references.
    EXPECT_EQ(style.title.row->borderColour, 3 * TableColourUnit);
}

TEST(Cells, StyledCellHtmlAndTableAttributes)
{
    TableStyle style;
    style.title.row = std::make_unique<CellStyle>();
    style.title.row->fontStyle = 1;
    // Relative to the cell's own size: 8 + 2 = 10, already in place once the cell is added.
    style.title.row->fontSize = "+2";
    Cells table(0x0000FF);
    table.SetStyle(&style);
    Cell* title = table.ColumnTitleCell(TextCell("T"), 0, 0, 1, 1);
    title->rect = platform::Rect{0, 0, 40, 10};
    title->alignment = 1;
    EXPECT_EQ(title->font.size, 10);
    const std::string html = Html([&](HTMLOutputStream& out) { table.WriteHTML(out, nullptr); });
    EXPECT_NE(html.find("border-collapse: collapse\">"), std::string::npos);
    // With a style the table tag has no border of its own; the semicolon keeps the check from
    // depending on other widths.
    EXPECT_EQ(html.find("border-width: 1;"), std::string::npos) << html;
    EXPECT_NE(html.find("<td style=\"padding: 2px; padding-bottom: 3px; font: bold 10pt Arial; color: #000000; "
                        "border-style: solid; border-width: .5pt; border-color: #FF0000\" align=\"center\" "
                        "width=\"40px\">"),
              std::string::npos)
        << html;
}

TEST(Cells, PlainTextKeepsColumnsAligned)
{
    Cells table(-1);
    table.BodyCell(TextCell("a"), 0, 0, 1, 1);
    table.BodyCell(TextCell("c"), 0, 2, 1, 1);
    table.BodyCell(TextCell("d "), 1, 1, 1, 1);
    table.BodyCell(TextCell(""), 2, 0, 1, 1);
    // Two tabs keep c in the third column, and a leading tab puts d in the second. The blank after
    // d is dropped, and the last row, which holds only an empty text, adds no line.
    EXPECT_EQ(S(table.GetText()), "a\t\tc\r\n\td");
}

TEST(Cells, TransposeSwapsPlacesSpansAndFrames)
{
    Cells table(-1);
    Cell* cell = table.BodyCell(TextCell("a"), 1, 3, 2, 1);
    // Four different numbers, in the order first column, first row, end column, end row, so that a
    // wrong swap cannot go unnoticed.
    table.frames.push_back(CellFrame{1, 2, 3, 4});
    table.AddIndex(2);
    table.Transpose();
    EXPECT_EQ(cell->row, 3);
    EXPECT_EQ(cell->column, 1);
    EXPECT_EQ(cell->rowSpan, 1);
    EXPECT_EQ(cell->columnSpan, 2);
    EXPECT_EQ(table.frames[0].firstColumn, 2);
    EXPECT_EQ(table.frames[0].firstRow, 1);
    EXPECT_EQ(table.frames[0].endColumn, 4);
    EXPECT_EQ(table.frames[0].endRow, 3);
}

class CellsWidths : public ObjectsDrawingTest
{
};

TEST_F(CellsWidths, ColumnWidthsFixCellsAndMinimumIsThreeFontHeights)
{
    MeasuringDC dc;
    Cell cell;
    cell.font.face = "Arial";
    cell.font.size = 8;
    cell.SetText("ab", nullptr);
    // The two letters would need only 20 at ten each, so the minimum of three font heights
    // applies.
    EXPECT_EQ(cell.GetMinimumWidth(dc), 39); // three times 13
    cell.wrap = false;
    cell.SetText("abcdefgh", nullptr);
    // Without wrapping the whole text has to fit: eight letters at ten each.
    EXPECT_EQ(cell.GetMinimumWidth(dc), 80);
    Cells table(-1);
    Cell* first = table.BodyCell(TextCell("abcdefghijkl"), 0, 0, 1, 1);
    table.columnWidths = {55};
    (void)table.GetMinimumWidth(dc);
    EXPECT_EQ(first->fixedWidth, 55);
    EXPECT_TRUE(first->wrap);
    // The fixed width wins over the text, whose twelve letters would measure 120.
    EXPECT_EQ(first->GetMinimumWidth(dc), 55);
}

TEST_F(CellsWidths, FramesAreDrawnAfterTheCellBordersOnlyWithoutAStyle)
{
    for (bool styled : {false, true})
    {
        Cells table(0x00FF00);
        TableStyle style;
        if (styled)
            table.SetStyle(&style);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                table.BodyCell(TextCell(""), r, c, 1, 1)->rect = platform::Rect{c * 10, r * 10, c * 10 + 10, r * 10 + 10};
        // One frame for each column, from row 0 to row 1; the end column and end row are included.
        table.frames = {CellFrame{0, 0, 0, 1}, CellFrame{1, 0, 1, 1}};
        RecordingDC dc;
        table.Paint(dc);
        if (styled)
        {
            // Only the four cell borders: with a style the frames are left out.
            EXPECT_EQ(dc.outlines.size(), 4u);
            continue;
        }
        ASSERT_EQ(dc.outlines.size(), 6u);
        EXPECT_EQ(dc.outlines[0], (platform::Rect{0, 0, 11, 11}));
        // Comes after the four cell outlines. At the table's left and top edge the frame moves in
        // by 1, while the second frame, which starts at column 1, keeps its left at 10.
        EXPECT_EQ(dc.outlines[4], (platform::Rect{1, 1, 10, 20}));
        EXPECT_EQ(dc.outlines[5], (platform::Rect{10, 1, 20, 20}));
        EXPECT_EQ(dc.outlineColours[5], 0x00FF00);
    }
}

TEST(TableStyleFile, ReadsAttributesPartsBorderSidesAndFontStyle)
{
    const char* xml =
        "<?xml version=\"1.0\"?>\r\n"
        "<style id=\"Bleu\" img=\"bleu.png\" line=\"2\" color1=\"#336699\" color2=\"red\" color3=\"\">"
        "<name><EN>Blue</EN><FR>Bleu clair</FR></name>"
        "<title><row background-color=\"#1\" color=\"#FFFFFF\" font-weight=\"bold\" border=\"none\"/>"
        "<col border-left=\"none\" border-bottom=\"none\" font-style=\"italic\" opacity=\"40\"/></title>"
        "<odd><rowcol font-size=\"+1\" font-family=\"Verdana\" border=\"solid\"/></odd>"
        "<other/></style>";
    String source(xml);
    BufferInputStream input(source);
    XMLReader reader(input);
    ASSERT_NE(reader.ReadDeclaration(), 0);
    // Skips nodes until a start tag is current, because ReadTableStyle works from the element the
    // reader stands on.
    while (reader.ReadNode() && reader.GetStartName().IsEmpty())
    {
    }
    TableStyle style;
    ASSERT_TRUE(ReadTableStyle(reader, "FR", style));
    EXPECT_EQ(S(style.id), "Bleu");
    EXPECT_EQ(S(style.name), "Bleu clair");
    EXPECT_EQ(S(style.img), "bleu.png");
    EXPECT_EQ(style.line, 2);
    // Stored with blue in the high byte, so #336699 becomes 0x996633 and the name red 0x0000FF. An
    // empty colour gives 0.
    EXPECT_EQ(style.colours[0], 0x996633);
    EXPECT_EQ(style.colours[1], 0x0000FF);
    EXPECT_EQ(style.colours[2], 0);
    ASSERT_TRUE(style.title.row && style.title.col && style.odd.rowcol);
    EXPECT_FALSE(style.even.row);
    // #1 is a reference to the first table colour and so one unit, whereas #FFFFFF below is read
    // as a colour.
    EXPECT_EQ(style.title.row->background, TableColourUnit);
    EXPECT_EQ(style.title.row->textColour, 0xFFFFFF);
    EXPECT_EQ(style.title.row->borderColour, -1);
    EXPECT_EQ(style.title.row->fontStyle, 1);
    EXPECT_EQ(style.title.row->borderSides, 0);
    // Only the sides named none are cleared, 1 for left and 8 for bottom, which leaves 6. A border
    // of none clears all four above, and a solid one below stays at -1.
    EXPECT_EQ(style.title.col->borderSides, 15 & ~1 & ~8);
    EXPECT_EQ(style.title.col->fontStyle, 2);
    EXPECT_EQ(style.title.col->opacity, 40);
    EXPECT_EQ(style.odd.rowcol->borderSides, -1);
    EXPECT_EQ(style.odd.rowcol->fontStyle, -1);
    EXPECT_EQ(S(style.odd.rowcol->fontSize), "+1");
    EXPECT_EQ(S(style.odd.rowcol->fontFamily), "Verdana");
    // One, although three colours are given: the count follows the references, and only #1 occurs.
    EXPECT_EQ(TableStyleColourCount(style), 1);
}

TEST(TableStyleFile, AnotherElementIsNoStyle)
{
    String source("<?xml version=\"1.0\"?>\r\n<tableau id=\"x\"/>");
    BufferInputStream input(source);
    XMLReader reader(input);
    ASSERT_NE(reader.ReadDeclaration(), 0);
    while (reader.ReadNode() && reader.GetStartName().IsEmpty())
    {
    }
    TableStyle style;
    EXPECT_FALSE(ReadTableStyle(reader, "FR", style));
    // A refused element must leave the style untouched, here its id.
    EXPECT_TRUE(style.id.IsEmpty());
}

TEST(TableStyleLookup, FindsByIdIgnoringCaseAndAccents)
{
    FakeResultSettings settings;
    ScopedService<ResultSettings> installed(&settings);
    // Sized before the look-ups, since the results are compared with the addresses of these
    // elements.
    settings.styles.resize(2);
    settings.styles[0].id = "Classique";
    // The literal holds UTF-8 bytes and has to be converted first, or its accented letters would
    // not be recognised as letters to compare.
    settings.styles[1].id = String("Épuré").FromUTF8();
    EXPECT_EQ(Cells::FindTableStyle("classique"), &settings.styles[0]);
    EXPECT_EQ(Cells::FindTableStyle("EPURE"), &settings.styles[1]);
    EXPECT_EQ(Cells::FindTableStyle("autre"), nullptr);
}

} // namespace
