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
        bool saved = Display().decimalComma;
        DecimalComma() { Display().decimalComma = true; }
        ~DecimalComma() { Display().decimalComma = saved; }
    } comma;
    struct Case
    {
        int marked, markedOcc, listedOcc;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, "0 mot marqu\xE9\r\n(0 occ.= 0,0%)"},
        {1, 1, 3, "1 mot marqu\xE9\r\n(1 occ.= 33,3%)"},
        {2, 3, 5, "2 mots marqu\xE9s\r\n(3 occ.= 60,0%)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkedWordsLine(c.marked, c.markedOcc, c.listedOcc), c.text);

    Build({"a b b c d"});
    Mark("b");
    Mark("d");
    EXPECT_EQ(MarkedWordsLine(lexicon), "2 mots marqu\xE9s\r\n(3 occ.= 60,0%)");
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
