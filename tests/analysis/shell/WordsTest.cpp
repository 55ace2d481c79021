/*
 * Checks the shell's word functions: comparison, character classes, phrase and word searches, tag
 * stripping, trimming and punctuation. They depend on one process-wide settings object, Words(),
 * and on tables that BuildCharacterTables derives from it. The fixture therefore saves the
 * settings, installs its own separator sets and puts the old ones back after each test. Texts are
 * single-byte strings, so accented letters appear as hex escapes.
 */
#include "analysis/shell/util/Words.h"

#include <gtest/gtest.h>

using namespace quorin;

namespace
{

class WordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = Words();
        Words() = WordSettings();
        Words().wordSeparators = "\\ \" ' - = + & # % ^ \xA7 @ ~  \xBB \xAB \x92 \x96 ` \x85";
        Words().groupSeparators = " , / ( ) { } [ ] < > ";
        Words().sentenceSeparators = " . ? \xBF ! : ; ";
        BuildCharacterTables();
    }
    void TearDown() override
    {
        Words() = saved;
        // The tables are rebuilt once the settings are back, since they would otherwise still hold
        // the test's separator sets.
        BuildCharacterTables();
    }
    void Switches(bool caseSensitive, bool accentSensitive, bool merge)
    {
        Words().caseSensitive = caseSensitive;
        Words().accentSensitive = accentSensitive;
        Words().mergeFinalSOrE = merge;
        BuildCharacterTables();
    }
    WordSettings saved;
};

TEST_F(WordsTest, CompareWords)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool caseSensitive;
        bool accentSensitive;
        bool merge;
        int expected;
    };
    // Unequal words follow the order of their codes: with accents kept, \xE9 (233) comes after z
    // (122), and with case kept, A (65) comes before a (97). Merging forgives one final s or e on
    // either side, so chat equals chats but not chatss.
    const Case cases[] = {
        {"chat", "chats", false, false, true, 0},
        {"chats", "chat", false, false, true, 0},
        {"petite", "petit", false, false, true, 0},
        {"petit", "petite", false, false, true, 0},
        {"chat", "chatss", false, false, true, -1},
        {"chat", "chatS", true, false, true, -1}, // only a small "s" merges
        {"chat", "chats", false, false, false, -1},
        {"chats", "chat", false, false, false, 1},
        {"\xC9t\xE9", "ete", false, false, false, 0},
        {"\xE9", "z", false, true, false, 1},
        {"\xE9", "e", false, true, false, 1},
        {"Abc", "abc", true, false, false, -1},
        {"mot\tsuite", "mot", false, false, false, 0}, // a tab ends a word
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        Switches(c.caseSensitive, c.accentSensitive, c.merge);
        EXPECT_EQ(CompareWords(c.a, c.b), c.expected);
    }
}

TEST_F(WordsTest, CharacterClasses)
{
    struct Case
    {
        const char* c;
        int expected;
    };
    // Classes run from 0 for letters and digits to 4 for the empty string, * and |. The sets do
    // not decide alone: \x85 stands in the word set yet is expected in class 3, and the tab is in
    // no set yet in class 1.
    const Case cases[] = {
        {"*", 4}, {"|", 4}, {"", 4},      {"\n", 3}, {"\r", 3}, {".", 3},   {"\xA0", 1}, {" ", 1},
        {"\t", 1}, {"-", 1}, {"\x85", 3}, {"(", 2},  {"\xE9", 0}, {"a", 0}, {"7", 0},    {"\xAB", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "code " << static_cast<int>(static_cast<unsigned char>(c.c[0])));
        EXPECT_EQ(CharClass(c.c), c.expected);
    }
    EXPECT_EQ(HasWordChar(" \t-(.)"), 0);
    EXPECT_EQ(HasWordChar(" x "), 1);
    EXPECT_EQ(HasWordChar(nullptr), 0);
    // A set cannot change a letter, a digit or a fixed character.
    Words().wordSeparators = "a 1 *";
    EXPECT_EQ(CharClass("a"), 0);
    EXPECT_EQ(CharClass("1"), 0);
    EXPECT_EQ(CharClass("*"), 4);
}

