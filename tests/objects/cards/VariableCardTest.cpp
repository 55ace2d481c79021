/*
 * Tests the card that shows one survey question as a title, a table, a summary and a chart: a test
 * sets the card's fields, builds it and reads back its cells, labels, chart values or painted
 * pixels. CardFixture keeps the survey, the study and the sheet; Card makes a card tied to them,
 * and Build computes the statistics and then makes the children. Questions, answers and settings
 * must be in place before Build, and a setting changed later shows up only once the children are
 * made again. In the tables, rows count from 0 and the column titles take row 0 when they are on;
 * column 0 holds the category names and the figures follow. The drawing tests also lay the card
 * out, paint it on a white canvas and look for ink.
 */
#include "objects/cards/variable/VariableObject.h"
#include "objects/charts/Graphic2.h"
#include "objects/charts/GraphicBars.h"
#include "objects/labels/Label.h"
#include "objects/results/cells/Cell.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/cells/ResultsCell.h"
#include "objects/results/formats/ResultsFormat.h"
#include "ui/draw/DC.h"
#include "objects/results/ChartModels.h"
#include "objects/results/SeriesColours.h"
#include "tests/objects/MeasuringDC.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/support/TestOutput.h"

#include "core/MissingValue.h"
#include "platform/image/Bitmap.h"
#include "core/io/OutputStream.h"
#include "core/time/DateTime.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "html/HTMLOutputStream.h"
#include "ui/texts/Translation.h"
#include "SuiteResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <tuple>

using cardstest::Text;

namespace
{

// Everything a card points to, kept alive together. The cards hold raw addresses of these members,
// so a test declares its fixture before its card and the card is destroyed first.
struct CardFixture
{
    // The study is given the address of the survey member, so a copied or moved fixture would
    // still point into the old one; use it where it is declared.
    explicit CardFixture(int records)
    {
        survey.SetRecordCount(records);
        study.survey = &survey;
    }

    // Ties a new card to the fixture's sheet, study and survey and turns its table on, the other
    // parts keeping their defaults. The caller owns the card, and nothing is computed yet. The
    // name need not belong to a question of the survey; some tests rely on that.
    std::unique_ptr<VariableObject> Card(const char* name)
    {
        auto card = std::make_unique<VariableObject>(&sheet, name);
        card->study = &study;
        card->survey = &survey;
        card->parts[ResultsObject::TablePart] = 1;
        return card;
    }

    // The children are made from the statistics, hence Recompute first. A test that then changes
    // only how the card is presented, such as its truncation, calls BuildChildren alone.
    void Build(VariableObject& card)
    {
        card.Recompute();
        card.BuildChildren();
    }

    // Members are built in this order and destroyed in reverse, so the services exist before the
    // survey, the study and the sheet, and outlast them.
    cardstest::CardServices services;
    Survey survey;
    cardstest::CardStudy study;
    cardstest::CardSheet sheet;
};

// The text of the table cell that starts at that row and column; "?" when none.
std::string CellAt(const Cells& table, int row, int column)
{
    // A linear search on the starting position: a place merely covered by a spanning cell gives
    // "?" as well. The text comes back with its markup, which is why expected figures read
    // "<B>10</B>".
    for (int i = 0; i < table.GetCellCount(); ++i)
    {
        const Cell* cell = table.GetCell(i);
        if (cell->row == row && cell->column == column)
            return Text(cell->GetText());
    }
    return "?";
}

// Codes 1 to n, code k given to counts[k - 1] records, then empty answers.
std::vector<int> CodesOf(const std::vector<int>& counts, int records)
{
    // Answers come out grouped by code: {5, 1, 3, 2} for 12 records gives five 1s, one 2, three
    // 3s, two 4s and one 0, the empty answer.
    std::vector<int> codes;
    for (std::size_t k = 0; k < counts.size(); ++k)
        for (int i = 0; i < counts[k]; ++i)
            codes.push_back(static_cast<int>(k) + 1);
    // Only pads. Counts that add up to more than the records give a longer list, so the caller
    // keeps their sum within the record count.
    while (static_cast<int>(codes.size()) < records)
        codes.push_back(0);
    return codes;
}

} // namespace

// Names are matched with their case: "pie0" is type 1 but "Pie0" is unknown and gives -1, while
// the empty name is type 0. The other way round, a number outside the known types, 13 or -1 here,
// gives an empty name.
TEST(VariableObject, ChartNamesAndTypes)
{
    const std::pair<const char*, int> cases[] = {{"", 0},        {"pie0", 1},   {"bar0", 3},    {"boxplot0", 10},
                                                 {"mapping0", 12}, {"Pie0", -1}, {"inconnu", -1}};
    for (const auto& [name, type] : cases)
        EXPECT_EQ(VariableObject::ChartTypeOfName(name), type) << name;
    EXPECT_EQ(VariableObject::ChartNameOfType(13), "");
    EXPECT_EQ(VariableObject::ChartNameOfType(-1), "");
    EXPECT_EQ(VariableObject::ChartNameOfType(7), "area0");
}

// The number in the title is the question's place in the survey counted from 1, so the question at
// index 4 gives "5.".
TEST(VariableObject, TitleOfTheFifthQuestion)
{
    CardFixture f(1);
    for (const char* name : {"Q1", "Q2", "Q3", "Q4", "Q5"})
        studytest::AddQuestion(f.survey, 1, name, "a;b");
    f.survey.GetQuestion(4)->SetLabel(Literal("Cinquième"));
    auto card = f.Card("Q5");
    card->titleNumber = 1;
    card->titleVariable = 1;
    // Run before the title is asked for, so that the card has looked its question up. The label
    // switched on afterwards needs no second run, as MakeTitleText reads that setting when called.
    card->Recompute();
    EXPECT_EQ(card->MakeTitleText(), "5. Q5");
    card->titleLabel = 1;
    EXPECT_EQ(card->MakeTitleText(), Literal("5. Q5 - Cinquième"));
    // No question has this name: the title falls back to the name the card was given.
    auto gone = f.Card("Absente");
    gone->Recompute();
    EXPECT_EQ(gone->MakeTitleText(), "Absente");
}

// HitAction needs both a point inside the rectangle and the card's own page: (150, 150) lies
// within 100 to 300 by 100 to 200, yet is refused for the next page index.
TEST(VariableObject, OnlyAPointOnTheCardIsAClick)
{
    CardFixture f(1);
    studytest::AddQuestion(f.survey, 1, "Q1", "a;b");
    auto card = f.Card("Q1");
    card->rect = {100, 100, 300, 200};
    EXPECT_EQ(card->HitPart(2000, 2000), -1);
    EXPECT_FALSE(card->HitAction(2000, 2000, 0, -1)) << "far from the card";
    EXPECT_TRUE(card->HitAction(150, 150, 0, -1)) << "its body";
    EXPECT_FALSE(card->HitAction(150, 150, 0, card->pageIndex + 1)) << "another page";
}

