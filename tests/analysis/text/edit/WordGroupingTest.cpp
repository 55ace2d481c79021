/*
 * Covers two ways of treating several forms as one: groups of words in a lexicon, and lists of
 * multiword expressions with variants. Grouping tests build a lexicon from short answers, group by
 * root, by model or by dictionary lines, refresh the lexicon, then compare words and occurrences.
 * One of them saves the edits and reapplies them to a lexicon built again from the same corpus.
 * Expression tests work on the shared Expressions() state, which holds the items, the selection
 * and the texts searched.
 */
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/edit/WordGrouping.h"
#include "analysis/text/lexicon/LexiconFile.h"
#include "tests/analysis/text/TextFixture.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <fstream>

using namespace quorin;

namespace
{

class WordGroupingTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        folder = testsupport::PerTestOutput("wordgrouping");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // Puts the lexicon in ascending alphabetical order, which brings words with the same beginning
    // next to each other before they are grouped by root.
    void BuildAlphabetical(const std::vector<std::string>& answers)
    {
        Build(answers);
        lexicon.options.sortOrder = AlphabeticalOrder;
        lexicon.options.sortDescending = false;
        lexicon.Sort(1);
    }
    // "label occurrences" of every listed word, in list order.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < lexicon.listedCount; i++)
        {
            const int n = lexicon.displayOrder[static_cast<std::size_t>(i)];
            rows.push_back(lexicon.DisplayText(n) + " " +
                           std::to_string(lexicon.words[static_cast<std::size_t>(n)].occurrences));
        }
        // The rows are sorted as strings, so expected lists do not depend on the display order.
        // "#" comes before the letters, which puts group labels ahead of single words.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::filesystem::path folder;
};

} // namespace

TEST_F(WordGroupingTest, WordsSharingARootJoinTheFirstOfThem)
{
    struct Case
    {
        std::vector<std::string> answers;
        int root;
        std::vector<std::string> listed;
    };
    // With a root of 4, marc, marche and marcher share "marc" and give "#marc 3", while mare and
    // marelle share "mare". A root of 0 puts abc and abd together although their last letters
    // differ.
    const Case cases[] = {
        {{"marc marche marcher mare marelle"}, 4, {"#marc 3", "#mare 2"}},
        {{"chant chanta chanter chat chaton"}, 4, {"#chant 3", "#chat 2"}},
        // A word shorter than the root neither starts a group nor breaks the current root.
        {{"chant cha chanter"}, 4, {"#chant 2", "cha 1"}},
        {{"abc abd"}, 0, {"#abc 2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answers[0]);
        BuildAlphabetical(c.answers);
        (void)GroupWordsByRoot(lexicon, c.root);
        // The list is read only after this refresh, which follows grouping and undoing alike.
        RefreshAfterGrouping(lexicon);
        EXPECT_EQ(Listed(), c.listed);
        EXPECT_EQ(lexicon.listedCount, static_cast<int>(c.listed.size()));
    }
    // The lexicon is still that of the last case, so the undo must give back abc and abd.
    UndoAllGroups(lexicon);
    RefreshAfterGrouping(lexicon);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"abc 1", "abd 1"}));
}

TEST_F(WordGroupingTest, UndoingEveryGroupGivesBackEveryWord)
{
    BuildAlphabetical({"marc marche marcher mare marelle"});
    EXPECT_EQ(GroupWordsByRoot(lexicon, 4), 2);
    RefreshAfterGrouping(lexicon);
    UndoAllGroups(lexicon);
    RefreshAfterGrouping(lexicon);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"marc 1", "marche 1", "marcher 1", "mare 1", "marelle 1"}));
}

TEST_F(WordGroupingTest, AModelPieceGroupsTheWordsItMatchesUnderItsText)
{
    Build({"chant chanta chanter chanteur chat"});
    // Blanks separate the pieces of a model and the result is the number of groups made. "chant*"
    // takes four words, each occurring once; chat matches alone and stays ungrouped.
    EXPECT_EQ(GroupWordsByModel(lexicon, "chant* chat"), 1) << "a piece matching one word makes no group";
    const int head = Word("chant");
    ASSERT_GE(head, 0);
    EXPECT_EQ(lexicon.words[static_cast<std::size_t>(head)].groupLabel, "#chant*");
    EXPECT_EQ(lexicon.words[static_cast<std::size_t>(head)].occurrences, 4);
    // With true the text is the label followed by the members, joined by "="; with false it is the
    // head's own word.
    EXPECT_EQ(GetGroupText(lexicon, head, true), "#chant*=chant=chanta=chanter=chanteur");
    EXPECT_EQ(GetGroupText(lexicon, head, false), "chant");
}

