/*
 * Checks how an answer is matched against a text condition, and a date against a date condition.
 * The text tests pass a pattern and option bits to MatchTextCondition, then show how its results
 * relate to the switches in the shared Words(). The date test fills one FilterCondition and
 * changes its mode and bounds between calls. A test that turns a lexicon switch on turns it off
 * again itself, because the fixture's SetUp resets the separators but not those switches.
 */
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/util/Dates.h"
#include "core/que/QuestionnaireRecords.h"
#include "tests/analysis/text/TextFixture.h"

using namespace quorin;

namespace
{

class ConditionTestsTest : public TextFixture
{
};

// A text that does not parse fails the test and is named in the failure, but the test goes on,
// since EXPECT does not return.
double Date(const char* text)
{
    double value = 0;
    EXPECT_EQ(ParseDateText(text, 1, &value), 0) << text;
    return value;
}

} // namespace

TEST_F(ConditionTestsTest, TextConditionsFollowTheOptions)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        int options;
        bool expected;
    };
    // 32767 also holds the bits 2 and 16, yet with it "CH\xC2T" finds "chat" and "chat" is found
    // inside "le chat". It is therefore not read as the sum of the single options tested below it.
    const Case cases[] = {
        {"xabc", "abc", 32767, false}, // inside a word, not at its start
        {"le chat", "chat", 32767, true},
        {"le chat", "CH\xC2T", 32767, true}, // case and accents ignored
        {"", "*", 32767, false},
        {"x", "*", 32767, true},
        {"", "", 32767, true},
        {"x", "", 32767, false},
        {"Chat", "chat", 16, true},
        {"Chat", "chat", 16 | 2, false},
        {"chat noir", "chat", 16, false},
        {"chatte", "chat", 8, false}, // must end a word
        {"le chat.", "chat", 8, true},
        {"achat", "chat", 4 | 8, false}, // with 4, the start decides
        {"chats", "chat", 4 | 8, true},
        {"achat", "chat", 0, true},
        {"le ch\xE2teau", "ch*", 32767, false}, // a wildcard matches the whole answer
        {"ch\xE2teau", "CH*", 32767, true},
        {"le-chat", "chat", 4, true},    // a separator precedes it
        {"xchat chat", "chat", 4, true}, // the search goes on after a rejected occurrence
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern + " / " + std::to_string(c.options));
        EXPECT_EQ(MatchTextCondition(c.text, c.pattern, c.options) != 0, c.expected);
    }
}

TEST_F(ConditionTestsTest, TextConditionKeepsTheLexiconSwitches)
{
    // The switch acts through the character tables, so they are rebuilt after each change of it,
    // here and at the end.
    Words().caseSensitive = true;
    BuildCharacterTables();
    EXPECT_TRUE(MatchTextCondition("le CHAT", "chat", 32767));
    EXPECT_GT(CompareWords("CHAT", "chat"), -2);
    EXPECT_NE(CompareWords("CHAT", "chat"), 0) << "the lexicon's own switches are left as they were";
    Words().caseSensitive = false;
    BuildCharacterTables();
}

TEST_F(ConditionTestsTest, AWholeAnswerConditionComparesAsTheLexiconComparesWords)
{
    const auto whole = [](const char* text, const char* pattern) { return MatchTextCondition(text, pattern, 16) != 0; };
    EXPECT_TRUE(whole("chat\tnoir", "chat")) << "a TAB ends the answer's word";
    EXPECT_FALSE(whole("chats", "chat"));
    Words().mergeFinalSOrE = true;
    EXPECT_TRUE(whole("chats", "chat")) << "a final s on one side only, with the plural option";
    EXPECT_TRUE(whole("Chat", "CHATe"));
    EXPECT_FALSE(whole("chatte", "chat"));
    EXPECT_FALSE(whole("chats", "chien"));
    Words().mergeFinalSOrE = false;
}

TEST_F(ConditionTestsTest, SeparatorChangeAwayFromThePatternKeepsTheResult)
{
    const std::vector<std::string> answers = {"le chat", "achat", "chat-noir", "un;chat", "rien"};
    auto select = [&]
    {
        std::vector<bool> chosen;
        for (const std::string& a : answers)
            chosen.push_back(MatchTextCondition(a.c_str(), "chat", 32767) != 0);
        return chosen;
    };
    const std::vector<bool> before = select();
    // No answer holds a '$', so the words are cut as before.
    Words().wordSeparators += " $";
    EXPECT_EQ(select(), before);
    EXPECT_EQ(before, (std::vector<bool>{true, false, true, true, false}));
}

TEST_F(ConditionTestsTest, DateConditionsByMode)
{
    FilterCondition c;
    ResetCondition(c);
    c.Numerique = 0;
    c.BorneInf = Date("01/02/2020");
    c.BorneSup = Date("10/02/2020");
    EXPECT_TRUE(MatchDateCondition(c.BorneInf, 1, c)) << "the lower bound is included";
    EXPECT_FALSE(MatchDateCondition(c.BorneSup, 1, c)) << "the upper bound is excluded";
    EXPECT_FALSE(MatchDateCondition(0, 1, c)) << "no date against a lower bound";
    // 0 stands for no date, and also for no lower bound.
    c.BorneInf = 0;
    EXPECT_TRUE(MatchDateCondition(0, 1, c)) << "no date when there is no lower bound";

    c.Numerique = 1;
    // The upper bound set above is still 10/02/2020, yet that day now passes: in this mode the
    // list decides.
    c.Parmi.Set("01/02/2020-10/02/2020");
    EXPECT_TRUE(MatchDateCondition(Date("05/02/2020"), 1, c));
    EXPECT_TRUE(MatchDateCondition(Date("10/02/2020"), 1, c)) << "a listed range holds both ends";
    EXPECT_FALSE(MatchDateCondition(Date("11/02/2020"), 1, c));
    c.Parmi.Set("03/03/2021;01/02/2020:02/02/2020");
    EXPECT_TRUE(MatchDateCondition(Date("03/03/2021"), 1, c));

    // This mode accepts the missing date and refuses 03/03/2021, although the list still names it.
    c.Numerique = 2;
    EXPECT_TRUE(MatchDateCondition(0, 1, c));
    EXPECT_FALSE(MatchDateCondition(Date("03/03/2021"), 1, c));
}
