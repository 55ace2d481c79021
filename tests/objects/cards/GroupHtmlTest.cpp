/*
 * Checks what a group card shows: its HTML, its painting, its commentary and the alignment of its
 * charts. The HTML tests assemble a card by hand from a label, a table and charts, write it into a
 * folder of the test and follow the picture counter and the list of files. The painting tests set
 * rectangles directly and look at pixels, or at the lines and texts kept by a recording device.
 * The commentary tests need real statistics, so they fill a survey and call Recompute before they
 * ask for the text.
 */
#include "objects/charts/Graphic2.h"
#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicMoustache.h"
#include "objects/labels/Label.h"
#include "objects/labels/Legend.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/cells/ResultsCell.h"
#include "platform/image/Bitmap.h"
#include "tests/objects/cards/GroupTestSupport.h"
#include "tests/support/TestOutput.h"
#include "ui/draw/DC.h"

#include "stats/frequencies/StatisticFF.h"
#include "html/HTMLOutputStream.h"

#include <gtest/gtest.h>

#include <filesystem>

using cardstest::Text;
using grouptest::GroupFixture;

namespace
{

// A group card that a derived card hides for one record, as the result
// cards themselves never are.
struct GroupCardHiddenForOneRecord : GroupObject
{
    using GroupObject::GroupObject;
    bool IsVisibleFor(int record) const override { return record != hiddenRecord; }
    // With -1, every record from 0 up is visible; a test sets the number it wants hidden through
    // `HtmlCard::hidden`.
    int hiddenRecord = -1;
};

// A card with a name label, a one-cell table and n charts of its own.
struct HtmlCard
{
    // Places the parts the same way whatever `chartPosition` says: label at 0,0, table at 1,0 and
    // charts from 1,1 on. A difference in the HTML between two tests therefore comes from the
    // setting and not from the cells.
    HtmlCard(GroupFixture& f, int chartCount, int chartPosition)
    {
        auto made = std::make_unique<GroupCardHiddenForOneRecord>(&f.sheet);
        // Must be taken before the move, which empties `made`. The plain pointer gives access to
        // `hiddenRecord`, which the base type does not have, and is valid as long as `card` lives.
        hidden = made.get();
        card = std::move(made);
        card->study = &f.study;
        card->survey = &f.survey;
        card->chartPosition = chartPosition;
        card->SetTitle("Achats");
        // The component is handed to the card, and the field keeps a typed pointer to the same
        // object. The writer finds the parts through these fields, so both steps are needed for
        // the label, the table and each chart.
        card->nameLabel = static_cast<Label*>(card->AddComponent(card->BuildNameLabel(), 0, 0, 1, 1));
        auto table = std::make_unique<Cells>(-1);
        table->BodyCell(std::make_unique<ResultsCell>(*card, nullptr, "<B>12</B>", 2, false), 0, 0, 1, 1);
        card->table = static_cast<Cells*>(card->AddComponent(std::move(table), 1, 0, 1, 1));
        for (int i = 0; i < chartCount; ++i)
        {
            auto chart = std::make_unique<GraphicBars>();
            // Nothing here calls Layout, so the chart gets its size by hand before it is turned
            // into a picture.
            chart->rect = {0, 0, 60, 40};
            card->charts.push_back(static_cast<Graphic*>(card->AddComponent(std::move(chart), 1, 1 + i, 1, 1)));
        }
    }

    // The counter and the list of files belong to the caller and carry over from one call to the
    // next, so several cards can be written without two pictures getting the same number.
    std::string Write(int& counter, Strings& files, const std::filesystem::path& folder, int record = 0)
    {
        return resultstest::Html([&](HTMLOutputStream& out) {
            card->WriteHTML(out, nullptr, String(), record, 0, false, String((folder / "img").string().c_str()),
                            counter, files);
        });
    }

