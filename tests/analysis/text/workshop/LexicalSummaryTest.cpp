/*
 * Checks the summary and index figures computed from small French answer sets by comparing
 * formatted text with counts that can be done by hand. LexicalSummaryTest builds a lexicon, then a
 * lexical table, then the category summary, in that order, and its tests read rows from the
 * result. The word index tests rebuild the lexicon with answers of their own, call BuildWordIndex
 * and look at the lines it leaves in TheWordIndex(). A progress object installed as a service
 * stands in for the wait dialog.
 */
#include "analysis/document/PassProgress.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/significance/Significance.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/workshop/LexicalSummary.h"
#include "analysis/text/workshop/WordIndex.h"
#include "core/Service.h"
#include "tests/analysis/text/TextFixture.h"

using namespace quorin;

namespace
{

class LexicalSummaryTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        Display().decimalComma = false;
        CurrentSettings().ratioDecimals = 2;
        InitSignificanceThresholds();
        // Both categories end up with three words: H (code 1) has chat twice and chien once, F
        // (code 2) has chien twice and oiseau once. The expected percentages below are thirds for
        // that reason.
        answers = {"chat chien", "chat", "chien chien", "oiseau"};
        codes = {{1}, {1}, {2}, {2}};
        Build(answers);
        LexicalTableSource s;
        s.observationCount = 4;
        s.read = Corpus(answers);
        s.criterionCodes = [this](int i, std::vector<int>& c) { c = codes[static_cast<std::size_t>(i)]; };
        s.categoryCount = 2;
        // Indexed by category code, so entry 0 belongs to the "NR" label and the two real
        // categories start at 1.
        s.categoryCounts = {0, 2, 2};
        const std::vector<std::string> labels = {"NR", "H", "F"};
        // The labels are captured by copy, while criterionCodes reads the codes member through
        // this.
        s.categoryLabel = [labels](int k) { return labels[static_cast<std::size_t>(k)]; };
        s.criterionName = "SEX";
        table.tableKind = CategorySummary;
        ComputeLexicalTable(table, lexicon, s, settings);
        ComputeCategorySummary(table, lexicon, s.categoryCounts, 4);
    }
    std::vector<std::string> Cells(int row)
    {
        std::vector<std::string> cells = SplitSkippingEmptyKeep(FormatSummaryRow(table, lexicon, row));
        return cells;
    }
    // Cuts at tabs and keeps empty cells, so a line with n tabs gives n + 1 cells. The header row
    // needs this, as its first cell is empty.
    static std::vector<std::string> SplitSkippingEmptyKeep(const std::string& line)
    {
        std::vector<std::string> cells;
        std::size_t from = 0;
        for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from))
        {
            cells.push_back(line.substr(from, tab - from));
            from = tab + 1;
        }
        cells.push_back(line.substr(from));
        return cells;
    }
    std::vector<std::string> answers;
    std::vector<std::vector<int>> codes;
    LexicalTable table;
    LexicalTableSettings settings;
};

} // namespace

