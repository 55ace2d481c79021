/*
 * Checks how answer texts become a counted word list, and what sorting, marking, grouping,
 * deleting and recounting then do to it. Most tests turn literal answers into a reader, let the
 * build pull them one index at a time, and compare the public counters and word records with
 * figures worked out by hand. Options must be set before the build that is to obey them. The
 * separators are global state which the fixture sets before each test, since the cutting of words
 * depends on them. One test takes its expected counts from R, so it needs Rscript.
 */
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/document/PassProgress.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/lexicon/LexiconBuild.h"
#include "core/Service.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

using namespace quorin;

namespace
{

// The vector is captured by value, so the reader keeps its own answers once a temporary argument
// is gone. Returning true marks the observation as selected. The index is not checked, so the
// count passed along with the reader must match the vector's size.
SelectedAnswerReader Corpus(const std::vector<std::string>& answers)
{
    return [answers](int i, std::string& text)
    {
        text = answers[static_cast<std::size_t>(i)];
        return true;
    };
}

// A fatal assertion leaves only this helper, not the test that called it: after a failed build the
// test's own checks still run. ASSERT_TRUE also requires the function to return void.
void Build(TextLexicon& lexicon, const std::vector<std::string>& answers)
{
    ASSERT_TRUE(BuildLexicon(lexicon, static_cast<int>(answers.size()), Corpus(answers)));
}

std::string Text(const TextLexicon& lexicon, int n)
{
    return lexicon.DisplayText(n);
}

class TextLexiconTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hyphen and both apostrophes, straight and curly, stand in this list: that is why
        // "c'est" and "porte-monnaie" give two words each.
        Words().wordSeparators = "\\ \" ' - = + & # % ^ \xA7 @ ~  \xBB \xAB \x92 \x96 ` \x85";
        Words().groupSeparators = " , / ( ) { } [ ] < > ";
        Words().sentenceSeparators = " . ? \xBF ! : ; ";
    }
    TextLexicon lexicon;
};

// The literal is split after each byte escape because a hexadecimal escape swallows every hex
// digit that follows, and e is one. Joined, the pieces make 30 bytes and seven tokens: C, est,
// réel, c, est, RÉEL, reel.
const char* const Elided = "C\x92"
                           "est r\xE9"
                           "el, c'est R\xC9"
                           "EL ; reel.";

} // namespace

TEST_F(TextLexiconTest, ElidedArticlesAndFoldedFormsCountAsOneWordEach)
{
    Build(lexicon, {Elided});
    ASSERT_EQ(lexicon.WordCount(), 3);
    EXPECT_EQ(Text(lexicon, 0), "C");
    EXPECT_EQ(Text(lexicon, 1), "est");
    EXPECT_EQ(Text(lexicon, 2), "r\xE9"
                                "el")
        << "the form first met is kept";
    // With case and accents folded, C takes c, est comes twice, and réel takes RÉEL and reel: 2 +
    // 2 + 3 = 7 tokens.
    EXPECT_EQ(lexicon.words[0].occurrences, 2);
    EXPECT_EQ(lexicon.words[1].occurrences, 2);
    EXPECT_EQ(lexicon.words[2].occurrences, 3);
    EXPECT_EQ(lexicon.tokenCount, 7);
    EXPECT_EQ(lexicon.ignoredTokenCount, 0);
    EXPECT_EQ(lexicon.answerTextBytes, 30);
    ASSERT_NE(lexicon.GetWord(2), nullptr);
    // "réel" fills bytes 0 to 3, so its terminator is at index 4.
    EXPECT_EQ(lexicon.GetWord(2)[4], '\t') << "stored words end with a TAB";

    lexicon.Sort(1);
    EXPECT_EQ(lexicon.displayOrder, (std::vector<std::int32_t>{2, 0, 1})) << "equal counts fall back to the alphabet";
    EXPECT_EQ(lexicon.maxOccurrences, 3);
    // No word occurs just once here; the lowest count is 2.
    EXPECT_EQ(lexicon.hapaxCount, 0);
}

