/*
 * Checks how result cells show, paint, measure and export their markers, formats and bars, how
 * pictograms are fitted, and how the script variables of a cell are found by name. The drawing
 * cases share a fixture owner whose flags and colours are set before a cell is built. They then
 * read the cell's own fields, the fills kept by a recording device context, or the HTML text. The
 * variable cases run with the script tables initialised and compare addresses, because tables hand
 * out shared variables and not copies of their own.
 */
#include "objects/results/cells/ResultsCell.h"

#include "objects/results/formats/ResultsCellVariables.h"
#include "objects/results/formats/ResultsFormat.h"
#include "tests/objects/results/ResultsTestSupport.h"

#include "core/MissingValue.h"
#include "script/runtime/Basic.h"

#include <gtest/gtest.h>

#include <memory>

using namespace resultstest;

namespace
{

class ResultsCells : public ObjectsDrawingTest
{
protected:
    FakeOwner owner;
};

TEST_F(ResultsCells, AMarkerShowsOnlyWithItsSignsFlagAndNeverForZero)
{
    struct Case
    {
        int marker;
        bool positive;
        bool negative;
        bool shown;
    };
    // With both flags on, 0 is still hidden. 5 follows the positive flag alone and -5 the negative
    // one, so each sign is tried with its flag on and off.
    const Case cases[] = {
        {0, true, true, false},  {5, true, false, true},   {5, false, true, false},
        {-5, false, true, true}, {-5, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.marker);
        owner.positive = c.positive;
        owner.negative = c.negative;
        ResultsCell cell(owner, nullptr, "x", 0, true, c.marker);
        EXPECT_EQ(cell.IsMarkerShown(), c.shown);
    }
    ResultsCell plain(owner, nullptr, "x", 0, true);
    EXPECT_FALSE(plain.IsMarkerShown());
}

TEST_F(ResultsCells, ANegativeMarkerPaintsAndWritesItsAbsoluteValue)
{
    ResultsCell cell(owner, nullptr, "12", 2, true, -255);
    cell.rect = platform::Rect{10, 0, 60, 20};
    RecordingDC dc;
    cell.PaintBackground(dc, cell.rect);
    ASSERT_EQ(dc.fills.size(), 1u);
    EXPECT_EQ(dc.fills[0].colour, 255);
    // The marker is inset by 2 from the left, top and bottom of the cell and is 6 wide: left 10 +
    // 2 = 12, right 12 + 6 = 18, bottom 20 - 2 = 18.
    EXPECT_EQ(dc.fills[0].rect, (platform::Rect{12, 2, 18, 18}));
    const std::string html = Html([&](HTMLOutputStream& out) { cell.WriteHTMLCell(out, nullptr, 0); });
    // The painted colour 255 keeps red in its low byte, so the HTML form of the same marker is
    // #FF0000.
    EXPECT_NE(html.find("<td bgcolor=\"#FF0000\" width=\"8\"></td>"), std::string::npos) << html;
    // The outer cell carries the border; the inner one has no style attribute.
    EXPECT_EQ(html.rfind("<td style=\"border-style: solid; border-width: .5pt; border-color: #000000\">", 0), 0u)
        << html;
    // The width comes from the cell's rectangle: 60 - 10 = 50.
    EXPECT_NE(html.find("</td><td align=\"right\" width=\"50px\">12</td>"), std::string::npos) << html;
    // Two style attributes only: the outer cell's and the inner table's font.
    std::size_t styles = 0;
    for (std::size_t at = html.find("style=\""); at != std::string::npos; at = html.find("style=\"", at + 1))
        ++styles;
    EXPECT_EQ(styles, 2u) << html;
    EXPECT_NE(html.find("<table border=\"0\" width=\"100%\" height=\"100%\" cellspacing=\"0\" style=\"font: 8pt Arial"),
              std::string::npos)
        << html;
}

TEST_F(ResultsCells, AShownMarkerAddsEightPixelsOfMinimumWidth)
{
    MeasuringDC dc;
    ResultsCell marked(owner, nullptr, "ab", 0, true, 3);
    ResultsCell plain(owner, nullptr, "ab", 0, true);
    // The owner's flags keep their defaults here, so the case also relies on those letting a
    // positive marker show.
    EXPECT_EQ(marked.GetMinimumWidth(dc), plain.GetMinimumWidth(dc) + 8);
    ResultsCell hidden(owner, nullptr, "ab", 0, true, 0);
    EXPECT_EQ(hidden.GetMinimumWidth(dc), plain.GetMinimumWidth(dc));
}

TEST_F(ResultsCells, AFormatGivesItsLookAndItsCss)
{
    ResultsFormat rule(FormatInterval);
    rule.fillColor = 0x00FF00;
    rule.textColor = 0x0000FF;
    rule.fontStyle = 1;
    ResultsCell cell(owner, &rule, "x", 0, true);
    cell.ApplyFormat();
    EXPECT_EQ(cell.background, 0x00FF00);
    EXPECT_EQ(cell.colour, 0x0000FF);
    EXPECT_EQ(cell.font.style, 1);
    // The text holds the font and the text colour but no fill, although the cell has a background
    // by now. Style 1 gives bold, and 0x0000FF turns into #FF0000 because red is the low byte.
    EXPECT_EQ(S(cell.CellStyleText(String(), -1, false)), "; font: bold 8pt Arial; color: #FF0000");
}

TEST_F(ResultsCells, TotalCellsTakeTheTotalsLook)
{
    TotalCell total(owner, nullptr, "T", 0, true);
    // Size and colour are there as soon as the cell is built; the background is looked at only
    // after ApplyFormat.
    EXPECT_EQ(total.font.size, 9);
    EXPECT_EQ(total.colour, 0x0000FF);
    total.ApplyFormat();
    EXPECT_EQ(total.background, 0xEEEEEE);
    // When totals and table share one background, the total cell gets -1, meaning no fill of its
    // own.
    owner.totalsBackground = owner.tableBackground;
    TotalCell same(owner, nullptr, "T", 0, true);
    same.ApplyFormat();
    EXPECT_EQ(same.background, -1);
}

TEST_F(ResultsCells, PartCellBarsAndNoHtml)
{
    struct Case
    {
        double value;
        int right;
    };
    // The bar fills value percent of a cell 100 wide that starts at 10: 50 ends at 10 + 50 = 60,
    // and 150 is held at the cell's edge, 110. A missing value paints no bar, so its 10 is not
    // read.
    const Case cases[] = {{150, 110}, {50, 60}, {MissingValue, 10}};
    for (const Case& c : cases)
    {
        PartCell cell(owner, nullptr, "x", 0x00FFFF, c.value);
        cell.rect = platform::Rect{10, 0, 110, 20};
        EXPECT_EQ(cell.alignment, 2);
        RecordingDC dc;
        cell.Paint(dc);
        if (c.value == MissingValue)
        {
            EXPECT_TRUE(dc.fills.empty());
            continue;
        }
        ASSERT_EQ(dc.fills.size(), 1u);
        // The fill reaches one pixel past the bar on each side, hence 9, -1, right + 1 and 21.
        EXPECT_EQ(dc.fills[0].rect, (platform::Rect{9, -1, c.right + 1, 21}));
        EXPECT_EQ(Html([&](HTMLOutputStream& out) { cell.WriteHTMLCell(out, nullptr, 0); }), "");
    }
}

TEST(Pictograms, ALargerPictureShrinksKeepingItsAspectASmallerOneKeepsItsSize)
{
    // The left edge is the area's plus 1, and the height is centred. 80 x 20 is halved to 40 x 10,
    // with its top at 50 + (20 - 10) / 2 = 55; 20 x 40 is halved to 10 x 20 and fills the height;
    // 10 x 10 already fits and is not enlarged.
    const platform::Rect area{100, 50, 140, 70}; // 40 x 20
    EXPECT_EQ(FitPictogram(80, 20, area), (platform::Rect{101, 55, 141, 65}));
    EXPECT_EQ(FitPictogram(10, 10, area), (platform::Rect{101, 55, 111, 65}));
    EXPECT_EQ(FitPictogram(20, 40, area), (platform::Rect{101, 50, 111, 70}));
}

class CellVariables : public ::testing::Test
{
protected:
    void SetUp() override { Basic::InitializeTables(); }
};

TEST_F(CellVariables, TheCellNamesFindTheSharedVariables)
{
    ResultsCellVariables table(nullptr, nullptr, nullptr, -1);
    struct Case
    {
        const char* name;
        BasicVariable* found;
    };
    // Case does not matter, and "c" is a short name for the same variable as "cellule". The whole
    // name must match: "lignes" finds nothing although "ligne" exists.
    const Case cases[] = {
        {"c", &CellValueVariable()},       {"CELLULE", &CellValueVariable()}, {"Effectif", &CellCountVariable()},
        {"LIGNE", &CellRowVariable()},     {"colonne", &CellColumnVariable()}, {"lignes", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table.FindVariable(c.name), c.found);
    }
}

TEST_F(CellVariables, TheSharedVariablesOutliveEveryTable)
{
    {
        auto first = std::make_unique<ResultsCellVariables>(nullptr, nullptr, nullptr, -1);
        ASSERT_EQ(first->FindVariable("cellule"), &CellValueVariable());
        first->ResetRecord(-1);
    }
    // The first table is destroyed by now. The values are set before the second one exists, and
    // reading them back shows that they do not live in a table.
    SetCellVariables(Variant(12.5), 3, 1, "Femmes", 0, "Total");
    ResultsCellVariables second(nullptr, nullptr, nullptr, -1);
    BasicVariant value;
    ASSERT_EQ(second.FindVariable("ligne"), &CellRowVariable());
    ASSERT_EQ(CellRowVariable().GetValue(value), 0);
    EXPECT_EQ(S(value.ToString()), "Femmes");
    // The alternate of a row is its number counted from 1, so index 1 gives "2".
    EXPECT_EQ(S(value.GetAlternate()), "2");
    ASSERT_EQ(CellValueVariable().GetValue(value), 0);
    EXPECT_EQ(value.ToDouble(), 12.5);
    // The same holder received the row before; reading the cell value must leave no trace of the
    // row's alternate.
    EXPECT_FALSE(value.hasAlternate);
}

} // namespace
