/*
 * Checks the line of text that names a card's questions, both straight from the stored names and
 * after the card has computed a crossing of closed and numeric questions.
 */
#include "objects/cards/group/GroupObject.h"
#include "tests/objects/cards/GroupTestSupport.h"

#include <gtest/gtest.h>

using cardstest::Text;

TEST(GroupQuestionList, StoredNamesAndCaptions)
{
    struct Case
    {
        int captionMode;
        const char* expected;
    };
    // Labels kind 1 lists the labels of the questions that exist, one a line.
    const Case cases[] = {{0, "Note_A, Gone_Away, B"}, {1, "Note A\r\n, Gone_AwayB\r\n"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.captionMode);
        grouptest::GroupFixture f;
        f.Numeric("Note A");
        f.Numeric("B");
        auto card = f.Card({"Note A", "Gone Away", "B"});
        card->captionMode = c.captionMode;
        EXPECT_EQ(Text(card->MakeQuestionListText()), c.expected);
        card->showVariables = 0;
        EXPECT_EQ(Text(card->MakeQuestionListText()), "");
    }
}

TEST(GroupQuestionList, ClosedByNumericAfterComputing)
{
    grouptest::GroupFixture f;
    f.Closed("Sexe", 2);
    f.Closed("Zone", 3);
    f.Numeric("Age");
    auto card = f.Card({"Sexe", "Zone", "Age"});
    // The crossing must exist before the text is made; closed names are then joined by commas and
    // the numeric one follows the star.
    card->Recompute();
    ASSERT_GT(card->closedNumericStatistics.GetRowCount(), 0);
    EXPECT_EQ(Text(card->MakeQuestionListText()), "Sexe, Zone * Age");
}
