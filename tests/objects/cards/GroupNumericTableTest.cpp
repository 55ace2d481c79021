/*
 * Checks the table that crosses numeric questions with the categories of closed questions:
 * headings, totals, ranks, frames, wrapping and row formats. Fixtures enter one code or value per
 * record, and Build recomputes the card before it has the table written into a recorder, which the
 * tests query by row and column. With several statistics the layout has two heading rows, then one
 * block of rows per closed question. Flags, totals and formats belong to the card and last from
 * one build to the next, so tests that build twice change only what differs.
 */
#include "objects/results/formats/ResultsFormat.h"
#include "tests/objects/cards/GroupTableRecorder.h"
#include "tests/objects/cards/GroupTestSupport.h"

#include "stats/numeric/MeansByCategory.h"
#include "ui/texts/Translation.h"

#include <filesystem>
#include <fstream>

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

// The lists given to ClosedOf and NumericOf run in record order, so the same index in two lists is
// the same record. The tables depend on that pairing.
struct NumericTableFixture : GroupFixture
{
    explicit NumericTableFixture(int records) : GroupFixture(records) {}

    Question* ClosedOf(const char* name, const char* labels, const std::vector<int>& codes)
    {
        Question* q = studytest::AddQuestion(survey, 1, name, labels);
        studytest::SetCodes(*q, codes);
        return q;
    }
    Question* NumericOf(const char* name, const std::vector<double>& values)
    {
        Question* q = studytest::AddQuestion(survey, 16, name);
        studytest::SetNumbers(*q, values);
        return q;
    }

    // Recomputing on each call lets a test change the card and build again. The row count check
    // catches a card that has no crossing of closed and numeric questions.
    std::unique_ptr<TableRecorder> Build(GroupObject& card)
    {
        card.Recompute();
        EXPECT_GT(card.closedNumericStatistics.GetRowCount(), 0);
        return AsRecorder(
            card.BuildNumericByClosedTable(std::make_unique<TableRecorder>(), card.closedNumericStatistics));
    }

    // Clears all nine flags before setting the wanted ones, so neither the card's defaults nor an
    // earlier selection adds columns.
    static void Select(GroupObject& card, std::initializer_list<int GroupObject::*> flags)
    {
        for (int GroupObject::*flag : {&GroupObject::fnMean, &GroupObject::fnStdDev, &GroupObject::fnMinMax,
                                       &GroupObject::fnSum, &GroupObject::fnShare, &GroupObject::fnMedian,
                                       &GroupObject::fnCount, &GroupObject::fnStudentT, &GroupObject::fnRank})
            card.*flag = 0;
        for (int GroupObject::*flag : flags)
            card.*flag = 1;
    }

    // WrapAndCuts changes the wrap length here between builds; Build does not hand it to the card
    // itself.
    grouptest::TableLengths lengths;
};

// Closed P (3 categories) and Q (2), numeric X and Y over six records.
struct WorkedFixture : NumericTableFixture
{
    // P repeats 1, 2, 3, so P1 holds records 1 and 4: X gives 5 and 5, mean 5, and Y gives 1 and
    // 4, mean 2.5. P1 and P2 tie on X on purpose of the rank checks, while Q splits the records
    // into the first three and the last three.
    WorkedFixture() : NumericTableFixture(6)
    {
        ClosedOf("P", "P1;P2;P3", {1, 2, 3, 1, 2, 3});
        ClosedOf("Q", "Q1;Q2", {1, 1, 1, 2, 2, 2});
        NumericOf("X", {5, 5, 3, 5, 5, 3});
        NumericOf("Y", {1, 2, 3, 4, 5, 6});
        card = Card({"P", "Q", "X", "Y"});
        Select(*card, {&GroupObject::fnMean, &GroupObject::fnRank});
        card->totals = 3;
        card->decimals = 2;
    }

    // Formats through the card, so the expected text follows its decimals setting.
    std::string B(double value) const { return "<B>" + Text(card->FormatNumber(value)) + "</B>"; }

