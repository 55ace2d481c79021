/*
 * Turns a group of numeric questions into a table whose cells are one statistic of each question,
 * with a total row and a total column. FillNumbersTable lays out the grid and sums the questions'
 * counts into one shared set of accumulators, then calls ComputeNumbersTable, which derives the
 * shown values from them. Because those accumulators outlive the fill, another statistic can be
 * computed without laying out the table again, but a fill must have come first. The text functions
 * read the finished table, and the comment also reads the accumulators' non-answer mark.
 */
#include "analysis/analyses/charts/NumbersTable.h"

#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/counting/CountingPass.h"

#include <cmath>
#include <cstdio>

namespace quorin
{

namespace
{

// Splits at the first colon, so "Age : Men : Paris" gives "Age" for part 0 and "Men : Paris" for
// part 1. Spaces around a part are trimmed, and a part made of spaces alone becomes empty.
std::string LabelPart(const std::string& label, int part)
{
    // "row part : column part"; a label without ':' is its own row part.
    const std::size_t colon = label.find(':');
    if (colon == std::string::npos)
        return part == 0 ? label : std::string();
    std::string text = part == 0 ? label.substr(0, colon) : label.substr(colon + 1);
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string QuestionLabel(int q)
{
    // A question number outside the survey gives an empty label instead of an invalid access.
    const SurveyDocument& doc = EngineSurvey();
    if (q < 0 || q >= doc.QuestionCount())
        return std::string();
    return doc.Question(q).Libelle.Get();
}

// A zero base gives the missing value itself, which NumbersCellText recognises by exact
// comparison.
double Ratio(double value, double base) { return base != 0.0 ? value / base : ChartMissingValue; }

void FlagAll(ResultTable& t, std::uint32_t flags)
{
    // Slot 0 holds the headings and is skipped; the total row and column are included because the
    // counts already cover them.
    for (int r = 1; r <= t.RowCount; r++)
        t.RowFlags[static_cast<std::size_t>(r)] |= flags;
    for (int c = 1; c <= t.ColumnCount; c++)
        t.ColumnFlags[static_cast<std::size_t>(c)] |= flags;
}

} // namespace

NumbersAccumulators& CurrentNumbersAccumulators()
{
    // One set for the whole program: filling another table replaces the sums that
    // ComputeNumbersTable and NumbersTableComment read.
    static NumbersAccumulators accumulators;
    return accumulators;
}

void FillNumbersTable(ResultTable& t, const NumbersGroup& group)
{
    EnsureQuestionCounts();
    NumbersAccumulators& a = CurrentNumbersAccumulators();
    // The loop below adds to these grids, so sums left from the previous table must be cleared
    // first.
    a.count.Fill(0.0);
    a.sum.Fill(0.0);
    a.squares.Fill(0.0);
    a.someNonAnswers = false;
    // At least one column, since the row count is a division by this number.
    const int columns = std::max(1, group.columns);
    if (!group.name.empty())
        t.RowLabels[0] = group.name;
    // Two slots stay free in each direction, one for the headings at index 0 and one for the
    // total.
    t.ColumnCount = std::min(columns, ResultSlots - 2);
    // The integer division drops an incomplete last row: 7 questions in 3 columns give 2 rows, and
    // the seventh question is not shown.
    t.RowCount = std::min(static_cast<int>(group.questions.size()) / columns, ResultSlots - 2);
    // From here the counts include the totals, so R and C are the indexes of the total row and
    // column and data cells stay strictly below them.
    const int R = ++t.RowCount, C = ++t.ColumnCount;
    // Steps by the group's own column count, not the limited one, so a table cut in width still
    // reads the right questions. With 3 columns, row 2 column 1 is question index 3.
    auto question = [&](int r, int c) { return group.questions[static_cast<std::size_t>((r - 1) * columns + (c - 1))]; };
    for (int r = 1; r < R; r++)
    {
        // The first question of a row names the row with the text before its colon.
        t.RowLabels[static_cast<std::size_t>(r)] = LabelPart(QuestionLabel(question(r, 1)), 0);
        t.RowFlags[static_cast<std::size_t>(r)] = FlagData;
    }
    for (int c = 1; c < C; c++)
    {
        // The questions of the first row name the columns with the text after their colon, so the
        // group must hold at least one full row.
        t.ColumnHeaders[static_cast<std::size_t>(c)] = LabelPart(QuestionLabel(group.questions[static_cast<std::size_t>(c - 1)]), 1);
        t.ColumnFlags[static_cast<std::size_t>(c)] = FlagData;
    }
    t.RowLabels[static_cast<std::size_t>(R)] = PaperText(842, "TOTAL");
    t.ColumnHeaders[static_cast<std::size_t>(C)] = PaperText(842, "TOTAL");
    t.RowFlags[static_cast<std::size_t>(R)] = FlagTotal;
    t.ColumnFlags[static_cast<std::size_t>(C)] = FlagTotal;
    for (int r = 1; r < R; r++)
        for (int c = 1; c < C; c++)
        {
            const QuestionAccumulator* counts = QuestionCounts(question(r, c));
            // A question without counts adds nothing; its cell keeps a count and sum of 0.
            if (!counts)
                continue;
            const double n = counts->stats[6], s = counts->stats[3], q = counts->stats[4];
            a.someNonAnswers = a.someNonAnswers || counts->stats[5] > 0.0;
            // Each question goes into its cell, its row total, its column total and the grand
            // total. In a grid of 2 rows and 3 columns, the question at (1,2) also feeds (1,4),
            // (3,2) and (3,4).
            for (auto [rr, cc] : {std::pair{r, c}, {r, C}, {R, c}, {R, C}})
            {
                a.count[rr][cc] += n;
                a.sum[rr][cc] += s;
                a.squares[rr][cc] += q;
            }
        }
    ComputeNumbersTable(t, SelectedObservationCount());
}

void ComputeNumbersTable(ResultTable& t, double selected)
{
    const NumbersAccumulators& a = CurrentNumbersAccumulators();
    const int mode = t.CellContentMode();
    const int R = t.RowCount, C = t.ColumnCount;
    for (int r = 1; r <= R; r++)
    {
        // The format flags of the statistic shown before are removed, while the data and total
        // marks set by the fill stay.
        t.RowFlags[static_cast<std::size_t>(r)] &= ~(FlagDecimals | FlagProportion | FlagPercentSign);
    }
    for (int c = 1; c <= C; c++)
        t.ColumnFlags[static_cast<std::size_t>(c)] &= ~(FlagDecimals | FlagProportion | FlagPercentSign);
    for (int r = 1; r <= R; r++)
        for (int c = 1; c <= C; c++)
        {
            // When non-responses count as 0, the sums do not change; just the divisor grows from
            // the answers to the selected observations. A sum of 30 over 10 answers has mean 3,
            // but 1.5 with 20 selected.
            const double n = t.NonResponsesAsZero() == 1 ? selected : a.count[r][c];
            const double S = a.sum[r][c], Q = a.squares[r][c];
            double v = 0.0;
            switch (mode)
            {
            case NumbersMeans: v = Ratio(S, n); break;
            case NumbersDeviations:
                // Deviation with divisor n: the answers 2, 4 and 6 give S = 12 and Q = 56, so (56
                // - 48) / 3 = 2.67 and a root of 1.63. The floor at 0 keeps a tiny negative
                // rounding result away from the square root.
                v = n != 0.0 ? std::sqrt(std::max(0.0, (Q - S * S / n) / n)) : ChartMissingValue;
                break;
            // Totals show the number of selected observations, not the sum of the counts beside
            // them.
            case NumbersCounts: v = (r == R || c == C) ? selected : n; break;
            case NumbersSums: v = S; break;
            case NumbersShareOfTotal: v = Ratio(S, a.sum[R][C]); break;
            case NumbersShareOfRow: v = Ratio(S, a.sum[r][C]); break;
            case NumbersShareOfColumn: v = Ratio(S, a.sum[R][c]); break;
            default: break;
            }
            // The exact value is kept for display, because the stored cell is an integer and would
            // lose decimals and shares.
            t.ShownValues[r][c] = v;
            t.Cells[r][c] = ToStoredInt(v);
        }
    // Counts and sums get no format flag and are therefore written as whole numbers.
    if (mode == NumbersMeans || mode == NumbersDeviations)
        FlagAll(t, FlagDecimals);
    else if (mode >= NumbersShareOfTotal)
        FlagAll(t, FlagProportion | FlagPercentSign);
}

std::string NumbersCellText(const ResultTable& t, int r, int c)
{
    if (r == 0)
        return t.ColumnHeaders[static_cast<std::size_t>(c)];
    if (c == 0)
        return t.RowLabels[static_cast<std::size_t>(r)];
    const double v = t.ShownValues[r][c];
    if (v == ChartMissingValue)
        return "-";
    // A flag on either the row or the column is enough to choose the format.
    const std::uint32_t flags = t.RowFlags[static_cast<std::size_t>(r)] | t.ColumnFlags[static_cast<std::size_t>(c)];
    // Shares are stored as fractions, so 0.256 is written as 25.6 at one decimal; exactly 1 is
    // written "100" without decimals.
    if (flags & FlagProportion)
        return v == 1.0 ? std::string("100") : FormatDecimalText(false, PercentDecimals(), v * 100.0);
    if (flags & FlagDecimals)
        return FormatDecimalText(false, Display().numberDecimals, v);
    char text[32];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(ToStoredInt(v)));
    return text;
}

std::string NumbersTableComment(const ResultTable& t)
{
    struct Sentence
    {
        int number;
        const char* french;
    };
    static const Sentence sentences[] = {
        {884, "Les valeurs du tableau sont les moyennes de chaque variable."},
        {886, "Les valeurs du tableau sont les écarts-types de chaque variable."},
        {887, "Les valeurs du tableau sont les effectifs de chaque variable."},
        {885, "Les valeurs du tableau sont les sommes de chaque variable."},
        {927, "Les valeurs du tableau sont les pourcentages au total de chaque variable"},
        {925, "Les valeurs du tableau sont les pourcentages en ligne de chaque variable"},
        {926, "Les valeurs du tableau sont les pourcentages en colonne de chaque variable"},
    };
    const int mode = t.Profile[14];
    std::string text;
    // The sentences stand in the order of the NumbersContent values, so statistic 1 takes entry 0.
    // A new statistic needs its sentence at the matching place, whatever its text number.
    if (mode >= 1 && mode <= 7)
        text = PaperText(sentences[mode - 1].number, sentences[mode - 1].french) + "\r\n";
    // The treatment of non-responses is mentioned just when the last fill met a question that has
    // some.
    if (CurrentNumbersAccumulators().someNonAnswers)
        text += (t.Profile[19] == 1 ? PaperText(379, "Les calculs sont effectués en attribuant la valeur 0 aux non-réponses.")
                                    : PaperText(380, "Les calculs sont effectués sans tenir compte des non-réponses.")) +
                "\r\n";
    return text;
}

std::string NumbersTableTitle(const ResultTable& t)
{
    const NumbersGroup& group = CurrentNumbersGroup();
    // BuildNumbersTable sets a non-zero tag for a group that has a number; other tables take the
    // general title.
    if (t.originTag != 0 && !group.name.empty())
        return group.name;
    return PaperText(889, "TABLEAUX DE NOMBRES");
}

} // namespace quorin
