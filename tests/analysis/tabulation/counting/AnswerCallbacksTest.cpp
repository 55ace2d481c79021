/*
 * Checks the functions that read one answer record at a time, along with small helpers for
 * characters, category tiles and numbered labels. The slot callbacks take the document, a tool
 * saying which question, rank or category is wanted, and a record, and return a number. The
 * records come from answers appended to a two-question survey, except where a test lays out the
 * bytes itself to control the field's place or value. The last test goes one level up and checks
 * which observations the pass drivers hand to a callback once a stratum is applied.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/tabulation/counting/AccumulationPasses.h"
#include "analysis/tabulation/counting/AnswerCallbacks.h"
#include "analysis/tabulation/counting/CategoryTiles.h"
#include "core/que/QuestionnaireRecords.h"
#include "analysis/document/selection/Selection.h"

using namespace quorin;

// The callbacks read the answers through records written by the document's
// own writers.
class AnswerCallbacksTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        // The answer field has four slots of one byte each, holding category numbers in the order
        // of choice, with 0 for an empty slot.
        multiple = AddQuestion({.type = 2, .name = "M", .categories = "a;b;c;d;e;f;g", .categoryCount = 7, .maxAnswers = 4});
        number = AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = 4});
        Open();
    }
    // Question -1 asks for the whole record of the observation, counted from 0; the callbacks find
    // the question's field in it themselves.
    const unsigned char* Record(int observation) { return GetAnswerField(doc, -1, observation); }

    int multiple = -1;
    int number = -1;
};

TEST_F(AnswerCallbacksTest, SlotCallbacksOnOneMultipleAnswer)
{
    Append({{3, 5, 0, 7}, Number(1.0)});
    Append({{0, 0, 0, 0}, Number(1.0)});
    const unsigned char* record = Record(0);
    ASSERT_NE(record, nullptr);
    RecordCallbackTool tool;
    tool.question = multiple;
    // Counting stops at the first empty slot: 3 and 5 count, the 7 after the gap does not.
    EXPECT_EQ(CountFilledSlots(doc, tool, record), 2);
    EXPECT_EQ(tool.output, 2);
    struct RankCase
    {
        int rank;
        int code;
    };
    // Ranks start at 1 and are read straight from their slot, so rank 4 gives 7 in spite of the
    // gap before it. Rank 0 and rank 5, outside the four slots, give 0.
    for (RankCase c : {RankCase{1, 3}, RankCase{2, 5}, RankCase{3, 0}, RankCase{4, 7}, RankCase{5, 0}, RankCase{0, 0}})
    {
        tool.rank = c.rank;
        EXPECT_EQ(CodeAtRank(doc, tool, record), c.code) << c.rank;
    }
    // The search goes past the empty slot and finds 7 at rank 4. Category 0 gives 0, although slot
    // 3 holds a 0.
    for (auto [category, rank] : {std::pair{5, 2}, std::pair{7, 4}, std::pair{4, 0}, std::pair{0, 0}})
    {
        tool.category = category;
        EXPECT_EQ(RankOfCategory(doc, tool, record), rank) << category;
    }
    // The survey has two questions; a number beyond them gives 0 and no read of the record.
    tool.question = 99;
    EXPECT_EQ(CountFilledSlots(doc, tool, record), 0);
}

// A tool reading records of an older layout (the commit of new variables
// hands the records before it) gives the field's place there.
TEST_F(AnswerCallbacksTest, SlotCallbacksReadTheFieldWhereTheToolPlacesIt)
{
    // Offset 2 and width 4 cut out 4, 2, 0, 0. The 9s on both sides would show up as a category if
    // the field were read too early or too far.
    const unsigned char old[] = {9, 9, 4, 2, 0, 0, 9};
    RecordCallbackTool tool;
    tool.question = multiple;
    tool.fieldOffset = 2;
    tool.fieldWidth = 4;
    EXPECT_EQ(CountFilledSlots(doc, tool, old), 2);
    tool.rank = 2;
    EXPECT_EQ(CodeAtRank(doc, tool, old), 2);
    tool.category = 4;
    EXPECT_EQ(RankOfCategory(doc, tool, old), 1);
    tool.category = 9;
    EXPECT_EQ(RankOfCategory(doc, tool, old), 0) << "the bytes around the field are not its slots";
    // The tool still asks for category 9: the field is answered but does not contain it, hence 2.
    EXPECT_EQ(PresenceOfCategory(doc, tool, old), 2);
}

TEST_F(AnswerCallbacksTest, PresenceOfACategoryByMode)
{
    Append({{3, 5, 0, 0}, Number(1.0)});
    Append({{0, 0, 0, 0}, Number(1.0)});
    struct Case
    {
        int observation;
        int category;
        int mode;
        bool keep;
        int expected;
    };
    // 1 means present, 2 absent and 0 left out. Mode 1 turns an absence into 0. A record without
    // any answer gives 0 when non-responses are kept, and otherwise counts as an absence, so its
    // result depends on the mode: 2 in mode 0, 0 in mode 1.
    const Case cases[] = {
        {0, 5, 0, true, 1}, {0, 4, 0, true, 2},  {0, 4, 1, true, 0},  {1, 4, 0, true, 0},
        {1, 4, 0, false, 2}, {1, 4, 1, false, 0}, {0, 3, 1, false, 1},
    };
    for (const Case& c : cases)
    {
        // A new tool for each case, so that no setting or output carries over from the one before.
        RecordCallbackTool tool;
        tool.question = multiple;
        tool.category = c.category;
        tool.mode = c.mode;
        tool.keepNonResponses = c.keep;
        const unsigned char* record = Record(c.observation);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(PresenceOfCategory(doc, tool, record), c.expected)
            << c.observation << " " << c.category << " mode " << c.mode;
    }
}

TEST_F(AnswerCallbacksTest, DistinctValuesStopAt255)
{
    // Even observations hold half their number and odd ones are missing. Observation 256 holds 128
    // but is not collected below, which is why the list ends at 127.
    for (int i = 0; i < 257; i++)
        Append({{1, 0, 0, 0}, Number(i % 2 ? 32767.0 : i / 2)});
    // This is observation 257, whose value 3 is already listed when it is collected later.
    Append({{1, 0, 0, 0}, Number(3.0)});
    DistinctValues list;
    for (int i = 0; i < 256; i++)
    {
        const unsigned char* record = Record(i);
        ASSERT_NE(record, nullptr);
        CollectDistinctValue(doc, number, record, list);
    }
    // 128 values (0..127), the missing ones skipped.
    EXPECT_EQ(list.Count(), 128);
    EXPECT_FALSE(list.overflow);
    // Values from 1000 up are all new, so each turn adds one until the list is exactly full; 127
    // are needed to go from 128 to 255.
    for (double v = 1000.0; list.Count() < MaximumDistinctValues; v++)
    {
        // The record is built by hand: zeros everywhere but the number's field, which is enough
        // since the collector is asked for that question alone.
        doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
        std::vector<unsigned char> bytes = Number(v);
        std::copy(bytes.begin(), bytes.end(), doc.currentRecord.begin() + doc.Question(number).fieldOffset);
        CollectDistinctValue(doc, number, doc.currentRecord.data(), list);
    }
    EXPECT_FALSE(list.overflow);
    // Values are stored from index 1, so 255 of them take 256 places and the first one collected,
    // 0, is at index 1.
    ASSERT_EQ(list.values.size(), 256u);
    EXPECT_EQ(list.values[1], 0.0);
    // An already listed value changes nothing; the 256th new one overflows.
    CollectDistinctValue(doc, number, Record(257), list);
    EXPECT_FALSE(list.overflow);
    Append({{1, 0, 0, 0}, Number(-5.0)});
    CollectDistinctValue(doc, number, Record(258), list);
    EXPECT_TRUE(list.overflow);
    EXPECT_EQ(list.Count(), MaximumDistinctValues);
    // The value that overflows the list is dropped, not put in place of another.
    EXPECT_EQ(std::find(list.values.begin(), list.values.end(), -5.0), list.values.end());
}

TEST(CharacterClassTest, NumberLineAndTabCharacters)
{
    // Going up to 255 also covers the accented range, which is negative where char is signed.
    for (int c = 1; c < 256; c++)
    {
        const char ch = static_cast<char>(c);
        const bool number = (ch >= '0' && ch <= '9') || ch == '.' || ch == ',' || ch == '+' || ch == '-';
        EXPECT_EQ(IsNumberCharacter(ch), number) << c;
    }
    // While the switch is on, a blank counts both as a line break and as a tab; off, it is
    // neither. Line feed and tab never stand in for each other.
    BlanksAreSeparators() = true;
    EXPECT_TRUE(IsLineBreakOrBlank('\n'));
    EXPECT_TRUE(IsLineBreakOrBlank(' '));
    EXPECT_FALSE(IsLineBreakOrBlank('\t'));
    EXPECT_TRUE(IsTabOrBlank('\t'));
    EXPECT_TRUE(IsTabOrBlank(' '));
    EXPECT_FALSE(IsTabOrBlank('\n'));
    BlanksAreSeparators() = false;
    EXPECT_FALSE(IsLineBreakOrBlank(' '));
    EXPECT_FALSE(IsTabOrBlank(' '));
    EXPECT_TRUE(IsTabOrBlank('\t'));
    // The switch is shared, so it is left on for the tests that follow.
    BlanksAreSeparators() = true;
}

TEST(CategoryTilesTest, GridOfTheCategoryPictures)
{
    struct Case
    {
        int categories;
        bool large;
        int rows;
        int columns;
    };
    // Up to 20 categories the grid is 5 by 4. Beyond that, small tiles keep 5 rows and large ones
    // 8, and columns are added as needed: 41 categories take 9 columns of 5 or 6 columns of 8.
    const Case cases[] = {{3, false, 5, 4}, {20, true, 5, 4}, {25, false, 5, 5}, {25, true, 8, 4}, {41, false, 5, 9}, {41, true, 8, 6}};
    const platform::Rect area{10, 20, 516, 526};
    for (const Case& c : cases)
    {
        const CategoryTileLayout layout = LayOutCategoryTiles(area, c.categories, c.large, 7);
        EXPECT_EQ(layout.rows, c.rows) << c.categories;
        EXPECT_EQ(layout.columns, c.columns) << c.categories;
        ASSERT_EQ(layout.tiles.size(), static_cast<std::size_t>(c.categories));
    }
    const CategoryTileLayout five = LayOutCategoryTiles(area, 25, false, 7);
    ASSERT_EQ(five.tiles.size(), 25u);
    // (506 - 6) / 5 = 100 each way.
    EXPECT_EQ(five.tiles[0].box, (platform::Rect{16, 26, 116, 126}));
    // Tiles run row by row. Index 7 with five columns is the second row, third column: left 16 + 2
    // * 100 = 216, top 26 + 100 = 126. The caption starts 7 lower, the last argument of the call.
    EXPECT_EQ(five.tiles[7].box, (platform::Rect{216, 126, 316, 226}));
    EXPECT_EQ(five.tiles[7].captionTop, 133);
}

TEST_F(AnswerCallbacksTest, NumberedCategoryText)
{
    std::string text = "> ";
    // The text is added after what the string already holds, and categories count from 1.
    AppendNumberedCategory(text, doc, multiple, 3);
    EXPECT_EQ(text, "> 3. c");
}

// The means and compound passes hand on the selected observations only.
TEST_F(AnswerCallbacksTest, PassDriversSeeTheSelectedObservations)
{
    // Odd observations choose category 2, the one the stratum keeps.
    for (int i = 0; i < 6; i++)
        Append({{static_cast<unsigned char>(i % 2 + 1), 0, 0, 0}, Number(i)});
    auto stratum = std::make_unique<FilterRecord>();
    FilterCondition condition;
    ResetCondition(condition);
    condition.Variable = multiple;
    condition.Modalites[2] = 1;
    stratum->conditions.push_back(condition);
    doc.selection.strata.push_back(std::move(stratum));
    // Strata count from 1. The membership must then be applied again, since the passes go by the
    // selection it computes.
    doc.selection.currentStratum = 1;
    ApplyCurrentStratum(doc);
    std::vector<int> seen;
    const RecordAccumulator collect = [&](int observation, const unsigned char* record) {
        ASSERT_NE(record, nullptr);
        seen.push_back(observation);
    };
    EXPECT_EQ(AccumulateMeansPass(doc, collect), 3);
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 5}));
    seen.clear();
    int once = 0;
    // Kind 4 calls the single-run function and visits no record. Kinds 5 and 6 do the opposite, so
    // the counter is still 1 after them. An unknown kind gives -1.
    EXPECT_EQ(AccumulateCompoundPass(doc, 4, [&] { once++; }, collect), 1);
    EXPECT_EQ(once, 1);
    EXPECT_TRUE(seen.empty());
    for (int kind : {5, 6})
    {
        seen.clear();
        EXPECT_EQ(AccumulateCompoundPass(doc, kind, [&] { once++; }, collect), 3);
        EXPECT_EQ(seen, (std::vector<int>{1, 3, 5}));
    }
    EXPECT_EQ(once, 1);
    EXPECT_EQ(AccumulateCompoundPass(doc, 7, nullptr, collect), -1);
}