TEST_F(WordGroupingTest, ARenamedGroupLosesItsBlanksAndReservedCharacters)
{
    // The label gets one leading "#" even when the name already has it. Blanks, "=", "+" and ";"
    // are removed, the last three having a meaning in dictionary or model text.
    EXPECT_EQ(GroupLabelFromName("mon groupe"), "#mongroupe");
    EXPECT_EQ(GroupLabelFromName("#a=b+c;d"), "#abcd");
}

TEST_F(WordGroupingTest, DictionaryLinesGroupDeleteAndMark)
{
    Build({"le chat et le chien du voisin mangent"});
    const std::string path = (folder / "d.dic").string();
    // The first member is unknown: the first known one becomes the head.
    std::ofstream(path, std::ios::binary) << "' titre\r\n#animaux=loup=chien=chat\r\n(le)\r\nvoisin\r\n";
    // Three lines take effect: the group, the deletion of le and the marking of voisin. The title
    // line is not counted. chien heads the group because loup is not in the text, and with chat it
    // totals 2 occurrences.
    EXPECT_EQ(ApplyDictionaryEdits(lexicon, path, true), 3);
    const int chien = Word("chien");
    ASSERT_GE(chien, 0);
    EXPECT_EQ(lexicon.words[static_cast<std::size_t>(chien)].groupLabel, "#animaux");
    EXPECT_EQ(lexicon.words[static_cast<std::size_t>(chien)].occurrences, 2);
    EXPECT_EQ(Word("le"), -1) << "deleted";
    EXPECT_TRUE(lexicon.words[static_cast<std::size_t>(Word("voisin"))].marked);
    EXPECT_TRUE(lexicon.words[static_cast<std::size_t>(chien)].marked);
    EXPECT_EQ(ApplyDictionaryEdits(lexicon, (folder / "absent.dic").string(), false), 0);
}

TEST_F(WordGroupingTest, GroupsDeletionsAndExpressionsComeBackFromTheLexiconFile)
{
    BuildAlphabetical({"marc marche marcher mare marelle le"});
    (void)GroupWordsByRoot(lexicon, 4);
    // Deletion works on marks, so the word is marked first.
    lexicon.SetMarked(lexicon.FindWord("le"), true);
    lexicon.DeleteMarkedWords();
    RefreshAfterGrouping(lexicon);
    const std::string path = (folder / "AVIS.dic").string();
    ASSERT_TRUE(WriteLexiconEdits(lexicon, path, 0, "/e.que", "AVIS", {"pomme de terre=pommes de terre : 2", ""}));

    // A second lexicon built from the same corpus has no edits, so whatever is found after
    // reapplying came from the file.
    TextLexicon again;
    ASSERT_TRUE(BuildLexicon(again, 1, Corpus(corpus)));
    ASSERT_TRUE(ReapplyLexiconEdits(again, path));
    // Listed() reads the fixture's lexicon, so the rebuilt one has to be moved there.
    lexicon = std::move(again);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"#marc 3", "#mare 2"}));
    // The empty expression passed to the writer does not come back.
    EXPECT_EQ(ReadLexiconExpressions(path), (std::vector<std::string>{"pomme de terre=pommes de terre : 2"}));
}

// The expression list outlives a test, so its items, selection, filter and texts are reset for
// each one.
class ExpressionsTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        Expressions() = ExpressionListState{};
    }
};

TEST_F(ExpressionsTest, AnExpressionOccursWhereverOneOfItsVariantsDoes)
{
    ExpressionTexts& t = Expressions().texts;
    // The count of 3 is the singular and the plural in the first line, plus the capitalised form
    // with two blanks in the second: neither case nor repeated blanks prevent a match.
    t.corpus = {"*1* une pomme de terre et des pommes de terre\r\n", "*2* Pomme  de terre\r\n"};
    EXPECT_EQ(CountExpression("pomme de terre=pommes de terre", CountOnly), 3);
    EXPECT_EQ(CountExpression("pomme de terre=pommes de terre", StopAtFirst), 1);
    EXPECT_EQ(CountExpression("pomme de terre", ResetMarks), 0) << "neither counting nor marking";
    EXPECT_EQ(CountExpression("navet", CountOnly), 0);
    t.answer = "des pommes de terre";
    // The flags combine. CurrentAnswerOnly searches t.answer instead of the corpus, hence 1 and
    // not 3, and MarkFound writes the marks checked next.
    EXPECT_EQ(CountExpression("pomme de terre=pommes de terre", CountOnly | CurrentAnswerOnly | MarkFound), 1);
    // Index 4 is the p of pommes and index 0 the d of des. The cast keeps a mark above 127 from
    // comparing as negative where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(t.answerMarks[4]), FoundMark);
    EXPECT_EQ(static_cast<unsigned char>(t.answerMarks[0]), PlainMark);
}

