/*
 * Checks the table and the text that a computed group card makes from its statistics: when the
 * table is turned or left out, how test results and comment are written, and how rules records are
 * matched to variables. MakeTable, MakeTestResultsText and BuildValuesLabel are called directly
 * with the card's own statistic tables, so Recompute has to run first; MixedCard does this before
 * it returns. Options that affect only the building can be set afterwards.
 */
#include "objects/labels/Label.h"
#include "objects/results/cells/Cells.h"
#include "tests/objects/cards/GroupTableRecorder.h"
#include "tests/objects/cards/GroupTestSupport.h"

#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticFF.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cardstest::Text;
using grouptest::GroupFixture;

namespace
{

// One closed question of two categories and n numeric questions.
std::unique_ptr<GroupObject> MixedCard(GroupFixture& f, int numerics)
{
    f.Closed("C", 2);
    std::vector<const char*> names{"C"};
    // There are three names to take from, so numerics must not exceed 3.
    static const char* numericNames[] = {"X", "Y", "Z"};
    for (int i = 0; i < numerics; ++i)
    {
        f.Numeric(numericNames[i]);
        names.push_back(numericNames[i]);
    }
    // The card keeps plain pointers to the fixture's sheet, study, survey and source, so f has to
    // outlive the card returned.
    auto card = f.Card(names);
    card->totals = 1;
    card->Recompute();
    return card;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The sizes are compared first because the subtraction is unsigned: a text of 2 characters and
    // an ending of 5 would wrap round to a huge position, and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST(GroupTableChoice, AutomaticPlacementTurnsAShortTable)
{
    const struct
    {
        int numerics;
        int placement;
        bool turned;
    } cases[] = {{3, 0, true}, {2, 0, false}, {2, 1, true}, {3, 2, false}};
    // With placement 0 the card decides: three numeric questions against two categories turn the
    // table, two do not. Placements 1 and 2 are tried where the automatic choice goes the other
    // way.
    for (const auto& c : cases)
    {
        GroupFixture f;
        auto card = MixedCard(f, c.numerics);
        card->numericPlacement = c.placement;
        card->parts[ResultsObject::TablePart] = 1;
        ASSERT_EQ(card->closedNumericStatistics.GetColumnCount(), c.numerics);
        auto made = card->MakeTable(card->crossStatistics, card->closedNumericStatistics, nullptr, nullptr, nullptr);
        ASSERT_TRUE(made) << c.numerics;
        EXPECT_EQ(card->tableTransposed, c.turned) << c.numerics << " " << c.placement;
        EXPECT_EQ(dynamic_cast<CellsTranspose*>(made.get()) != nullptr, c.turned);
        EXPECT_GT(made->GetCellCount(), 0);
    }
}

TEST(GroupTableChoice, AHiddenTableOrNoStatisticGivesNone)
{
    GroupFixture f;
    auto card = MixedCard(f, 2);
    card->parts[ResultsObject::TablePart] = 0;
    EXPECT_EQ(card->MakeTable(card->crossStatistics, card->closedNumericStatistics, nullptr, nullptr, nullptr),
              nullptr);
    card->parts[ResultsObject::TablePart] = 1;
    // The part is shown now, so the null result comes from the empty statistic tables.
    TableOf<StatisticFF> noCross;
    TableOf<StatisticFN> noMixed;
    EXPECT_EQ(card->MakeTable(noCross, noMixed, nullptr, nullptr, nullptr), nullptr);
}

TEST(GroupTestResults, OneCrossCellWritesOneLineWithoutPrefix)
{
    GroupFixture f(12);
    f.Closed("A", 2);
    f.Closed("B", 3);
    auto card = f.Card({"A", "B"});
    card->tableLayout = 1;
    card->showTest = 1;
    card->Recompute();
    ASSERT_EQ(card->crossStatistics.GetRowCount() * card->crossStatistics.GetColumnCount(), 1);
    const StatisticFF& ff = *card->crossStatistics(0, 0);
    const std::string text = Text(card->MakeTestResultsText(card->crossStatistics, card->closedNumericStatistics, ""));
    // Searching backwards from position 0 can match only at the start, so this checks that nothing
    // is written before the result of a single cell.
    EXPECT_EQ(text.rfind("p = <B>", 0), 0u) << text;
    EXPECT_TRUE(EndsWith(text, "<B>" + Text(GetSignificanceText(ff.SignificanceClass())) + "</B>)\r\n")) << text;
    EXPECT_NE(text.find(" ; chi2 = <B>"), std::string::npos);
    EXPECT_NE(text.find(" ; ddl = <B>" + std::to_string(ff.GetDegreesOfFreedom()) + "</B>"), std::string::npos);
    // The first line break found is also the last two characters, so there is no other.
    EXPECT_EQ(text.find("\r\n"), text.size() - 2) << "one line";
}

TEST(GroupTestResults, CorrelationOrAlphaByTheNumberOfNumericQuestions)
{
    for (int numerics : {2, 3})
    {
        GroupFixture f(8);
        std::vector<const char*> names;
        static const char* numericNames[] = {"X", "Y", "Z"};
        for (int i = 0; i < numerics; ++i)
        {
            f.Numeric(numericNames[i]);
            names.push_back(numericNames[i]);
        }
        auto card = f.Card(names);
        card->showTest = 1;
        card->Recompute();
        const std::string text =
            Text(card->MakeTestResultsText(card->crossStatistics, card->closedNumericStatistics, ""));
        EXPECT_EQ(text.find("r = ") != std::string::npos, numerics == 2) << text;
        EXPECT_EQ(text.find("Alpha de Cronbach = <B>") != std::string::npos, numerics == 3) << text;
        if (numerics == 2)
        {
            // Both questions hold the same rising numbers, so the correlation is positive; its
            // sign stands before the bold tag.
            EXPECT_EQ(text.rfind("r = +<B>", 0), 0u) << "a rising pair: " << text;
        }
    }
}

TEST(GroupTestResults, CommentAloneAndTheLabel)
{
    GroupFixture f;
    auto card = MixedCard(f, 1);
    card->showTest = 0;
    card->showComment = 1;
    const String comment = card->CommentText(card->analysis);
    EXPECT_EQ(Text(card->MakeTestResultsText(card->crossStatistics, card->closedNumericStatistics, "note")),
              Text(comment) + "note");
    card->showTest = 1;
    const std::string both =
        Text(card->MakeTestResultsText(card->crossStatistics, card->closedNumericStatistics, "note"));
    EXPECT_EQ(both.rfind("p = <B>", 0), 0u) << "one closed-by-numeric cell: no prefix";
    // The test line ends with one line break, a second makes a blank line, then come the comment
    // and the note.
    EXPECT_TRUE(EndsWith(both, ")\r\n\r\n" + Text(comment) + "note")) << both;

    card->parts[ResultsObject::ValuesPart] = 0;
    EXPECT_EQ(card->BuildValuesLabel(card->crossStatistics, card->closedNumericStatistics, "note"), nullptr);
    card->parts[ResultsObject::ValuesPart] = 1;
    auto label = card->BuildValuesLabel(card->crossStatistics, card->closedNumericStatistics, "note");
    ASSERT_TRUE(label);
    EXPECT_EQ(Text(label->GetText()), both);
}

TEST(GroupRulesRecords, NamesAndRulesOfDifferentCountsAreEvenedWithoutACrash)
{
    // A card read from a damaged file, or half edited, may hold more or fewer
    // rules records than question names.
    for (std::size_t records : {0u, 1u, 2u, 5u})
    {
        GroupFixture f(8);
        f.Closed("C", 2);
        f.Numeric("X");
        f.Numeric("Y");
        auto card = f.Card({"C", "X", "Y"});
        StatisticRules own;
        own.ignoreMissing = 0;
        // Missing records are filled with the rules the card's records share: one record with 0
        // becomes three with 0, while no record at all gives 1. Five records are cut to three.
        card->rules.assign(records, own);
        card->Recompute();
        EXPECT_EQ(card->closedQuestions.GetCount(), 1) << records;
        EXPECT_EQ(card->numericQuestions.GetCount(), 2) << records;
        ASSERT_EQ(card->rules.size(), 3u) << records;
        for (const StatisticRules& r : card->rules)
            EXPECT_EQ(r.ignoreMissing, records > 0 ? 0 : 1) << "the card's common rules, " << records;
        // Recompute evened the counts, so they are put out of step again: 0 and 1 leave no record,
        // 2 leaves one, 5 leaves four. PermuteVariables has to even them itself.
        card->rules.resize(records > 0 ? records - 1 : 0);
        card->PermuteVariables();
        EXPECT_EQ(card->variables.front(), String("X")) << records;
        EXPECT_EQ(card->rules.size(), 3u) << records;
        auto copy = f.Card({});
        // Three names with one record: the receiving card must still take over all three
        // variables.
        card->rules.resize(1);
        copy->AddVariablesFrom(*card, false);
        EXPECT_EQ(copy->variables.size(), 3u) << records;
    }
}
