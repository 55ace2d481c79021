/*
 * Builds a table in which each cell is the result of a formula run over the records of that cell's
 * samples. Compute reads the formula text one line per row, compiles it, and has ComputeCell store
 * a number in cells or a text in cellTexts. Totals, percentages, rank counts and row sorting work
 * on the number matrix, so they need Compute first and find nothing in a text table.
 * GetStatisticCompound prepares such a table, with its context, and hands it to the owner list.
 */
#include "stats/StatisticCompound.h"

#include "core/MissingValue.h"
#include "core/Service.h"
#include "core/io/InputStream.h"
#include "core/text/NumberText.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/StatisticKinds.h"
#include "stats/Statistics.h"
#include "stats/hooks/FormulaEngine.h"

#include <algorithm>
#include <vector>

namespace
{
// Formulas of one line: cut at the currency sign when it has one, so that
// they may hold ";", else at ";".
Strings SplitFormulaLine(const String& line)
{
    Strings parts;
    // A line "a;b" holds two formulas, while a currency sign anywhere in the line leaves "f(1;2)"
    // whole.
    char separator = line.FindChar('\xA4') >= 0 ? '\xA4' : ';';
    parts.Split(line.GetText(), separator);
    return parts;
}

using Formulas = std::vector<std::unique_ptr<CompiledFormula>>;

void CompileLine(const FormulaEngine& engine, const String& line, Formulas& formulas)
{
    // Drops the formulas of the row before. One entry is pushed per part, so the position in the
    // list stays the column number.
    formulas.clear();
    Strings parts = SplitFormulaLine(line);
    for (const String* part : parts)
        formulas.push_back(engine.CompileCondition(*part));
}
} // namespace

StatisticCompound::StatisticCompound(Statistics* owner, const Samples& samples, const Samples& rowSamples,
                                     const Samples& columnSamples, const Strings& rowLabels,
                                     const Strings& columnLabels, const StatisticRules& rowRules,
                                     const StatisticRules& columnRules, const String& formulas, bool numericCells,
                                     bool scriptMode)
    : Statistic(owner, KindCompound, samples), rowSamples(rowSamples), columnSamples(columnSamples),
      rowLabels(rowLabels), columnLabels(columnLabels), rowRules(rowRules), columnRules(columnRules),
      formulas(formulas), numericCells(numericCells ? 1 : 0), scriptMode(scriptMode ? 1 : 0)
{
}

std::unique_ptr<Statistic> StatisticCompound::Clone() const
{
    return std::make_unique<StatisticCompound>(*this);
}

bool StatisticCompound::Equals(const Statistic& other) const
{
    if (!Statistic::Equals(other))
        return false;
    const auto* o = dynamic_cast<const StatisticCompound*>(&other);
    // The rules are compared with no question, since a compound has two rules records and no
    // single question they belong to.
    return o && rowSamples.SameAs(o->rowSamples) && columnSamples.SameAs(o->columnSamples) &&
           rowLabels.Equals(o->rowLabels, true) && columnLabels.Equals(o->columnLabels, true) &&
           formulas.Compare(o->formulas, true) == 0 && numericCells == o->numericCells &&
           rowRules.Equals(o->rowRules, nullptr) && columnRules.Equals(o->columnRules, nullptr);
}

bool StatisticCompound::UsesFile(const String&) const
{
    return false;
}

void StatisticCompound::Compute()
{
    // Runs again with the stored context, so SetContext or the longer Compute must have filled it;
    // with a null survey the cells stay missing or empty.
    Compute(context.survey, context.question, context.first, context.second);
}

// Joins the table's own samples with those of the row and the column: a table sample A, row B and
// column C give the list A, B, C. The list holds plain pointers, so the samples must outlive it.
Samples StatisticCompound::MakeCellSamples(const Sample* row, const Sample* column) const
{
    Samples list;
    for (Sample* s : samples)
        list.Add(s);
    // A missing sample filters nothing rather than being dereferenced.
    if (row)
        list.Add(const_cast<Sample*>(row));
    if (column)
        list.Add(const_cast<Sample*>(column));
    return list;
}