// Properties are set and read by number on a card that was never built and whose question does not
// exist, so neither may be needed by SetProperty or GetProperty.
TEST(VariableObject, RulesProperties)
{
    CardFixture f(1);
    auto card = f.Card("Q1");
    // The width is stored as a whole number of hundredths. In floating point 0.57 * 100 is
    // slightly less than 57, so a plain cast to int would store 56.
    card->SetProperty(191, Variant(0.57));
    EXPECT_EQ(card->rules.sdClassWidth, 57) << "rounded, not cut";
    card->SetProperty(191, Variant(2.5));
    EXPECT_EQ(card->rules.sdClassWidth, 250);
    EXPECT_DOUBLE_EQ(card->GetProperty(191).ToDouble(), 2.5);
    // Property 201 is a set of bits, and 202 and 203 switch one bit of the same set. Here 1 | 4 |
    // 8 is 13; 202 at 0 removes bit 1 and leaves 12; 203 at 1 adds bit 2 and gives 14.
    card->SetProperty(201, Variant(1 | 4 | 8));
    card->SetProperty(202, Variant(0));
    EXPECT_EQ(card->GetProperty(201).ToInt(), 4 | 8);
    EXPECT_EQ(card->GetProperty(202).ToInt(), 0);
    card->SetProperty(203, Variant(1));
    EXPECT_EQ(card->GetProperty(201).ToInt(), 2 | 4 | 8);
    // A percentage may arrive as text with its sign; the number in front of it is what is kept.
    card->SetProperty(238, Variant("90%"));
    EXPECT_DOUBLE_EQ(card->risk, 90.0);
}

// Tries both sides of the two limits with 1000 records: 49 missing is 4.9 % and 50 is 5 %, 199 is
// 19.9 % and 200 is 20 %. A limit itself belongs to the higher band.
TEST(VariableObject, TitleColourByNonResponses)
{
    const std::pair<int, int> cases[] = {{49, 65280}, {50, 16711935}, {199, 16711935}, {200, 255}};
    for (const auto& [missing, colour] : cases)
    {
        CardFixture f(1000);
        f.sheet.colouring = 2;
        Question* q = studytest::AddQuestion(f.survey, 1, "Q1", "a;b");
        // Gives code 1 to the records that answer and leaves the rest empty: 49 missing means 951
        // ones followed by 49 zeros.
        studytest::SetCodes(*q, CodesOf({1000 - missing}, 1000));
        auto card = f.Card("Q1");
        card->Recompute();
        // Recompute is enough here: the colour is worked out from the main statistic, and no child
        // of the card is read.
        card->SetTitleColour(card->mainStatistic);
        EXPECT_EQ(card->titleColour, colour) << missing;
    }
}

// The four respondents give six answers: a 3, b 2, c 1. Over respondents the percentages are 75,
// 50 and 25, which add up to 150, so the total cell stays empty; over answers they add up to 100
// and the total is shown.
TEST(VariableObject, MultipleQuestionPercentages)
{
    struct Case
    {
        int base;
        const char* caption;
        const char* total;
    };
    const Case cases[] = {{0, "% obs.", ""}, {2, "% cit.", "<B>100.0%</B>"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.base);
        CardFixture f(4);
        Question* q = studytest::AddQuestion(f.survey, 2, "M", "a;b;c", 2);
        studytest::SetCodeLists(*q, {{1, 2}, {1, 3}, {2}, {1}});
        auto card = f.Card("M");
        card->columnTitles = 1;
        card->totalRow = 1;
        card->percentBase = c.base;
        f.Build(*card);
        ASSERT_NE(card->table, nullptr);
        EXPECT_EQ(CellAt(*card->table, 0, 2), c.caption);
        // Row 4 is the total: the column titles take row 0 and the three categories rows 1 to 3.
        EXPECT_EQ(CellAt(*card->table, 4, 2), c.total);
    }
}

