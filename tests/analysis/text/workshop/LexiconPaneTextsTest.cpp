/*
 * Checks the French texts and small decisions of the lexicon pane by calling the text functions
 * directly, with no window open. A lexicon is built from a handful of short answers, words are
 * marked or deleted, and the strings returned are compared whole, line breaks and decimals
 * included. The decimal sign comes from a setting shared by the whole program, so tests that print
 * decimals hold it fixed with a small guard object for as long as they run.
 */
#include "analysis/text/workshop/LexiconPaneTexts.h"
#include "analysis/shell/util/Regional.h"
#include "tests/analysis/text/TextFixture.h"

using namespace quorin;

namespace
{
class LexiconPaneTextsTest : public TextFixture
{
};
} // namespace

TEST_F(LexiconPaneTextsTest, MarkedWordsLineTakesItsFormByTheCount)
{
    // The program's French number form, whatever a test before left.
    struct DecimalComma
    {
        // This initialiser runs before the constructor's body, so it keeps the value found and not
        // the comma set just after; the destructor restores it even when an assertion ends the
        // test early.
        bool saved = Display().decimalComma;
        DecimalComma() { Display().decimalComma = true; }
        ~DecimalComma() { Display().decimalComma = saved; }
    } comma;
    struct Case
    {
        int marked, markedOcc, listedOcc;
        const char* text;
    };
    // Zero takes the singular, as in French, and with no occurrence listed the share is 0,0%
    // instead of a division by zero. One of 3 occurrences gives 33,3%, three of 5 give 60,0%.
    const Case cases[] = {
        {0, 0, 0, "0 mot marqu\xE9\r\n(0 occ.= 0,0%)"},
        {1, 1, 3, "1 mot marqu\xE9\r\n(1 occ.= 33,3%)"},
        {2, 3, 5, "2 mots marqu\xE9s\r\n(3 occ.= 60,0%)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkedWordsLine(c.marked, c.markedOcc, c.listedOcc), c.text);

    // The answer has five occurrences: 'b' counts 2 and 'd' 1, so the lexicon overload must reach
    // the same 3 of 5 as the last case above.
    Build({"a b b c d"});
    Mark("b");
    Mark("d");
    EXPECT_EQ(MarkedWordsLine(lexicon), "2 mots marqu\xE9s\r\n(3 occ.= 60,0%)");
    // The literal is cut after \xE9 because a hexadecimal escape takes in every hexadecimal digit
    // that follows, and 'e' is one.
    EXPECT_EQ(ActiveWordLine("r\xE9"
                             "el"),
              "'r\xE9"
              "el' est actif");
    EXPECT_EQ(ActiveWordLine(""), "");
}

TEST_F(LexiconPaneTextsTest, SortStepsLargeLexiconsAndTypeAhead)
{
    EXPECT_EQ(NextSortOrder(0), 1);
    EXPECT_EQ(NextSortOrder(2), 3);
    EXPECT_EQ(NextSortOrder(3), 0);
    EXPECT_EQ(NextSortOrder(4), 0);

    EXPECT_TRUE(AsksLargeLexiconQuestion(32737, false));
    EXPECT_FALSE(AsksLargeLexiconQuestion(32737, true)) << "Ctrl held skips the question";
    EXPECT_FALSE(AsksLargeLexiconQuestion(32736, false));
    EXPECT_NE(LargeLexiconQuestion(32737).find("(32737)"), std::string::npos);

    // Eight letters fill the buffer with "abcdefgh"; the ninth starts it again as "i" and the
    // tenth leaves "ij".
    TypeAhead typed;
    for (char c : std::string("abcdefghij"))
        typed.Add(c);
    EXPECT_LE(typed.Text().size(), 8u);
    EXPECT_EQ(typed.Text(), "ij");
    typed.Clear();
    typed.Add('m');
    typed.Add('m');
    EXPECT_EQ(typed.Text(), "m") << "a letter typed again steps through its words";
}

namespace
{

struct PointDecimals
{
    bool comma = Display().decimalComma;
    PointDecimals() { Display().decimalComma = false; }
    ~PointDecimals() { Display().decimalComma = comma; }
};

} // namespace

// The summary's four forms: whole, words deleted, occurrences ignored, both.
TEST_F(LexiconPaneTextsTest, TheSummaryTakesItsReducedFormsOnceWordsAreDeletedOrIgnored)
{
    PointDecimals decimals;
    const std::vector<std::string> answers = {"le chat dort", "le chien et le chat"};
    Build(answers);
    // The answers hold 3 + 5 = 8 occurrences of 5 different words, hence 8 / 5 = 1.60.
    EXPECT_EQ(LexiconSummaryText(lexicon, 2), "Corpus : 8\r\nLexique : 5\r\nR\xE9p. moyenne : 1.60");
    Mark("le");
    lexicon.DeleteMarkedWords();
    // 'le' takes 3 occurrences away: 5 remain for 4 words, 5 / 4 = 1.25, and the values before the
    // deletion follow in brackets.
    EXPECT_EQ(LexiconSummaryText(lexicon, 2),
              "Corpus r\xE9" "duit: 5 (3 supprim\xE9s)\r\nLexique r\xE9" "duit : 4 (5)\r\nR\xE9p. moyenne : 1.25 (1.60)");

    lexicon.options.ignoreShortWords = true;
    lexicon.options.minWordLength = 3;
    Build(answers);
    ASSERT_EQ(lexicon.ignoredTokenCount, 4) << "le three times, et";
    EXPECT_EQ(LexiconSummaryText(lexicon, 2),
              "Corpus r\xE9" "duit: 4 (4 ignor\xE9s)\r\nLexique r\xE9" "duit : 3\r\nR\xE9p. moyenne : 1.33");
    Mark("chat");
    lexicon.DeleteMarkedWords();
    EXPECT_EQ(LexiconSummaryText(lexicon, 2), "Corpus r\xE9" "duit: 2 (4 ignor\xE9s, 2 supprim\xE9s)\r\nLexique r\xE9"
                                              "duit : 2 (3)\r\nR\xE9p. moyenne : 1.00 (1.33)");
}

// The current-observation panel: the answer's measures, only its first line
// without lexicon words; in expression mode the selected expression's count.
TEST_F(LexiconPaneTextsTest, TheObservationPanelGivesTheAnswersMeasures)
{
    PointDecimals decimals;
    Build({"le chat dort", "le chien et le chat", "!!"});
    // "Banalité" is the mean count, over the whole lexicon, of the answer's words: le 3, chien 1,
    // et 1, le 3, chat 2 make 10 / 5 = 2.00. "Richesse" counts its different words, here 4.
    EXPECT_EQ(ObservationPanelText(lexicon, 1, 3, corpus[1], 2),
              "Observation n\xB0 2/3 (19 car.)\r\n5 mots - Banalit\xE9 : 2.00 - Richesse : 4");
    Mark("chat");
    EXPECT_EQ(ObservationPanelText(lexicon, 1, 3, corpus[1], 2),
              "Observation n\xB0 2/3 (19 car.)\r\n5 mots - 1 marqu\xE9s - Banalit\xE9 : 2.00 - Richesse : 4\r\n"
              "Intensit\xE9 des mots marqu\xE9s : 20.00%");
    EXPECT_EQ(ObservationPanelText(lexicon, 2, 3, corpus[2], 2), "Observation n\xB0 3/3 (2 car.)");

    lexicon.options.ignoreShortWords = true;
    lexicon.options.minWordLength = 3;
    Build({"le chat dort", "le chien et le chat", "le et"});
    Mark("chat");
    // Only 'chien' (1) and 'chat' (2) remain, so the mean is 3 / 2 = 1.50 and the marked word is
    // one of two, 50.00%.
    EXPECT_EQ(ObservationPanelText(lexicon, 1, 3, corpus[1], 2),
              "Observation n\xB0 2/3 (19 car.)\r\n5 mots - 3 ignor\xE9s - 1 marqu\xE9s - Banalit\xE9 : 1.50 - Richesse : 2\r\n"
              "Intensit\xE9 des mots marqu\xE9s : 50.00%");
    EXPECT_EQ(ObservationPanelText(lexicon, 2, 3, corpus[2], 2), "Observation n\xB0 3/3 (5 car.)");

    struct Case
    {
        std::string expression;
        int selected;
        std::string text;
    };
    const Case cases[] = {
        {"le chat", 1, "Observation n\xB0 1/3 (18 car.)\r\n'le chat' appara\xEEt 2 fois\r\n1 expression marqu\xE9" "e"},
        {"chien=le chat", 2, "Observation n\xB0 1/3 (18 car.)\r\n'chien' appara\xEEt 2 fois\r\n2 expressions marqu\xE9" "es"},
        {"", 0, "Observation n\xB0 1/3 (18 car.)\r\n0 expression marqu\xE9" "e"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpressionPanelText(0, 3, "le chat et le chat", c.expression, c.selected), c.text) << c.expression;
}