TEST_F(ExpressionsTest, ItemsGiveTheirTextTheirFirstVariantAndTheirCount)
{
    // An item holds its variants separated by "=" and, once counted, " : " and the number. The
    // text accessor removes the count and the outer blanks.
    Expressions().items = {"pomme de terre=pommes de terre : 2", " navet ", "chou=choux"};
    Expressions().selected = {0, 0, 0};
    EXPECT_EQ(GetExpressionText(0, false), "pomme de terre=pommes de terre");
    EXPECT_EQ(GetExpressionText(0, true), "pomme de terre");
    EXPECT_EQ(GetExpressionText(1, false), "navet");
    EXPECT_TRUE(ExpressionHasCount(0));
    EXPECT_FALSE(ExpressionHasCount(2));

    // This corpus has no "pomme de terre", so a recount would lose the 2 that the first item must
    // keep. chou is found twice, once inside choux, and choux once, which makes 3.
    Expressions().texts.corpus = {"*1* chou navet choux navet\r\n"};
    CountExpressions(-1);
    EXPECT_EQ(Expressions().items,
              (std::vector<std::string>{"pomme de terre=pommes de terre : 2", "navet : 2", "chou=choux : 3"}))
        << "a counted item keeps its count; \"chou\" is also met inside \"choux\"";
    // Order 1 puts the highest count first: 5, then 3, then 2.
    Expressions().sortOrder = 1;
    Expressions().items[1] = "navet : 5";
    SortExpressions();
    EXPECT_EQ(Expressions().items[0], "navet : 5");
    EXPECT_EQ(Expressions().items[1], "chou=choux : 3");
    // Refused because the list already has it in another case.
    EXPECT_FALSE(AddExpression("NAVET : 5"));
    EXPECT_TRUE(AddExpression("radis"));
}

TEST_F(ExpressionsTest, UppercasingWritesEveryOccurrenceInCapitals)
{
    Expressions().items = {"pomme de terre=pommes de terre"};
    std::string answer = "une pomme de terre et des pommes de terre";
    UppercaseExpressions(answer);
    EXPECT_EQ(answer, "une POMME DE TERRE et des POMMES DE TERRE");
}

TEST_F(ExpressionsTest, TheFilterLetThroughTheAnswersHoldingOrLackingTheSelection)
{
    ExpressionListState& list = Expressions();
    list.items = {"chat noir", "chien"};
    list.selected = {1, 0};
    struct Case
    {
        int filter;
        const char* answer;
        bool passes;
    };
    // Filter 1 keeps answers holding the selected expression and filter 2 those lacking it. An
    // answer without a word, empty or "...", fails under both, even though it lacks the
    // expression. Filter 0 lets everything through.
    const Case cases[] = {
        {0, "rien", true},          {1, "un chat  noir", true}, {1, "un chien", false},
        {2, "un chien", true},      {2, "le chat noir", false}, {1, "", false},
        {2, "...", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        list.filter = c.filter;
        list.texts.answer = c.answer;
        EXPECT_EQ(PassesExpressionFilter(), c.passes);
    }
    // The answer is still "..." from the last case, so it passes here only because nothing is
    // selected.
    list.selected = {0, 0};
    list.filter = 1;
    EXPECT_TRUE(PassesExpressionFilter()) << "no selected expression";
}

TEST_F(ExpressionsTest, EditedVariantsAreNormalised)
{
    EXPECT_EQ(NormaliseVariants(" pomme de terre = pommes de terre =  patate "),
              "pomme de terre=pommes de terre=patate");
    // A variant of 300 characters is dropped, and so is the b that follows it.
    EXPECT_EQ(NormaliseVariants("a=" + std::string(300, 'x') + "=b"), "a");
}
