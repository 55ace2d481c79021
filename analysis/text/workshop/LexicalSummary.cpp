/*
 * Works out figures that compare the vocabulary of each category of a lexical table with the other
 * categories and the whole corpus, and formats them as lines of text. ComputeCategorySummary fills
 * one shared set of results; SummaryRowOrder gives the row codes, and FormatSummaryRow turns a
 * code into a label and cells. The computation must come first and with the same table, because
 * formatting indexes the shared results by that table's categories. LexiconFiguresText stands
 * apart: it describes the whole lexicon without using the shared results.
 */
#include "analysis/text/workshop/LexicalSummary.h"

#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/lexicon/WordStates.h"
#include "analysis/text/tables/LexicalTable.h"

#include <cstdio>

namespace quorin
{

namespace
{

// The position of a label is its row code: 0 to 13 are also the slots of the stats array, and 14
// and 15 are the two section titles. A label cannot move without its slot.
constexpr const char* EntryLabels[] = {
    "Effectif de la catégorie", "Effectif ayant répondu", "Nombre total de mots", "Mot le plus fréquent",
    "Fréquence de ce mot", "Longueur moyenne", "Nombre de mots différents", "Nombre de mots uniques",
    "Répétition moyenne", "Pourcentage du corpus", "Pourcentage de lecture", "Poids des # mots communs",
    "Nombre de mots exclusifs", "Poids des mots exclusifs", "INTERSECTION DES LEXIQUES", "RECOUVREMENT DES CORPUS",
};

// The upper bound is included, so category 0 is listed beside categories 1 to categoryCount unless
// excluded.
std::vector<int> ShownCategories(const LexicalTable& t)
{
    std::vector<int> shown;
    for (int c = 0; c <= t.categoryCount; c++)
        if (!t.Excluded(c))
            shown.push_back(c);
    return shown;
}

// Table rows follow the lexicon's display order, so the lexicon must still be sorted as it was
// when the table was counted. A row outside the listed words gives -1.
int RowWord(const TextLexicon& lexicon, int row)
{
    return row >= 0 && row < lexicon.listedCount ? lexicon.displayOrder[static_cast<std::size_t>(row)] : -1;
}

int RowOccurrences(const TextLexicon& lexicon, int row)
{
    const int n = RowWord(lexicon, row);
    return n < 0 ? 0 : lexicon.words[static_cast<std::size_t>(n)].occurrences;
}

std::string Ratio(double value) { return FormatDecimalText(false, CurrentSettings().ratioDecimals, value); }

std::string Label(const char* utf8)
{
    return TranslateScreenText(FrenchText(utf8));
}

// Fills slots 2 to 10, 12 and 13. Slot 1 must be set beforehand, since the mean length divides by
// it; slot 11 needs all the categories and is left to ComputeCategorySummary.
void SummariseCategory(const LexicalTable& t, const TextLexicon& lexicon, int c, std::array<double, 15>& e)
{
    double reading = 0, commonOccurrences = 0, exclusiveOccurrences = 0;
    int unique = 0, exclusive = 0, common = 0, largest = 0, largestRow = -1;
    for (int r = 0; r < t.rowCount; r++)
    {
        const int n = t.Count(c, r);
        const double specificity = t.Specificity(c, r);
        const int occurrences = RowOccurrences(lexicon, r);
        // Adds the word's occurrences in the whole corpus, not just in this category: a category
        // using two words of 50 and 30 occurrences in a corpus of 200 gets a reading share of 80 /
        // 200 = 0.4.
        if (n > 0)
            reading += occurrences;
        if (n == 1 && occurrences == 1)
            unique++;
        // A row with an undefined specificity counts neither as exclusive nor as common, and so
        // stays out of the word totals in slots 2 and 6.
        if (specificity == ExclusiveSpecificity)
        {
            exclusive++;
            exclusiveOccurrences += n;
        }
        else if (specificity != UndefinedSpecificity)
        {
            common++;
            commonOccurrences += n;
        }
        // The strict comparison keeps the first row in display order when several words are
        // equally frequent.
        if (n > largest)
        {
            largest = n;
            largestRow = r;
        }
    }
    const double corpus = t.OccurrenceTotal(t.Total());
    e[2] = commonOccurrences + exclusiveOccurrences;
    // A row index stored as a double, and -1 when the category has no word; Cell checks slot 4
    // before it uses it.
    e[3] = largestRow;
    e[4] = largest;
    e[5] = e[1] > 0 ? e[2] / e[1] : 0;
    e[6] = common + exclusive;
    e[7] = unique;
    e[8] = e[6] > 0 ? e[2] / e[6] : 0;
    e[9] = corpus > 0 ? e[2] / corpus : 0;
    e[10] = corpus > 0 ? reading / corpus : 0;
    e[12] = exclusive;
    e[13] = e[6] > 0 && e[2] > 0 ? exclusiveOccurrences / e[2] : 0;
}

void SummariseTotal(const TextLexicon& lexicon, int selected, std::array<double, 15>& e)
{
    double occurrences = 0;
    int largest = 0, largestRow = -1, unique = 0;
    for (int r = 0; r < lexicon.listedCount; r++)
    {
        const int occ = RowOccurrences(lexicon, r);
        occurrences += occ;
        unique += occ == 1 ? 1 : 0;
        if (occ > largest)
        {
            largest = occ;
            largestRow = r;
        }
    }
    e[0] = selected;
    e[1] = selected - lexicon.emptyAnswerCount;
    e[2] = occurrences;
    e[3] = largestRow;
    e[4] = largest;
    e[5] = e[1] > 0 ? e[2] / e[1] : 0;
    e[6] = lexicon.WordCount();
    e[7] = unique;
    e[8] = lexicon.WordCount() > 0 ? e[2] / lexicon.WordCount() : 0;
    // These shares compare a category with the whole and have no value for the total column; Cell
    // shows -1 as a dash.
    for (int k = 9; k <= 13; k++)
        e[static_cast<std::size_t>(k)] = -1;
}

std::string Cell(const LexicalTable& t, const TextLexicon& lexicon, int row, int c)
{
    const CategorySummaryData& s = TheCategorySummary();
    const bool total = c == t.Total();
    // The higher range is tested first, because an intersection row is also above the start of the
    // overlap rows: 1002 means category 2 of the intersection, 102 category 2 of the overlap.
    if (row >= SummaryIntersectionRows)
    {
        const int i = row - SummaryIntersectionRows;
        return total ? "-" : i == c ? "*" : std::to_string(s.intersection[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)]);
    }
    if (row >= SummaryOverlapRows)
    {
        const int i = row - SummaryOverlapRows;
        const double words = s.stats[static_cast<std::size_t>(c)][2];
        if (total || words == 0)
            return "-";
        // The share of column c's words that category i uses too: 60 shared occurrences out of 240
        // give 25%. The test for zero words above protects this division.
        return i == c ? "*" : FormatDecimalText(false, 1, 100.0 * s.overlap[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] / words) + "%";
    }
    if (row == SummaryIntersectionTitle || row == SummaryOverlapTitle)
        return std::string();
    const std::array<double, 15>& e = s.stats[static_cast<std::size_t>(c)];
    const double v = e[static_cast<std::size_t>(row)];
    std::string text;
    switch (row)
    {
    case 3:
        return e[4] > 0 ? GetWordDisplayText(&lexicon, RowWord(lexicon, static_cast<int>(v))) : " - ";
    case 5:
    case 8: text = Ratio(v); break;
    case 9:
    case 10:
    case 11:
    case 13: text = v == -1 ? "-1" : FormatDecimalText(false, 1, 100.0 * v) + "%"; break;
    default: text = std::to_string(static_cast<long long>(v)); break;
    }
    // Percentages and whole numbers both carry the missing value as text starting with -1, so one
    // test covers them.
    return text.rfind("-1", 0) == 0 ? " - " : text;
}

} // namespace

