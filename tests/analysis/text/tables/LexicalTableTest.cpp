/*
 * Checks the word by category table from its counts to its printed forms. A CrossCorpus holds
 * answers, criterion codes and labels; SourceOf turns it into the source that ComputeLexicalTable
 * reads, and the fixture keeps lexicon, table and settings between calls. A test that changes the
 * corpus has to call Build and then Compute, because table rows are found through the lexicon.
 * Formatting, notes and marking then read the computed table. R provides the reference for a large
 * corpus, and a plain text search does so for expression rows.
 */
#include "analysis/text/tables/LexicalTable.h"

#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/significance/Significance.h"
#include "analysis/text/verbatim/LexicalResultFile.h"
#include "analysis/text/workshop/LexicalSummary.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "tests/analysis/text/TextFixture.h"
#include "tests/support/TestOutput.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

using namespace quorin;

namespace
{

// Answers with their criterion codes; categories 1..n with labels.
struct CrossCorpus
{
    std::vector<std::string> answers;
    // Runs parallel to answers: codes[i] lists the categories of answers[i], several for a
    // multiple answer.
    std::vector<std::vector<int>> codes;
    std::vector<std::string> labels; // category 0 first
};

LexicalTableSource SourceOf(const CrossCorpus& c)
{
    LexicalTableSource s;
    s.observationCount = static_cast<int>(c.answers.size());
    // The callbacks refer to the corpus and do not copy it, so the corpus has to outlive the
    // source. A temporary corpus passed to SourceOf would leave them dangling.
    s.read = [&c](int i, std::string& text)
    {
        text = c.answers[static_cast<std::size_t>(i)];
        return true;
    };
    s.criterionCodes = [&c](int i, std::vector<int>& codes) { codes = c.codes[static_cast<std::size_t>(i)]; };
    // Category 0 has a label but is not counted here: "NR", "H" and "F" give 2. The count array
    // below keeps a place for it.
    s.categoryCount = static_cast<int>(c.labels.size()) - 1;
    s.categoryCounts.assign(c.labels.size(), 0);
    // A 0 counts as category 0 only in the first place; later it is an unused slot. {0} adds one
    // to category 0, while {2, 0} adds one to category 2 and nothing else.
    for (const auto& codes : c.codes)
        for (std::size_t k = 0; k < codes.size(); k++)
            if (k == 0 || codes[k] != 0)
                s.categoryCounts[static_cast<std::size_t>(codes[k])]++;
    s.categoryLabel = [&c](int k) { return c.labels[static_cast<std::size_t>(k)]; };
    s.criterionName = "SEX";
    return s;
}

class LexicalTableTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        // These settings are shared by the whole program, so they are set for each test; the
        // expected strings depend on the decimal point, on two decimals for ratios and one for
        // percentages.
        Display().decimalComma = false;
        CurrentSettings().ratioDecimals = 2;
        CurrentSettings().percentDecimals = 1;
        InitSignificanceThresholds();
        // The counts behind most expected values, H then F: chat 2 and 0, chien 1 and 2, oiseau 0
        // and 1. Each category holds 3 words, 6 in all.
        cross = {{"chat chien", "chat", "chien chien", "oiseau"}, {{1}, {1}, {2}, {2}}, {"NR", "H", "F"}};
        Build(cross.answers);
        Compute();
    }

    void Compute(int kind = ValuesTable)
    {
        table.tableKind = kind;
        // Cleared before each computation because tests exchange the corpus and the lexicon under
        // the same table object.
        table.countsValid = false;
        ComputeLexicalTable(table, lexicon, SourceOf(cross), settings);
    }

    // A table row is the word's display position in the lexicon, not its word number. The word
    // must be in the lexicon, since the number is used as an index without a check.
    int Row(const char* word) const { return lexicon.words[static_cast<std::size_t>(Word(word))].displayPosition; }
    double Spec(const char* word, int c) const { return table.Specificity(c, Row(word)); }
    bool Kept(const char* word, int c) const { return !table.RowExcluded(c, Row(word)); }

    std::vector<std::string> Lines(int kind)
    {
        // Computes the table again for this kind, so changes to the settings made just before the
        // call take effect. The first line returned is the header, and the rows follow with tabs
        // between cells.
        Compute(kind);
        std::vector<std::string> lines{FormatTableHeader(table, settings)};
        for (int k = 0; k < PresentedRowCount(table, lexicon, settings); k++)
            lines.push_back(FormatTableRow(table, lexicon, settings, k, true));
        return lines;
    }

    CrossCorpus cross;
    LexicalTable table;
    LexicalTableSettings settings;
};

} // namespace