// With totalRow at 2 the total comes straight after the column titles and pushes the first
// category down to row 2.
TEST(VariableObject, TotalRowAboveAndTruncation)
{
    CardFixture f(20);
    Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b;c;d;e;f;g;h;i;j");
    studytest::SetCodes(*q, CodesOf({2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 20));
    auto card = f.Card("Q");
    card->columnTitles = 1;
    card->totalRow = 2;
    f.Build(*card);
    ASSERT_NE(card->table, nullptr);
    EXPECT_EQ(CellAt(*card->table, 1, 0), "<B>Total</B>");
    EXPECT_EQ(CellAt(*card->table, 2, 0), "a");
    // Truncation leaves the titles and three categories, rows 0 to 3, and the total goes too,
    // hence nothing at row 4. The statistics do not change, so the children alone are made again;
    // the table is read afresh through the card because BuildChildren replaces it.
    card->truncation = 3;
    card->BuildChildren();
    for (int i = 0; i < card->table->GetCellCount(); ++i)
        EXPECT_NE(Text(card->table->GetCell(i)->GetText()), "<B>Total</B>");
    EXPECT_EQ(CellAt(*card->table, 4, 0), "?");
}

// A typed reference is a list of figures, with an optional name before a colon that becomes the
// column's caption; without one the caption is "Ext".
TEST(VariableObject, ExternalReference)
{
    struct Case
    {
        const char* reference;
        const char* caption;
        bool registered;
    };
    const Case cases[] = {{"Nom:10;20;30", "Nom", false}, {"10;20;30", "Ext", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reference);
        CardFixture f(4);
        Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b;c;d");
        // One record per category, but the reference has three figures for four categories: the
        // missing fourth counts as 0, and the total is 10 + 20 + 30 = 60.
        studytest::SetCodes(*q, {1, 2, 3, 4});
        auto card = f.Card("Q");
        card->columnTitles = 1;
        card->referenceMode = 4;
        // With percentages off, the reference figures are shown as typed.
        card->referencePercents = 0;
        card->totalRow = 1;
        card->reference = c.reference;
        f.Build(*card);
        ASSERT_NE(card->table, nullptr);
        // Column 3 is the reference, after the name, the count and the percentage.
        EXPECT_EQ(CellAt(*card->table, 0, 3), c.caption);
        EXPECT_EQ(CellAt(*card->table, 1, 3), "<B>10</B>");
        EXPECT_EQ(CellAt(*card->table, 4, 3), "<B>0</B>");
        EXPECT_EQ(CellAt(*card->table, 5, 3), "<B>60</B>");
        const auto& columns = card->registeredColumns;
        // Of the two references, the one without a name has its column listed in
        // registeredColumns; the named one is left out.
        EXPECT_EQ(std::find(columns.begin(), columns.end(), 3) != columns.end(), c.registered);
    }
}

// One record in 100 gives 1 %. At the usual 95 % level the interval would reach about 2 points
// either way and start below zero, so its lower end is held at 0.0%.
TEST(VariableObject, CumulativeIntervalNeverBelowZero)
{
    CardFixture f(100);
    Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b");
    studytest::SetCodes(*q, CodesOf({1, 99}, 100));
    auto card = f.Card("Q");
    card->showInterval = 1;
    card->cumulative = 1;
    f.Build(*card);
    ASSERT_NE(card->table, nullptr);
    const std::string first = CellAt(*card->table, 0, 3);
    // rfind from position 0 can match only at the start of the text, which makes it a prefix test;
    // the upper bound is left unchecked.
    EXPECT_EQ(first.rfind("<B>0.0%</B> < f < ", 0), 0u) << first;
    // The second row is cumulated, 1 + 99 = 100 %, and the bounds expected here lie 1.4 points on
    // either side of that 100, not of the category's own 99.
    const std::string second = CellAt(*card->table, 1, 3);
    EXPECT_NE(second.find("<B>98.6%</B> < f < <B>101.4%</B>"), std::string::npos) << second;
}

// With the program's string table loaded, as in a run.
TEST(VariableObject, ModeIsTheFirstOfATie)
{
    // Loaded before Build, since the wording of the summary, "observations" for one, is put
    // together while the children are made.
    resources::RegisterSuiteResources();
    CardFixture f(4);
    Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b;c");
    // Categories b and c have two records each and a has none; b comes first in the question's
    // order, so it is the mode given.
    studytest::SetCodes(*q, {2, 3, 2, 3});
    auto card = f.Card("Q");
    card->parts[ResultsObject::ValuesPart] = 1;
    f.Build(*card);
    ASSERT_NE(card->summaryLabel, nullptr);
    EXPECT_EQ(Text(card->summaryLabel->GetText()).rfind("<B>'b'</B> (<B>2</B> observations)", 0), 0u)
        << Text(card->summaryLabel->GetText());
}

TEST(VariableObject, EmptyBuildFallsBackToTheTitle)
{
    CardFixture f(2);
    auto card = f.Card("");
    card->parts[ResultsObject::TitlePart] = 0;
    card->parts[ResultsObject::TablePart] = 0;
    card->titleVariable = 0;
    f.Build(*card);
    ASSERT_EQ(card->GetChildCount(), 1);
    ASSERT_NE(card->titleLabelComponent, nullptr);
    EXPECT_EQ(card->titleLabelComponent->GetText(), "???");
    EXPECT_EQ(card->parts[ResultsObject::TitlePart], 1);
}

// A table of contents names a card's page by its title, never by its table.
TEST(VariableObject, TheHeadingIsTheTitleNotTheTable)
{
    CardFixture f(2);
    studytest::AddQuestion(f.survey, 1, "Q1", "a;b");
    auto card = f.Card("Q1");
    f.Build(*card);
    ASSERT_NE(card->titleLabelComponent, nullptr);
    String plain;
    card->GetPlainText(-1, plain);
    // The title is trimmed before the comparison because the heading carries no blanks around it.
    // The check that it is not empty comes first, or two empty texts would count as a match.
    String title = card->titleLabelComponent->GetText();
    title.Trim();
    ASSERT_FALSE(title.IsEmpty());
    EXPECT_EQ(card->GetHeadingText(), title);
    // Shows that the plain text holds more than the title, the table's content included, so the
    // heading cannot simply be that text.
    EXPECT_GT(plain.GetLength(), title.GetLength() + 4);
}

// The answers give counts 1, 2, 0, 1 and the reference is 1 for each category. With two series the
// values alternate, count then reference, category by category; with dualDifference on there is
// one series of count minus reference: 0, 1, -1, 0.
TEST(VariableObject, BarChartWithReference)
{
    for (int dual : {0, 1})
    {
        SCOPED_TRACE(dual);
        CardFixture f(4);
        Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b;c;d");
        studytest::SetCodes(*q, {1, 2, 2, 4});
        auto card = f.Card("Q");
        card->parts[ResultsObject::ChartPart] = 1;
        card->nominalChart = "bar0";
        card->referenceMode = 4;
        card->referencePercents = 0;
        card->reference = "1;1;1;1";
        card->dualDifference = dual;
        f.Build(*card);
        auto* bars = dynamic_cast<GraphicBars*>(card->chart);
        ASSERT_NE(bars, nullptr);
        if (dual == 0)
        {
            EXPECT_EQ(bars->seriesCount, 2);
            EXPECT_EQ(bars->values, (std::vector<double>{1, 1, 2, 1, 0, 1, 1, 1}));
            // The card's own counts take the palette's first colour and the reference its second.
            EXPECT_EQ(bars->colours[0], SeriesColour(card->palette, 1, 0));
            EXPECT_EQ(bars->colours[1], SeriesColour(card->palette, 2, 0));
        }
        else
        {
            EXPECT_EQ(bars->seriesCount, 1);
            EXPECT_EQ(bars->values, (std::vector<double>{0, 1, -1, 0}));
        }
    }
}

// The chart is left at its default for a nominal question. Label 1 belongs to the second category,
// b, which has two records: its name with the count in brackets when labels are on, the count
// alone when they are off.
TEST(VariableObject, PieLabels)
{
    for (int labels : {1, 0})
    {
        CardFixture f(3);
        Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b");
        studytest::SetCodes(*q, {1, 2, 2});
        auto card = f.Card("Q");
        card->parts[ResultsObject::ChartPart] = 1;
        card->chartLabels = labels;
        f.Build(*card);
        ASSERT_NE(card->chart, nullptr);
        ASSERT_NE(card->chart->LabelAt(1), nullptr);
        EXPECT_EQ(card->chart->LabelAt(1)->GetText(), labels ? "b (2)" : "2");
    }
}

// A chart name that matches no known type is passed over in silence: no chart is made, and no
// notice takes its place either.
TEST(VariableObject, UnknownChartGivesNoChartAndNoNotice)
{
    CardFixture f(3);
    Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b");
    studytest::SetCodes(*q, {1, 2, 2});
    auto card = f.Card("Q");
    card->parts[ResultsObject::ChartPart] = 1;
    card->nominalChart = "inconnu";
    f.Build(*card);
    EXPECT_EQ(card->chart, nullptr);
    EXPECT_EQ(card->chartNotice, nullptr);
}

// At position 0 the HTML puts the table and the chart in two cells of one row, so a cell above
// them has to span two columns.
TEST(VariableObject, HtmlWithTheChartBesideTheTable)
{
    CardFixture f(3);
    Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b");
    studytest::SetCodes(*q, {1, 2, 2});
    auto card = f.Card("Q");
    card->parts[ResultsObject::ChartPart] = 1;
    card->chartPosition = 0;
    f.Build(*card);
    ASSERT_NE(card->chart, nullptr);
    const auto folder = testsupport::PerTestOutput("cards");
    // The pictures are written under this folder, so it must exist before WriteHTML;
    // create_directories does nothing harmful when it already does.
    std::filesystem::create_directories(folder);
    Strings files;
    int counter = 1;
    const std::string html = resultstest::Html([&](HTMLOutputStream& out) {
        card->WriteHTML(out, nullptr, String(), 0, 0, false, String((folder / "chart").string().c_str()), counter,
                        files);
    });
    EXPECT_NE(html.find("colspan=\"2\""), std::string::npos) << html;
    // Read from the inside out: the top-aligned row, its first cell, then the table in it. If one
    // of these is absent the result is npos, the largest size_t, and the comparison with the
    // chart's place fails.
    const std::size_t tableCell = html.find("<table", html.find("<td", html.find("<tr valign=\"top\">")));
    const std::size_t chartCell = html.find("align=\"center\"");
    ASSERT_NE(chartCell, std::string::npos);
    EXPECT_LT(tableCell, chartCell);
    // The first "</tr>" after the start of the table must lie beyond the chart's cell, which shows
    // that the two share the row.
    EXPECT_EQ(html.find("</tr>", tableCell) > chartCell, true) << html;
    // The counter numbers the picture files and is passed on from call to call; the single chart
    // takes number 1 and leaves 2 for the next.
    EXPECT_EQ(counter, 2);
}

namespace
{
// The rule of the table cell that starts at that row and column; null when none.
const ResultsFormat* VariableRuleAt(const Cells& table, int row, int column)
{
    // Null has three meanings here: no cell starts there, the cell is not a ResultsCell, or it has
    // no rule.
    for (int i = 0; i < table.GetCellCount(); ++i)
    {
        const Cell* cell = table.GetCell(i);
        if (cell->row == row && cell->column == column)
            if (const auto* results = dynamic_cast<const ResultsCell*>(cell))
                return results->format;
    }
    return nullptr;
}
} // namespace

// The counts are a 5, b 1, c 3, d 2. Rules are tried in the order they were added and the first
// that fits the row's count is kept: c lies in the interval and also rises from 1 to 3, but the
// interval was added before the progression.
TEST(VariableObject, RowsTakeTheFirstMatchingRuleOnTheirFirstFigure)
{
    CardFixture f(12);
    Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b;c;d");
    studytest::SetCodes(*q, CodesOf({5, 1, 3, 2}, 12));
    auto card = f.Card("Q");
    card->showCounts = 1;
    card->showPercents = 1;
    auto largest = std::make_unique<ResultsFormat>(FormatMaxValues);
    largest->nValues = 1;
    largest->fillColor = 0x00FF00;
    auto interval = std::make_unique<ResultsFormat>(FormatInterval);
    interval->inf = 2.5;
    interval->sup = 3.5;
    interval->fillColor = 0xFF0000;
    auto rising = std::make_unique<ResultsFormat>(FormatProgression);
    rising->nMode = 0;
    rising->fillColor = 0x0000FF;
    // The card takes ownership of the rules; the plain pointers that Add returns serve only to
    // recognise which rule a cell received.
    const ResultsFormat* first = card->formats.Add(std::move(largest));
    const ResultsFormat* second = card->formats.Add(std::move(interval));
    card->formats.Add(std::move(rising));
    f.Build(*card);
    ASSERT_NE(card->table, nullptr);
    struct Case
    {
        int row;
        const ResultsFormat* count;
    };
    // Rows from 0 (no column titles): a is the largest, c is in [2.5, 3.5].
    const Case cases[] = {{0, first}, {2, second}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(VariableRuleAt(*card->table, c.row, 1), c.count);
        // The percentage of the row keeps none of its own.
        EXPECT_NE(VariableRuleAt(*card->table, c.row, 2), c.count);
    }
    // The first row never matches a progression; b falls from 5 to 1, so no rule at all.
    EXPECT_EQ(VariableRuleAt(*card->table, 1, 1), nullptr);
}

// Beside the table, the bars must stay level with their rows: a row title on several lines makes
// its row taller, and the chart gives that bar the same number of extra lines.
TEST(VariableObject, ABarChartBesideTheTableFollowsWrappedRowTitles)
{
    CardFixture f(6);
    Question* q = studytest::AddQuestion(
        f.survey, 1, "Q",
        "court;une modalite dont le libelle est bien trop long pour tenir sur une seule ligne du tableau;fin");
    studytest::SetCodes(*q, {1, 2, 2, 3, 3, 3});
    auto card = f.Card("Q");
    card->parts[ResultsObject::ChartPart] = 1;
    card->chartPosition = 0;
    card->nominalChart = "bar0";
    f.Build(*card);
    auto* bars = dynamic_cast<GraphicBars*>(card->chart);
    ASSERT_NE(bars, nullptr);
    // A width of 260 is narrow enough for the long label to wrap. Line counts and extra lines are
    // known only after Layout, which measures the text with the DC.
    card->rect = {0, 0, 260, 400};
    DC dc(400, 400);
    card->Layout(dc);
    // Stays at -1 if no row title wraps, so the assertion below stops the test before the bars are
    // checked. There is no title row, so the second category is row 1.
    int wrapped = -1;
    for (int i = 0; i < card->table->GetCellCount(); ++i)
    {
        const Cell* cell = card->table->GetCell(i);
        if (cell->column == 0 && cell->GetLineCount() > 1)
            wrapped = cell->row;
    }
    ASSERT_EQ(wrapped, 1) << "the long label should wrap in a narrow card";
    EXPECT_GT(bars->ExtraLinesOf(1), 0);
    EXPECT_EQ(bars->ExtraLinesOf(0), 0);
    EXPECT_EQ(bars->ExtraLinesOf(2), 0);
    // A chart under the table keeps its own spacing.
    card->chartPosition = 1;
    f.Build(*card);
    card->Layout(dc);
    // Build has made a new chart, so it is fetched from the card again; the earlier bars pointer
    // must not be used past this point.
    auto* below = dynamic_cast<GraphicBars*>(card->chart);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->ExtraLinesOf(1), 0);
}

