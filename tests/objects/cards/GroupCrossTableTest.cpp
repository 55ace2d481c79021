/*
 * Checks the tables that BuildFFNTable makes when a numeric question is broken down by two closed
 * ones. A fixture sets up the questions A, B and N with one entry per record, and its Build
 * recomputes the card and passes the resulting threeWayStatistic to the builder along with a
 * TableRecorder. Select decides which statistics become sub-columns, while other card fields
 * control totals, truncation, decimals and formats. The tests read the recorded cells by position,
 * so the expected column depends on how many sub-columns are switched on.
 */
#include "objects/results/formats/ResultsFormat.h"
#include "tests/objects/cards/GroupTableRecorder.h"
#include "tests/objects/cards/GroupTestSupport.h"

#include "script/runtime/Basic.h"
#include "stats/numeric/MeansByCategory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cardstest::Text;
using grouptest::AsRecorder;
using grouptest::GroupFixture;
using grouptest::TableRecorder;

namespace
{

using Texts = std::vector<std::string>;

// Rows A, columns B and the numeric N, one record per entry.
struct CrossTableFixture : GroupFixture
{
    // The record count comes from a alone, so b and n need the same length as a. Entry i of the
    // three vectors describes one record.
    CrossTableFixture(const char* rowLabels, const std::vector<int>& a, const char* columnLabels,
                      const std::vector<int>& b, const std::vector<double>& n)
        : GroupFixture(static_cast<int>(a.size()))
    {
        studytest::SetCodes(*studytest::AddQuestion(survey, 1, "A", rowLabels), a);
        studytest::SetCodes(*studytest::AddQuestion(survey, 1, "B", columnLabels), b);
        studytest::SetNumbers(*studytest::AddQuestion(survey, 16, "N"), n);
        card = Card({"A", "B", "N"});
        // With this placement the first question, A, gives the rows and B the columns.
        card->closedPlacement = 1;
    }

    // The means 4, 4 / 9, none of Part's small example.
    static CrossTableFixture Means() { return CrossTableFixture("A1;A2", {1, 1, 2}, "B1;B2", {1, 2, 1}, {4, 4, 9}); }

    std::unique_ptr<TableRecorder> Build()
    {
        card->Recompute();
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the null return below avoids dereferencing the missing statistic.
        EXPECT_NE(card->threeWayStatistic, nullptr);
        if (!card->threeWayStatistic)
            return nullptr;
        return AsRecorder(card->BuildFFNTable(std::make_unique<TableRecorder>(), *card->threeWayStatistic));
    }

    // Clears all nine flags before setting the chosen ones, so the result does not depend on the
    // card's defaults or on an earlier call. An empty list leaves every flag off.
    void Select(std::initializer_list<int GroupObject::*> flags)
    {
        for (int GroupObject::*flag : {&GroupObject::fnMean, &GroupObject::fnStdDev, &GroupObject::fnMinMax,
                                       &GroupObject::fnSum, &GroupObject::fnShare, &GroupObject::fnMedian,
                                       &GroupObject::fnCount, &GroupObject::fnStudentT, &GroupObject::fnRank})
            (*card).*flag = 0;
        for (int GroupObject::*flag : flags)
            (*card).*flag = 1;
    }

    grouptest::TableLengths lengths;
    std::unique_ptr<GroupObject> card;
};

// One record falls in each cell: B1 holds 1, 2, 3 and B2 holds 4, 5, 6. The column means are 2 and
// 5, and the row means 2.5, 3.5 and 4.5.
CrossTableFixture ThreeByTwo()
{
    return CrossTableFixture("A1;A2;A3", {1, 2, 3, 1, 2, 3}, "B1;B2", {1, 1, 1, 2, 2, 2}, {1, 2, 3, 4, 5, 6});
}

} // namespace

TEST(GroupCrossTable, MeanAloneHasOneHeadingRow)
{
    auto f = CrossTableFixture::Means();
    auto t = f.Build();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Row(0), (Texts{"", "B1", "B2"}));
    EXPECT_EQ(t->At(0, 1)->columnSpan, 1);
    EXPECT_EQ(t->Count("corner"), 1);
    EXPECT_EQ(t->Row(1), (Texts{"A1", "<B>4</B>", "<B>4</B>"}));
    // No record has both A2 and B2, so the mean there is an empty text in a cell that is still
    // placed.
    EXPECT_EQ(t->Row(2), (Texts{"A2", "<B>9</B>", "<B></B>"}));
}