TEST_F(TextLexiconTest, SwitchesAndFiltersChangeTheWords)
{
    struct Case
    {
        const char* name;
        LexiconOptions options;
        int words;
        int ignored;
    };
    LexiconOptions shortWords;
    shortWords.ignoreShortWords = true;
    LexiconOptions cased;
    cased.caseSensitive = true;
    LexiconOptions accented;
    accented.accentSensitive = true;
    LexiconOptions both;
    both.caseSensitive = both.accentSensitive = true;
    const Case cases[] = {
        {"short words", shortWords, 2, 2},
        {"case", cased, 5, 0},       // C c est réel RÉEL... réel/reel fold, RÉEL apart
        {"accents", accented, 4, 0}, // C est réel reel
        {"both", both, 6, 0},        // C est réel c RÉEL reel
    };
    // The same lexicon is built again on each pass, so the steady total of 7 also shows that a
    // build starts its counts afresh. In the short-word case the ignored tokens are C and c, and
    // they still count in tokenCount.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        lexicon.options = c.options;
        Build(lexicon, {Elided});
        EXPECT_EQ(lexicon.WordCount(), c.words);
        EXPECT_EQ(lexicon.ignoredTokenCount, c.ignored);
        EXPECT_EQ(lexicon.tokenCount, 7);
    }
}

TEST_F(TextLexiconTest, DigitsCompoundsAndAnswerMarksCutAsSeparatorsOrWords)
{
    lexicon.options.ignoreWordsWithDigits = true;
    // The star and the bar are in none of the separator lists of SetUp, yet they cut "a*b|c" into
    // three words.
    Build(lexicon, {"porte-monnaie 12\x80 a*b|c", "", "  ;  "});
    std::vector<std::string> words;
    for (int n = 0; n < lexicon.WordCount(); n++)
        words.push_back(Text(lexicon, n));
    EXPECT_EQ(words, (std::vector<std::string>{"porte", "monnaie", "a", "b", "c"}));
    EXPECT_EQ(lexicon.ignoredTokenCount, 1) << "the amount with its euro sign is one word with a digit";
    // The empty answer and the one made only of blanks and a semicolon both count as empty.
    EXPECT_EQ(lexicon.emptyAnswerCount, 2);
}

TEST_F(TextLexiconTest, HashReadsTheComparisonWeightsOfSixteenCharacters)
{
    // No build comes before the hashing here, so the lexicon is prepared by an explicit Reset.
    lexicon.Reset();
    EXPECT_EQ(lexicon.HashWord("cd"), 3399u);
    EXPECT_EQ(lexicon.HashWord("r\xE9"
                               "el"),
              154632u);
    EXPECT_EQ(lexicon.HashWord("R\xC9"
                               "EL"),
              154632u)
        << "folded forms share their slot";
    // The first sixteen letters, a to p, are the same and the three capitals after them are not
    // read. Equal hashes therefore do not prove equal words.
    EXPECT_EQ(lexicon.HashWord("abcdefghijklmnopXYZ"), lexicon.HashWord("abcdefghijklmnop"));
}

TEST_F(TextLexiconTest, PoolsOpenEveryThreeHundredWordsAndLongRunsAreCut)
{
    std::string answer;
    // w0 to w299 fill the first pool; w300, the 301st word, opens the next one at offset 0.
    for (int i = 0; i < 301; i++)
        answer += "w" + std::to_string(i) + " ";
    answer += std::string(700, 'x');
    Build(lexicon, {answer});
    ASSERT_EQ(lexicon.WordCount(), 302);
    EXPECT_EQ(lexicon.words[299].textPool, 0);
    EXPECT_EQ(lexicon.words[300].textPool, 1);
    EXPECT_EQ(lexicon.words[300].textOffset, 0);
    // "w300" takes four bytes and its TAB one, so the next text starts at offset 5.
    EXPECT_EQ(lexicon.words[301].textOffset, lexicon.words[300].wordLength + 1);
    // Of the 700 letters 511 are kept. The other 189 do not become a further word: the tokens are
    // 301 + 1 = 302.
    EXPECT_EQ(lexicon.words[301].wordLength, 511);
    EXPECT_EQ(lexicon.tokenCount, 302);
}

TEST_F(TextLexiconTest, FindWordReportsFormsRootsDeletionsAndAbsence)
{
    Build(lexicon, {"chat chats chien"});
    lexicon.Sort(1);
    lexicon.SetMarked(0, true);
    lexicon.SetMarked(1, true);
    lexicon.GroupMarkedWords("les chats");
    // The group head takes the place of its two members in the list, next to chien.
    EXPECT_EQ(lexicon.listedCount, 2);
    int form = -1;
    // The result is the group's root, while form receives the number of the word as it was
    // spelled.
    EXPECT_EQ(lexicon.FindWord("chats", &form), lexicon.words[1].groupHead);
    EXPECT_EQ(form, 1);
    const int head = lexicon.words[1].groupHead;
    EXPECT_EQ(lexicon.words[static_cast<std::size_t>(head)].groupLabel, "#les_chats");
    EXPECT_EQ(lexicon.words[static_cast<std::size_t>(head)].occurrences, 2);
    // Two negative results must be told apart: -2 for a word the lexicon does not hold, -1 below
    // for one that was deleted.
    EXPECT_EQ(lexicon.FindWord("oiseau", &form), -2);

    // 2 is the word number of chien, not a rank in the list, which has only two entries by now.
    lexicon.SetMarked(2, true);
    lexicon.DeleteMarkedWords();
    EXPECT_EQ(lexicon.FindWord("chien", &form), -1);
    EXPECT_EQ(form, 2);
    EXPECT_EQ(lexicon.listedCount, 1);
    EXPECT_EQ(lexicon.markedCount, 0);
}