// There is one result for the whole program: computing for another table replaces the figures that
// the formatting functions read.
CategorySummaryData& TheCategorySummary()
{
    static CategorySummaryData data;
    return data;
}

void ComputeCategorySummary(const LexicalTable& t, const TextLexicon& lexicon, const std::vector<int>& categoryCounts,
                            int selected)
{
    CategorySummaryData& s = TheCategorySummary();
    const auto columns = static_cast<std::size_t>(t.Total() + 1);
    // One column per code up to the total's, excluded categories included, so that a category code
    // can be used directly as an index. assign also wipes the previous results.
    s.stats.assign(columns, {});
    s.intersection.assign(columns, std::vector<int>(columns, 0));
    s.overlap.assign(columns, std::vector<double>(columns, 0.0));
    s.commonWordCount = 0;
    const std::vector<int> shown = ShownCategories(t);
    for (int c : shown)
    {
        std::array<double, 15>& e = s.stats[static_cast<std::size_t>(c)];
        e[0] = c < static_cast<int>(categoryCounts.size()) ? categoryCounts[static_cast<std::size_t>(c)] : 0;
        e[1] = c < static_cast<int>(t.respondents.size()) ? t.respondents[static_cast<std::size_t>(c)] : 0;
        SummariseCategory(t, lexicon, c, e);
    }
    SummariseTotal(lexicon, selected, s.stats[static_cast<std::size_t>(t.Total())]);
    std::vector<int> all = shown;
    all.push_back(t.Total());
    for (int r = 0; r < t.rowCount; r++)
    {
        bool everywhere = !shown.empty();
        for (int i : all)
        {
            if (t.Count(i, r) <= 0)
            {
                // A word absent from any shown category is not common: counts of 3, 0 and 5 rule
                // it out. A zero in the total column alone does not.
                everywhere = everywhere && i == t.Total();
                continue;
            }
            for (int j : all)
            {
                // Only reached when i has the word. With 4 occurrences in i and 7 in j,
                // overlap[i][j] gains 7, overlap[j][i] gains 4, and the intersection gains one
                // word both ways.
                s.overlap[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] += t.Count(j, r);
                if (t.Count(j, r) > 0)
                    s.intersection[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]++;
            }
        }
        if (!everywhere)
            continue;
        s.commonWordCount++;
        for (int j : shown)
            s.stats[static_cast<std::size_t>(j)][11] += t.Count(j, r);
    }
    // Slot 11 holds a plain sum until all rows are read; only now can it become a share of the
    // category's words.
    for (int j : shown)
    {
        std::array<double, 15>& e = s.stats[static_cast<std::size_t>(j)];
        if (e[2] > 0)
            e[11] /= e[2];
    }
}