TEST(GroupCrossTable, SubColumnsAndRanks)
{
    const struct
    {
        std::vector<int GroupObject::*> flags;
        Texts captions;
    } cases[] = {
        {{&GroupObject::fnMinMax, &GroupObject::fnCount, &GroupObject::fnRank},
         {"", "Min", "Rang", "Max", "Rang", "Effectif"}},
        {{&GroupObject::fnMean, &GroupObject::fnMinMax, &GroupObject::fnRank}, {"", "Moyenne", "Rang", "Min", "Max"}},
        {{&GroupObject::fnMean, &GroupObject::fnStdDev, &GroupObject::fnStudentT},
         {"", "Moyenne", "Ecart-type", "t de student"}},
    };
    for (const auto& c : cases)
    {
        auto f = CrossTableFixture::Means();
        f.Select({});
        for (int GroupObject::*flag : c.flags)
            (*f.card).*flag = 1;
        auto t = f.Build();
        ASSERT_TRUE(t);
        // The number of sub-columns under one column category, without the row heading. It is 5 in
        // the first case, so B1 spans columns 1 to 5 and B2 starts at 6.
        const int k = static_cast<int>(c.captions.size()) - 1;
        Texts row1 = t->Row(1);
        // The captions repeat for B2, so the row is cut to the part that belongs to B1.
        row1.resize(c.captions.size());
        EXPECT_EQ(row1, c.captions);
        EXPECT_EQ(t->At(0, 1)->columnSpan, k);
        EXPECT_EQ(t->TextAt(0, 1 + k), "B2");
        EXPECT_EQ(t->Count("corner"), 2);
    }
}

TEST(GroupCrossTable, RankAloneBuildsNothing)
{
    auto f = CrossTableFixture::Means();
    f.Select({&GroupObject::fnRank});
    f.card->Recompute();
    ASSERT_NE(f.card->threeWayStatistic, nullptr);
    // The counter is static and shared by all recorders, so only its change is meaningful. A rise
    // of one shows that the builder, having taken ownership, released the recorder when it
    // returned null.
    const int before = TableRecorder::destroyed;
    auto made = f.card->BuildFFNTable(std::make_unique<TableRecorder>(), *f.card->threeWayStatistic);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(TableRecorder::destroyed, before + 1);
}

TEST(GroupCrossTable, RanksShareEqualValuesAndEmptyCellsRankZero)
{
    auto f = CrossTableFixture::Means();
    f.Select({&GroupObject::fnMean, &GroupObject::fnRank, &GroupObject::fnCount});
    auto t = f.Build();
    EXPECT_EQ(t->Row(1), (Texts{"", "Moyenne", "Rang", "Effectif", "Moyenne", "Rang", "Effectif"}));
    // Ranking covers the whole table from the largest mean down: 9 is first and both 4s are
    // second. Within column B2 alone, the 4 would have been first.
    EXPECT_EQ(t->Row(2), (Texts{"A1", "<B>4</B>", "<B>2</B>", "<B>1</B>", "<B>4</B>", "<B>2</B>", "<B>1</B>"}));
    EXPECT_EQ(t->Row(3), (Texts{"A2", "<B>9</B>", "<B>1</B>", "<B>1</B>", "<B></B>", "<B>0</B>", "<B>0</B>"}));
}