TEST_F(TextLexiconTest, SortOrdersAndGroupHeadsLastByLength)
{
    // Words are numbered in order of appearance: 0 is bb (twice), 1 is a (three times), 2 is ccc
    // and 3 is dddd (once each).
    Build(lexicon, {"bb a ccc a dddd bb a"});
    struct Case
    {
        int order;
        bool descending;
        std::vector<std::int32_t> expected;
    };
    // The direction does not turn everything round: ccc stays before dddd at equal counts in both
    // occurrence orders, and the alphabetical order runs from a to z with sortDescending set.
    // Length then puts the longest first and appearance the latest word first.
    const Case cases[] = {
        {OccurrenceOrder, true, {1, 0, 2, 3}},   {OccurrenceOrder, false, {2, 3, 0, 1}},
        {AlphabeticalOrder, true, {1, 0, 2, 3}}, {LengthOrder, true, {3, 2, 0, 1}},
        {AppearanceOrder, true, {3, 2, 1, 0}},   {WordNumberOrder, true, {0, 1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.order);
        lexicon.options.sortOrder = c.order;
        lexicon.options.sortDescending = c.descending;
        lexicon.Sort(1);
        EXPECT_EQ(lexicon.displayOrder, c.expected);
    }
    // The flag is set by hand, without grouping. The direction is still descending from the last
    // case, so as a plain word dddd, the longest, would come first.
    lexicon.words[3].isGroup = true;
    lexicon.options.sortOrder = LengthOrder;
    lexicon.Sort(1);
    EXPECT_EQ(lexicon.displayOrder.back(), 3) << "a group head sorts after the plain words";
}

TEST_F(TextLexiconTest, ObservationCountsAndRecountWithoutCreatingWords)
{
    lexicon.options.countObservations = true;
    Build(lexicon, {"le le chat", "le chien", "x"});
    // "le" comes twice in the first answer and once in the second: three occurrences, but two
    // observations.
    EXPECT_EQ(lexicon.words[0].occurrences, 3);
    EXPECT_EQ(lexicon.words[0].observationCount, 2);
    // The new counts replace the old ones: le is 1 + 2 = 3 again, in two answers. chat falls to 0
    // but keeps its record, and oiseau is passed over.
    RecountLexicon(lexicon, 2, Corpus({"le oiseau", "le le"}));
    EXPECT_EQ(lexicon.WordCount(), 4) << "a recount creates no word";
    EXPECT_EQ(lexicon.words[0].occurrences, 3);
    EXPECT_EQ(lexicon.words[0].observationCount, 2);
    EXPECT_EQ(lexicon.words[1].occurrences, 0);
}

TEST_F(TextLexiconTest, ToolWordsComeFromTheDictionaryFolded)
{
    const auto folder = testsupport::PerTestOutput("lexicon");
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "outils.dic").string();
    {
        // The block closes the stream, so the bytes are on disk before the build reads them.
        // Binary mode keeps the line ends as written.
        std::ofstream out(path, std::ios::binary);
        out << "LE la\r\n\xC0\r\ndes\r\n";
    }
    lexicon.toolWordDictionary = path;
    lexicon.options.ignoreToolWords = true;
    // The dictionary's À, once folded, matches both "à" and the plain "a".
    Build(lexicon, {"Le chat \xE0 la maison des a"});
    std::vector<std::string> words;
    for (int n = 0; n < lexicon.WordCount(); n++)
        words.push_back(Text(lexicon, n));
    EXPECT_EQ(words, (std::vector<std::string>{"chat", "maison"}));
    EXPECT_EQ(lexicon.IsToolWord(std::string(300, 'a').c_str()), 0) << "a long word is never a tool word";

    lexicon.toolWordDictionary = (folder / "absent.dic").string();
    Build(lexicon, {"le chat"});
    EXPECT_FALSE(lexicon.options.ignoreToolWords) << "an unreadable dictionary turns the filter off";
    EXPECT_EQ(lexicon.WordCount(), 2);
}