// Category a, with three records, holds the largest count. Its bar takes the rule's colour only
// when the rule's apply bits include the chart; with the cell bit alone the bar keeps its series
// colour, as b's does in both runs.
TEST(VariableObject, ARuleThatAppliesToChartsColoursItsBar)
{
    // The cast gives both values of the braced list the type int, since a range-based for needs a
    // single type for the whole list.
    for (int apply : {static_cast<int>(ApplyCell), ApplyCell | ApplyChart})
    {
        SCOPED_TRACE(apply);
        CardFixture f(6);
        Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b;c");
        studytest::SetCodes(*q, {1, 1, 1, 2, 3, 3});
        auto card = f.Card("Q");
        card->parts[ResultsObject::ChartPart] = 1;
        card->nominalChart = "bar0";
        auto largest = std::make_unique<ResultsFormat>(FormatMaxValues);
        largest->nValues = 1;
        largest->apply = apply;
        largest->fillColor = 0x00FF00;
        card->formats.Add(std::move(largest));
        f.Build(*card);
        auto* bars = dynamic_cast<GraphicBars*>(card->chart);
        ASSERT_NE(bars, nullptr);
        ASSERT_GE(bars->colours.size(), 2u);
        EXPECT_EQ(bars->colours[0] == 0x00FF00, (apply & ApplyChart) != 0);
        EXPECT_NE(bars->colours[1], 0x00FF00);
    }
}