TEST(GroupCrossTable, TotalsAtTheEndAndAtTheBeginning)
{
    auto f = ThreeByTwo();
    f.Select({&GroupObject::fnMean, &GroupObject::fnCount});
    f.card->totals = 3;
    auto end = f.Build();
    EXPECT_EQ(end->Row(0), (Texts{"", "B1", "<none>", "B2", "<none>", "<B>Total</B>"}));
    EXPECT_EQ(end->KindAt(0, 5), "totalcolumntitle");
    EXPECT_EQ(end->KindAt(1, 6), "totalcolumntitle");
    EXPECT_EQ(end->TextAt(2, 0), "A1");
    EXPECT_EQ(end->TextAt(4, 0), "A3");
    // Formatted through the card so that the expected text follows its number settings. The value
    // is A1's row mean, (1 + 4) / 2.
    const std::string half = "<B>" + Text(f.card->FormatNumber(2.5)) + "</B>";
    EXPECT_EQ(end->Row(2), (Texts{"A1", "<B>1</B>", "<B>1</B>", "<B>4</B>", "<B>1</B>", half, "<B>2</B>"}));
    EXPECT_EQ(end->KindAt(2, 5), "totalcolumn");
    // B1 has the mean (1 + 2 + 3) / 3 = 2 over 3 records. The two grand cells are placed but hold
    // no text.
    EXPECT_EQ(end->Row(5), (Texts{"<B>Total</B>", "<B>2</B>", "<B>3</B>", "<B>5</B>", "<B>3</B>", "", ""}));
    EXPECT_EQ(end->KindAt(5, 0), "totalrowtitle");
    EXPECT_EQ(end->KindAt(5, 1), "totalrow");
    EXPECT_EQ(end->KindAt(5, 5), "grand");
    EXPECT_EQ(end->KindAt(5, 6), "grand");
    // The total row takes its key from the index 3, which equals the number of row categories.
    EXPECT_EQ(end->At(5, 0)->key, CategoryColour(f.card->palette, *f.card->threeWayStatistic->GetRowStatistic(), 3));

    // Adding bit 4 moves the total block to columns 1 and 2 and the total row to row 2, so the
    // categories begin one row lower and two columns further right.
    f.card->totals = 7;
    auto first = f.Build();
    EXPECT_EQ(first->Row(0), (Texts{"", "<B>Total</B>", "<none>", "B1", "<none>", "B2"}));
    EXPECT_EQ(first->KindAt(2, 0), "totalrowtitle");
    EXPECT_EQ(first->TextAt(3, 0), "A1");
    EXPECT_EQ(first->TextAt(5, 0), "A3");
    EXPECT_EQ(first->Row(3), (Texts{"A1", half, "<B>2</B>", "<B>1</B>", "<B>1</B>", "<B>4</B>", "<B>1</B>"}));
    EXPECT_EQ(first->KindAt(2, 1), "grand");
}

TEST(GroupCrossTable, TruncationHidesTheTotalRowButNotTheRanks)
{
    auto f = CrossTableFixture("A1;A2;A3;A4;A5", {1, 2, 3, 4, 5}, "B1", {1, 1, 1, 1, 1}, {1, 2, 3, 4, 5});
    f.Select({&GroupObject::fnMean, &GroupObject::fnRank, &GroupObject::fnShare});
    f.card->totals = 3;
    f.card->truncation = 2;
    auto t = f.Build();
    EXPECT_EQ(t->LastRow(), 3) << "two category rows, no total row";
    // Unlike the closed table, this one drops its total row when truncation hides categories, even
    // though totals asks for it.
    EXPECT_EQ(t->Count("totalrowtitle"), 0);
    // One heading that spans the block and one caption each for mean, rank and share.
    EXPECT_EQ(t->Count("totalcolumntitle"), 4) << "the total block stays";
    // The share is 1 / 15, the sum over all five categories, and the smallest of five means ranks
    // fifth. The total column leaves its rank empty.
    EXPECT_EQ(t->Row(2), (Texts{"A1", "<B>1</B>", "<B>5</B>", "<B>6.7%</B>", "<B>1</B>", "", "<B>6.7%</B>"}));
    EXPECT_EQ(t->Row(3)[2], "<B>4</B>") << "hidden rows count in the ranks";
}

TEST(GroupCrossTable, RowHeadingsWrapForALongLabel)
{
    auto f = ThreeByTwo();
    f.card->totals = 2;
    f.lengths.wrapLength = 1;
    auto wrapped = f.Build();
    EXPECT_TRUE(wrapped->At(1, 0)->wrap);
    EXPECT_TRUE(wrapped->At(4, 0)->wrap) << "the total row heading too";
    EXPECT_FALSE(wrapped->At(1, 1)->wrap);
    // Wrapping starts only when a label is longer than the limit, and "A1" has exactly 2
    // characters. The total heading follows the category labels: "Total" is longer than 2 and
    // still does not wrap.
    f.lengths.wrapLength = 2;
    auto plain = f.Build();
    EXPECT_FALSE(plain->At(1, 0)->wrap);
    EXPECT_FALSE(plain->At(4, 0)->wrap);
    EXPECT_TRUE(plain->At(0, 1)->wrap) << "column headings always wrap";
    EXPECT_LT(plain->At(0, 1)->key, 0);
    EXPECT_GE(plain->At(1, 0)->key, 0);
}