TEST_F(LexicalSummaryTest, EveryWordOfBothCategoriesIsCommon)
{
    EXPECT_EQ(TheCategorySummary().commonWordCount, 1) << "chien";
    EXPECT_EQ(GetSummaryRowLabel(table, 11), "Poids des 1 mots communs");
    EXPECT_EQ(Cells(SummaryHeaderRow), (std::vector<std::string>{"", "H", "F", "Ensemble"}));
    struct Case
    {
        int row;
        std::vector<std::string> cells;
    };
    // Chien is the one word used on both sides: 1 of 3 in H is 33.3%, 2 of 3 in F is 66.7%. A \xE9
    // escape takes in any hex digits after it, which works here because g, q and r are not hex
    // digits.
    const Case cases[] = {
        {0, {"Effectif de la cat\xE9gorie", "2", "2", "4"}},
        {2, {"Nombre total de mots", "3", "3", "6"}},
        {3, {"Mot le plus fr\xE9quent", "chat", "chien", "chien"}},
        {6, {"Nombre de mots diff\xE9rents", "2", "2", "3"}},
        {9, {"Pourcentage du corpus", "50.0%", "50.0%", " - "}},
        {11, {"Poids des 1 mots communs", "33.3%", "66.7%", " - "}},
        {12, {"Nombre de mots exclusifs", "1", "1", " - "}},
        {13, {"Poids des mots exclusifs", "66.7%", "33.3%", " - "}},
        {SummaryIntersectionRows + 1, {"    'H'", "*", "1", "-"}},
        {SummaryOverlapRows + 1, {"    'H'", "*", "66.7%", "-"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Cells(c.row), c.cells);
    }
    // Covers row 10 too, which the table above leaves out.
    for (int row = 9; row <= 13; row++)
        EXPECT_EQ(Cells(row).back(), " - ") << row;
}

TEST_F(LexicalSummaryTest, TheLexiconFiguresAreOneLineEach)
{
    const std::string text = LexiconFiguresText(lexicon, 4);
    // The label is padded to 30 characters; with the tab, the value and the line end that makes
    // 39.
    EXPECT_EQ(text.substr(0, 39), "Nombre d'observations         \t   : 4\r\n");
    EXPECT_NE(text.find("Mot le plus fr\xE9quent          \t   : "), std::string::npos);
}

class WordIndexTest : public TextFixture
{
};

TEST_F(WordIndexTest, LinesListTheObservationsOfEachWordAndStopAtTheirSize)
{
    Build({"chat chat chien", "oiseau", "le chat"});
    BuildWordIndex(lexicon, 3, Corpus(corpus), false);
    // 100 bytes plus one for each observation: 103 here, 1100 for the thousand answers below.
    EXPECT_EQ(TheWordIndex().lineSize, 103);
    std::vector<std::string> lines = WordIndexLines();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"chat           1 3 ", "chien          1 ", "le             3 ",
                                                "oiseau         2 "}));

    // Listing 1000 numbers takes nearly 3,900 characters, far more than the line holds, so the cut
    // is certain to happen.
    std::vector<std::string> many(1000, "mot");
    Build(many);
    BuildWordIndex(lexicon, 1000, Corpus(corpus), false);
    const std::string line = GetIndexLine(0);
    ASSERT_EQ(TheWordIndex().lineSize, 1100);
    EXPECT_EQ(line.substr(line.size() - 3), "...");
    EXPECT_LE(static_cast<int>(line.size()), 1100 - 1);
    EXPECT_EQ(line.find("999 "), std::string::npos) << "no number after the dots";
}

namespace
{
class StoppingProgress : public quorin::PassProgress
{
public:
    void Open(const std::string& text, bool canStop) override
    {
        caption = text;
        stoppable = canStop;
    }
    // Counts its own calls and ignores the position passed in; the default of 1000 lets the
    // four-answer build run to its end.
    bool Step(int, int) override { return ++steps >= stopAt; }
    void Close() override { closed = true; }
    std::string caption;
    bool stoppable = false;
    int steps = 0;
    int stopAt = 1000;
    bool closed = false;
};
} // namespace

TEST_F(WordIndexTest, TheIndexIsBuiltUnderItsWaitDialogAndEscapeKeepsWhatWasBuilt)
{
    Build({"chat", "chat", "chat", "chat"});
    struct Case
    {
        int stopAt;
        const char* line;
        int steps;
    };
    // A stop asked for at the second step still leaves observation 2 in the line.
    for (const Case& c : {Case{1000, "chat           1 2 3 4 ", 4}, Case{2, "chat           1 2 ", 2}})
    {
        StoppingProgress progress;
        progress.stopAt = c.stopAt;
        Service<quorin::PassProgress>::Install(&progress);
        BuildWordIndex(lexicon, 4, Corpus(corpus), false);
        // The progress object is local to this loop, so the service must let go of it before it is
        // destroyed.
        Service<quorin::PassProgress>::Install(nullptr);
        EXPECT_EQ(progress.caption, "Construction de l'index");
        EXPECT_TRUE(progress.stoppable);
        EXPECT_EQ(progress.steps, c.steps);
        EXPECT_TRUE(progress.closed);
        EXPECT_EQ(GetIndexLine(0), c.line) << c.stopAt;
    }
}

TEST_F(WordIndexTest, TheIndexKeepsTheFirstThousandMarkedWords)
{
    std::string text;
    for (int i = 0; i < 1200; i++)
        text += "m" + std::to_string(i) + " ";
    Build({text});
    for (int n = 0; n < lexicon.WordCount(); n++)
        lexicon.SetMarked(n, true);
    BuildWordIndex(lexicon, 1, Corpus(corpus), false);
    EXPECT_EQ(TheWordIndex().words.size(), 1000u);
    EXPECT_EQ(WordIndexLines().size(), 1000u);
    // At 2,900 bytes 11 lines fit in a block, so 1,000 words take 91 blocks; at 3,000 only 10 fit
    // and it would take 100.
    EXPECT_EQ(IndexLineSize(1000, 100000), 2900) << "the first size under 100 blocks of 32,000 bytes";
    EXPECT_EQ(IndexLineSize(1000, 50), 150);
}