std::vector<int> SummaryRowOrder(const LexicalTable& t)
{
    std::vector<int> rows = {0, 1, 2, 3, 4, -1, 5, 6, 7, 8, -1, 9, 10, -1, 11, 12, 13, -1, SummaryIntersectionTitle};
    for (int c : ShownCategories(t))
        rows.push_back(SummaryIntersectionRows + c);
    rows.push_back(SummaryBlankRow);
    rows.push_back(SummaryOverlapTitle);
    for (int c : ShownCategories(t))
        rows.push_back(SummaryOverlapRows + c);
    return rows;
}

std::string GetSummaryRowLabel(const LexicalTable& t, int row)
{
    if (row >= SummaryOverlapRows)
    {
        const int c = row >= SummaryIntersectionRows ? row - SummaryIntersectionRows : row - SummaryOverlapRows;
        const std::string label = c < static_cast<int>(t.categoryLabels.size()) ? t.categoryLabels[static_cast<std::size_t>(c)] : "";
        return "    '" + label + "'";
    }
    if (row < 0 || row > SummaryOverlapTitle)
        return std::string();
    std::string label = Label(EntryLabels[row]);
    // This label has a # in it, which takes the number of common words from the last computation.
    if (row == 11)
        (void)ReplaceText(label, "#", std::to_string(TheCategorySummary().commonWordCount).c_str(), 0, true);
    return label;
}

std::string FormatSummaryRow(const LexicalTable& t, const TextLexicon& lexicon, int row)
{
    std::vector<int> columns = ShownCategories(t);
    columns.push_back(t.Total());
    if (row == SummaryBlankRow)
        return std::string();
    std::string line;
    if (row == SummaryHeaderRow)
    {
        // The line starts with a TAB, which leaves the label column of the header empty.
        for (int c : columns)
            line += "\t" + (c == t.Total() ? std::string("Ensemble")
                                           : c < static_cast<int>(t.categoryLabels.size()) ? t.categoryLabels[static_cast<std::size_t>(c)] : "");
        return line;
    }
    line = GetSummaryRowLabel(t, row);
    for (int c : columns)
        line += "\t" + Cell(t, lexicon, row, c);
    return line;
}

std::string LexiconFiguresText(const TextLexicon& lexicon, int selected)
{
    std::string text;
    auto add = [&text](const char* label, const std::string& value) {
        std::string padded = Label(label);
        PadWithSpaces(padded, 30);
        text += padded + "\t   : " + value + "\r\n";
    };
    // The mean length counts only those who answered: 120 selected with 20 empty answers, and 1500
    // tokens with 100 ignored, give 1400 / 100 = 14 words.
    const int respondents = selected - lexicon.emptyAnswerCount;
    const int words = lexicon.tokenCount - lexicon.ignoredTokenCount;
    add("Nombre d'observations", std::to_string(selected));
    add("Effectif ayant répondu", std::to_string(respondents));
    add("Nombre total de mots", std::to_string(words));
    if (lexicon.ignoredTokenCount != 0)
        add("Nombre de mots ignorés", std::to_string(lexicon.ignoredTokenCount));
    add("Longueur moyenne", Ratio(respondents > 0 ? static_cast<double>(words) / respondents : 0.0));
    add("Nombre de mots différents", std::to_string(lexicon.WordCount()));
    // This line appears only when the number of listed entries differs from the number of words.
    if (lexicon.listedCount != lexicon.WordCount())
        add("Nombre d'entrées du lexique", std::to_string(lexicon.listedCount));
    add("Nombre de mots uniques", std::to_string(lexicon.hapaxCount));
    add("Répétition moyenne",
        Ratio(lexicon.listedCount > 0 ? static_cast<double>(lexicon.tokenCount) / lexicon.listedCount : 0.0));
    add("Mot le plus fréquent", GetWordDisplayText(&lexicon, lexicon.mostFrequentWord));
    add("Fréquence de ce mot", std::to_string(lexicon.maxOccurrences));
    return text;
}

} // namespace quorin
