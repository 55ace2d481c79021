#include "objects/charts/Graphic2.h"
#include "objects/charts/GraphicBars.h"
#include "ui/draw/DC.h"
#include "platform/image/Bitmap.h"
#include "objects/labels/Label.h"
#include "objects/results/Cells.h"
#include "objects/results/ResultsCell.h"
#include "tests/objects/cards/GroupTestSupport.h"
#include "tests/support/TestOutput.h"

#include "stats/StatisticFF.h"
#include "web/html/HTMLOutputStream.h"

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
    int hiddenRecord = -1;
};

// A card with a name label, a one-cell table and n charts of its own.
struct HtmlCard
{
    HtmlCard(GroupFixture& f, int chartCount, int chartPosition)
    {
        auto made = std::make_unique<GroupCardHiddenForOneRecord>(&f.sheet);
        hidden = made.get();
        card = std::move(made);
        card->study = &f.study;
        card->survey = &f.survey;
        card->chartPosition = chartPosition;
        card->SetTitle("Achats");
        card->nameLabel = static_cast<Label*>(card->AddComponent(card->BuildNameLabel(), 0, 0, 1, 1));
        auto table = std::make_unique<Cells>(-1);
        table->BodyCell(std::make_unique<ResultsCell>(*card, nullptr, "<B>12</B>", 2, false), 0, 0, 1, 1);
        card->table = static_cast<Cells*>(card->AddComponent(std::move(table), 1, 0, 1, 1));
        for (int i = 0; i < chartCount; ++i)
        {
            auto chart = std::make_unique<GraphicBars>();
            chart->rect = {0, 0, 60, 40};
            card->charts.push_back(static_cast<Graphic*>(card->AddComponent(std::move(chart), 1, 1 + i, 1, 1)));
        }
    }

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

std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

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
    const std::string shown = c.Write(counter, files, folder, 2);
    EXPECT_NE(shown.find("Achats"), std::string::npos) << shown;
    EXPECT_EQ(counter, 3);
}

TEST(GroupHtml, AResultCardIsShownForEveryRecord)
{
    GroupFixture f;
    GroupObject card(&f.sheet);
    card.survey = &f.survey;
    card.visibility.active = true;
    card.visibility.expression = "Q1 = 99";
    for (int record : {-1, 0, 1, 1000})
        EXPECT_TRUE(card.IsVisibleFor(record)) << record;
}

// A chart that keeps the window placements it is asked for.
struct GroupWindowedChart : GraphicBars
{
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
        made.push_back(chart.get());
        card.charts.push_back(static_cast<Graphic*>(card.AddComponent(std::move(chart), 0, i, 1, 1)));
    }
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
    card.groups[ResultsObject::ChartGroup].background = 0x0000C0;
    auto outside = std::make_unique<GraphicDundas>();
    auto bars = std::make_unique<GraphicBars>();
    outside->cell = outside->rect = {0, 0, 100, 100};
    bars->cell = bars->rect = {100, 0, 200, 100};
    card.charts.push_back(static_cast<Graphic*>(card.AddComponent(std::move(outside), 0, 0, 1, 1)));
    card.charts.push_back(static_cast<Graphic*>(card.AddComponent(std::move(bars), 0, 1, 1, 1)));
    DC dc(200, 100);
    dc.SetGdiPlusMode(true);
    dc.FillRectangle({0, 0, 200, 100}, 0x00FF00);
    card.PaintFor(dc, -1);
    const auto bitmap = dc.GetBitmap();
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
    HtmlCard c(f, 0, 0);
    Strings files;
    int counter = 1;
    const std::string html = c.Write(counter, files, testsupport::PerTestOutput("group"));
    EXPECT_EQ(html.find("colspan"), std::string::npos) << html;
    EXPECT_NE(html.find("Achats"), std::string::npos) << html;
    EXPECT_EQ(counter, 1);
}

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
    f.study.statistics.thresholds[4] = -1;
    EXPECT_EQ(Text(card->CommentText(nullptr)), Text(Literal("La relation est peu significative.\r\n")))
        << "no colouring line below level 3";
}

TEST(GroupCommentary, NotSignificantRelationHasNoColouringLine)
{
    GroupFixture f(8);
    Question* a = studytest::AddQuestion(f.survey, 1, "A", "a1;a2");
    Question* b = studytest::AddQuestion(f.survey, 1, "B", "b1;b2;b3");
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
    if (card->analysis->GetMessage().IsEmpty())
    {
        EXPECT_NE(mapped.find(Text(Literal("Carte : analyse factorielle des correspondances sur le tableau croisé\r\n"))),
                  std::string::npos)
            << mapped;
    }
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
