/*
 * Checks how the word at a place in a displayed line is classified, and how its state decides the
 * colours, the menu and the text shown for it. Every test starts from the same two answers with
 * "chat" marked, and several first delete "le" so that deleted, marked and plain words stand in
 * one line. The lexicon keeps its marks and groups from one step to the next, so the order of the
 * steps within a test matters.
 */
#include "analysis/text/lexicon/WordStates.h"
#include "tests/analysis/text/TextFixture.h"

using namespace quorin;

namespace
{

class WordStatesTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        Build({"le chat dort", "chat chat souris chats"});
        Mark("chat");
    }
    // The marks are cleared first because the deletion takes every marked word, and "chat" would
    // go with "le". It is marked again afterwards, as the tests expect one deleted and one marked
    // word.
    void DeleteLe()
    {
        lexicon.ClearMarks();
        Mark("le");
        lexicon.DeleteMarkedWords();
        Mark("chat");
    }
};

std::vector<std::string> Texts(const std::vector<WordMenuItem>& items)
{
    std::vector<std::string> texts;
    for (const WordMenuItem& item : items)
        texts.push_back(item.text);
    return texts;
}

} // namespace

TEST_F(WordStatesTest, ClassifiesMarkedDeletedGroupedAndIgnoredWords)
{
    DeleteLe();
    const std::string answer = "le chat dort";
    // Starts at a value that is not expected anywhere below, so the later -1 shows that a deleted
    // word does write the output.
    int word = 5;
    EXPECT_EQ(ClassifyWordAt(lexicon, answer.c_str() + 3, -1, &word), WordInLexicon | WordMarked);
    EXPECT_EQ(word, Word("chat"));
    EXPECT_EQ(ClassifyWordAt(lexicon, answer.c_str(), -1, &word), WordDeleted);
    EXPECT_EQ(word, -1);
    EXPECT_EQ(ClassifyWordAt(lexicon, "  oiseau", -1, &word), WordIgnored);
    // The third argument is the active word's place in the sorted list, not its word number; -1
    // stands for no active word.
    const int position = lexicon.words[static_cast<std::size_t>(Word("chat"))].displayPosition;
    EXPECT_EQ(ClassifyWordAt(lexicon, "chat", position), WordInLexicon | WordMarked | WordActive);

    lexicon.ClearMarks();
    Mark("chat");
    Mark("chats");
    lexicon.GroupMarkedWords("felin");
    // The marks of the members do not pass to the head: WordMarked is missing from the state.
    EXPECT_EQ(ClassifyWordAt(lexicon, "chats", -1, &word), WordInLexicon | WordGroupHead)
        << "a member is classified through its group root";
    EXPECT_EQ(GetWordDisplayText(&lexicon, word), "#felin");
    // Besides its label the head keeps a text of its own, here that of the member "chat".
    EXPECT_EQ(GetWordOwnText(&lexicon, word), "chat");
}

TEST_F(WordStatesTest, PaintedLineColoursEachWordByItsState)
{
    DeleteLe();
    const std::vector<WordRun> runs = WordRunsOfLine(lexicon, "le chat dort  ", -1);
    ASSERT_EQ(runs.size(), 5u) << "three words and the two blanks between them";
    EXPECT_EQ(runs[0].colour, -9);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[1].colour, -12) << "separators take the colour of state 0";
    EXPECT_EQ(runs[2].colour, -1);
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[4].colour, -10);
    // 2 + 1 + 4 + 1 + 4 = 12 of the 14 characters.
    EXPECT_EQ(runs[4].start + runs[4].length, 12) << "trailing blanks are not drawn";

    const std::vector<WordRun> header = WordRunsOfLine(lexicon, "*2* chat", -1);
    ASSERT_FALSE(header.empty());
    // The observation header "*2*" forms a run of its own, three characters long, with its own
    // colour.
    EXPECT_EQ(header[0].colour, -2);
    EXPECT_EQ(header[0].length, 3);
}