TEST(GroupCrossTable, FormatsOfTheLeadingSubColumns)
{
    auto f = CrossTableFixture::Means();
    f.Select({&GroupObject::fnMean, &GroupObject::fnRank, &GroupObject::fnSum});
    f.card->totals = 3;
    auto* rule = f.card->formats.Add(std::make_unique<ResultsFormat>(FormatInterval));
    rule->inf = 8;
    rule->sup = 10;
    auto t = f.Build();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->At(3, 1)->format, rule) << "the mean 9";
    // The rank takes over the format of its mean; its own value, 1, lies outside 8 to 10.
    EXPECT_EQ(t->At(3, 2)->format, rule) << "its rank";
    // The sum is also 9, since the cell has one record, so it is the sub-column's place and not
    // its value that rules the format out.
    EXPECT_EQ(t->At(3, 3)->format, nullptr) << "not the sum";
    EXPECT_EQ(t->At(2, 1)->format, nullptr);
    for (const TableRecorder::Placed& p : t->placed)
        if (p.kind != "body")
        {
            EXPECT_EQ(p.format, nullptr) << p.kind << " " << p.row << "," << p.column;
        }

    f.card->formats.RemoveAll();
    auto* progression = f.card->formats.Add(std::make_unique<ResultsFormat>(FormatProgression));
    auto growing = CrossTableFixture("A1;A2", {1, 1, 2, 2}, "B1;B2", {1, 2, 1, 2}, {1, 2, 5, 3});
    // Each card owns its formats, so this one gets a copy. The cells then refer to the copy, and
    // the checks below ask only whether a format is present.
    growing.card->formats.Add(std::make_unique<ResultsFormat>(*progression));
    auto g = growing.Build();
    EXPECT_EQ(g->At(1, 1)->format, nullptr) << "the first column never";
    EXPECT_NE(g->At(1, 2)->format, nullptr) << "2 after 1";
    EXPECT_EQ(g->At(2, 1)->format, nullptr) << "5 is not compared with the row above";
    EXPECT_EQ(g->At(2, 2)->format, nullptr) << "3 after 5";
}

TEST(GroupCrossTable, AConditionSeesTheColumnNumber)
{
    Basic::InitializeTables();
    auto f = CrossTableFixture::Means();
    auto* rule = f.card->formats.Add(std::make_unique<ResultsFormat>(FormatCondition));
    // The column number counts the column categories from 1 and is compared as text. B2 is column
    // 2, so only its filled cell matches.
    rule->condition = "colonne = \"2\"";
    auto t = f.Build();
    EXPECT_EQ(t->At(1, 1)->format, nullptr);
    EXPECT_EQ(t->At(1, 2)->format, rule);
    EXPECT_EQ(t->At(2, 2)->format, nullptr) << "an empty cell matches no condition";
}

TEST(GroupCrossTable, MinimaOfTotalsAreStatistics)
{
    auto f = CrossTableFixture("A1;A2", {1, 1, 2, 2}, "B1;B2", {1, 2, 1, 2}, {1, 2, 3, 4});
    f.Select({&GroupObject::fnMinMax});
    // Bit 1 alone gives a total column and no total row. Min and Max take two sub-columns per
    // category, so the row total's Min is in column 5.
    f.card->totals = 1;
    f.card->decimals = 2;
    auto t = f.Build();
    EXPECT_EQ(t->TextAt(2, 1), "<B>1</B>") << "the question's own format";
    // The smaller of A1's values 1 and 2 is shown with the card's two decimals, while the same 1
    // in a body cell is not.
    EXPECT_EQ(t->TextAt(2, 5), "<B>1.00</B>") << "the row total's Min has a mean's decimals";
    EXPECT_EQ(t->KindAt(2, 5), "totalcolumn");
}