void StatisticCompound::Compute(const Survey* survey, const Question* question, int first, int second)
{
    // Stored before the loops because ComputeCell reads the survey, question and arguments from
    // the member.
    context = {survey, question, first, second};
    int rows = GetRowCount();
    int columns = GetColumnCount();
    // A text table gets an empty matrix, which makes the totals and the row sort below do nothing.
    cells = numericCells ? Matrix(rows, columns) : Matrix();
    // ComputeCell appends its texts, so those of an earlier run have to go first.
    cellTexts.RemoveAll();
    const FormulaEngine& engine = Service<FormulaEngine>::Get();
    BufferInputStream input(formulas);
    TextInputStream lines(input);
    Formulas rowFormulas;
    for (int r = 0; r < rows; r++)
    {
        String line;
        // When the lines run out, rowFormulas keeps the last ones compiled: with two lines and
        // three rows, the third row uses line two, and a single line serves the whole table.
        if (lines.ReadLine(line))
            CompileLine(engine, line, rowFormulas);
        for (int c = 0; c < columns; c++)
        {
            const CompiledFormula* formula = nullptr;
            // The last formula repeats over the remaining columns: two formulas over four columns
            // are used as 0, 1, 1, 1. The check for empty also keeps size() - 1 from wrapping
            // round.
            if (!rowFormulas.empty())
                formula = rowFormulas[std::min(static_cast<size_t>(c), rowFormulas.size() - 1)].get();
            Samples cellSamples = MakeCellSamples(rowSamples[r], columnSamples[c]);
            ComputeCell(r, c, cellSamples, formula);
        }
    }
}

void StatisticCompound::ComputeCell(int row, int column, const Samples& cellSamples, const CompiledFormula* formula)
{
    // The placeholder is stored before anything can fail, so each early return below leaves a
    // defined cell. For texts it also keeps the list complete in row order: with three columns,
    // row 1, column 2 is entry 5.
    if (numericCells)
        cells(row, column) = MissingValue;
    else
        cellTexts.AddString(String());
    if (!formula || !context.survey)
        return;
    FormulaContext run;
    run.survey = context.survey;
    run.owner = owner;
    // Points at the caller's local list, which is valid just for this run.
    run.samples = &cellSamples;
    run.mode = scriptMode ? 3 : 1;
    run.question = context.question;
    run.record = context.first;
    run.argument = context.second;
    FormulaResult result;
    if (!Service<FormulaEngine>::Get().Execute(*formula, run, result))
        return;
    // A text result in a number table leaves the cell at MissingValue.
    if (numericCells)
    {
        if (result.numeric)
            cells(row, column) = result.number;
        return;
    }
    // The last entry is the placeholder added above for this same cell.
    String* text = cellTexts[cellTexts.GetCount() - 1];
    *text = result.numeric ? FormatNumber(result.number, -1, false, false) : result.text;
}

// Counts from the samples and not from the computed cells, so it needs no Compute and works for
// text tables too. A position outside the table gives 0.
int StatisticCompound::GetCellCount(int row, int column, const Survey& survey) const
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        return 0;
    return MakeCellSamples(rowSamples[row], columnSamples[column]).CountRecords(survey);
}

double StatisticCompound::GetTotals(Vector& rowTotals, Vector& columnTotals) const
{
    int rows = cells.GetRowCount();
    int columns = cells.GetColumnCount();
    rowTotals.SetCount(rows);
    columnTotals.SetCount(columns);
    for (double& t : rowTotals)
        t = 0;
    for (double& t : columnTotals)
        t = 0;
    double total = 0;
    for (int r = 0; r < rows; r++)
    {
        for (int c = 0; c < columns; c++)
        {
            double v = cells(r, c);
            // The missing marker is itself a number and would spoil the sums; a row of 2, missing
            // and 3 totals 5.
            if (v == MissingValue)
                continue;
            rowTotals[r] += v;
            columnTotals[c] += v;
            total += v;
        }
    }
    return total;
}

