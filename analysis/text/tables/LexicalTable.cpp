/*
 * Crosses rows, which are lexicon words or expressions, with the categories of a criterion, and
 * selects the rows that characterise each category. ComputeLexicalTable drives the steps: the
 * answers are counted only when no valid counts are held, the counted totals are rebuilt, then
 * SelectTableRows derives specificities, exclusions, sort order and shown flags from the stored
 * counts. Settings can therefore change without the answers being read again. Once computed, the
 * table also scores single answers and can pass its shown words to the lexicon as marks.
 */
#include "analysis/text/tables/LexicalTable.h"

#include "analysis/document/PassProgress.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/lexicon/AnswerWords.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/lexicon/WordStates.h"
#include "analysis/tabulation/significance/Significance.h"
#include "core/Service.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quorin
{

namespace
{

using Index = std::size_t;

Index At(int n) { return static_cast<Index>(n); }

// The criterion slots of an observation that count: a later slot holding 0 is empty.
template <class Visit> void ForEachCategory(const LexicalTable& t, const std::vector<int>& codes, Visit visit)
{
    for (Index k = 0; k < codes.size(); k++)
    {
        const int c = codes[k];
        // Code 0 is a real category in the first slot only: codes 0, 0, 3 visit categories 0 and
        // 3, provided neither is excluded and 3 is within range.
        if ((k > 0 && c == 0) || c < 0 || c > t.categoryCount || t.Excluded(c))
            continue;
        visit(c);
    }
}

// Expression rows, and rows past the listed words, have no mark to test and pass as marked.
bool RowWordMarked(const LexicalTable& t, const TextLexicon& lexicon, int row)
{
    if (!t.rowsAreWords || row >= lexicon.listedCount)
        return true;
    return lexicon.words[At(lexicon.displayOrder[At(row)])].marked;
}

// Sizes the table for the source and zeroes it. rowsAreWords must be set beforehand, since it
// decides where the row count and the labels come from.
void Allocate(LexicalTable& t, const TextLexicon& lexicon, const LexicalTableSource& source)
{
    // Copied before the assign below zeroes the flags. The user's left-out categories carry over
    // only when the number of categories is unchanged; otherwise the same index could mean another
    // category.
    const std::vector<unsigned char> leftOut = t.categoryExcluded;
    const bool sameCriterion = t.categoryCount == source.categoryCount;
    FreeLexicalTable(t);
    t.categoryCount = source.categoryCount;
    t.rowCount = t.rowsAreWords ? lexicon.listedCount : static_cast<int>(source.expressions.size());
    const Index columns = At(t.Total()) + 2;
    const Index rows = At(std::max(lexicon.WordCount(), t.rowCount)) + 2;
    t.categoryExcluded.assign(columns, 0);
    for (int c = 0; c <= t.categoryCount; c++)
    {
        const int count = At(c) < source.categoryCounts.size() ? source.categoryCounts[At(c)] : 0;
        // The no-observation bit is worked out afresh from the source, and a category without a
        // count there is taken as empty.
        unsigned char bits = count == 0 ? CategoryHasNoObservation : 0;
        if (sameCriterion && At(c) < leftOut.size())
            bits |= leftOut[At(c)] & CategoryLeftOut;
        t.categoryExcluded[At(c)] = bits;
    }
    t.wordCounts.assign(columns, std::vector<std::int32_t>(rows, 0));
    t.rowSpecificity.assign(columns, std::vector<double>(rows, UndefinedSpecificity));
    t.sortedRows.assign(columns, std::vector<std::int32_t>(rows, 0));
    t.rowExcluded.assign(columns, std::vector<char>(rows, 0));
    t.shownWord.assign(At(lexicon.WordCount()) + 1, 0);
    t.shownRow.assign(rows, 0);
    t.rowLabels.clear();
    if (!t.rowsAreWords)
        for (const std::string& expression : source.expressions)
            t.rowLabels.push_back(ExpressionItemText(expression, false));
    t.respondents.assign(columns, 0);
    t.categoryLabels.assign(columns, std::string());
    for (int c = 0; c <= t.categoryCount; c++)
        if (source.categoryLabel)
            t.categoryLabels[At(c)] = source.categoryLabel(c);
    t.criterionName = source.criterionName;
}

// Adds n occurrences of a row to each category of the answer. The total column is a sum over
// categories, not over answers: n = 2 in an answer of categories 1 and 3 adds 2 to each and 4 to
// the total.
void AddOccurrences(LexicalTable& t, const TextLexicon& lexicon, int row, const std::vector<int>& codes, bool& first,
                    int n)
{
    const bool counted = !t.markedOnly || RowWordMarked(t, lexicon, row);
    const int T = t.Total();
    ForEachCategory(t, codes,
                    [&](int c)
                    {
                        t.wordCounts[At(c)][At(row)] += n;
                        t.wordCounts[At(T)][At(row)] += n;
                        if (counted)
                        {
                            t.CountedTotal(c) += n;
                            t.CountedTotal(T) += n;
                        }
                        t.OccurrenceTotal(c) += n;
                        t.OccurrenceTotal(T) += n;
                        // The caller keeps one flag for the whole answer, so a respondent counts
                        // once per category, at the first row found, however many rows follow.
                        if (first)
                            t.respondents[At(c)]++;
                    });
    first = false;
}

// Rebuilds the counted totals from the stored cells, because the marks or markedOnly may have
// changed since the answers were counted.
void RecomputeCountedTotals(LexicalTable& t, const TextLexicon& lexicon)
{
    const int T = t.Total();
    t.CountedTotal(T) = 0;
    for (int c = 0; c <= t.categoryCount; c++)
        t.CountedTotal(c) = 0;
    for (int r = 0; r < t.rowCount; r++)
    {
        if (t.markedOnly && !RowWordMarked(t, lexicon, r))
            continue;
        for (int c = 0; c <= t.categoryCount; c++)
        {
            t.CountedTotal(c) += t.Count(c, r);
            t.CountedTotal(T) += t.Count(c, r);
        }
    }
}

void ExcludeEverywhere(LexicalTable& t, int row)
{
    for (auto& column : t.rowExcluded)
        column[At(row)] = 1;
}

// Step 3: the rows kept by their spread over the categories and their frequency.
void SelectBySpread(LexicalTable& t, const LexicalTableSettings& s)
{
    const int active = t.activeCategoryCount;
    for (int r = 0; r < t.rowCount; r++)
    {
        // The number of active categories in which the row occurs.
        int p = 0;
        long long sum = 0;
        bool low = false;
        bool high = false;
        for (int c = 0; c <= t.categoryCount; c++)
        {
            if (t.Excluded(c))
                continue;
            const int n = t.Count(c, r);
            p += n > 0 ? 1 : 0;
            sum += n;
            low = low || n < s.frequencyThreshold;
            high = high || n >= s.frequencyThreshold;
        }
        if (s.Has(UseFrequencyThreshold))
        {
            // With a threshold of 5 and counts 6, 2 and 0, scope 1 passes because one category
            // reaches 5, scope 2 passes on the sum of 8, and any other scope fails because each
            // category would have to reach 5.
            const bool passes = s.frequencyThresholdScope == 1   ? high
                                : s.frequencyThresholdScope == 2 ? sum >= s.frequencyThreshold
                                                                 : !low;
            if (!passes)
            {
                ExcludeEverywhere(t, r);
                continue;
            }
        }
        // With 4 active categories, a row found in 1 is exclusive, in 4 common to all, in 2 or 3
        // common to some. A row kept here still keeps the exclusions set earlier for single
        // categories.
        const bool kept = (p == 1 && s.Has(IncludeExclusiveWords)) || (p == active && s.Has(IncludeWordsCommonToAll)) ||
                          (p > 1 && p < active && active >= 3 && s.Has(IncludeWordsCommonToSome));
        if (!kept)
            ExcludeEverywhere(t, r);
    }
}

// Sorts each active category's rows: kept before excluded, then by count if that order is chosen,
// then exclusive rows, then falling specificity. The first rowCount entries must already hold each
// row number once.
void SortSpecificWords(LexicalTable& t, const LexicalTableSettings& s)
{
    for (int c = 0; c <= t.categoryCount; c++)
    {
        if (t.Excluded(c))
            continue;
        auto& order = t.sortedRows[At(c)];
        std::sort(order.begin(), order.begin() + t.rowCount,
                  [&](std::int32_t a, std::int32_t b)
                  {
                      const bool xa = t.RowExcluded(c, a);
                      const bool xb = t.RowExcluded(c, b);
                      if (xa != xb)
                          return xb;
                      if (s.specificWordsOrder == 0 && t.Count(c, a) != t.Count(c, b))
                          return t.Count(c, a) > t.Count(c, b);
                      const double va = t.Specificity(c, a);
                      const double vb = t.Specificity(c, b);
                      // The exclusive value is a marker and not a ratio, so it is ranked by itself
                      // and not by its size.
                      const bool ea = va == ExclusiveSpecificity;
                      const bool eb = vb == ExclusiveSpecificity;
                      if (ea != eb)
                          return ea;
                      if (va != vb)
                          return va > vb;
                      // The row number settles ties, which makes the result of the unstable sort
                      // reproducible.
                      return a < b;
                  });
    }
}

// Step 5 for one category (-1 every one), after ShownWord was cleared.
void MarkShownRows(LexicalTable& t, const TextLexicon& lexicon, const LexicalTableSettings& s, int only)
{
    // The limit takes the first kept rows in sorted order, so the sort must have run before.
    // Excluded rows do not use up the limit.
    const bool limited = t.tableKind == SpecificWordsList && s.Has(LimitWordsPerCategory);
    for (int c = 0; c <= t.categoryCount; c++)
    {
        if (t.Excluded(c) || (only >= 0 && c != only))
            continue;
        int shown = 0;
        for (int k = 0; k < t.rowCount; k++)
        {
            if (limited && shown >= s.wordsPerCategory)
                break;
            const int r = t.SortedRow(c, k);
            if (t.RowExcluded(c, r))
                continue;
            shown++;
            // Flags are only ever set here, so a row is shown as soon as one category shows it.
            // shownRow goes by table row, shownWord by the word's number in the lexicon.
            t.shownRow[At(r)] = 1;
            if (t.rowsAreWords && r < lexicon.listedCount)
                t.shownWord[At(lexicon.displayOrder[At(r)])] = 1;
        }
    }
}

bool RowShown(const LexicalTable& t, int r)
{
    return t.shownRow[At(r)] != 0;
}

void ClearShown(LexicalTable& t)
{
    std::fill(t.shownWord.begin(), t.shownWord.end(), 0);
    std::fill(t.shownRow.begin(), t.shownRow.end(), 0);
}

// The occurrences of the rows in one answer: its accepted words, or each
// expression as often as it occurs.
void CountAnswerRows(LexicalTable& t, const TextLexicon& lexicon, const std::string& text, const std::vector<int>& codes)
{
    // Shared by the rows of this answer, so that AddOccurrences counts its respondent once.
    bool first = true;
    if (!t.rowsAreWords)
    {
        std::string marks;
        for (int i = 0; i < t.rowCount; i++)
            if (const int n = CountExpressionIn(text, marks, t.rowLabels[At(i)], CountOnly); n > 0)
                AddOccurrences(t, lexicon, i, codes, first, n);
        return;
    }
    ForEachAnswerWord(lexicon, text,
                      [&](const AnswerWord& word)
                      {
                          const int root = AcceptedRoot(lexicon, word.text);
                          if (root < 0)
                              return;
                          // A word whose position lies outside the table's rows is skipped.
                          const int row = lexicon.words[At(root)].displayPosition;
                          if (row >= 0 && row < t.rowCount)
                              AddOccurrences(t, lexicon, row, codes, first, 1);
                      });
}

} // namespace

// One object for the whole program, made at the first call; a change through the reference is seen
// by later callers.
LexicalTableSettings& LexicalTableOptions()
{
    static LexicalTableSettings settings;
    return settings;
}

LexicalTable& CurrentLexicalTable()
{
    static LexicalTable table;
    return table;
}

// Leaves categoryExcluded alone, so the left-out categories are still there for the next Allocate.
// Clearing countsValid makes the next ComputeLexicalTable count again.
void FreeLexicalTable(LexicalTable& t)
{
    t.wordCounts.clear();
    t.rowSpecificity.clear();
    t.sortedRows.clear();
    t.rowExcluded.clear();
    t.shownWord.clear();
    t.shownRow.clear();
    t.respondents.clear();
    t.countsValid = false;
}

void CountLexicalTable(LexicalTable& t, const TextLexicon& lexicon, const LexicalTableSource& source)
{
    Allocate(t, lexicon, source);
    // Not stoppable: a table is counted whole or not at all.
    PassProgress* progress = Service<PassProgress>::Find();
    if (progress != nullptr)
        progress->Open("Construction du tableau lexical crois\xE9", false);
    std::string text;
    std::vector<int> codes;
    for (int i = 0; i < source.observationCount; i++)
    {
        if (progress != nullptr)
            (void)progress->Step(i, source.observationCount);
        text.clear();
        if (!source.read(i, text))
            continue;
        // Without a source of codes the list stays empty and the answer adds nothing.
        codes.clear();
        if (source.criterionCodes)
            source.criterionCodes(i, codes);
        CountAnswerRows(t, lexicon, text, codes);
    }
    if (progress != nullptr)
        progress->Close();
    // Set only after the last answer, as Allocate has cleared it.
    t.countsValid = true;
}

// Divides the category's share of the row by its share of the base. With 6 of a row's 10
// occurrences in a category holding 200 of 1000 occurrences, 0.6 / 0.2 gives 3; 1 means no
// difference. The base is either the whole lexicon's occurrences or the counted rows' only.
double LexicalSpecificity(const LexicalTable& t, int row, int c, bool wholeBase)
{
    const int T = t.Total();
    const double n = t.Count(c, row);
    const double nr = t.Count(T, row);
    const double nc = wholeBase ? t.OccurrenceTotal(c) : t.CountedTotal(c);
    const double total = wholeBase ? t.OccurrenceTotal(T) : t.CountedTotal(T);
    // Comes before the test for exclusive rows, since a row that never occurs has n equal to nr as
    // well, and it also guards the divisions.
    if (n == 0 || nr == 0 || nc == 0 || total == 0)
        return UndefinedSpecificity;
    if (n == nr)
        return ExclusiveSpecificity;
    return (n / nr) / (nc / total);
}

bool PassesSpecificityThreshold(double value) { return IsSignificant(value, 0) != 0; }

// Needs up-to-date counts and counted totals. It can be run repeatedly on the same counts, because
// it first resets what an earlier run left.
void SelectTableRows(LexicalTable& t, const TextLexicon& lexicon, const LexicalTableSettings& s)
{
    if (t.wordCounts.empty())
        return;
    for (int c = 0; c <= t.Total(); c++)
    {
        // Back to plain row order, undoing earlier sorts; the exclusions must be cleared too, as
        // SelectBySpread only adds to them.
        std::iota(t.sortedRows[At(c)].begin(), t.sortedRows[At(c)].end(), 0);
        std::fill(t.rowExcluded[At(c)].begin(), t.rowExcluded[At(c)].end(), 0);
        std::fill(t.rowSpecificity[At(c)].begin(), t.rowSpecificity[At(c)].end(), UndefinedSpecificity);
    }
    t.activeCategoryCount = 0;
    for (int c = 0; c <= t.categoryCount; c++)
    {
        if (t.Excluded(c))
            continue;
        t.activeCategoryCount++;
        for (int r = 0; r < t.rowCount; r++)
        {
            const double v = LexicalSpecificity(t, r, c, s.Has(WholeLexiconBase));
            t.rowSpecificity[At(c)][At(r)] = v;
            bool excluded = (t.markedOnly && !RowWordMarked(t, lexicon, r)) || v == UndefinedSpecificity;
            // A value of exactly 1 satisfies both the positive and the negative side, so either
            // setting keeps it if it passes the threshold.
            if (!excluded && s.Has(UseSpecificityThreshold))
                excluded = !(PassesSpecificityThreshold(v) &&
                             ((v >= 1 && s.Has(KeepPositive)) || (v <= 1 && s.Has(KeepNegative))));
            t.rowExcluded[At(c)][At(r)] = excluded ? 1 : 0;
        }
    }
    // Has to wait for the loop above, which completes activeCategoryCount.
    SelectBySpread(t, s);
    if (t.tableKind == SpecificWordsList)
        SortSpecificWords(t, s);
    ClearShown(t);
    MarkShownRows(t, lexicon, s, -1);
    // Brings the shown rows to the front of column 0 while both groups stay in row order, hence
    // the stable sort.
    if (t.tableKind == ValuesTable)
        std::stable_sort(t.sortedRows[0].begin(), t.sortedRows[0].begin() + t.rowCount,
                         [&](std::int32_t a, std::int32_t b) { return RowShown(t, a) > RowShown(t, b); });
}

void ComputeLexicalTable(LexicalTable& t, const TextLexicon& lexicon, const LexicalTableSource& source,
                         const LexicalTableSettings& s)
{
    // Fewer than 3 marked words are too few for a table of their own, and the setting is then
    // ignored.
    t.markedOnly = lexicon.markedCount >= 3 && t.rowsAreWords && s.Has(MarkedWordsOnly);
    // Only countsValid and an empty table cause a recount; a different source alone does not, so a
    // caller that changes the answers or the criterion must free the table first.
    if (!t.countsValid || t.wordCounts.empty())
        CountLexicalTable(t, lexicon, source);
    RecomputeCountedTotals(t, lexicon);
    SelectTableRows(t, lexicon, s);
}

// Counts shown rows, so it serves a table of expressions as well.
int ShownWordCount(const LexicalTable& t)
{
    return static_cast<int>(std::count(t.shownRow.begin(), t.shownRow.end(), 1));
}

// Sums the specificities of the answer's words over its categories. Bit 1 of method averages the
// sum, bit 2 multiplies by the root of the number of distinct words. A word of value 2 occurring
// twice and an exclusive word once give 2 + 2 + 3 = 7: method 0 returns 7, method 1 about 2.33,
// method 2 about 9.9, method 3 about 3.3.
double CharacteristicAnswerScore(const LexicalTable& t, const TextLexicon& lexicon, const std::string& text,
                                 const std::vector<int>& codes, int method)
{
    if (t.rowSpecificity.empty())
        return 0;
    double sum = 0;
    int additions = 0;
    std::vector<int> roots;
    ForEachAnswerWord(lexicon, text,
                      [&](const AnswerWord& word)
                      {
                          int root = -1;
                          int row = -1;
                          if ((ClassifyWordAt(lexicon, word.text, -1, &root, &row) & WordInLexicon) == 0 || row < 0 ||
                              row >= t.rowCount)
                              return;
                          bool added = false;
                          ForEachCategory(t, codes,
                                          [&](int c)
                                          {
                                              if (t.RowExcluded(c, row))
                                                  return;
                                              const double v = t.Specificity(c, row);
                                              // An exclusive word has no ratio to add and counts
                                              // as a fixed 3.
                                              sum += v == ExclusiveSpecificity ? 3.0 : v;
                                              additions++;
                                              added = true;
                                          });
                          // A root enters once however often it returns, and only if it added to
                          // the sum.
                          if (added && std::find(roots.begin(), roots.end(), root) == roots.end())
                              roots.push_back(root);
                      });
    // No word contributed, and the average below would divide by zero.
    if (additions == 0)
        return 0;
    double score = (method & 1) ? sum / additions : sum;
    if (method & 2)
        score *= std::sqrt(static_cast<double>(roots.size()));
    return score;
}

// Replaces the marks of the listed words by the shown words of one category, or of each active one
// when category is negative. Listed words that are not shown lose their mark, and the table's
// shown flags stay limited to that choice until the next selection. Returns false when nothing is
// left marked, or when the table has no word rows.
bool MarkShownWordsInLexicon(LexicalTable& t, TextLexicon& lexicon, const LexicalTableSettings& s, int category)
{
    if (t.shownWord.empty() || !t.rowsAreWords)
        return false;
    ClearShown(t);
    MarkShownRows(t, lexicon, s, category);
    for (int k = 0; k < lexicon.listedCount; k++)
    {
        const int w = lexicon.displayOrder[At(k)];
        lexicon.SetMarked(w, t.shownWord[At(w)] != 0);
    }
    return lexicon.markedCount > 0;
}

} // namespace quorin