    std::unique_ptr<GroupObject> card;
    GroupCardHiddenForOneRecord* hidden = nullptr;
};

// Moves on by one character after each hit, so overlapping matches count too: "aa" is found twice
// in "aaa".
std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

// Starts the counter at 4 to show that the numbering continues from the caller's value: two charts
// give img4 and img5, leave the counter at 6 and add two files to the list.
TEST(GroupHtml, ChartsBesideTheTableShareItsRow)
{
    GroupFixture f;
    HtmlCard c(f, 2, 0);
    const auto folder = testsupport::PerTestOutput("group");
    std::filesystem::create_directories(folder);
    Strings files;
    int counter = 4;
    const std::string html = c.Write(counter, files, folder);
    EXPECT_NE(html.find(" colspan=\"2\">"), std::string::npos) << html;
    // The card is itself laid out as a table, so the search goes row, cell, table to reach the
    // inner one. The first row end after that cell must come later than the first picture.
    const std::size_t table = html.find("<table", html.find("<td", html.find("<tr valign=\"top\">")));
    const std::size_t firstChart = html.find("<img");
    ASSERT_NE(firstChart, std::string::npos) << html;
    const std::size_t tableCellEnd = html.find("</td>", html.find("</table>", table));
    EXPECT_GT(html.find("</tr>", tableCellEnd), firstChart) << "no row end between the table and its charts\n" << html;
    EXPECT_EQ(CountOf(html, "<img"), 2u);
    EXPECT_EQ(CountOf(html, "alt=\"chart\""), 2u) << html;
    EXPECT_NE(html.find("img4."), std::string::npos) << html;
    EXPECT_NE(html.find("img5."), std::string::npos) << html;
    EXPECT_EQ(counter, 6);
    EXPECT_EQ(files.GetCount(), 2);
    for (int i = 0; i < files.GetCount(); ++i)
        EXPECT_EQ(std::filesystem::path(Text(files.GetAt(i))).parent_path(), folder);
}

// Only the chart position differs in kind from the test before: with 1 the row of the table is
// closed before the picture, and no cell has to span two columns.
TEST(GroupHtml, ChartsUnderTheTableGetARowOfTheirOwn)
{
    GroupFixture f;
    HtmlCard c(f, 1, 1);
    const auto folder = testsupport::PerTestOutput("group");
    std::filesystem::create_directories(folder);
    Strings files;
    int counter = 1;
    const std::string html = c.Write(counter, files, folder);
    EXPECT_EQ(html.find("colspan"), std::string::npos) << html;
    const std::size_t table = html.find("<table", html.find("<td", html.find("<tr valign=\"top\">")));
    const std::size_t chart = html.find("<img");
    ASSERT_NE(chart, std::string::npos);
    const std::size_t tableCellEnd = html.find("</td>", html.find("</table>", table));
    EXPECT_LT(html.find("</tr>", tableCellEnd), chart) << html;
    EXPECT_EQ(counter, 2);
}

TEST(GroupHtml, TheLegendsTableTakesTheFirstEntrysStyle)
{
    GroupFixture f;
    HtmlCard c(f, 1, 1);
    auto legends = std::make_unique<Legends>();
    const Legend* first = legends->Add("Oui", Font("Verdana", 11, 1), 0x0000FF, nullptr);
    (void)legends->Add("Non", Font("Verdana", 11, 1), 0x00FF00, nullptr);
    // Taken from the entry itself, so the test does not depend on how a font is spelled in HTML.
    // The check that it is not empty keeps the later search from passing on a table without any
    // style.
    const std::string style = Text(first->GetStyleAttribute(false));
    c.card->legends = static_cast<Legends*>(c.card->AddComponent(std::move(legends), 2, 0, 1, 1));
    const auto folder = testsupport::PerTestOutput("group");
    std::filesystem::create_directories(folder);
    Strings files;
    int counter = 1;
    const std::string html = c.Write(counter, files, folder);
    ASSERT_FALSE(style.empty());
    EXPECT_NE(html.find("<table border=\"0\" width=\"100%\" cellspacing=\"0\" " + style + ">"), std::string::npos)
        << html;
}

// A hidden card must leave no trace at all: no text, no number used up, no file listed and none on
// disk.
TEST(GroupHtml, ACardHiddenForTheRecordWritesNothing)
{
    GroupFixture f;
    HtmlCard c(f, 2, 0);
    c.hidden->hiddenRecord = 3;
    const auto folder = testsupport::PerTestOutput("group-hidden");
    std::filesystem::remove_all(folder); // pictures of an earlier run
    std::filesystem::create_directories(folder);
    Strings files;
    int counter = 1;
    EXPECT_EQ(c.Write(counter, files, folder, 3), "");
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(files.GetCount(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // The same card written for record 2 proves that the silence came from the record. Its two
    // charts take the counter from 1 to 3.
    const std::string shown = c.Write(counter, files, folder, 2);
    EXPECT_NE(shown.find("Achats"), std::string::npos) << shown;
    EXPECT_EQ(counter, 3);
}

TEST(GroupHtml, AResultCardIsShownForEveryRecord)
{
    GroupFixture f;
    GroupObject card(&f.sheet);
    card.survey = &f.survey;
    // An active condition is set on purpose. The card still answers yes for each record tried, -1
    // included, so the condition has no say for this kind of card.
    card.visibility.active = true;
    card.visibility.expression = "Q1 = 99";
    for (int record : {-1, 0, 1, 1000})
        EXPECT_TRUE(card.IsVisibleFor(record)) << record;
}

// A chart that keeps the window placements it is asked for.
struct GroupWindowedChart : GraphicBars
{
    // Only keeps the arguments and opens no window, so the test runs without a real parent.
    void ShowInWindow(platform::HWND parent, int x, int y) override { calls.push_back({parent, x, y}); }
    struct Call
    {
        platform::HWND parent;
        int x, y;
    };
    std::vector<Call> calls;
};

TEST(GroupPaint, EveryChartHearsTheWindowPlacement)
{
    GroupFixture f;
    GroupObject card(&f.sheet);
    std::vector<GroupWindowedChart*> made;
    for (int i = 0; i < 2; ++i)
    {
        auto chart = std::make_unique<GroupWindowedChart>();
        // The plain pointer is kept before the chart is moved into the card, because the calls are
        // read from it afterwards.
        made.push_back(chart.get());
        card.charts.push_back(static_cast<Graphic*>(card.AddComponent(std::move(chart), 0, i, 1, 1)));
    }
    // A made-up handle: it is only passed on and compared, never used as a window. The negative y
    // shows that a position scrolled out of view arrives unchanged.
    auto* view = reinterpret_cast<platform::HWND>(std::uintptr_t{0x40});
    card.ForwardToCharts(view, 12, -30);
    for (GroupWindowedChart* chart : made)
    {
        ASSERT_EQ(chart->calls.size(), 1u);
        EXPECT_EQ(chart->calls[0].parent, view);
        EXPECT_EQ(chart->calls[0].x, 12);
        EXPECT_EQ(chart->calls[0].y, -30);
    }
}

TEST(GroupPaint, TheOutsideChartsFrameFadesToWhite)
{
    GroupFixture f;
    GroupObject card(&f.sheet);
    card.survey = &f.survey;
    card.rect = {0, 0, 200, 100};
    // A colour without any green. As the canvas is filled with pure green first, a low green value
    // at a point means that the frame was really painted there.
    card.groups[ResultsObject::ChartGroup].background = 0x0000C0;
    auto outside = std::make_unique<GraphicDundas>();
    auto bars = std::make_unique<GraphicBars>();
    // The two charts share the card side by side, the outside one on the left half and ours on the
    // right, so x = 50 and x = 150 each fall in the middle of one.
    outside->cell = outside->rect = {0, 0, 100, 100};
    bars->cell = bars->rect = {100, 0, 200, 100};
    card.charts.push_back(static_cast<Graphic*>(card.AddComponent(std::move(outside), 0, 0, 1, 1)));
    card.charts.push_back(static_cast<Graphic*>(card.AddComponent(std::move(bars), 0, 1, 1, 1)));
    DC dc(200, 100);
    dc.SetGdiPlusMode(true);
    dc.FillRectangle({0, 0, 200, 100}, 0x00FF00);
    card.PaintFor(dc, -1);
    const auto bitmap = dc.GetBitmap();
    // Green is the middle byte of the pixel, so the result does not depend on which end holds red
    // and which blue.
    auto green = [&](int x, int y) { return static_cast<int>((bitmap->GetPixel(x, y) >> 8) & 0xFF); };
    // From the charts' background at the top towards white at the bottom.
    EXPECT_LT(green(50, 2), 40);
    EXPECT_GT(green(50, 97), 200);
    // Our own chart's frame has the one colour.
    EXPECT_EQ(bitmap->GetPixel(150, 50), bitmap->GetPixel(150, 2));
    EXPECT_LT(green(150, 50), 40);
}

TEST(GroupHtml, WithoutGraphicsNoLabelCellSpansTwoColumns)
{
    GroupFixture f;
    // The position is 0, as in the test with charts beside the table, so the missing charts alone
    // must keep the label to one column.
    HtmlCard c(f, 0, 0);
    Strings files;
    int counter = 1;
    const std::string html = c.Write(counter, files, testsupport::PerTestOutput("group"));
    EXPECT_EQ(html.find("colspan"), std::string::npos) << html;
    EXPECT_NE(html.find("Achats"), std::string::npos) << html;
    EXPECT_EQ(counter, 1);
}

// Follows one table through three texts while only the colouring switch and the levels change, and
// Recompute runs just once.
TEST(GroupCommentary, LevelAndColouringLines)
{
    GroupFixture f(12);
    f.Closed("A", 2);
    f.Closed("B", 3);
    // Levels that make any computable table "significant" (class 3).
    f.study.statistics.thresholds[3] = -1;
    f.study.statistics.thresholds[4] = 101;
    f.study.statistics.thresholds[5] = 101;
    auto card = f.Card({"A", "B"});
    card->Recompute();
    ASSERT_EQ(card->crossStatistics.GetRowCount(), 1);
    ASSERT_EQ(card->crossStatistics(0, 0)->SignificanceClass(), 3);
    EXPECT_EQ(Text(card->CommentText(nullptr)), Text(Literal("La relation est significative.\r\n")));
    card->SetSignificanceColouring(true);
    EXPECT_EQ(Text(card->CommentText(nullptr)),
              Text(Literal("La relation est significative.\r\nLes éléments sur (sous) représentés sont coloriés.\r\n")));
    // No Recompute follows this change, so the text has to judge the class from the levels in
    // force when it is asked for.
    f.study.statistics.thresholds[4] = -1;
    EXPECT_EQ(Text(card->CommentText(nullptr)), Text(Literal("La relation est peu significative.\r\n")))
        << "no colouring line below level 3";
}

TEST(GroupCommentary, NotSignificantRelationHasNoColouringLine)
{
    GroupFixture f(8);
    Question* a = studytest::AddQuestion(f.survey, 1, "A", "a1;a2");
    Question* b = studytest::AddQuestion(f.survey, 1, "B", "b1;b2;b3");
    // The codes are chosen to be independent: each answer to B falls equally on both answers to A,
    // four records giving 2 and 2 and the two pairs 1 and 1. The relation can then only come out
    // weak.
    studytest::SetCodes(*a, {1, 2, 1, 2, 1, 2, 1, 2});
    studytest::SetCodes(*b, {1, 1, 2, 2, 3, 3, 1, 1});
    auto card = f.Card({"A", "B"});
    card->SetSignificanceColouring(true);
    card->Recompute();
    ASSERT_EQ(card->crossStatistics.GetRowCount(), 1);
    const int level = card->crossStatistics(0, 0)->SignificanceClass();
    ASSERT_LE(level, 2);
    const std::string text = Text(card->CommentText(nullptr));
    EXPECT_EQ(text.find(Text(Literal("coloriés"))), std::string::npos) << text;
    // A search backwards limited to position 0 matches only at the start, so the text must begin
    // with the sentence about the relation.
    EXPECT_EQ(text.rfind("La relation ", 0), 0u) << text;
}

TEST(GroupCommentary, ReferenceAndAnalysisLines)
{
    GroupFixture f(12);
    f.Closed("A", 2);
    f.Closed("B", 3);
    f.Closed("C", 2);
    auto card = f.Card({"A", "B", "C"});
    card->chartModel = "mapping0";
    card->Recompute();
    ASSERT_NE(card->analysis, nullptr);
    const std::string mapped = Text(card->CommentText(card->analysis));
    // The line about the map is expected only when the analysis reports no message.
    if (card->analysis->GetMessage().IsEmpty())
    {
        EXPECT_NE(mapped.find(Text(Literal("Carte : analyse factorielle des correspondances sur le tableau croisé\r\n"))),
                  std::string::npos)
            << mapped;
    }
    // The card still holds its analysis here. The line depends on the analysis passed in, so a
    // null argument leaves it out.
    EXPECT_EQ(Text(card->CommentText(nullptr)).find("Carte"), std::string::npos);

    GroupFixture g;
    g.Numeric("N1");
    g.Numeric("N2");
    g.Numeric("N3");
    auto means = g.Card({"N1", "N2", "N3"});
    means->nnReference = 1;
    means->Recompute();
    const std::string text = Text(means->CommentText(nullptr));
    EXPECT_NE(text.find(Text(Literal("Référence : moyennes pour l'échantillon total\r\n"))), std::string::npos)
        << text;
}

namespace
{

// A box plot placed at a rectangle of the card, with its mean mark (empty
// for none) relative to it and the scale 0 to 10 over its plot.
GraphicMoustache* AddGroupBoxPlot(GroupObject& card, const platform::Rect& at, const platform::Rect& mean)
{
    // The plot area is given by hand: for a box of 200 by 40 it runs from 13 to 187 across and
    // from 13 to 26 down, which leaves one font height at the left, the right and the top.
    auto plot = std::make_unique<GraphicMoustache>();
    plot->cell = plot->rect = at;
    plot->meanMark = mean;
    plot->scaleStart = 0;
    plot->scaleEnd = 10;
    plot->fontHeight = 13;
    plot->plot = {13, 13, at.Width() - 13, 26};
    // The index of the new chart is the current number of charts, so the component has to be added
    // before the list grows. The card owns the plot; the returned pointer serves for further
    // settings.
    auto* added = static_cast<GraphicMoustache*>(
        card.AddComponent(std::move(plot), 0, static_cast<int>(card.charts.size()), 1, 1));
    card.charts.push_back(added);
    return added;
}

using GroupPaintLine = resultstest::RecordingDC::Line;

// Compares the ends in order, so a line drawn from the later chart to the earlier one does not
// count as the same.
bool SameGroupPaintLine(const GroupPaintLine& line, platform::Point from, platform::Point to)
{
    return line.from.x == from.x && line.from.y == from.y && line.to.x == to.x && line.to.y == to.y;
}

} // namespace

// The means of stacked box plots are joined in chart order; a plot without a
// mean is passed over, and a lone marker draws nothing.
TEST(GroupPaint, ALineJoinsTheChartsMarkerCentres)
{
    struct Case
    {
        std::vector<bool> withMean;
        std::vector<std::pair<int, int>> joined; // chart indices
    };
    const Case cases[] = {
        {{true, true, true}, {{0, 1}, {1, 2}}},
        {{true, false, true}, {{0, 2}}},
        {{false, true, false}, {}},
        {{true}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.withMean.size());
        GroupFixture f;
        // Paints the same card with and without mean marks. Since all else is equal, the extra
        // lines of the second picture are the joining lines.
        auto paint = [&](bool marks)
        {
            GroupObject card(&f.sheet);
            card.survey = &f.survey;
            card.rect = {0, 0, 200, 40 * static_cast<int>(c.withMean.size())};
            for (std::size_t i = 0; i < c.withMean.size(); ++i)
            {
                const int top = 40 * static_cast<int>(i);
                const bool mean = marks && c.withMean[i];
                // The mark moves 30 to the right from chart to chart, so each joining line has
                // ends of its own. Graduations and grid are off to keep other lines out of the
                // record.
                AddGroupBoxPlot(
                    card, {0, top, 200, top + 40},
                    mean ? platform::Rect{20 + 30 * static_cast<int>(i), 10, 30 + 30 * static_cast<int>(i), 20}
                         : platform::Rect{})
                    ->gradings = false;
                card.charts.back()->grid = false;
            }
            resultstest::RecordingDC dc;
            card.PaintFor(dc, -1);
            return dc.lines;
        };
        const auto without = paint(false);
        const auto with = paint(true);
        ASSERT_EQ(with.size(), without.size() + c.joined.size());
        // The mark is relative to its chart: for chart 2 it spans 80 to 90 and 10 to 20, and the
        // chart starts at 80, so the centre is 85, 95. Without a mean in the middle, one line runs
        // from 25, 15 to there.
        auto centre = [&](int i) { return platform::Point{25 + 30 * i, 40 * i + 15}; };
        for (std::size_t k = 0; k < c.joined.size(); ++k)
        {
            // The joining lines are expected after all the others, so they start at the index
            // where the picture without marks ends.
            const GroupPaintLine& line = with[without.size() + k];
            EXPECT_TRUE(SameGroupPaintLine(line, centre(c.joined[k].first), centre(c.joined[k].second)))
                << k << ": " << line.from.x << "," << line.from.y << " -> " << line.to.x << "," << line.to.y;
        }
    }
}

// The first chart's graduations and grid run down through every chart under
// it, their values heading the first chart; a single chart draws nothing across.
TEST(GroupPaint, TheFirstChartsScaleRunsAcrossAllCharts)
{
    GroupFixture f;
    for (int count : {1, 2, 3})
        for (bool scaled : {true, false})
        {
            SCOPED_TRACE(count);
            SCOPED_TRACE(scaled);
            GroupObject card(&f.sheet);
            card.survey = &f.survey;
            card.rect = {0, 0, 200, 40 * count};
            for (int i = 0; i < count; ++i)
            {
                auto* plot = AddGroupBoxPlot(card, {0, 40 * i, 200, 40 * i + 40}, {});
                // Only the first chart has a scale, so whatever shows further down must come from
                // the card carrying it across.
                plot->gradings = plot->grid = scaled && i == 0;
            }
            DC dc(200, 40 * count);
            dc.SetGdiPlusMode(true);
            dc.FillRectangle({0, 0, 200, 40 * count}, 0xFFFFFF);
            card.PaintFor(dc, -1);
            const auto bitmap = dc.GetBitmap();
            int dark = 0; // under the first chart, away from the frames
            // For a single chart the range is empty, 45 to 35, and the count stays 0. With two
            // charts it covers rows 45 to 74, with three 45 to 114.
            for (int y = 45; y < 40 * count - 5; ++y)
                for (int x = 5; x < 195; ++x)
                    if (((bitmap->GetPixel(x, y) >> 8) & 0xFF) < 0xE0)
                        ++dark;
            if (count > 1 && scaled)
                EXPECT_GT(dark, 0) << "the grid reaches the last chart";
            else
                EXPECT_EQ(dark, 0);
            // The same card is painted a second time, because the bitmap cannot tell which texts
            // were drawn or at what height.
            resultstest::RecordingDC recorded;
            card.PaintFor(recorded, -1);
            for (const auto& text : recorded.drawn)
                EXPECT_EQ(text.y, 10) << "graduations head the first chart: " << text.text;
            EXPECT_EQ(recorded.drawn.size() >= 2, count > 1 && scaled);
        }
}

// Stacked bar charts of which one has more than eight categories keep the
// room of its ninth label plus the font height beside their plots; without
// a ninth category each keeps its own.
TEST(GroupLayoutAlign, ChartsShareTheNinthCategoryLabelsMargin)
{
    GroupFixture f;
    for (int categories : {12, 8})
    {
        SCOPED_TRACE(categories);
        GroupObject card(&f.sheet);
        card.survey = &f.survey;
        card.rect = {0, 0, 400, 600};
        std::vector<GraphicBars*> bars;
        for (int k = 0; k < 2; ++k)
        {
            auto chart = std::make_unique<GraphicBars>();
            // Only the first chart changes in size. With 12 categories it has a ninth label at
            // index 8; with 8 the loop ends before that index and the long label never appears.
            const int n = k == 0 ? categories : 3;
            for (int i = 0; i < n; ++i)
            {
                chart->AddLabel(i == 8             ? String("ninth_label")
                                : i == 0 && k == 1 ? String("wide_first_label_here")
                                                   : String("ab"));
                chart->AddEmptyLabel();
                chart->AddValue(i + 1);
            }
            bars.push_back(chart.get());
            card.charts.push_back(static_cast<Graphic*>(card.AddComponent(std::move(chart), k, 0, 1, 1)));
        }
        // This device measures 10 for each character: "ninth_label" has 11 and gives the 110
        // below, "ab" gives 20 and "wide_first_label_here" gives 210.
        MeasuringDC dc;
        card.Layout(dc);
        if (categories > 8)
        {
            // The ninth label sets the margin even for the second chart, whose own label is wider,
            // 210 against 110.
            const int margin = 110 + bars[0]->fontHeight;
            for (GraphicBars* chart : bars)
            {
                EXPECT_EQ(chart->categoryLabelMargin, margin);
                EXPECT_EQ(chart->plot.left, margin) << "the plots line up";
            }
        }
        else
        {
            // A margin of 0 means that none is shared, and each plot then starts after its own
            // widest label.
            EXPECT_EQ(bars[0]->categoryLabelMargin, 0);
            EXPECT_EQ(bars[1]->categoryLabelMargin, 0);
            EXPECT_EQ(bars[0]->plot.left, 20 + ChartMargin) << "its own widest label";
            EXPECT_EQ(bars[1]->plot.left, 210 + ChartMargin);
        }
    }
}
