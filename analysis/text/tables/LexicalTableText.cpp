// The presentations of the lexical cross table: the values table, the list
// of specific words and the notes text.
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/lexicon/WordStates.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/workshop/LexicalSummary.h"

#include <cmath>
#include <cstdio>

namespace quorin
{

namespace
{

using Index = std::size_t;

Index At(int n) { return static_cast<Index>(n); }

// Column widths of the padded text, in characters (120 and 50 pixels).
constexpr int FirstColumnChars = 24;
constexpr int ValueColumnChars = 10;

// The zero test keeps an empty total from being divided by and puts the non-response text in the
// cell instead. Otherwise 30 of 120 gives 25, written with the percent decimals of the settings.
std::string Percent(double part, double whole)
{
    if (whole == 0)
        return Display().nonResponseText;
    return FormatDecimalText(false, CurrentSettings().percentDecimals, 100.0 * part / whole);
}

// The format must hold a single %lld conversion, since n is passed as a long long. The longest
// such number has 20 characters, so 32 bytes leave room for the blank some callers add.
std::string Integer(const char* format, long long n)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

// Walks categories 0 to categoryCount and so stops before the total's slot at categoryCount + 1.
// With categoryCount 4 and categories 0 and 3 excluded the result is 1, 2, 4. Header and rows both
// follow this list, which keeps their columns aligned.
std::vector<int> ActiveCategories(const LexicalTable& t)
{
    std::vector<int> active;
    for (int c = 0; c <= t.categoryCount; c++)
        if (!t.Excluded(c))
            active.push_back(c);
    return active;
}

std::string RowLabel(const LexicalTable& t, const TextLexicon& lexicon, int row)
{
    // Tested first because the total row has no entry in rowLabels or displayOrder.
    if (row >= t.rowCount)
        return FrenchText("TOTAL");
    if (!t.rowsAreWords)
        return At(row) < t.rowLabels.size() ? t.rowLabels[At(row)] : std::string();
    // displayOrder turns the row into a word number. A row past the listed words gives an empty
    // label rather than a read beyond the listed part.
    return row < lexicon.listedCount ? GetWordDisplayText(&lexicon, lexicon.displayOrder[At(row)]) : std::string();
}

// A cell of the padded text holds at most width - 2 characters.
std::string Padded(std::string cell, int width)
{
    // In a 10-character column "environnement" is cut to "environn" and then padded, so two blanks
    // at least always part it from the next cell.
    if (static_cast<int>(cell.size()) > width - 2)
        cell.resize(At(width - 2));
    cell.resize(At(width), ' ');
    return cell;
}

// wordEvery: every cell i with i % wordEvery == 0 is a word column.
std::string JoinCells(const std::vector<std::string>& cells, bool forList, Index wordEvery)
{
    std::string line;
    for (Index i = 0; i < cells.size(); i++)
    {
        // The list view gets whole cells parted by TAB. In padded text, wordEvery 2 makes cells 0,
        // 2, 4 wide, 1 makes every cell wide, and the number of cells makes only the first one
        // wide.
        if (forList)
            line += (i > 0 ? "\t" : "") + cells[i];
        else
            line += Padded(cells[i], i % wordEvery == 0 ? FirstColumnChars : ValueColumnChars);
    }
    return line;
}

// The denominator of the column percentages: the occurrence total kept at entry rowCount + 1, or
// the counted total kept at entry rowCount.
double BaseTotal(const LexicalTable& t, int c, const LexicalTableSettings& s)
{
    return s.Has(WholeLexiconBase) ? t.OccurrenceTotal(c) : t.CountedTotal(c);
}

// r may also be rowCount, where Count finds the category's counted total, so the total line needs
// no code of its own. A word used 30 times in a category and 120 times in all gives a row
// percentage of 25; with a base of 600 its column percentage is 5.
std::string ValueCell(const LexicalTable& t, const LexicalTableSettings& s, int c, int r)
{
    switch (s.valueKind)
    {
    case RowPercentValues: return Percent(t.Count(c, r), t.Count(t.Total(), r));
    case ColumnPercentValues: return Percent(t.Count(c, r), BaseTotal(t, c, s));
    case SpecificityValues: return FormatSpecificity(t.Specificity(c, r));
    default: return Integer("%4lld", t.Count(c, r));
    }
}

std::string TotalCell(const LexicalTable& t, const LexicalTableSettings& s, int r)
{
    const int T = t.Total();
    switch (s.valueKind)
    {
    // A whole row over itself is 100 percent, and an index of 1 is the neutral value, so both
    // texts are fixed.
    case RowPercentValues: return "100";
    case ColumnPercentValues: return Percent(t.Count(T, r), t.CountedTotal(T));
    case SpecificityValues: return "1";
    default: return Integer("%lld", t.Count(T, r));
    }
}

// The presented row of line k of the values table (rowCount for the total row).
int ValuesRowAt(const LexicalTable& t, int k)
{
    // Relies on the order stored under category 0 having its shown rows first, since the walk ends
    // at the first hidden one. With the order 5, 2, 7 and row 7 hidden, k = 1 gives row 2 and k =
    // 2 gives rowCount, the total row.
    int shown = 0;
    for (int i = 0; i < t.rowCount; i++)
    {
        const int r = t.SortedRow(0, i);
        if (t.shownRow[At(r)] == 0)
            break;
        if (shown++ == k)
            return r;
    }
    return t.rowCount;
}

int ShownValuesRows(const LexicalTable& t)
{
    // Counts by asking for line after line until the answer is the total row; the bound on
    // rowCount ends the loop when every row is shown.
    int shown = 0;
    while (shown < t.rowCount && ValuesRowAt(t, shown) != t.rowCount)
        shown++;
    return shown;
}

char SpecificitySign(double v)
{
    // The exclusive value is tested first because 320 is also greater than 1 and would otherwise
    // get a plus.
    return v == ExclusiveSpecificity ? '*' : v > 1 ? '+' : v < 1 ? '-' : '.';
}

int SpecificWordLines(const LexicalTable& t, const LexicalTableSettings& s)
{
    int lines = 0;
    for (int c : ActiveCategories(t))
    {
        // The kept rows must come first in the category's order, because the count ends at the
        // first excluded row.
        int kept = 0;
        while (kept < t.rowCount && !t.RowExcluded(c, t.SortedRow(c, kept)))
            kept++;
        lines = std::max(lines, kept);
    }
    // The longest category sets the number of lines, and shorter ones get blanks in
    // SpecificWordCells. Categories keeping 12, 35 and 7 words need 35 lines, or 20 when the limit
    // is on and set to 20.
    return s.Has(LimitWordsPerCategory) ? std::min(lines, s.wordsPerCategory) : lines;
}

std::vector<std::string> SpecificWordCells(const LexicalTable& t, const TextLexicon& lexicon,
                                           const LexicalTableSettings& s, int k)
{
    const bool count = s.Has(ShowCount);
    const bool value = s.Has(ShowValue);
    // The sign is only useful when words above and below 1 are mixed in the same list.
    const bool signs = s.Has(KeepPositive) && s.Has(KeepNegative);
    std::vector<std::string> cells;
    for (int c : ActiveCategories(t))
    {
        // k must be below rowCount. The line count from SpecificWordLines ensures it, as no
        // category keeps more rows than there are.
        const int r = t.SortedRow(c, k);
        // A blank stands in an empty cell so that the list keeps its columns.
        if (t.RowExcluded(c, r))
        {
            cells.push_back(" ");
            if (count || value)
                cells.push_back(" ");
            continue;
        }
        const double v = t.Specificity(c, r);
        std::string word = RowLabel(t, lexicon, r);
        if (signs)
            word.insert(word.begin(), SpecificitySign(v));
        cells.push_back(word);
        // Count and index share one cell when both are shown, so a category takes two cells at
        // most. The header's single "Nb." title and the word step of 2 in FormatTableRow depend on
        // this.
        if (count && value)
            cells.push_back(Integer("%3lld", t.Count(c, r)) + " (" + FormatSpecificity(v) + ")");
        else if (count)
            cells.push_back(Integer("%3lld ", t.Count(c, r)));
        else if (value)
            cells.push_back(FormatSpecificity(v) + " ");
    }
    return cells;
}

} // namespace

std::string FormatSpecificity(double value)
{
    if (value == UndefinedSpecificity)
        return "-";
    // Truncation makes everything from 320 up to, but not including, 321 a star, while 321 itself
    // has already given the dash.
    if (std::trunc(value) == ExclusiveSpecificity)
        return "*";
    return FormatDecimalText(false, CurrentSettings().ratioDecimals, value);
}

std::string FormatTableHeader(const LexicalTable& t, const LexicalTableSettings& s)
{
    std::vector<std::string> cells;
    // The summary's first column has a blank title: a blank keeps it a column of its own in the list view.
    if (t.tableKind == CategorySummary)
    {
        static const TextLexicon noWords; // the header reads only the category labels
        return " " + FormatSummaryRow(t, noWords, SummaryHeaderRow);
    }
    if (t.tableKind == ValuesTable)
    {
        cells.push_back(FrenchText("MOTS / CAT"));
        for (int c : ActiveCategories(t))
            cells.push_back(t.categoryLabels[At(c)]);
        cells.push_back(FrenchText("TOTAL"));
    }
    else if (t.tableKind == SpecificWordsList)
        for (int c : ActiveCategories(t))
        {
            // One title for the word cell and, when a count or index is shown, one for the cell
            // beside it, in step with SpecificWordCells.
            cells.push_back(t.categoryLabels[At(c)]);
            if (s.Has(ShowCount) || s.Has(ShowValue))
                cells.push_back(FrenchText("Nb."));
        }
    std::string line;
    for (Index i = 0; i < cells.size(); i++)
        line += (i > 0 ? "\t" : "") + cells[i];
    return line;
}

int PresentedRowCount(const LexicalTable& t, const TextLexicon&, const LexicalTableSettings& s)
{
    // Without counts there are no sorted rows to walk either, so this must come before the other
    // branches.
    if (t.wordCounts.empty())
        return 0;
    // The added line is the total row. The specificity index has none, which also keeps ValueCell
    // from looking up an index for row rowCount.
    if (t.tableKind == ValuesTable)
        return ShownValuesRows(t) + (s.valueKind == SpecificityValues ? 0 : 1);
    if (t.tableKind == SpecificWordsList)
        return SpecificWordLines(t, s);
    return static_cast<int>(SummaryRowOrder(t).size());
}

std::string FormatTableRow(const LexicalTable& t, const TextLexicon& lexicon, const LexicalTableSettings& s, int k,
                           bool forList)
{
    std::vector<std::string> cells;
    if (t.tableKind == SpecificWordsList)
        return JoinCells(SpecificWordCells(t, lexicon, s, k), forList,
                         s.Has(ShowCount) || s.Has(ShowValue) ? 2 : 1);
    // The summary's rows come from its figures (computed after the table); a blank line is one blank cell.
    if (t.tableKind == CategorySummary)
    {
        // k is a position in this order; the entry found there is the row code that
        // FormatSummaryRow expects. A position outside the order is treated like a blank row.
        const std::vector<int> order = SummaryRowOrder(t);
        if (k < 0 || k >= static_cast<int>(order.size()) || order[At(k)] == SummaryBlankRow)
            return " ";
        return FormatSummaryRow(t, lexicon, order[At(k)]);
    }
    // The k just after the last shown row gives rowCount, which RowLabel and the cell functions
    // treat as the total line.
    const int r = ValuesRowAt(t, k);
    cells.push_back(RowLabel(t, lexicon, r));
    for (int c : ActiveCategories(t))
        cells.push_back(ValueCell(t, s, c, r));
    cells.push_back(TotalCell(t, s, r));
    return JoinCells(cells, forList, cells.size());
}

std::string LexicalTableNotes(const LexicalTable& t, const LexicalTableSettings& s)
{
    std::vector<std::string> lines;
    // The name replaces the # after FrenchText has been called, so the sentence handed to
    // FrenchText is the same for every criterion.
    const std::vector<std::string> name{t.criterionName};
    if (t.tableKind == ValuesTable)
    {
        const char* text = s.valueKind == RowPercentValues
                               ? "Le tableau donne le pourcentage en ligne pour chaque mot et chaque modalité de #."
                           : s.valueKind == ColumnPercentValues
                               ? "Le tableau donne le pourcentage en colonne pour chaque mot et chaque modalité de #."
                           : s.valueKind == SpecificityValues
                               ? "Le tableau donne un indicateur de spécificité pour chaque mot et chaque modalité de #."
                               : "Le tableau donne le nombre d'occurrences pour chaque mot et chaque modalité de #.";
        lines.push_back(FillPlaceholders(FrenchText(text), name));
    }
    else if (t.tableKind == SpecificWordsList)
        lines.push_back(FillPlaceholders(
            FrenchText("Le tableau donne les mots les plus caractéristiques pour chaque modalité de #."), name));
    else
        lines.push_back(FillPlaceholders(FrenchText("Bilan pour chaque modalité de la variable '#'"), name));
    if (t.markedOnly && s.Has(WholeLexiconBase))
        lines.push_back(FrenchText("Les calculs sont effectués sur l'ensemble des mots du lexique."));
    if (t.tableKind == ValuesTable || t.tableKind == SpecificWordsList)
    {
        lines.push_back(FillPlaceholders(FrenchText("# mots sont cités."), {std::to_string(ShownWordCount(t))}));
        // The Include options are noted when they are off, because that is when words go missing;
        // the thresholds and the limit are noted when they are on.
        if (!s.Has(IncludeExclusiveWords))
            lines.push_back(FrenchText("Les mots exclusifs d'une modalité n'apparaissent pas."));
        if (!s.Has(IncludeWordsCommonToAll))
            lines.push_back(FrenchText("Les mots communs à toutes les modalités n'apparaissent pas."));
        // With two categories a word found in one is exclusive and a word found in both is common
        // to all, so "some only" can arise only from three categories up.
        if (t.activeCategoryCount >= 3 && !s.Has(IncludeWordsCommonToSome))
            lines.push_back(FrenchText("Les mots communs à certaines modalités seulement n'apparaissent pas."));
        // This threshold comes from the significance settings, unlike the frequency threshold and
        // the limit, which are fields of the table settings.
        if (s.Has(UseSpecificityThreshold))
            lines.push_back(FillPlaceholders(
                FrenchText("Les mots dont la spécificité est inférieure au seuil de # n'apparaissent pas."),
                {FormatThreshold(RetainedLevel(0), 0)}));
        if (s.Has(UseFrequencyThreshold))
        {
            const char* scope = s.frequencyThresholdScope == 2   ? "pour l'ensemble des catégories"
                                : s.frequencyThresholdScope == 1 ? "pour une des catégories au moins"
                                                                 : "pour chaque catégorie";
            lines.push_back(FillPlaceholders(FrenchText("Les mots dont la fréquence est inférieure à # (#) n'apparaissent pas."),
                                             {std::to_string(s.frequencyThreshold), FrenchText(scope)}));
        }
        if (s.Has(LimitWordsPerCategory))
            lines.push_back(FillPlaceholders(FrenchText("Seuls les # premiers mots apparaissent pour chaque catégorie."),
                                             {std::to_string(s.wordsPerCategory)}));
        if (s.specificWordsOrder == 1)
            lines.push_back(FrenchText("Les mots sont classés par spécificité décroissante."));
    }
    std::string text;
    // CR LF goes between the lines, with none after the last.
    for (Index i = 0; i < lines.size(); i++)
        text += (i > 0 ? "\r\n" : "") + lines[i];
    return text;
}

} // namespace quorin
