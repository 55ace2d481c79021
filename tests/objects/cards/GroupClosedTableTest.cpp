/*
 * Checks the cross tables of closed questions that BuildFFTable makes, by looking at the text,
 * kind, span, alignment, key and format of the cells placed. A fixture gives the survey's records
 * their codes and makes a card from question names; its Build recomputes that card and lets
 * BuildFFTable fill a TableRecorder, which the tests then read by row and column. Several tests
 * change the card's fields and build again, so one fixture serves several layouts. The list layout
 * test passes in statistics it assembles itself, and the last test uses a real Cells instead of
 * the recorder to check the HTML.
 */
#include "objects/results/formats/ResultsFormat.h"
#include "tests/objects/cards/GroupTableRecorder.h"
#include "tests/objects/cards/GroupTestSupport.h"
#include "tests/objects/results/ResultsTestSupport.h"

#include "core/MissingValue.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using cardstest::Text;
using grouptest::AsRecorder;
using grouptest::GroupFixture;
using grouptest::TableRecorder;

namespace
{

using Texts = std::vector<std::string>;

// Closed questions whose answers are given per record.
struct ClosedTableFixture : GroupFixture
{
    explicit ClosedTableFixture(int records) : GroupFixture(records) {}

    // Codes go to the records in order and count from 1, so code 2 under the labels "A1;A2" means
    // A2. The tests pass as many codes as the fixture has records.
    Question* Answered(const char* name, const char* labels, const std::vector<int>& codes)
    {
        Question* q = studytest::AddQuestion(survey, 1, name, labels);
        studytest::SetCodes(*q, codes);
        return q;
    }

    // Recomputing comes first because tests alter card fields between builds, and crossStatistics
    // has to match them when BuildFFTable reads it. The recorder is moved into the builder and
    // comes back to the caller as the finished table.
    std::unique_ptr<TableRecorder> Build(GroupObject& card)
    {
        card.Recompute();
        return AsRecorder(card.BuildFFTable(std::make_unique<TableRecorder>(), card.crossStatistics));
    }

    grouptest::TableLengths lengths;
};

// A (A1, A2) by B (B1, B2) with the counts [[10, 30], [20, 40]].
struct ExampleFixture : ClosedTableFixture
{
    // The 100 records are the sum 10 + 30 + 20 + 40, so changing the counts means changing this
    // number too.
    ExampleFixture() : ClosedTableFixture(100)
    {
        std::vector<int> a;
        std::vector<int> b;
        const int counts[2][2] = {{10, 30}, {20, 40}};
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                for (int n = 0; n < counts[i][j]; ++n)
                {
                    a.push_back(i + 1);
                    b.push_back(j + 1);
                }
        Answered("A", "A1;A2", a);
        Answered("B", "B1;B2", b);
        // The first name supplies the columns and the names after it supply the rows, hence B
        // before A.
        card = Card({"B", "A"});
        // The value of totals is a set of bits: 1 adds the total column, 2 the total row, and 4
        // moves them to the beginning. Here 1 + 2 puts both at the end.
        card->totals = 3;
        card->ffPercent = 1;
    }

    std::unique_ptr<GroupObject> card;
};

} // namespace