TEST_F(WordStatesTest, WordMenuTitlesAndMarkItems)
{
    DeleteLe();
    const std::string line = "le chat dort";
    WordMenuContext context;
    // Index 4 falls inside "chat", which spans 3 to 6, so the position need not be the word's
    // start. The count is one in the first answer plus two in the second; "chats" is another word.
    std::vector<std::string> menu = Texts(BuildWordMenu(lexicon, line, 4, -1, context));
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu[0], "'chat' : 3");
    EXPECT_EQ(menu[2], "D\xE9marquer");
    context.ctrlDown = true;
    // The context is read at each call, so Ctrl alone changes the item offered for the same marked
    // word.
    menu = Texts(BuildWordMenu(lexicon, line, 4, -1, context));
    ASSERT_GT(menu.size(), 2u);
    EXPECT_EQ(menu[2], "Marquer seul");
    context.ctrlDown = false;
    menu = Texts(BuildWordMenu(lexicon, line, 0, -1, context));
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu[0], "'le' (supprim\xE9)");
    EXPECT_EQ(menu.size(), 3u) << "a deleted word has no marking items";
    // Index 8 is the start of "dort", which is in the lexicon but not marked.
    menu = Texts(BuildWordMenu(lexicon, line, 8, -1, context));
    ASSERT_GT(menu.size(), 2u);
    EXPECT_EQ(menu[2], "Marquer");
    EXPECT_TRUE(BuildWordMenu(lexicon, line, 2, -1, context).empty()) << "a blank between two words opens no menu";
    // Past the end of the line or on an observation header there is no word:
    // the menu holds only the observation's items.
    const std::vector<std::string> observationItems = {"D\xE9tailler...", "D\xE9" "crire..."};
    EXPECT_EQ(Texts(BuildWordMenu(lexicon, line, 40, -1, context)), observationItems) << "past the end";
    EXPECT_EQ(Texts(BuildWordMenu(lexicon, "*1* chat", 1, -1, context)), observationItems)
        << "an observation header is no word";
    EXPECT_TRUE(BuildWordMenu(lexicon, "", 0, -1, context).empty()) << "an empty line in the observations view";
    // With a marked word and several text lines, the item leading to the next mark comes before
    // the observation's own, even where there is no word.
    context.someWordMarked = true;
    context.textLines = 4;
    EXPECT_EQ(Texts(BuildWordMenu(lexicon, line, 40, -1, context)),
              (std::vector<std::string>{"Marque suivante", "D\xE9tailler...", "D\xE9" "crire..."}));
}

TEST_F(WordStatesTest, DisplayTextOutOfRangeIsEmpty)
{
    EXPECT_EQ(GetWordDisplayText(&lexicon, -1), "");
    // WordCount() is the first number past the end, since words are numbered from 0.
    EXPECT_EQ(GetWordDisplayText(&lexicon, lexicon.WordCount()), "");
    EXPECT_EQ(GetWordDisplayText(nullptr, 0), "");
    EXPECT_EQ(GetWordDisplayText(&lexicon, 0), "le");
}

// In the corpus view with several texts, the menu ends with the previous and
// next texts, grayed at either end; an empty line offers them after the
// observation's items, a blank between words still nothing.
TEST_F(WordStatesTest, TheCorpusViewMenuStepsBetweenTexts)
{
    WordMenuContext context;
    context.corpusView = true;
    context.corpusTexts = 3;
    struct Case
    {
        int text;
        bool previousGrayed;
        bool nextGrayed;
    };
    // Texts are numbered from 0, so with three of them 0 has no previous text and 2 no next one.
    for (const Case& c : {Case{0, true, false}, Case{1, false, false}, Case{2, false, true}})
    {
        context.corpusText = c.text;
        const std::vector<WordMenuItem> items = BuildWordMenu(lexicon, "le chat dort", 4, -1, context);
        ASSERT_GE(items.size(), 3u);
        // Counting from the end keeps these checks independent of how many items the word itself
        // brings.
        const WordMenuItem& previous = items[items.size() - 2];
        const WordMenuItem& next = items.back();
        EXPECT_EQ(items[items.size() - 3].command, -1) << "a separator after the word's items";
        EXPECT_EQ(previous.command, PreviousCorpusTextCommand);
        EXPECT_EQ(previous.text, "Texte pr\xE9" "c\xE9" "dent");
        EXPECT_EQ(previous.grayed, c.previousGrayed) << c.text;
        EXPECT_EQ(next.command, NextCorpusTextCommand);
        EXPECT_EQ(next.text, "Suite du texte");
        EXPECT_EQ(next.grayed, c.nextGrayed) << c.text;
    }
    // The loop left the last text current, which is still valid here. The observation's items come
    // first and no separator item is expected before the two steps.
    EXPECT_EQ(Texts(BuildWordMenu(lexicon, "", 0, -1, context)),
              (std::vector<std::string>{"D\xE9tailler...", "D\xE9" "crire...", "Texte pr\xE9" "c\xE9" "dent",
                                        "Suite du texte"}));
    EXPECT_TRUE(BuildWordMenu(lexicon, "le chat dort", 2, -1, context).empty());
    // With one text there is nothing to step to: an empty line opens no menu, and on a word the
    // menu ends with the word's own items.
    context.corpusTexts = 1;
    EXPECT_TRUE(BuildWordMenu(lexicon, "", 0, -1, context).empty()) << "a single text";
    EXPECT_EQ(BuildWordMenu(lexicon, "le chat dort", 4, -1, context).back().command, 18);
}