TEST_F(LexicalTableTest, CountsEachWordInTheCategoriesOfItsAnswers)
{
    struct Case
    {
        const char* word;
        int h;
        int f;
    };
    for (const Case& c : {Case{"chat", 2, 0}, Case{"chien", 1, 2}, Case{"oiseau", 0, 1}})
    {
        SCOPED_TRACE(c.word);
        // Count takes the category first and the row second, and Total() is the index of the
        // column that sums the categories.
        EXPECT_EQ(table.Count(1, Row(c.word)), c.h);
        EXPECT_EQ(table.Count(2, Row(c.word)), c.f);
        EXPECT_EQ(table.Count(table.Total(), Row(c.word)), c.h + c.f);
    }
    EXPECT_TRUE(table.Excluded(0));
    EXPECT_EQ(table.activeCategoryCount, 2);
    // The total is in word occurrences, the respondents in answers: H has the three words "chat
    // chien chat" from two answers.
    EXPECT_EQ(table.CountedTotal(1), 3);
    EXPECT_EQ(table.CountedTotal(table.Total()), 6);
    EXPECT_EQ(table.respondents[1], 2);
    // Category 0 has no observation, so no column.
    EXPECT_EQ(FormatTableHeader(table, settings), "MOTS / CAT\tH\tF\tTOTAL");
}

TEST_F(LexicalTableTest, TheSpecificityIsTheObservedOverTheExpectedShare)
{
    struct Case
    {
        const char* word;
        int category;
        double value;
        const char* shown;
    };
    // "chien" has 1 of its 3 occurrences in H, and H holds 3 of the 6 words: 0.333 / 0.5 = 0.67. A
    // word found in one category alone gets the exclusive value, shown as "*", and a cell without
    // occurrences the undefined one, shown as "-".
    for (const Case& c : {Case{"chat", 1, ExclusiveSpecificity, "*"}, Case{"chat", 2, UndefinedSpecificity, "-"},
                          Case{"chien", 1, (1.0 / 3) / (3.0 / 6), "0.67"},
                          Case{"chien", 2, (2.0 / 3) / (3.0 / 6), "1.33"},
                          Case{"oiseau", 2, ExclusiveSpecificity, "*"}})
    {
        SCOPED_TRACE(std::string(c.word) + " " + std::to_string(c.category));
        EXPECT_DOUBLE_EQ(Spec(c.word, c.category), c.value);
        EXPECT_EQ(FormatSpecificity(Spec(c.word, c.category)), c.shown);
    }
    // The separator is read when the number is formatted, so the computed table needs no new run.
    Display().decimalComma = true;
    EXPECT_EQ(FormatSpecificity(Spec("chien", 1)), "0,67");
}

TEST_F(LexicalTableTest, TheThresholdKeepsPositiveOrNegativeSpecificities)
{
    struct Case
    {
        int options;
        bool chienH;
        bool chienF;
    };
    const int threshold = UseSpecificityThreshold;
    // "chien" has 0.67 in H, a negative specificity, and 1.33 in F, a positive one; both are
    // beyond the level of 1.2 in their own direction. The last case leaves the threshold off, and
    // then KeepPositive alone does not remove the negative cell.
    for (const Case& c : {Case{threshold | KeepPositive, false, true}, Case{threshold | KeepPositive | KeepNegative, true, true},
                          Case{threshold | KeepNegative, true, false}, Case{KeepPositive, true, true}})
    {
        SCOPED_TRACE(c.options);
        // Both Keep bits are cleared from the base options first, since the cases must decide them
        // alone.
        settings.options = (0x191D & ~(KeepPositive | KeepNegative)) | c.options;
        Compute();
        EXPECT_EQ(Kept("chien", 1), c.chienH);
        EXPECT_EQ(Kept("chien", 2), c.chienF);
        // Exclusive: 320 passes the threshold as a positive index.
        EXPECT_EQ(Kept("chat", 1), (c.options & KeepPositive) != 0);
    }
    // The test weighs 0.5 and 2.0 alike, and strictly above the level.
    EXPECT_TRUE(PassesSpecificityThreshold(0.5));
    // 0.5 is weighed as 1 / 0.5 = 2. The bounds 1.2 and 1 / 1.2 are refused, and so is 0, which
    // has no inverse.
    EXPECT_TRUE(PassesSpecificityThreshold(2.0));
    EXPECT_FALSE(PassesSpecificityThreshold(1.2));
    EXPECT_FALSE(PassesSpecificityThreshold(1 / 1.2));
    EXPECT_FALSE(PassesSpecificityThreshold(0.0));
}