    std::unique_ptr<GroupObject> card;
};

// Frames store their last column and row inclusively. Adding 1 turns them into left, top, right,
// bottom with open ends: {1, 2, 3, 6} covers columns 1 and 2 and rows 2 to 5.
std::vector<std::vector<int>> Frames(const Cells& t)
{
    std::vector<std::vector<int>> frames;
    for (const CellFrame& f : t.frames)
        frames.push_back({f.firstColumn, f.firstRow, f.endColumn + 1, f.endRow + 1});
    return frames;
}

} // namespace

TEST(GroupNumericTable, TheWorkedLayout)
{
    WorkedFixture f;
    auto t = f.Build(*f.card);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Row(0), (Texts{"", "X", "<none>", "Y", "<none>", "<B>Total</B>"}));
    EXPECT_EQ(t->KindAt(0, 5), "totalcolumntitle");
    EXPECT_EQ(t->At(0, 1)->columnSpan, 2);
    EXPECT_LT(t->At(0, 1)->key, 0);
    EXPECT_EQ(t->Row(1), (Texts{"", "Moyenne", "Rang", "Moyenne", "Rang", "Moyenne", "Rang"}));
    // The Total column averages X and Y: (5 + 2.5) / 2 = 3.75. P3 reaches the same 3.75, so both
    // take rank 2 behind P2 with 4.25.
    EXPECT_EQ(t->Row(2), (Texts{"P1", f.B(5), "<B>1</B>", f.B(2.5), "<B>3</B>", f.B(3.75), "<B>2</B>"}))
        << "X means 5, 5, 3 rank 1, 1, 3";
    EXPECT_EQ(t->Row(3), (Texts{"P2", f.B(5), "<B>1</B>", f.B(3.5), "<B>2</B>", f.B(4.25), "<B>1</B>"}));
    EXPECT_EQ(t->Row(4), (Texts{"P3", f.B(3), "<B>3</B>", f.B(4.5), "<B>1</B>", f.B(3.75), "<B>2</B>"}));
    // X sums to 26 and Y to 21 over six records, so the crossing is 47 / 12. Total rows leave the
    // rank empty.
    EXPECT_EQ(t->Row(5), (Texts{"<B>P</B>", f.B(26.0 / 6), "", f.B(3.5), "", f.B(47.0 / 12), ""}));
    EXPECT_EQ(t->KindAt(5, 1), "totalrow");
    EXPECT_EQ(t->KindAt(5, 5), "grand");
    EXPECT_EQ(t->KindAt(2, 5), "totalcolumn");
    EXPECT_EQ(t->TextAt(6, 0), "Q1");
    EXPECT_EQ(t->TextAt(8, 0), "<B>Q</B>");
    EXPECT_EQ(Frames(*t), (std::vector<std::vector<int>>{
                              {1, 2, 3, 6}, {3, 2, 5, 6}, {5, 2, 7, 6}, {1, 6, 3, 9}, {3, 6, 5, 9}, {5, 6, 7, 9}}));

    // Adding 4 to totals moves the Total column before the questions and each total row to the top
    // of its block.
    f.card->totals = 7;
    auto first = f.Build(*f.card);
    EXPECT_EQ(first->Row(0), (Texts{"", "<B>Total</B>", "<none>", "X", "<none>", "Y"}));
    EXPECT_EQ(first->TextAt(2, 0), "<B>P</B>");
    EXPECT_EQ(first->TextAt(3, 0), "P1");
    EXPECT_EQ(first->TextAt(6, 0), "<B>Q</B>");
}

TEST(GroupNumericTable, HeadingsFollowTheInterfaceLanguage)
{
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "grouptexts";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "en.txt").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(path, std::ios::binary) << "Moyenne\tMean\nRang\tRank\nTotal\tAll\n";
    LoadInterfaceTranslation("EN", String(path.c_str()));
    WorkedFixture f;
    auto t = f.Build(*f.card);
    // Reset before the assertion, because a failed ASSERT leaves the test at once and the English
    // texts would stay active for later tests.
    ResetTranslations();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->TextAt(0, 5), "<B>All</B>");
    EXPECT_EQ(t->Row(1), (Texts{"", "Mean", "Rank", "Mean", "Rank", "Mean", "Rank"}));
}