TEST_F(TextLexiconTest, EmptySelectionGivesAnEmptyLexicon)
{
    // Returning false means the observation is not selected, which differs from an empty answer:
    // none of the three is counted as empty.
    ASSERT_TRUE(BuildLexicon(lexicon, 3, [](int, std::string&) { return false; }));
    EXPECT_EQ(lexicon.WordCount(), 0);
    EXPECT_EQ(lexicon.emptyAnswerCount, 0);
    EXPECT_EQ(lexicon.DisplayText(-1), "");
    EXPECT_EQ(lexicon.DisplayText(0), "");
}

// The counts of a generated corpus against R's table() over the same tokens.
TEST_F(TextLexiconTest, CountsEqualThoseOfRTable)
{
    // The standard fixes this engine's sequence for a given seed, and taking the remainder avoids
    // the library distributions, whose results may differ between implementations. The corpus is
    // thus the same everywhere.
    std::mt19937 random(20261217);
    std::vector<std::string> vocabulary;
    for (int i = 0; i < 400; i++)
    {
        std::string word;
        // Writes i in base 26, lowest digit first: 0 gives "ma", 26 gives "mab". The 400 words all
        // differ.
        for (int k = i;; k /= 26)
        {
            word += static_cast<char>('a' + k % 26);
            if (k < 26)
                break;
        }
        vocabulary.push_back("m" + word);
    }
    std::vector<std::string> answers;
    std::string tokens;
    for (int i = 0; i < 2000; i++)
    {
        std::string answer;
        for (int k = 0; k < 12; k++)
        {
            const std::string& word = vocabulary[random() % vocabulary.size()];
            answer += word + (k % 3 == 2 ? ", " : " ");
            tokens += word + "\n";
        }
        answers.push_back(answer);
    }
    Build(lexicon, answers);

    const auto folder = testsupport::PerTestOutput("lexicon");
    std::filesystem::create_directories(folder);
    const std::string input = (folder / "tokens.txt").string();
    const std::string output = (folder / "table.txt").string();
    // The temporary stream closes at the end of the statement, so R finds the complete file.
    std::ofstream(input, std::ios::binary) << tokens;
    const std::string command = "Rscript -e 't <- table(readLines(\"" + input +
                                "\")); write.table(as.data.frame(t), \"" + output +
                                "\", row.names=FALSE, col.names=FALSE, quote=FALSE)' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "R is a test dependency";
    std::ifstream in(output);
    std::map<std::string, int> expected;
    std::string word;
    int count = 0;
    while (in >> word >> count)
        expected[word] = count;
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(lexicon.WordCount(), static_cast<int>(expected.size()));
    // The sizes already agree, and a word R did not count would read as 0 from the map, so it
    // fails here as a wrong count.
    for (int n = 0; n < lexicon.WordCount(); n++)
        EXPECT_EQ(lexicon.words[static_cast<std::size_t>(n)].occurrences, expected[Text(lexicon, n)])
            << Text(lexicon, n);
    // 2000 answers of 12 words.
    EXPECT_EQ(lexicon.tokenCount, 24000);
}

namespace
{
class CountingProgress : public PassProgress
{
public:
    void Open(const std::string& text, bool) override { caption = text; }
    // The counter grows from 0, so the result is false and the build runs on to its end.
    bool Step(int, int) override { return ++steps < 0; }
    void Close() override { closed = true; }
    std::string caption;
    int steps = 0;
    bool closed = false;
};
} // namespace

TEST_F(TextLexiconTest, TheBuildStepsTheWaitDialogForEveryObservation)
{
    CountingProgress progress;
    Service<PassProgress>::Install(&progress);
    // Observation 1 is refused by the reader but still makes a step: three steps, two occurrences.
    ASSERT_TRUE(BuildLexicon(lexicon, 3,
                             [](int i, std::string& text)
                             {
                                 text = "mot";
                                 return i != 1;
                             }));
    // The progress object is a local of this test, so the service must let go of its pointer
    // before the test returns.
    Service<PassProgress>::Install(nullptr);
    EXPECT_EQ(progress.caption, "Construction du lexique...");
    EXPECT_EQ(progress.steps, 3);
    EXPECT_TRUE(progress.closed);
    EXPECT_EQ(lexicon.words[0].occurrences, 2);
}