TEST_F(LexicalTableTest, SpecificWordsListsEachCategoryInItsOrder)
{
    // With these options a sign precedes each word: "*" for exclusive, "+" for above the expected
    // share, "-" for below it.
    settings.options = (0x191D & ~ShowValue) | UseSpecificityThreshold | KeepNegative;
    // Order 0: the larger count first; the negative word carries its sign.
    EXPECT_EQ(Lines(SpecificWordsList), (std::vector<std::string>{"H\tNb.\tF\tNb.", "*chat\t  2 \t+chien\t  2 ",
                                                                  "-chien\t  1 \t*oiseau\t  1 "}));
    // Order 1 ranks by specificity. In F "oiseau" now comes before "chien" although it occurs once
    // against twice, because an exclusive word outranks 1.33.
    settings.specificWordsOrder = 1;
    settings.options |= ShowValue;
    EXPECT_EQ(Lines(SpecificWordsList), (std::vector<std::string>{"H\tNb.\tF\tNb.", "*chat\t  2 (*)\t*oiseau\t  1 (*)",
                                                                  "-chien\t  1 (0.67)\t+chien\t  2 (1.33)"}));
    // A larger index ranks first: 2.0 before 0.5, though both pass alike.
    settings.options = 0x191D;
    Compute(SpecificWordsList);
    // SortedRow gives the table row at a rank within a category. The third rank of F falls to
    // "chat", which does not occur there and is therefore excluded.
    EXPECT_EQ(table.SortedRow(2, 0), Row("oiseau"));
    EXPECT_EQ(table.SortedRow(2, 1), Row("chien"));
    EXPECT_TRUE(table.RowExcluded(2, table.SortedRow(2, 2)));
}

TEST_F(LexicalTableTest, SpecificWordsLeaveExcludedCellsBlankAndStopAtTheLimit)
{
    // Without exclusive words "chat" and "oiseau" drop out, and "chien" is the one word left in
    // both categories.
    settings.options = (0x191D & ~IncludeExclusiveWords) | LimitWordsPerCategory;
    settings.wordsPerCategory = 1;
    EXPECT_EQ(Lines(SpecificWordsList), (std::vector<std::string>{"H\tNb.\tF\tNb.", "chien\t  1 (0.67)\tchien\t  2 (1.33)"}));
    // "chien" is the only word found in both categories, so removing the words common to all
    // leaves just the exclusive ones.
    settings.options = 0x191D & ~IncludeWordsCommonToAll;
    EXPECT_EQ(Lines(SpecificWordsList), (std::vector<std::string>{"H\tNb.\tF\tNb.", "chat\t  2 (*)\toiseau\t  1 (*)"}));
    // With no option set no cell is kept, and the list has no rows at all, not even blank ones.
    settings.options = 0;
    Compute(SpecificWordsList);
    EXPECT_EQ(PresentedRowCount(table, lexicon, settings), 0);
    EXPECT_EQ(ShownWordCount(table), 0);
}