TEST(GroupNumericTable, EdgesOfTheLayout)
{
    WorkedFixture f;
    NumericTableFixture::Select(*f.card, {&GroupObject::fnMean});
    f.card->totals = 0;
    auto mean = f.Build(*f.card);
    EXPECT_EQ(mean->Row(0), (Texts{"", "X", "Y"}));
    EXPECT_EQ(mean->TextAt(1, 0), "P1") << "one heading row";
    EXPECT_EQ(mean->Count("corner"), 1);

    // A rank needs a statistic to order by; selected alone it yields no table, so the builder is
    // called directly and its null result compared.
    NumericTableFixture::Select(*f.card, {&GroupObject::fnRank});
    f.card->Recompute();
    EXPECT_EQ(f.card->BuildNumericByClosedTable(std::make_unique<TableRecorder>(), f.card->closedNumericStatistics),
              nullptr);

    NumericTableFixture one(5);
    one.ClosedOf("R", "R1;R2;R3;R4;R5", {1, 2, 3, 4, 5});
    one.NumericOf("X", {1, 2, 3, 4, 5});
    auto card = one.Card({"R", "X"});
    card->totals = 3;
    // Categories are cut to rows 1 and 2, but the total row stays, now in row 3. Its colour still
    // uses 5, the full number of categories, not the two shown.
    card->truncation = 2;
    auto t = one.Build(*card);
    EXPECT_EQ(t->Row(0), (Texts{"", "X"})) << "one numeric question: no Total column";
    EXPECT_EQ(t->TextAt(3, 0), "<B>Total</B>") << "one closed question";
    EXPECT_EQ(t->LastRow(), 3);
    EXPECT_EQ(t->At(3, 0)->key,
              CategoryColour(card->palette, *card->closedNumericStatistics(0, 0)->GetFrequencies(), 5));
    EXPECT_EQ(Frames(*t), (std::vector<std::vector<int>>{{1, 1, 2, 4}}));
}

TEST(GroupNumericTable, WrapAndCuts)
{
    // One character over the wrap length of 100 used below. The short label b wraps too, so one
    // long label decides for all row headings.
    const std::string longLabel(101, 'a');
    const std::string longName(60, 'N');
    NumericTableFixture f(2);
    f.ClosedOf("R", (longLabel + ";b").c_str(), {1, 2});
    f.NumericOf(longName.c_str(), {1, 2});
    auto card = f.Card({"R", longName.c_str()});
    f.lengths.wrapLength = 100;
    auto wrapped = f.Build(*card);
    EXPECT_TRUE(wrapped->At(1, 0)->wrap);
    EXPECT_TRUE(wrapped->At(2, 0)->wrap) << "every row heading";
    EXPECT_EQ(wrapped->TextAt(0, 1), Text(String(longName.c_str()).Abbreviate(50)));
    EXPECT_NE(wrapped->TextAt(0, 1), longName);
    f.lengths.wrapLength = 200;
    auto plain = f.Build(*card);
    EXPECT_FALSE(plain->At(1, 0)->wrap);
}

TEST(GroupNumericTable, TransposedHeadings)
{
    WorkedFixture f;
    NumericTableFixture::Select(*f.card, {&GroupObject::fnMean});
    f.card->totals = 0;
    f.card->tableTransposed = true;
    auto t = f.Build(*f.card);
    EXPECT_EQ(t->TextAt(0, 1), "P1");
    EXPECT_EQ(t->TextAt(1, 0), "X");
    EXPECT_EQ(t->TextAt(1, 1), f.B(5));
    // When transposed, the numeric question heads a row and the category a column, and alignment
    // and wrapping follow that place.
    const Cell* numeric = t->At(1, 0)->cell;
    EXPECT_EQ(numeric->alignment, 0);
    EXPECT_FALSE(numeric->wrap);
    const Cell* category = t->At(0, 1)->cell;
    EXPECT_EQ(category->alignment, 1);
    EXPECT_TRUE(category->wrap);
}