TEST_F(WordsTest, FindPhraseFoldsSeparatorRunsAndChecksWholeWords)
{
    const char* text = "tr\xE8s bon   march\xE9";
    const char* end = nullptr;
    const char* found = FindPhrase(text, "bon march\xE9", &end);
    ASSERT_NE(found, nullptr);
    // Four letters and one space come before the match, hence offset 5. The three spaces in the
    // text satisfy the single space of the phrase.
    EXPECT_EQ(found - text, 5);
    EXPECT_EQ(*end, 0);

    Words().distinctSeparators = true;
    EXPECT_EQ(FindPhrase(text, "bon march\xE9", &end), nullptr);
    Words().distinctSeparators = false;

    Words().wholeWords = true;
    end = " ";
    EXPECT_EQ(FindPhrase("bonjour", "bon", &end), nullptr);
    end = " ";
    EXPECT_NE(FindPhrase("un bon jour", "bon", &end), nullptr);
    end = " ";
    // The bon inside abonne, at offset 1, is no whole word, so the search must go on to offset 7
    // instead of giving up.
    const char* abonne = "abonne bon";
    EXPECT_EQ(FindPhrase(abonne, "bon", &end), abonne + 7);
    Words().wholeWords = false;
    end = nullptr;
    EXPECT_NE(FindPhrase("bonjour", "bon", &end), nullptr);
    EXPECT_EQ(FindPhrase("bon*jour", "bonjour", &end), nullptr);
}

TEST_F(WordsTest, WordSearches)
{
    EXPECT_STREQ(FindWord("le CHAT dort", "chat"), "CHAT dort");
    EXPECT_EQ(FindWord("le chien", "chat"), nullptr);
    EXPECT_EQ(ContainsWholeWords("le chat dort", "chat"), 1);
    EXPECT_EQ(ContainsWholeWords("les chats dorment", "chat"), 0);
    EXPECT_EQ(ContainsWholeWords("achat", "chat"), 0);
}

TEST_F(WordsTest, StripWordTagAndTrimming)
{
    struct Case
    {
        const char* word;
        const char* tag;
        int result;
        const char* after;
    };
    // A word that is nothing but its tag becomes one space, not an empty string. An empty tag
    // counts as found and leaves the word as it was.
    const Case cases[] = {
        {"manger_V", "_V", 1, "manger"}, {"manger_N", "_V", 0, "manger_N"}, {"_V", "_V", 1, " "},
        {"manger", "", 1, "manger"},     {"V", "_V", 0, "V"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        std::string word = c.word;
        EXPECT_EQ(StripWordTag(word, c.tag), c.result);
        EXPECT_EQ(word, c.after);
    }
    // With 3 both ends are cut; with 1 only the front is, so the closing bracket and the space
    // after it stay.
    EXPECT_EQ(CopyTrimmedToWords("  (oui) ", 3), "oui");
    EXPECT_EQ(CopyTrimmedToWords("  (oui) ", 1), "oui) ");
    EXPECT_EQ(CopyTrimmedToWords(" () ", 3), "");
    EXPECT_EQ(CopyTrimmedToWords("", 3), "");
}

TEST_F(WordsTest, PunctuationAndEnds)
{
    char quote = static_cast<char>(0xAB);
    NormalizePunctuation(&quote);
    EXPECT_EQ(quote, '"');
    char apostrophe = static_cast<char>(0x92);
    NormalizePunctuation(&apostrophe);
    EXPECT_EQ(apostrophe, '\'');
    EXPECT_EQ(IsWordEnd(nullptr), 1);
    EXPECT_EQ(IsWordEnd("\t"), 1);
    EXPECT_EQ(IsFieldEnd("="), 1);
    EXPECT_EQ(IsLineEnd("\r"), 1);
    EXPECT_EQ(IsWordSeparator("-"), 1);
    EXPECT_EQ(IsWordSeparator("a"), 0);
    EXPECT_EQ(IsGroupSeparator("("), 1);
    EXPECT_EQ(IsSentenceSeparator("?"), 1);
    EXPECT_EQ(IsSentenceSeparator("("), 0);
}

} // namespace