TEST(GroupClosedTable, TheExampleOfOneRowByOneColumnQuestion)
{
    ExampleFixture f;
    auto t = f.Build(*f.card);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Row(0), (Texts{"", "B1", "<none>", "B2", "<none>", "<B>Total</B>"}));
    EXPECT_EQ(t->Row(1), (Texts{"", "N", "% cit.", "N", "% cit.", "N", "% cit."}));
    // With ffPercent at 1 the shares run along the row: A1 has 10 + 30 = 40 records, so 10 becomes
    // 25.0%.
    EXPECT_EQ(t->Row(2),
              (Texts{"A1", "<B>10</B>", "<B>25.0%</B>", "<B>30</B>", "<B>75.0%</B>", "<B>40</B>", "<B>100.0%</B>"}));
    EXPECT_EQ(t->Row(3),
              (Texts{"A2", "<B>20</B>", "<B>33.3%</B>", "<B>40</B>", "<B>66.7%</B>", "<B>60</B>", "<B>100.0%</B>"}));
    // The total row's shares are of all 100 records, and the grand total's share is a placed cell
    // with empty text. That is why (4, 6) still has the kind "grand" below.
    EXPECT_EQ(t->Row(4),
              (Texts{"<B>Total</B>", "<B>30</B>", "<B>30.0%</B>", "<B>70</B>", "<B>70.0%</B>", "<B>100</B>", ""}));
    EXPECT_EQ(t->KindAt(0, 0), "corner");
    EXPECT_EQ(t->KindAt(1, 0), "corner");
    for (int column : {1, 3})
    {
        EXPECT_EQ(t->At(0, column)->columnSpan, 2);
        EXPECT_EQ(t->At(0, column)->kind, "column");
        EXPECT_EQ(t->At(0, column)->alignment, 1);
        EXPECT_TRUE(t->At(0, column)->wrap);
        EXPECT_LT(t->At(0, column)->key, 0) << "column headings carry the negated key";
    }
    EXPECT_EQ(t->At(0, 5)->kind, "totalcolumntitle");
    EXPECT_EQ(t->At(0, 5)->columnSpan, 2);
    EXPECT_EQ(t->KindAt(1, 4), "column");
    EXPECT_EQ(t->KindAt(1, 5), "totalcolumntitle");
    EXPECT_EQ(t->KindAt(1, 6), "totalcolumntitle");
    EXPECT_FALSE(t->At(1, 1)->wrap);
    EXPECT_EQ(t->KindAt(2, 0), "row");
    EXPECT_GE(t->At(2, 0)->key, 0);
    EXPECT_EQ(t->At(2, 0)->alignment, 0);
    EXPECT_EQ(t->At(2, 1)->alignment, 2);
    EXPECT_EQ(t->KindAt(2, 5), "totalcolumn");
    EXPECT_EQ(t->KindAt(4, 0), "totalrowtitle");
    EXPECT_EQ(t->KindAt(4, 1), "totalrow");
    EXPECT_EQ(t->KindAt(4, 5), "grand");
    EXPECT_EQ(t->KindAt(4, 6), "grand");
    ASSERT_EQ(t->frames.size(), 1u);
    // The block (1, 2) to (7, 5), right and bottom exclusive.
    EXPECT_EQ(t->frames[0].firstColumn, 1);
    EXPECT_EQ(t->frames[0].firstRow, 2);
    // The recorded end column and end row are the last ones inside the frame: 6 is the second
    // Total column and 4 the total row.
    EXPECT_EQ(t->frames[0].endColumn, 6);
    EXPECT_EQ(t->frames[0].endRow, 4);
    EXPECT_EQ(t->EqualColumns(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(GroupClosedTable, DeviationClassTexts)
{
    // Fractions are cut towards zero before the class is chosen: 1.7 counts as 1 and gives no
    // text, and -3.9 reads like -3. The sign of the value picks the plus or minus.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{1, ""},       {-1, ""},      {1.7, ""},      {-3, "- (S)"},     {-3.9, "- (S)"},
                 {4, "+ (TS)"}, {2, "+ (PS)"}, {-2, "- (PS)"}, {MissingValue, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Text(GroupObject::DeviationClassText(c.value)), c.text) << c.value;
}

TEST(GroupClosedTable, KindsDecideTheHeadingRows)
{
    ExampleFixture f;
    f.card->totals = 0;
    f.card->ffCounts = 0;
    f.card->ffPercent = 0;
    auto none = f.Build(*f.card);
    EXPECT_EQ(none->Count("body"), 0) << "no kind: headings only";
    EXPECT_EQ(none->Row(0), (Texts{"", "B1", "B2"}));
    EXPECT_EQ(none->Row(1), (Texts{"A1"})) << "one heading row";
    EXPECT_EQ(none->Count("corner"), 1);

    // A single kind needs no second heading row, so the body starts at row 1. The value 2 takes
    // shares down the column: 10 / 30 is 33.3% and 30 / 70 is 42.9%.
    f.card->ffPercent = 2;
    auto one = f.Build(*f.card);
    EXPECT_EQ(one->Row(1), (Texts{"A1", "<B>33.3%</B>", "<B>42.9%</B>"})) << "no value-kind heading";

    f.card->ffCounts = 1;
    f.card->ffPercent = 4;
    f.card->ffDeviation = 3;
    auto three = f.Build(*f.card);
    EXPECT_EQ(three->Row(1), (Texts{"", "N", "% obs.", "Eth", "N", "% obs.", "Eth"}));
    EXPECT_EQ(three->TextAt(2, 3), "<B>12</B>") << "expected count of A1 x B1: 40 x 30 / 100";
}

// Labels are compared without regard to case, so "Oui" and "OUI" count as the same and both
// questions get their caption added.
TEST(GroupClosedTable, SameLabelsAddTheCaptions)
{
    ClosedTableFixture f(4);
    f.Answered("P", "Oui;Non", {1, 2, 1, 2});
    f.Answered("Q", "OUI;non", {1, 1, 2, 2});
    auto card = f.Card({"P", "Q"});
    card->tableLayout = 1;
    auto t = f.Build(*card);
    EXPECT_EQ(t->TextAt(0, 1), "Oui (P)");
    EXPECT_EQ(t->TextAt(1, 0), "OUI (Q)");
    EXPECT_EQ(t->TextAt(2, 0), "non (Q)");

    // The limit applies to the label with its caption already added, so "Oui (P)" as a whole is
    // shortened, not "Oui" alone.
    f.lengths.labelLength = 5;
    auto cut = f.Build(*card);
    EXPECT_EQ(cut->TextAt(0, 1), Text(String("Oui (P)").Abbreviate(5)));
}

TEST(GroupClosedTable, TruncationAndTotalRows)
{
    ClosedTableFixture f(10);
    f.Answered("B", "B1;B2;B3;B4", {1, 2, 3, 4, 1, 2, 3, 4, 1, 2});
    f.Answered("A", "A1;A2;A3;A4;A5", {1, 2, 3, 4, 5, 1, 2, 3, 4, 5});
    f.Answered("C", "C1;C2", {1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
    auto card = f.Card({"B", "A", "C"});
    // Truncation limits the rows of each block to the first three categories. Question A fills
    // rows 1 to 3 with its total at 4, and C, which has only two categories, fills rows 5 and 6
    // with its total at 7.
    card->truncation = 3;
    card->totals = 2;
    auto t = f.Build(*card);
    EXPECT_EQ(t->TextAt(1, 0), "A1");
    EXPECT_EQ(t->TextAt(3, 0), "A3");
    EXPECT_EQ(t->TextAt(4, 0), "<B>A</B>") << "several rows: the row question's caption";
    EXPECT_EQ(t->TextAt(5, 0), "C1") << "the next block starts right under";
    EXPECT_EQ(t->TextAt(7, 0), "<B>C</B>");
    EXPECT_EQ(t->TextAt(0, 4), "B4") << "columns keep every category";
    // B1 is given by records 1, 5 and 9, whose A codes are 1, 5 and 4. Only the first falls in a
    // visible row, yet the total is 3.
    EXPECT_EQ(t->TextAt(4, 1), "<B>3</B>") << "the total row counts every row category";
    ASSERT_EQ(t->frames.size(), 2u);
    EXPECT_EQ(t->frames[0].endRow, 4);
    EXPECT_EQ(t->frames[1].firstRow, 5);
}

TEST(GroupClosedTable, TotalsPlacement)
{
    ExampleFixture f;
    // Bit 4 only says where totals go. Without bit 1 or 2 there is nothing to place, and the body
    // keeps its usual position.
    f.card->totals = 4;
    auto none = f.Build(*f.card);
    EXPECT_EQ(none->Count("totalrow") + none->Count("totalcolumn") + none->Count("grand") +
                  none->Count("totalrowtitle") + none->Count("totalcolumntitle"),
              0);
    EXPECT_EQ(none->TextAt(2, 1), "<B>10</B>") << "nothing moves";

    f.card->totals = 7;
    auto first = f.Build(*f.card);
    EXPECT_EQ(first->Row(0), (Texts{"", "<B>Total</B>", "<none>", "B1", "<none>", "B2"}));
    EXPECT_EQ(first->Row(2),
              (Texts{"<B>Total</B>", "<B>100</B>", "", "<B>30</B>", "<B>30.0%</B>", "<B>70</B>", "<B>70.0%</B>"}));
    EXPECT_EQ(first->KindAt(2, 1), "grand");
    EXPECT_EQ(first->Row(3),
              (Texts{"A1", "<B>40</B>", "<B>100.0%</B>", "<B>10</B>", "<B>25.0%</B>", "<B>30</B>", "<B>75.0%</B>"}));
}

TEST(GroupClosedTable, FormatsGoToTheFirstShownKind)
{
    ExampleFixture f;
    f.card->totals = 0;
    // The card's list takes ownership and Add returns a plain pointer, which lets the test check
    // that a cell refers to this very rule.
    auto* rule = f.card->formats.Add(std::make_unique<ResultsFormat>(FormatInterval));
    rule->inf = 15;
    rule->sup = 35;
    auto counted = f.Build(*f.card);
    EXPECT_EQ(counted->At(2, 3)->format, rule) << "30 is in the interval";
    EXPECT_EQ(counted->At(2, 4)->format, nullptr);
    EXPECT_EQ(counted->At(2, 1)->format, nullptr);
    EXPECT_EQ(counted->At(3, 1)->format, rule);

    // Only percentages remain, so there is one heading row and row 2 is A2: 33.3 lies between 15
    // and 35, while 66.7 does not.
    f.card->ffCounts = 0;
    auto shares = f.Build(*f.card);
    EXPECT_EQ(shares->At(2, 1)->format, rule) << "25% of the percentage cell";
    EXPECT_EQ(shares->At(2, 2)->format, nullptr);

    // The list owned the interval rule, so neither that pointer nor the formats in the two earlier
    // tables are used after this.
    f.card->formats.RemoveAll();
    auto* progression = f.card->formats.Add(std::make_unique<ResultsFormat>(FormatProgression));
    f.card->ffPercent = 0;
    f.card->ffCounts = 1;
    auto growing = f.Build(*f.card);
    EXPECT_EQ(growing->At(2, 1)->format, nullptr) << "never the first column category";
    // Each value is compared with the column category before it: in row A2, 40 follows 20 and
    // counts as growth, while 20 has nothing before it.
    EXPECT_EQ(growing->At(2, 2)->format, progression);
}

TEST(GroupClosedTable, BarsOfPercentages)
{
    ExampleFixture f;
    f.card->ffColour = 0x00FF00;
    f.card->ffCounts = 0;
    f.card->totals = 0;
    auto t = f.Build(*f.card);
    const auto* bar = dynamic_cast<const PartCell*>(t->At(1, 1)->cell);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->barColour, 0x00FF00);
    // The bar takes the percentage itself, 10 / 40 as 25.0, not the fraction 0.25.
    EXPECT_DOUBLE_EQ(bar->barValue, 25.0);
}

TEST(GroupClosedTable, ListLayoutWithObservationPercentages)
{
    ClosedTableFixture f(4);
    f.Answered("P", "x;y", {1, 2, 1, 1});
    f.Answered("Q", "x;y", {2, 2, 1, 2});
    auto card = f.Card({"P", "Q"});
    card->tableLayout = 2;
    card->ffCounts = 0;
    card->ffPercent = 5;
    card->totals = 3;
    card->Recompute();
    // The statistics exist only after Recompute, and the count is asserted because the lines below
    // index the first entry.
    ASSERT_EQ(card->flatStatistics.GetCount(), 2);
    Strings names;
    names.Add("P");
    names.Add("Q");
    StatisticFF list(nullptr, card->flatStatistics[0]->GetSamples(), card->flatStatistics, names);
    TableOf<StatisticFF> cells(1, 1);
    cells(0, 0) = &list;
    auto* rule = card->formats.Add(std::make_unique<ResultsFormat>(FormatInterval));
    rule->inf = -1e9;
    rule->sup = 1e9;
    auto t = AsRecorder(card->BuildFFTable(std::make_unique<TableRecorder>(), cells));
    // The statistic is a local object that cells does not own, so its address is taken out before
    // cells is destroyed.
    cells(0, 0) = nullptr;
    EXPECT_EQ(t->Count("body"), 0) << "the body's percentage positions stay empty";
    EXPECT_EQ(t->TextAt(1, 0), "P");
    EXPECT_EQ(t->TextAt(1, 3), "") << "the total column's share is an empty cell";
    EXPECT_EQ(t->TextAt(3, 1), "");
    EXPECT_EQ(t->KindAt(3, 1), "totalrow");
}

TEST(GroupClosedTable, ARealWriterWritesTheExampleAsHtml)
{
    ExampleFixture f;
    f.card->Recompute();
    std::unique_ptr<Cells> table = f.card->BuildFFTable(std::make_unique<Cells>(0), f.card->crossStatistics);
    ASSERT_TRUE(table);
    // The first heading row has 4 cells because three of them span two columns, the second has 7,
    // and A1, A2 and the total row have 7 each, making 32.
    EXPECT_EQ(table->GetCellCount(), 4 + 7 + 3 * 7);
    const std::string html = resultstest::Html([&](HTMLOutputStream& out) { table->WriteHTML(out, nullptr); });
    int rows = 0;
    for (std::size_t at = html.find("<tr"); at != std::string::npos; at = html.find("<tr", at + 1))
        ++rows;
    EXPECT_EQ(rows, 5);
    for (const char* text : {"B1", "25.0%", "66.7%", "Total", "100"})
        EXPECT_NE(html.find(text), std::string::npos) << text;
    EXPECT_LT(html.find("25.0%"), html.find("33.3%")) << "rows in order";
}