void StatisticCompound::GetPercentages(int kind, Matrix& table, Vector& rowMargins, Vector& columnMargins) const
{
    Vector rowTotals;
    Vector columnTotals;
    double total = GetTotals(rowTotals, columnTotals);
    int rows = cells.GetRowCount();
    int columns = cells.GetColumnCount();
    table = Matrix(rows, columns);
    for (int r = 0; r < rows; r++)
    {
        for (int c = 0; c < columns; c++)
        {
            // Kind 1 takes the row total, 2 the column total, and other values the grand total. A
            // cell of 5 with a row total of 20, a column total of 10 and a grand total of 50 is
            // set against 20, 10 or 50.
            double base = kind == 1 ? rowTotals[r] : kind == 2 ? columnTotals[c] : total;
            table(r, c) = Percentage(cells(r, c), base);
        }
    }
    rowMargins.SetCount(rows);
    // With row percentages each row is its own base, hence 100, while the column margins still
    // show shares of the grand total. Kind 2 is the reverse.
    for (int r = 0; r < rows; r++)
        rowMargins[r] = kind == 1 ? 100.0 : Percentage(rowTotals[r], total);
    columnMargins.SetCount(columns);
    for (int c = 0; c < columns; c++)
        columnMargins[c] = kind == 2 ? 100.0 : Percentage(columnTotals[c], total);
}

int StatisticCompound::CountCompared(int row, int column, bool greater) const
{
    // 32767 means that there is no rank, for a position outside the matrix or a missing cell;
    // callers must not take it as a count.
    if (row < 0 || row >= cells.GetRowCount() || column < 0 || column >= cells.GetColumnCount())
        return 32767;
    double v = cells(row, column);
    if (v == MissingValue)
        return 32767;
    int n = 0;
    for (int r = 0; r < cells.GetRowCount(); r++)
    {
        for (int c = 0; c < cells.GetColumnCount(); c++)
        {
            double x = cells(r, c);
            // The comparison is strict, so neither the cell itself nor its ties count: among 5, 8,
            // 8 and 3, two are greater than 5 and none is greater than 8.
            if (x != MissingValue && (greater ? x > v : x < v))
                n++;
        }
    }
    return n;
}

int StatisticCompound::CountGreater(int row, int column) const
{
    return CountCompared(row, column, true);
}

int StatisticCompound::CountSmaller(int row, int column) const
{
    return CountCompared(row, column, false);
}

void StatisticCompound::SwapRows(int a, int b)
{
    // There may be fewer labels than rows, in which case just the numbers move. The pointers are
    // exchanged, so no text is copied.
    if (a < rowLabels.GetCount() && b < rowLabels.GetCount())
    {
        String* t = rowLabels[a];
        rowLabels[a] = rowLabels[b];
        rowLabels[b] = t;
    }
    for (int c = 0; c < cells.GetColumnCount(); c++)
        SwapDoubles(cells(a, c), cells(b, c));
}

void StatisticCompound::SortRows(const StatisticRules& rules)
{
    int mode = 0;
    // Without a sort mode the rows keep their order; the column check is needed because the sort
    // reads column 0.
    if (!rules.GetSortMode(nullptr, mode) || cells.GetColumnCount() == 0)
        return;
    int rows = cells.GetRowCount();
    for (int i = 0; i < rows; i++)
    {
        // Each pass carries one row up to place i, and the rows above i are settled. For a
        // decreasing order, 1, 3, 2 becomes 3, 1, 2 after the first pass and 3, 2, 1 after the
        // second.
        for (int j = rows - 1; j > i; j--)
        {
            if (!CompareCategories(nullptr, mode, rowLabels.GetAt(j - 1), rowLabels.GetAt(j), cells(j - 1, 0),
                                   cells(j, 0)))
                SwapRows(j - 1, j);
        }
    }
}

StatisticCompound* GetStatisticCompound(Statistics& owner, const Samples& samples, const Samples& rowSamples,
                                        const Samples& columnSamples, const Strings& rowLabels,
                                        const Strings& columnLabels, const StatisticRules& rowRules,
                                        const StatisticRules& columnRules, const String& formulas,
                                        bool numericCells, bool scriptMode, const StatisticCompound::Context& context)
{
    auto compound = std::make_unique<StatisticCompound>(&owner, samples, rowSamples, columnSamples, rowLabels,
                                                        columnLabels, rowRules, columnRules, formulas, numericCells,
                                                        scriptMode);
    // Has to come before the move below, which empties the local pointer.
    compound->SetContext(context);
    // Ownership goes to the list, so callers use the returned pointer and do not delete it. The
    // cast brings the list's base pointer back to this class.
    return dynamic_cast<StatisticCompound*>(owner.FindOrAdd(std::move(compound)));
}