TEST(VariableObject, NumericReferenceCountsTheReferenceValuesInTheCardsClasses)
{
    // The card's sample (G = 1) holds 1 to 5, the whole survey 1 to 10: the
    // two statistics make different classes, so their labels never match.
    CardFixture f(10);
    // G splits the records in two halves: 1 to 5 answered a, code 1, and make up the card's
    // sample; 6 to 10 answered b and are met only through the reference.
    Question* g = studytest::AddQuestion(f.survey, 1, "G", "a;b");
    studytest::SetCodes(*g, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
    Question* n = studytest::AddQuestion(f.survey, 16, "N");
    studytest::SetNumbers(*n, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    auto card = f.Card("N");
    card->profile.active = 1;
    card->profile.expression = "G = 1";
    // Asks for two classes. The sample runs from 1 to 5 and the cut expected is at 3, half-way;
    // classes made on the whole survey, 1 to 10, would be cut elsewhere.
    card->rules.numbersInClasses = 1;
    card->rules.classMode = 1;
    card->rules.classCount = 2;
    card->referenceMode = 1;
    card->referencePercents = 0;
    card->totalRow = 1;
    f.Build(*card);
    ASSERT_NE(card->table, nullptr);
    EXPECT_EQ(CellAt(*card->table, 0, 0), "Moins de 3");
    // The sample's own counts: 1 and 2 below the cut, then 3, 4 and 5. The reference is in column
    // 3, and its values above the sample's highest, 6 to 10, still count in the last class.
    EXPECT_EQ(CellAt(*card->table, 0, 1), "<B>2</B>");
    EXPECT_EQ(CellAt(*card->table, 1, 1), "<B>3</B>");
    // 1 and 2 fall below 3, 3 to 10 in the second class.
    EXPECT_EQ(CellAt(*card->table, 0, 3), "<B>2</B>");
    EXPECT_EQ(CellAt(*card->table, 1, 3), "<B>8</B>");
    EXPECT_EQ(CellAt(*card->table, 2, 3), "<B>10</B>");
}

// Mean and standard deviation are numbers of the card: its own decimals, or
// the study's when it has none (-1). Scores 1, 2, 2, 3, 4, 5: mean 2.833333,
// standard deviation 1.47196 (R: mean(x), sd(x)).
TEST(VariableObject, ScaleSummaryShowsTheMeanWithTheCardsOrTheStudysDecimals)
{
    struct Case
    {
        int cardDecimals;
        int studyDecimals;
        const char* summary;
    };
    // The first two cases leave the card at -1 and follow the study. The last two set the card's
    // own number, which wins whether the study has more decimals or fewer.
    const Case cases[] = {
        {-1, 2, "Moyenne = <B>2.83</B>   Ecart-type = <B>1.47</B>\r\n"},
        {-1, 0, "Moyenne = <B>3</B>   Ecart-type = <B>1</B>\r\n"},
        {1, 2, "Moyenne = <B>2.8</B>   Ecart-type = <B>1.5</B>\r\n"},
        {3, 0, "Moyenne = <B>2.833</B>   Ecart-type = <B>1.472</B>\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.summary);
        CardFixture f(6);
        f.study.decimals = c.studyDecimals;
        Question* q = studytest::AddQuestion(f.survey, 8, "N", "1;2;3;4;5");
        // The codes serve as scores. The squared deviations add up to 10.8333; divided by n - 1 =
        // 5 that gives the 1.47 expected, while dividing by 6 would give 1.34.
        studytest::SetCodes(*q, {1, 2, 2, 3, 4, 5});
        auto card = f.Card("N");
        card->parts[ResultsObject::ValuesPart] = 1;
        // Without the mode the summary holds just the mean and the deviation, so the whole text
        // can be compared.
        card->values.showMode = 0;
        card->decimals = c.cardDecimals;
        f.Build(*card);
        ASSERT_NE(card->summaryLabel, nullptr);
        EXPECT_EQ(Text(card->summaryLabel->GetText()), c.summary);
    }
}

// For a date question the mean and both ends are written in the question's own format: 5, 15 and
// 10 January have 10 January as their mean.
TEST(VariableObject, DateSummaryGivesTheMeanAndBothEndsAsDates)
{
    CardFixture f(4);
    Question* q = studytest::AddQuestion(f.survey, 128, "D");
    q->GetRecord().Format.Set("jj/mm/aaaa");
    const double days[] = {DateTime(2024, 1, 5).ToDays(), DateTime(2024, 1, 15).ToDays(),
                           DateTime(2024, 1, 10).ToDays()};
    // Three of the four records get a date. The last stays empty and must weigh on neither the
    // mean nor the ends.
    for (int r = 0; r < 3; ++r)
        q->SetNumericValue(r, days[r], 0);
    auto card = f.Card("D");
    card->parts[ResultsObject::ValuesPart] = 1;
    card->values.showMode = 0;
    card->values.showMinMax = 1;
    f.Build(*card);
    ASSERT_NE(card->summaryLabel, nullptr);
    EXPECT_EQ(Text(card->summaryLabel->GetText()),
              "Moyenne = <B>10/01/2024</B>\r\nMin = <B>05/01/2024</B>   Max = <B>15/01/2024</B>\r\n");
    card->values.showMean = 0;
    card->values.showMinMax = 0;
    // Something has to remain in the summary, or there may be no label to read once the mean and
    // the ends are off.
    card->values.showResponseRate = 1;
    card->BuildChildren();
    ASSERT_NE(card->summaryLabel, nullptr);
    EXPECT_EQ(Text(card->summaryLabel->GetText()).find("Min"), std::string::npos);
}

// Each case needs one note to appear in the summary, so the text is searched rather than compared
// whole: other notes may stand beside it.
TEST(VariableObject, SummaryNotes)
{
    struct Case
    {
        const char* name;
        unsigned type;
        int maxRows;
        std::function<void(VariableObject&)> set;
        std::string expected;
    };
    // The multiple answers add up to more than 100 %, which the note explains. With maxRows at 2
    // one of the three categories is dropped, and the wording mentions that as well.
    const Case cases[] = {
        {"one rank of an ordered question", 4, 255, [](VariableObject& c) { c.rules.answerRank = 2; },
         "Uniquement la réponse au rang 2\r\n"},
        {"importance", 4, 255, [](VariableObject& c) { c.showImportance = 1; },
         "L'importance varie de 0 à 2, elle est calculée comme le rang moyen auquel la modalité a été citée.\r\n"},
        {"multiple answers", 2, 255, [](VariableObject& c) { c.totalRow = 1; },
         "Somme des pourcentages différente de 100 du fait des réponses multiples.\r\n"},
        {"multiple answers and a removed category", 2, 2, [](VariableObject& c) { c.totalRow = 1; },
         "Somme des pourcentages différente de 100 du fait des réponses multiples et des suppressions.\r\n"},
        {"the sheet's view", 1, 255,
         [](VariableObject& c) {
             c.referenceMode = 2;
             c.referencePercents = 0;
         },
         "Référence : effectifs pour les 4 observations de la vue\r\n"},
        {"a profile", 1, 255,
         [](VariableObject& c) {
             c.referenceMode = 3;
             c.referenceProfile.SetName("Hommes");
             c.referenceProfile.expression = "M = 3";
         },
         "Référence : pourcentages pour les 1 observations de \"Hommes\"\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CardFixture f(4);
        // Type 1 takes a single answer, the others up to two; that limit is also the 2 in "varie
        // de 0 à 2" of the importance note.
        Question* q = studytest::AddQuestion(f.survey, c.type, "M", "a;b;c", c.type == 1 ? 1 : 2);
        if (c.type == 1)
            studytest::SetCodes(*q, {1, 3, 2, 1});
        else
            studytest::SetCodeLists(*q, {{1, 2}, {1, 3}, {2}, {1}});
        auto card = f.Card("M");
        card->parts[ResultsObject::ValuesPart] = 1;
        card->values.showMode = 0;
        card->values.showNotes = 1;
        card->rules.maxRows = c.maxRows;
        // Runs after the common settings and before Build, so a case can override them and still
        // take effect.
        c.set(*card);
        f.Build(*card);
        ASSERT_NE(card->summaryLabel, nullptr);
        const std::string text = Text(card->summaryLabel->GetText());
        // The expected text goes through Literal and Text like the card's own, so accented letters
        // are compared in the same encoding.
        EXPECT_NE(text.find(Text(Literal(c.expected.c_str()))), std::string::npos) << text;
    }
}

// One survey serves three cards, to show that the chart's values and labels are arranged
// differently for each kind of chart.
TEST(VariableObject, ChartFeedingByChartKind)
{
    CardFixture f(4);
    Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b");
    studytest::SetCodes(*q, {1, 2, 2, 1});
    Question* n = studytest::AddQuestion(f.survey, 16, "N");
    studytest::SetNumbers(*n, {3, 1, 4, 1});

    // Columns without values: per category its label, then an empty value label.
    auto columns = f.Card("Q");
    columns->parts[ResultsObject::ChartPart] = 1;
    columns->nominalChart = "col0";
    columns->chartLabels = 1;
    columns->chartValues = 0;
    f.Build(*columns);
    ASSERT_NE(columns->chart, nullptr);
    // Two label places per category: the name at even indexes, the value at odd ones. The places
    // for values stay even when values are off, so b is at index 2, not 1.
    ASSERT_EQ(columns->chart->LabelCount(), 4);
    EXPECT_EQ(columns->chart->LabelAt(0)->GetText(), "a");
    EXPECT_TRUE(!columns->chart->LabelAt(1) || columns->chart->LabelAt(1)->GetText().IsEmpty());
    EXPECT_EQ(columns->chart->LabelAt(2)->GetText(), "b");

    // A box plot without quartiles has no median nor box.
    auto box = f.Card("N");
    box->parts[ResultsObject::ChartPart] = 1;
    box->boxQuartiles = 0;
    f.Build(*box);
    ASSERT_NE(box->chart, nullptr);
    // The ten places are kept whatever is shown. The first two are the minimum and the maximum, 1
    // and 4 for the numbers 3, 1, 4, 1; places 2 to 4 hold MissingValue when quartiles are off.
    ASSERT_EQ(box->chart->ValueCount(), 10);
    EXPECT_DOUBLE_EQ(box->chart->values[0], 1);
    EXPECT_DOUBLE_EQ(box->chart->values[1], 4);
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(box->chart->values[static_cast<std::size_t>(i)], MissingValue) << i;

    // A numeric question read as values: one column per observation.
    auto values = f.Card("N");
    values->parts[ResultsObject::ChartPart] = 1;
    values->numericChart = "col0";
    f.Build(*values);
    auto* bars = dynamic_cast<GraphicBars*>(values->chart);
    ASSERT_NE(bars, nullptr);
    // The values keep the order of the records and are not grouped: the number 1, given twice,
    // makes two columns.
    EXPECT_EQ(bars->seriesCount, 4);
    EXPECT_EQ(bars->values, (std::vector<double>{3, 1, 4, 1}));
}

// Position 0 puts the bars beside the table and position 1 puts them below; the colour markers in
// the rows are shown only in the second case.
TEST(VariableObject, BarsBesideTheTableShowNoRowColourMarkers)
{
    for (int position : {0, 1})
    {
        SCOPED_TRACE(position);
        CardFixture f(3);
        Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b");
        studytest::SetCodes(*q, {1, 2, 2});
        auto card = f.Card("Q");
        card->parts[ResultsObject::ChartPart] = 1;
        card->nominalChart = "bar0";
        card->chartLabels = 0;
        card->chartPosition = position;
        f.Build(*card);
        ASSERT_NE(card->table, nullptr);
        ASSERT_NE(card->chart, nullptr);
        EXPECT_EQ(card->ShowsPositiveMarkers(), position != 0);
    }
}

// The title, the summary, the table and the chart are all asked for, but without a question only
// the title can be made, and it shows the card's name.
TEST(VariableObject, ACardWhoseQuestionIsGoneKeepsItsNameAndPaintsBlank)
{
    CardFixture f(2);
    auto card = f.Card("Disparue");
    card->parts[ResultsObject::ValuesPart] = 1;
    card->parts[ResultsObject::ChartPart] = 1;
    f.Build(*card);
    ASSERT_NE(card->titleLabelComponent, nullptr);
    EXPECT_EQ(card->titleLabelComponent->GetText(), "Disparue");
    EXPECT_EQ(card->table, nullptr);
    EXPECT_EQ(card->summaryLabel, nullptr);
    EXPECT_EQ(card->chart, nullptr);
    card->rect = {0, 0, 120, 60};
    DC dc(120, 60);
    // Starts from opaque black: a point the card failed to paint would stay black, whereas a white
    // canvas would hide it.
    dc.GetBitmap()->Fill(0xFF000000);
    card->PaintFor(dc, 0);
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{60, 10}, std::pair{100, 50}})
        EXPECT_EQ(dc.GetBitmap()->GetPixel(x, y), 0xFFFFFFFFu) << x << "," << y;
}

// Gives the drawing tests a suite of their own. GoogleTest requires the tests of one suite to
// share a fixture class, so a TEST_F cannot join the VariableObject suite made with TEST.
class VariableCardDrawing : public ObjectsDrawingTest
{
};

namespace
{

// Room left around a card drawn on its own.
constexpr int CardMargin = 40;

// A card of the numbers with its box plot (beside the table at position 0,
// below it at 1), laid out at (CardMargin, CardMargin) for the width.
std::unique_ptr<VariableObject> LaidOutBoxPlotCard(CardFixture& f, const std::vector<double>& numbers, int position,
                                                   int width, int mean, int decimals)
{
    // The fixture must have as many records as there are numbers, and it must outlive the card
    // that is returned.
    Question* n = studytest::AddQuestion(f.survey, 16, "N");
    studytest::SetNumbers(*n, numbers);
    auto card = f.Card("N");
    card->parts[ResultsObject::ChartPart] = 1;
    card->chartPosition = position;
    card->boxMean = mean;
    card->decimals = decimals;
    f.Build(*card);
    // The rectangle starts with no height, and Layout gives it one. A width of 0 is allowed too:
    // the card then takes the width it needs.
    card->rect = {CardMargin, CardMargin, CardMargin + width, CardMargin};
    // Used only for measuring; the card is painted later on a canvas sized from the rectangle
    // found here.
    DC layout(800, 600);
    card->Layout(layout);
    return card;
}

} // namespace

// What a reader of the card sees on its bars, placed beside the table as on a
// sheet and drawn as its picture is: the counts when values are on, the
// category names when labels are on, each inked where the chart placed it.
TEST_F(VariableCardDrawing, TheBarsBesideTheTableShowTheirValuesAndNames)
{
    struct Case
    {
        int labels;
        int values;
        std::vector<std::string> shown;
    };
    // Names and values follow each other category by category, as the chart stores its labels. The
    // total row is on but must not appear in the chart.
    const Case cases[] = {
        {0, 1, {"1", "2", "3"}},
        {1, 1, {"a", "1", "bb", "2", "ccc", "3"}},
        {1, 0, {"a", "bb", "ccc"}},
        {0, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "labels " << c.labels << ", values " << c.values);
        CardFixture f(6);
        Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;bb;ccc");
        studytest::SetCodes(*q, {1, 2, 2, 3, 3, 3});
        auto card = f.Card("Q");
        card->parts[ResultsObject::ChartPart] = 1;
        card->totalRow = 1;
        card->columnTitles = 1;
        card->chartPosition = 0;
        card->nominalChart = "bar0";
        card->chartLabels = c.labels;
        card->chartValues = c.values;
        f.Build(*card);
        ASSERT_NE(card->chart, nullptr);
        card->rect = {0, 0, 560, 0};
        DC layout(600, 400);
        card->Layout(layout);
        Graphic& chart = *card->chart;
        const int width = chart.rect.Width(), height = chart.rect.Height();
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        DC canvas(width, height);
        canvas.FillRectangle({0, 0, width, height}, 0xFFFFFF);
        // The chart's rectangle is not at the origin. Shifting by its top left corner makes the
        // canvas match the chart, so the label rectangles, which are relative to the chart, can be
        // used directly as pixel positions.
        canvas.SetOrigin(-chart.rect.left, -chart.rect.top);
        chart.Paint(canvas);
        const platform::Bitmap& pixels = *canvas.GetBitmap();
        std::vector<std::string> shown;
        for (int i = 0; i < chart.LabelCount(); ++i)
        {
            const Label* label = chart.LabelAt(i);
            // Places without a label or with an empty text are skipped, so the list holds what a
            // reader would see.
            if (!label || label->GetText().IsEmpty())
                continue;
            shown.push_back(Text(label->GetText()));
            int inked = 0;
            // The label's rectangle is cut to the canvas, so that GetPixel is never asked for a
            // point outside the bitmap.
            for (int y = std::max(0, label->rect.top); y < std::min(height, label->rect.bottom); ++y)
                for (int x = std::max(0, label->rect.left); x < std::min(width, label->rect.right); ++x)
                {
                    const std::uint32_t argb = pixels.GetPixel(x, y);
                    // A pixel counts when its three channels add up to less than 384, an average
                    // under 128: black is 0 and the white ground 765, so pale edges are left out.
                    inked += ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF) < 3 * 128;
                }
            EXPECT_GT(inked, 0) << "\"" << shown.back() << "\" is not drawn";
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// A numeric card's box plot (with its values and mean) is drawn inside the
// card, beside its table or below it, at the sheet's widths: nothing of it
// inks the page around the card, and the plot itself is inked.
TEST_F(VariableCardDrawing, ANumericCardDrawsItsBoxPlotInsideTheCard)
{
    struct Case
    {
        int position;
        int width;
    };
    // A wide card, narrow ones, and a width of 0 that leaves the choice to the card, with the
    // chart at both positions.
    for (const Case c : {Case{0, 300}, Case{1, 300}, Case{0, 160}, Case{1, 120}, Case{0, 0}, Case{1, 0}})
    {
        SCOPED_TRACE(testing::Message() << "chart position " << c.position << ", width " << c.width);
        CardFixture f(6);
        auto card = LaidOutBoxPlotCard(f, {1200, 1500, 2100.5, 2800, 3400, 5000}, c.position, c.width, 1, -1);
        ASSERT_NE(card->chart, nullptr);
        const platform::Rect box = card->rect;
        ASSERT_GT(box.Height(), 0);
        // The canvas extends CardMargin past the right and bottom edges. The card starts at
        // CardMargin, so there is white page on its four sides to catch stray ink.
        const int width = box.right + CardMargin, height = box.bottom + CardMargin;
        DC canvas(width, height);
        canvas.FillRectangle({0, 0, width, height}, 0xFFFFFF);
        card->PaintFor(canvas, 0);
        const platform::Bitmap& pixels = *canvas.GetBitmap();
        const platform::Rect plot = card->chart->rect;
        int outside = 0, inPlot = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const std::uint32_t argb = pixels.GetPixel(x, y);
                // More sensitive than the test on the bars: an average under 200 already counts,
                // so a faint line that strays out of the card is noticed.
                const bool inked = ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF) < 3 * 200;
                if (!inked)
                    continue;
                // The card is tested before the plot, so ink beyond the card counts as outside
                // even where the chart's rectangle reaches that far. Right and bottom edges are
                // exclusive.
                if (x < box.left || x >= box.right || y < box.top || y >= box.bottom)
                    ++outside;
                else if (x >= plot.left && x < plot.right && y >= plot.top && y < plot.bottom)
                    ++inPlot;
            }
        EXPECT_EQ(outside, 0) << "card " << box.left << "," << box.top << " - " << box.right << "," << box.bottom
                              << "; chart " << plot.left << "," << plot.top << " - " << plot.right << "," << plot.bottom;
        EXPECT_GT(inPlot, 0) << "no box plot drawn";
        EXPECT_GE(plot.left, box.left);
        EXPECT_LE(plot.right, box.right);
        EXPECT_GE(plot.top, box.top);
        EXPECT_LE(plot.bottom, box.bottom);
    }
}

// The values written on a numeric card's box plot are each readable: drawn
// alone, no label's ink meets another's, and each lies inside the card, for
// close values (a minimum near its first quartile, as on the sample's ages),
// equal quartiles and a mean near the median, beside the table or below it.
// Their lines are disjoint too, so that this holds in any font.
TEST_F(VariableCardDrawing, TheBoxPlotsValuesNeverOverlapAndStayInsideTheCard)
{
    struct Case
    {
        std::vector<double> numbers;
        int decimals;
        int mean;
        int position;
        int width;
    };
    // Close values at several widths and decimals, then quartiles that coincide: in 5, 5, 5, 5, 5,
    // 9 the minimum equals them, in 1, 9, 9, 9, 9, 10 they equal the median. The last case has
    // long figures bunched near the minimum and a maximum far away.
    const Case cases[] = {
        {{18, 28, 30, 41, 55, 67}, 2, 0, 0, 300},
        {{18, 28, 30, 41, 55, 67}, 2, 1, 1, 0},
        {{18, 28, 30, 41, 55, 67}, 0, 1, 0, 160},
        {{1200, 1500, 2100.5, 2800, 3400, 5000}, 2, 1, 0, 160},
        {{1200, 1500, 2100.5, 2800, 3400, 5000}, 2, 0, 1, 120},
        {{5, 5, 5, 5, 5, 9}, 2, 1, 0, 300},
        {{5, 5, 5, 5, 5, 9}, 0, 0, 1, 0},
        {{1, 9, 9, 9, 9, 10}, 2, 1, 1, 300},
        {{1, 9, 9, 9, 9, 10}, 2, 0, 0, 0},
        {{100000.5, 100001, 100002, 100003, 250000}, 2, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.numbers.front() << ".." << c.numbers.back() << ", decimals " << c.decimals << ", mean " << c.mean
                                        << ", position " << c.position << ", width " << c.width);
        CardFixture f(static_cast<int>(c.numbers.size()));
        auto card = LaidOutBoxPlotCard(f, c.numbers, c.position, c.width, c.mean, c.decimals);
        ASSERT_NE(card->chart, nullptr);
        const platform::Rect box = card->rect;
        const Graphic& chart = *card->chart;
        const int width = box.right + CardMargin, height = box.bottom + CardMargin;
        std::vector<std::tuple<std::string, platform::Rect, platform::Rect>> inks;
        for (int i = 0; i < chart.LabelCount(); ++i)
        {
            Label* label = chart.LabelAt(i);
            if (!label || label->GetText().IsEmpty())
                continue;
            const std::string text = Text(label->GetText());
            // Label rectangles are relative to the chart, hence the comparison with 0 and the
            // chart's width and height rather than its edges.
            EXPECT_TRUE(label->rect.left >= 0 && label->rect.top >= 0 && label->rect.right <= chart.rect.Width() &&
                        label->rect.bottom <= chart.rect.Height())
                << "\"" << text << "\" lies outside its chart, which leaves it undrawn";
            // A fresh canvas for each label, so that the ink found belongs to that label alone.
            DC canvas(width, height);
            canvas.FillRectangle({0, 0, width, height}, 0xFFFFFF);
            // Moved to its place on the page for the painting and moved back straight after: the
            // label belongs to the chart, and the rectangles compared below must all be relative
            // to it.
            label->Offset(chart.rect.left, chart.rect.top);
            label->Paint(canvas);
            label->Offset(-chart.rect.left, -chart.rect.top);
            const platform::Bitmap& pixels = *canvas.GetBitmap();
            // Starts inside out, so the first inked pixel sets the four sides: a single pixel at
            // (50, 60) gives 50, 60, 51, 61. Without ink, left stays greater than right, which the
            // assertion after the loop catches.
            platform::Rect ink{width, height, 0, 0};
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const std::uint32_t argb = pixels.GetPixel(x, y);
                    if (((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF) >= 3 * 200)
                        continue;
                    ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                           std::max(ink.bottom, y + 1)};
                }
            ASSERT_LT(ink.left, ink.right) << "\"" << text << "\" has no ink";
            EXPECT_TRUE(ink.left >= box.left && ink.top >= box.top && ink.right <= box.right && ink.bottom <= box.bottom)
                << "\"" << text << "\" inks " << ink.left << "," << ink.top << " - " << ink.right << "," << ink.bottom
                << " outside the card " << box.left << "," << box.top << " - " << box.right << "," << box.bottom;
            // Compares with the labels already seen; the current one joins the list afterwards, so
            // each pair is tested once and no label meets itself.
            for (const auto& [other, otherInk, otherLine] : inks)
            {
                EXPECT_TRUE(platform::IntersectRects(ink, otherInk).IsEmpty())
                    << "\"" << text << "\" inked over \"" << other << "\"";
                // Their lines too, so that no font (the printer's) brings their ink together.
                EXPECT_TRUE(platform::IntersectRects(label->rect, otherLine).IsEmpty())
                    << "\"" << text << "\" placed over \"" << other << "\"";
            }
            inks.emplace_back(text, ink, label->rect);
        }
        EXPECT_GE(inks.size(), 2u) << "the plot shows at least its minimum and maximum";
    }
}

// Row titles wrap only when some category label is longer than the
// settings' limit; short labels keep the width they need.
TEST(VariableObject, RowTitlesWrapOnlyWithALongLabel)
{
    // The second list differs from the first only in its middle label, so the wrapping can come
    // from nothing else.
    struct Case
    {
        const char* labels;
        bool wrap;
    };
    const Case cases[] = {
        {"court;moyen;fin", false},
        {"court;une modalite dont le libelle est bien trop long pour une ligne;fin", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.labels);
        CardFixture f(6);
        Question* q = studytest::AddQuestion(f.survey, 1, "Q", c.labels);
        studytest::SetCodes(*q, {1, 2, 2, 3, 3, 3});
        auto card = f.Card("Q");
        card->totalRow = 1;
        f.Build(*card);
        ASSERT_NE(card->table, nullptr);
        int titles = 0;
        for (int i = 0; i < card->table->GetCellCount(); ++i)
        {
            const Cell* cell = card->table->GetCell(i);
            if (cell->column != 0)
                continue;
            ++titles;
            // Wrapping is decided for the whole column: one long label turns it on for the short
            // names and the total as well.
            EXPECT_EQ(cell->wrap, c.wrap) << "row " << cell->row;
        }
        EXPECT_EQ(titles, 4) << "three categories and the total";
    }
}

// A bar colour for the percentages makes each percentage cell draw its
// figure as a bar of that colour; without one the cells are plain.
TEST(VariableObject, PercentagesDrawTheirBarWhenABarColourIsSet)
{
    // -1 stands for no bar colour.
    for (const int colour : {-1, 0x00C000})
    {
        SCOPED_TRACE(colour);
        CardFixture f(4);
        Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b");
        // One record for a and three for b, so the percentages, which are also the bar lengths,
        // are 25 and 75.
        studytest::SetCodes(*q, {1, 2, 2, 2});
        auto card = f.Card("Q");
        card->showCounts = 0;
        card->showPercents = 1;
        card->percentBar = colour;
        f.Build(*card);
        ASSERT_NE(card->table, nullptr);
        std::vector<std::pair<int, double>> bars;
        int plain = 0;
        for (int i = 0; i < card->table->GetCellCount(); ++i)
        {
            const Cell* cell = card->table->GetCell(i);
            // With the counts hidden, the percentages move up to column 1.
            if (cell->column != 1)
                continue;
            if (const auto* part = dynamic_cast<const PartCell*>(cell))
                bars.emplace_back(part->barColour, part->barValue);
            else
                ++plain;
        }
        if (colour == -1)
        {
            EXPECT_TRUE(bars.empty());
            EXPECT_EQ(plain, 2);
        }
        else
        {
            const std::vector<std::pair<int, double>> expected{{colour, 25.0}, {colour, 75.0}};
            EXPECT_EQ(bars, expected);
        }
    }
}

// With only the importance column shown, the chart draws the importances of
// the categories, not their counts.
TEST(VariableObject, AChartBesideImportancesShowsThem)
{
    CardFixture f(4);
    Question* q = studytest::AddQuestion(f.survey, 4, "Q", "a;b;c", 2);
    studytest::SetCodeLists(*q, {{1, 2}, {1, 3}, {2, 1}, {3}});
    auto card = f.Card("Q");
    card->showCounts = 0;
    card->showPercents = 0;
    card->showImportance = 1;
    card->parts[ResultsObject::ChartPart] = 1;
    card->nominalChart = "col0";
    f.Build(*card);
    // Set because the counts and the percentages are both off, which leaves the importance as the
    // first figure of each row and so the one to chart. The counts would have been 3, 2 and 2.
    ASSERT_TRUE(card->importanceFirst);
    ASSERT_NE(card->chart, nullptr);
    // Points by rank (2 for the first cited, 1 for the second) over the 4 respondents.
    const std::vector<double> expected{1.25, 0.75, 0.75};
    EXPECT_EQ(card->chart->values, expected);
}

// The picture a column takes follows its category, not its row: a chart of
// categories sorted by count hands each one its own category number.
TEST(VariableObject, ChartGroupsAreTheCategoriesNumbersAfterSorting)
{
    CardFixture f(6);
    Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b;c");
    studytest::SetCodes(*q, {1, 2, 2, 3, 3, 3});
    auto card = f.Card("Q");
    // The sort puts the most frequent category first: c with 3, b with 2, a with 1. Group numbers
    // start at 0 in the question's own order, so the columns carry 2, 1, 0.
    card->rules.sortMode = 1;
    card->parts[ResultsObject::ChartPart] = 1;
    card->nominalChart = "col0";
    f.Build(*card);
    ASSERT_NE(card->chart, nullptr);
    ASSERT_EQ(CellAt(*card->table, 0, 0), "c");
    const std::vector<int> expected{2, 1, 0};
    EXPECT_EQ(card->chart->groups, expected);
}

namespace
{

// A study whose translation table the test can fill. GetTranslation hands out the address of its
// own member, so the study must live as long as the card that uses it.
class TranslatedCardStudy : public cardstest::CardStudy
{
public:
    const Translation* GetTranslation() const override { return &table; }
    Translation table;
};

} // namespace

// An outside-library chart names its series and its points through the
// study's translation table, as the table's titles are.
TEST(VariableObject, OutsideChartNamesGoThroughTheStudysTranslation)
{
    // The chart models are shared by the whole program, so the current list is kept to be put
    // back.
    const std::vector<GraphicModel> saved = GetChartModels();
    GraphicModel model;
    model.mask = ChartModelsVariables;
    model.name = "Barres3D";
    model.type = 13;
    SetChartModels({model});
    CardFixture f(3);
    TranslatedCardStudy translated;
    // The fixture links its survey to its own study only, so this one has to be linked by hand.
    translated.survey = &f.survey;
    translated.table.Add("Q", "Question");
    translated.table.Add("a", "Ay");
    Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b");
    studytest::SetCodes(*q, {1, 2, 2});
    auto card = f.Card("Q");
    // Replaces the study given by Card, and must come before Build, when the names are translated.
    card->study = &translated;
    card->parts[ResultsObject::ChartPart] = 1;
    card->nominalChart = "Barres3D";
    f.Build(*card);
    // Put back before the first assertion: a failed ASSERT leaves the test at once and the model
    // would stay for the tests that follow. The chart is already made and no longer needs the
    // list.
    SetChartModels(saved);
    auto* outside = dynamic_cast<Graphic2*>(card->chart);
    ASSERT_NE(outside, nullptr);
    const std::string description = Text(outside->description);
    // b has no entry in the table and keeps its own name. The quotes are part of the search, so a
    // single letter cannot match inside another word.
    for (const char* name : {"\"Ay\"", "\"b\"", "\"Question\""})
        EXPECT_NE(description.find(name), std::string::npos) << name << " in " << description;
    EXPECT_EQ(description.find("\"a\""), std::string::npos) << description;
}