TEST_F(LexicalTableTest, ValuesTableShowsEachKindWithItsTotals)
{
    struct Case
    {
        int kind;
        std::vector<std::string> lines;
    };
    // Row percentages divide by the word's total: chien in H is 1 / 3 = 33.3. Column percentages
    // divide by the category's words, so chat in H is 2 / 3 = 66.7 and the last column gives the
    // share of the whole corpus, 3 / 6 = 50.0 for chien. The specificity table has no TOTAL row.
    const std::vector<Case> cases = {
        {CountValues, {"MOTS / CAT\tH\tF\tTOTAL", "chien\t   1\t   2\t3", "chat\t   2\t   0\t2", "oiseau\t   0\t   1\t1",
                       "TOTAL\t   3\t   3\t6"}},
        {RowPercentValues, {"MOTS / CAT\tH\tF\tTOTAL", "chien\t33.3\t66.7\t100", "chat\t100.0\t0.0\t100",
                            "oiseau\t0.0\t100.0\t100", "TOTAL\t50.0\t50.0\t100"}},
        {ColumnPercentValues, {"MOTS / CAT\tH\tF\tTOTAL", "chien\t33.3\t66.7\t50.0", "chat\t66.7\t0.0\t33.3",
                               "oiseau\t0.0\t33.3\t16.7", "TOTAL\t100.0\t100.0\t100.0"}},
        {SpecificityValues, {"MOTS / CAT\tH\tF\tTOTAL", "chien\t0.67\t1.33\t1", "chat\t*\t-\t1", "oiseau\t-\t*\t1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        settings.valueKind = c.kind;
        EXPECT_EQ(Lines(ValuesTable), c.lines);
    }
    // The padded form: 24 characters for the word, 10 for each value.
    settings.valueKind = CountValues;
    const std::string padded = "chien" + std::string(19, ' ') + "   1" + std::string(6, ' ') + "   2" + std::string(6, ' ') +
                               "3" + std::string(9, ' ');
    EXPECT_EQ(FormatTableRow(table, lexicon, settings, 0, false), padded);
}

TEST_F(LexicalTableTest, TheResultTextOfTheTableEndsWithABlankLine)
{
    Compute(ValuesTable);
    // The blank line at the end holds one space, so the text closes with a space and \r\n after
    // the last row.
    EXPECT_EQ(LexicalTableResultText(table, lexicon, settings, "AVIS"),
              FrenchText("'AVIS' x 'SEX' : Tableau lexical croisé\r\n\r\nMOTS / CAT\tH\tF\tTOTAL\r\nchien\t   1\t   2\t3\r\n"
                         "chat\t   2\t   0\t2\r\noiseau\t   0\t   1\t1\r\nTOTAL\t   3\t   3\t6\r\n \r\n"));
    Compute(SpecificWordsList);
    EXPECT_EQ(LexicalTableResultText(table, lexicon, settings, "AVIS").substr(0, 28), FrenchText("'AVIS' x 'SEX' : Liste des m"));
}

// The summary by category ("Bilan par catégorie") is presented through the
// table's rows as the other kinds: a blank title over the labels, blank
// lines as one blank cell (an empty line would make no list row), the
// intersection and overlap blocks last.
TEST_F(LexicalTableTest, TheCategorySummaryIsPresentedByTheTableRows)
{
    Compute(CategorySummary);
    // The summary needs its own step after the table: it takes the number of observations in each
    // category and the 4 answers in all, which appear as 2, 2 and 4 in the first row.
    ComputeCategorySummary(table, lexicon, SourceOf(cross).categoryCounts, 4);
    const std::vector<std::string> lines = Lines(CategorySummary);
    ASSERT_EQ(lines.size(), 1u + SummaryRowOrder(table).size());
    EXPECT_EQ(lines[0], " \tH\tF\tEnsemble");
    EXPECT_EQ(lines[1], FrenchText("Effectif de la catégorie") + "\t2\t2\t4");
    EXPECT_EQ(lines[3], FrenchText("Nombre total de mots") + "\t3\t3\t6");
    // "chat" leads in H with 2, "chien" in F with 2 and in the whole corpus with 3.
    EXPECT_EQ(lines[4], FrenchText("Mot le plus fréquent") + "\tchat\tchien\tchien");
    EXPECT_EQ(lines[6], " ");
    EXPECT_EQ(lines[12], FrenchText("Pourcentage du corpus") + "\t50.0%\t50.0%\t - ");
    // Intersection: H and F share one word (chien).
    const auto intersection = std::find(lines.begin(), lines.end(), FrenchText("    'H'") + "\t*\t1\t-");
    // The row is looked up by its full text because the number of lines before the block is not
    // fixed here. A category crossed with itself shows "*", and the last column shows "-".
    EXPECT_NE(intersection, lines.end());
    EXPECT_EQ(lines.back().substr(0, 7), "    'F'");
    // The result text of the window and the transfer.
    const std::string text = LexicalTableResultText(table, lexicon, settings, "AVIS");
    EXPECT_EQ(text.substr(0, 55), FrenchText("'AVIS' x 'SEX' : Bilan pour chaque modalité\r\n\r\n \tH\tF\tEnsemble").substr(0, 55));
    EXPECT_EQ(text.substr(text.size() - 5), "\r\n \r\n");
}

TEST_F(LexicalTableTest, TheNotesDescribeTheTableAndItsFilters)
{
    // The frequency threshold is left at its default of 5. The commonest word occurs 3 times, so
    // the notes report 0 words, and each active filter adds its own sentence.
    settings.options = (0x191D & ~IncludeExclusiveWords) | UseSpecificityThreshold | UseFrequencyThreshold | LimitWordsPerCategory;
    settings.specificWordsOrder = 1;
    Compute(SpecificWordsList);
    EXPECT_EQ(LexicalTableNotes(table, settings),
              FrenchText("Le tableau donne les mots les plus caractéristiques pour chaque modalité de SEX.\r\n"
                         "0 mots sont cités.\r\n"
                         "Les mots exclusifs d'une modalité n'apparaissent pas.\r\n"
                         "Les mots dont la spécificité est inférieure au seuil de 1.20 n'apparaissent pas.\r\n"
                         "Les mots dont la fréquence est inférieure à 5 (pour l'ensemble des catégories) n'apparaissent pas.\r\n"
                         "Seuls les 20 premiers mots apparaissent pour chaque catégorie.\r\n"
                         "Les mots sont classés par spécificité décroissante."));
    // Back to the default settings: the filter sentences disappear and the three words of the
    // corpus are counted.
    settings = LexicalTableSettings{};
    Compute(ValuesTable);
    EXPECT_EQ(LexicalTableNotes(table, settings),
              FrenchText("Le tableau donne le nombre d'occurrences pour chaque mot et chaque modalité de SEX.\r\n3 mots sont cités."));
}

TEST_F(LexicalTableTest, FrequencyThresholdScopesAndSpreadRules)
{
    // Three categories: "a" in all three (2, 2, 1), "b" in two (3, 3), "c" in one (6).
    cross = {{"a a b b b c c c c c c", "a a b b b", "a"}, {{1}, {2}, {3}}, {"NR", "X", "Y", "Z"}};
    Build(cross.answers);
    struct Case
    {
        int options;
        int scope;
        bool a, b, c;
    };
    const int f = 0x191D | UseFrequencyThreshold;
    // With a threshold of 3, scope 2 looks at the word's total: 5, 6 and 6 all pass. Scope 1 asks
    // for 3 in at least one category, which "a" misses with 2, 2 and 1. Under scope 0 none passes,
    // as no word reaches 3 in all three categories. The last two cases drop "b", found in two of
    // the three categories, and then "a", found in all.
    for (const Case& k : {Case{f, 2, true, true, true}, Case{f, 1, false, true, true}, Case{f, 0, false, false, false},
                          Case{0x191D & ~IncludeWordsCommonToSome, 2, true, false, true},
                          Case{0x191D & ~IncludeWordsCommonToAll, 2, false, true, true}})
    {
        SCOPED_TRACE(std::to_string(k.options) + " scope " + std::to_string(k.scope));
        settings.options = k.options;
        settings.frequencyThreshold = 3;
        settings.frequencyThresholdScope = k.scope;
        Compute();
        // A word counts as kept when at least one category keeps it; the expected flags are about
        // the word and not about a single cell.
        auto anywhere = [&](const char* w)
        {
            for (int c = 1; c <= 3; c++)
                if (Kept(w, c))
                    return true;
            return false;
        };
        EXPECT_EQ(anywhere("a"), k.a);
        EXPECT_EQ(anywhere("b"), k.b);
        EXPECT_EQ(anywhere("c"), k.c);
    }
}

TEST_F(LexicalTableTest, AMultipleAnswerCountsInEveryCategoryChosen)
{
    cross = {{"chat", "chien"}, {{1, 2}, {2, 0}}, {"NR", "H", "F"}};
    Build(cross.answers);
    Compute();
    EXPECT_EQ(table.Count(1, Row("chat")), 1);
    EXPECT_EQ(table.Count(2, Row("chat")), 1);
    // The word was written once but the total is 2: the total column adds the categories, so a
    // multiple answer weighs once for each category it chose.
    EXPECT_EQ(table.Count(table.Total(), Row("chat")), 2);
    // The later 0 is an empty slot, not the non-response.
    EXPECT_EQ(table.Count(0, Row("chien")), 0);
    EXPECT_EQ(table.Count(2, Row("chien")), 1);
}

TEST_F(LexicalTableTest, TheMarkedWordsOnlyTakeEffectFromThreeMarks)
{
    settings.options = 0x191D | MarkedWordsOnly;
    // Two marks are too few: the option is set, yet the table ignores it and "oiseau" stays.
    Mark("chat");
    Mark("chien");
    Compute();
    EXPECT_FALSE(table.markedOnly);
    EXPECT_TRUE(Kept("oiseau", 2));
    cross = {{"chat chien", "chat", "chien chien oiseau", "oiseau poisson"}, {{1}, {1}, {2}, {2}}, {"NR", "H", "F"}};
    // The new corpus brings a new lexicon, so the words have to be marked again after Build; marks
    // set before it would belong to the old words.
    Build(cross.answers);
    Mark("chat");
    Mark("chien");
    Mark("oiseau");
    Compute();
    EXPECT_TRUE(table.markedOnly);
    EXPECT_FALSE(Kept("poisson", 2));
    EXPECT_EQ(table.CountedTotal(2), 4); // chien 2, oiseau 2; poisson not counted
    // OccurrenceTotal also includes the words left out of the table: the 4 counted occurrences and
    // one "poisson".
    EXPECT_EQ(table.OccurrenceTotal(2), 5);
}

TEST_F(LexicalTableTest, TheCharacteristicScoreAddsTheSpecificitiesOfItsWords)
{
    // chat/H is exclusive (3.0), chien/H 0.667: sum 3.667 over 2 additions of 2 roots.
    struct Case
    {
        int method;
        double score;
    };
    // An exclusive word enters the sum as 3.0 and not as the large value that stands for it in the
    // table.
    const double sum = 3.0 + 2.0 / 3;
    // Method 0 is the plain sum, 3.667; 1 divides it by the two words, 1.833; 2 multiplies the sum
    // by √2, 5.185; 3 does both, 2.593.
    for (const Case& c : {Case{0, sum}, Case{1, sum / 2}, Case{2, sum * std::sqrt(2.0)}, Case{3, sum / 2 * std::sqrt(2.0)}})
    {
        SCOPED_TRACE(c.method);
        EXPECT_NEAR(CharacteristicAnswerScore(table, lexicon, "chat chien", {1}, c.method), c.score, 1e-12);
    }
    EXPECT_EQ(CharacteristicAnswerScore(table, lexicon, "chat", {2}, 0), 0); // chat is excluded for F (321)
    // "rien" is not in the corpus: an answer without a known word scores 0 and is no error.
    EXPECT_EQ(CharacteristicAnswerScore(table, lexicon, "rien", {1}, 0), 0);
}

// With one word a category, H shows "chat" and F "chien": the notes count
// those two, and marking the shown words marks them and not "oiseau", which
// the table would show without the limit.
TEST_F(LexicalTableTest, WithTheWordsPerCategoryLimitedTheCountAndTheMarksAreTheShownWords)
{
    settings.options = 0x191D | LimitWordsPerCategory;
    settings.wordsPerCategory = 1;
    EXPECT_EQ(Lines(SpecificWordsList), (std::vector<std::string>{"H\tNb.\tF\tNb.", "chat\t  2 (*)\tchien\t  2 (1.33)"}));
    EXPECT_NE(LexicalTableNotes(table, settings).find(FrenchText("\r\n2 mots sont cités.\r\n")), std::string::npos)
        << LexicalTableNotes(table, settings);
    // -1 stands for all categories, where a category number would mark the words of that one
    // alone.
    EXPECT_TRUE(MarkShownWordsInLexicon(table, lexicon, settings, -1));
    EXPECT_EQ(lexicon.markedCount, 2);
    for (const char* word : {"chat", "chien"})
        EXPECT_TRUE(lexicon.words[static_cast<std::size_t>(Word(word))].marked) << word;
    EXPECT_FALSE(lexicon.words[static_cast<std::size_t>(Word("oiseau"))].marked);
}

TEST_F(LexicalTableTest, MarkingTheShownWordsOfOneCategory)
{
    // "chien" goes out as common to both categories, which leaves "chat" shown for H and "oiseau"
    // for F.
    settings.options = 0x191D & ~IncludeWordsCommonToAll;
    Compute(SpecificWordsList);
    EXPECT_TRUE(MarkShownWordsInLexicon(table, lexicon, settings, 2));
    EXPECT_EQ(lexicon.markedCount, 1);
    EXPECT_TRUE(lexicon.words[static_cast<std::size_t>(Word("oiseau"))].marked);
    // "oiseau" is already marked from the call before. Marking it again does not count twice, so
    // the total rises from 1 to 2 with "chat".
    EXPECT_TRUE(MarkShownWordsInLexicon(table, lexicon, settings, -1));
    EXPECT_EQ(lexicon.markedCount, 2);
}

// The benchmark's survey: 100,000 answers of 12 words from 20,000, and a
// criterion of 5 categories; R counts the word x category table from the
// same answers file and computes every ratio.
TEST_F(LexicalTableTest, EverySpecificityMatchesRonALargeSurvey)
{
    std::vector<std::string> vocabulary;
    for (int i = 0; i < 20000; i++)
    {
        std::string word = "m";
        // Writes i in base 26 with letters, lowest digit first: 0 gives "ma", 26 gives "mab", 27
        // gives "mbb". Each number has its own spelling, so the 20,000 words are distinct, and
        // with letters alone the lexicon and R split the answers alike.
        for (int k = i;; k /= 26)
        {
            word += static_cast<char>('a' + k % 26);
            if (k < 26)
                break;
        }
        vocabulary.push_back(word);
    }
    // Fixed seeds make the same survey on each run. The draws are reduced with % because the
    // standard leaves the results of its distributions to each library, while the generator's own
    // numbers are specified.
    std::mt19937 random(20261217);
    std::mt19937 categories(5);
    cross = {{}, {}, {"NR", "c1", "c2", "c3", "c4", "c5"}};
    const auto folder = testsupport::PerTestOutput("lexicaltable");
    std::filesystem::create_directories(folder);
    const std::string input = (folder / "answers.txt").string();
    const std::string output = (folder / "ratios.txt").string();
    {
        // The stream lives in its own block, so the file is closed and complete before R opens it.
        std::ofstream file(input, std::ios::binary);
        for (int i = 0; i < 100000; i++)
        {
            std::string answer;
            for (int k = 0; k < 12; k++)
                answer += vocabulary[random() % vocabulary.size()] + " ";
            const int c = static_cast<int>(categories() % 5) + 1;
            cross.answers.push_back(answer);
            cross.codes.push_back({c});
            file << c << "\t" << answer << "\n";
        }
    }
    Build(cross.answers);
    Compute();
    const std::string script = (folder / "ratios.R").string();
    // R divides each word's share in a category by that category's share of all words, the same
    // ratio as in the small test. Cells that are empty or hold all of a word's occurrences are
    // left out, since the table has special values for them. Seventeen digits let the doubles come
    // back unchanged. The temporary stream closes the script at the end of this statement, before
    // Rscript runs.
    std::ofstream(script) << "d <- read.delim('" << input << "', header=FALSE, colClasses='character')\n"
                          << "w <- strsplit(trimws(d$V2), ' +')\n"
                          << "t <- table(unlist(w), rep(d$V1, lengths(w)))\n"
                          << "r <- (t / rowSums(t)) / matrix(colSums(t) / sum(t), nrow(t), ncol(t), byrow=TRUE)\n"
                          << "o <- as.data.frame(as.table(r)); o$n <- as.vector(t)\n"
                          << "o <- o[o$n > 0 & o$n < rowSums(t)[as.character(o$Var1)], 1:3]\n"
                          << "write.table(format(o, digits=17), '" << output
                          << "', row.names=FALSE, col.names=FALSE, quote=FALSE)\n";
    ASSERT_EQ(std::system(("Rscript " + script + " > /dev/null 2>&1").c_str()), 0) << "R is a test dependency";
    std::ifstream in(output);
    std::string word;
    int category = 0;
    double ratio = 0;
    int compared = 0;
    // Holds the cells that R listed, by row and category, so that the loop at the end can examine
    // the ones it left out.
    std::map<std::pair<int, int>, bool> seen;
    while (in >> word >> category >> ratio)
    {
        // Word gives a negative number for an unknown word, and Row would index with it, so this
        // has to be an assertion that stops the test.
        ASSERT_GE(Word(word.c_str()), 0) << word;
        ASSERT_NEAR(Spec(word.c_str(), category), ratio, 1e-12) << word << " " << category;
        seen[{Row(word.c_str()), category}] = true;
        compared++;
    }
    // 1,200,000 words over 20,000 × 5 cells make 12 a cell on average, so very few are empty. The
    // lower bound also catches an output file that was cut short or could not be read.
    EXPECT_GE(compared, 99000); // nearly every one of the 100,000 cells
    // Every other cell is exclusive or undefined.
    for (int r = 0; r < table.rowCount; r++)
        for (int c = 1; c <= 5; c++)
            if (!seen.count({r, c}))
            {
                const double v = table.Specificity(c, r);
                ASSERT_TRUE(v == ExclusiveSpecificity || v == UndefinedSpecificity) << r << " " << c << " " << v;
                // The exclusive value must appear exactly where the category holds all occurrences
                // of the word; any other cell missing from R's list has to be undefined.
                ASSERT_EQ(v == ExclusiveSpecificity, table.Count(c, r) == table.Count(table.Total(), r)) << r;
            }
}

namespace
{

// Whole-word occurrences of each '='-variant of a phrase in an answer of plain words.
int NaiveExpressionCount(const std::string& answer, const std::string& expression)
{
    int count = 0;
    // Spaces at both ends let a phrase at the start or end of the answer match as whole words too,
    // so "chat" is found in "un chat" but not in "chats".
    const std::string text = " " + answer + " ";
    std::size_t from = 0;
    while (from <= expression.size())
    {
        std::size_t end = expression.find('=', from);
        if (end == std::string::npos)
            end = expression.size();
        const std::string variant = " " + expression.substr(from, end - from) + " ";
        // The next search starts on the closing space of the match, which may also open the next
        // one: "chat chat" counts 2. Starting after it would miss the second.
        for (std::size_t at = text.find(variant); at != std::string::npos; at = text.find(variant, at + variant.size() - 1))
            count++;
        // After the last variant this passes the end of the expression by one, which ends the
        // loop.
        from = end + 1;
    }
    return count;
}

} // namespace

// Expression rows: each expression counted as often as it occurs (any of its
// variants) in the categories of its answers, a multiple answer in each one.
TEST_F(LexicalTableTest, ExpressionRowsCountEachExpressionInTheCategoriesOfItsAnswers)
{
    cross = {{"le petit chat dort", "le petit chat et le petit chien", "un gros chien", "le petit chien dort"},
             {{1}, {1}, {2}, {1, 2}},
             {"NR", "H", "F"}};
    Build(cross.answers);
    LexicalTableSource source = SourceOf(cross);
    // The first expression carries a count as a line of a segment list does; the row is expected
    // under "le petit" alone. The second has two variants that share one row.
    source.expressions = {"le petit : 4", "gros chien=petit chien", "chat"};
    table.rowsAreWords = false;
    table.tableKind = ValuesTable;
    // Compute is not used because it makes its own source, which would have no expressions.
    table.countsValid = false;
    ComputeLexicalTable(table, lexicon, source, settings);
    ASSERT_EQ(table.rowCount, 3);
    const std::vector<std::string> phrases = {"le petit", "gros chien=petit chien", "chat"};
    for (int r = 0; r < 3; r++)
    {
        SCOPED_TRACE(phrases[static_cast<std::size_t>(r)]);
        int total = 0;
        for (int c = 1; c <= 2; c++)
        {
            int expected = 0;
            // An answer adds its count once for each of its codes, so the last answer, with codes
            // 1 and 2, adds to both columns.
            for (std::size_t i = 0; i < cross.answers.size(); i++)
                for (const int code : cross.codes[i])
                    expected += code == c ? NaiveExpressionCount(cross.answers[i], phrases[static_cast<std::size_t>(r)]) : 0;
            EXPECT_EQ(table.Count(c, r), expected) << "category " << c;
            total += expected;
        }
        EXPECT_EQ(table.Count(table.Total(), r), total);
    }
    EXPECT_EQ(table.respondents[1], 3) << "every answer of H holds an expression";
    std::vector<std::string> lines{FormatTableHeader(table, settings)};
    for (int k = 0; k < PresentedRowCount(table, lexicon, settings); k++)
        lines.push_back(FormatTableRow(table, lexicon, settings, k, true));
    // "le petit" occurs once in the first answer, twice in the second and once in the last: 4 for
    // H, and 1 for F from the last answer alone. The two variants of the second expression add up
    // to 2 and 2.
    EXPECT_EQ(lines, (std::vector<std::string>{"MOTS / CAT\tH\tF\tTOTAL", "le petit\t   4\t   1\t5",
                                               "gros chien=petit chien\t   2\t   2\t4", "chat\t   2\t   0\t2",
                                               "TOTAL\t   8\t   3\t11"}));
    EXPECT_EQ(ShownWordCount(table), 3);
    // 4 of 5 occurrences are in H, hence 80.0; as before, the value kind can change without a new
    // computation.
    settings.valueKind = RowPercentValues;
    EXPECT_EQ(FormatTableRow(table, lexicon, settings, 0, true), "le petit\t80.0\t20.0\t100");
    // No expression's specific words are marked in the lexicon.
    EXPECT_FALSE(MarkShownWordsInLexicon(table, lexicon, settings, -1));
}