TEST(GroupNumericTable, StatisticCells)
{
    NumericTableFixture f(6);
    f.ClosedOf("R", "R1;R2;R3", {1, 1, 2, 2, 1, 2});
    f.NumericOf("X", {1, 3, 2, 10, 4, 6});
    f.NumericOf("Y", {1, 1, 1, 1, 1, 1});
    auto card = f.Card({"R", "X", "Y"});
    // Min and Max each bring a rank column but Share does not, which makes five columns per
    // question: X in 1 to 5, Y in 6 to 10 and Total in 11 to 15.
    NumericTableFixture::Select(*card, {&GroupObject::fnMinMax, &GroupObject::fnRank, &GroupObject::fnShare});
    card->totals = 3;
    auto t = f.Build(*card);
    EXPECT_EQ(t->Row(1), (Texts{"", "Min", "Rang", "Max", "Rang", "Part", "Min", "Rang", "Max", "Rang", "Part", "Min",
                                "Rang", "Max", "Rang", "Part"}));
    // X in R1: 1, 3, 4; in R2: 2, 10, 6; R3 empty.
    EXPECT_EQ(t->Row(2)[1], "<B>1</B>");
    EXPECT_EQ(t->Row(2)[2], "<B>2</B>") << "ranked by minimum";
    EXPECT_EQ(t->Row(2)[3], "<B>4</B>");
    EXPECT_EQ(t->Row(2)[4], "<B>2</B>") << "ranked by maximum";
    // X sums to 8 in R1 and 18 in R2, so the shares are 8 / 26 = 30.8% and 18 / 26 = 69.2%.
    EXPECT_EQ(t->Row(2)[5], "<B>30.8%</B>");
    EXPECT_EQ(t->Row(3)[5], "<B>69.2%</B>");
    EXPECT_EQ(t->Row(4)[1], "<B></B>") << "no observations";
    // A category without observations gets rank 0 and does not push the others down.
    EXPECT_EQ(t->Row(4)[2], "<B>0</B>");
    EXPECT_EQ(t->Row(3)[2], "<B>1</B>");
    EXPECT_EQ(t->TextAt(5, 3), "<B>10</B>") << "the total row's maximum";
    EXPECT_EQ(t->TextAt(5, 5), "<B>100.0%</B>");
    EXPECT_EQ(t->TextAt(2, 15), "<B>100.0%</B>") << "the Total column's share";
    EXPECT_EQ(t->TextAt(5, 15), "<B>100.0%</B>") << "the crossing";
    EXPECT_EQ(t->TextAt(5, 2), "") << "no rank in a total row";
    EXPECT_EQ(t->KindAt(5, 2), "totalrow");
}

TEST(GroupNumericTable, RowFormats)
{
    WorkedFixture f;
    f.card->totals = 0;
    auto* top = f.card->formats.Add(std::make_unique<ResultsFormat>(FormatMaxValues));
    top->nValues = 2;
    auto t = f.Build(*f.card);
    EXPECT_EQ(t->At(2, 1)->format, top) << "P1 and P2 have the two largest means of X";
    EXPECT_EQ(t->At(2, 2)->format, top) << "and their rank";
    EXPECT_EQ(t->At(3, 1)->format, top);
    EXPECT_EQ(t->At(4, 1)->format, nullptr);

    // Removes the first rule so that only the progression rule can mark the second table.
    f.card->formats.RemoveAll();
    auto* growing = f.card->formats.Add(std::make_unique<ResultsFormat>(FormatProgression));
    auto g = f.Build(*f.card);
    EXPECT_EQ(g->At(2, 3)->format, nullptr) << "never the first row of a block: Y 2.5";
    EXPECT_EQ(g->At(3, 3)->format, growing) << "Y 3.5 after 2.5";
    EXPECT_EQ(g->At(5, 3)->format, nullptr) << "Q1 starts a new block";
}
