/*
 * Computes correspondence analyses: StatisticAFC on a contingency table, StatisticAFCm on the
 * individual answers to several questions. StatisticAFC gathers crossed tables into blocks, joins
 * them into one matrix and hands it to Analyse; its constructor from a StatisticCompound calls
 * Analyse directly. StatisticAFCm counts category pairs record by record into burt, drops empty
 * categories, decomposes the scaled table, then places individuals and supplementary modalities on
 * the kept axes. Labels, question numbers and category numbers run parallel to the table, so a
 * removed row or column has to leave them too. A successful analysis ends with an empty message.
 */
#include "stats/multivariate/CorrespondenceAnalysis.h"

#include "core/MissingValue.h"
#include "stats/StatisticCompound.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/StatisticKinds.h"
#include "stats/Statistics.h"
#include "survey/Question.h"

#include <cmath>

namespace
{
const Samples& NoSamples()
{
    // Static, so the reference handed to the base constructor outlives the call.
    static const Samples none;
    return none;
}

void RemoveString(Strings& list, int k)
{
    if (k < 0 || k >= list.GetCount())
        return;
    // The list holds pointers, and the string is freed here before its pointer is taken out.
    delete list[k];
    list.RemoveAt(k);
}

// Bubble sort of the eigenvalues in decreasing order with their columns.
void SortAxes(Vector& values, Matrix& vectors)
{
    int n = values.GetCount();
    for (int i = 0; i < n; i++)
    {
        // Each pass carries the largest remaining value up to position i: 0, 0.4, 0.7 becomes 0.7,
        // 0, 0.4 and then 0.7, 0.4, 0. Whole columns move along, because column a of vectors
        // belongs to values[a].
        for (int j = n - 1; j > i; j--)
        {
            if (values[j - 1] >= values[j])
                continue;
            SwapDoubles(values[j - 1], values[j]);
            for (int r = 0; r < vectors.GetRowCount(); r++)
                SwapDoubles(vectors(r, j - 1), vectors(r, j));
        }
    }
}
} // namespace

StatisticAFC::StatisticAFC(Statistics* owner, const Samples& samples, const Questions& questions,
                           const ArrayList<StatisticRules>& rules, int columnQuestions)
    : StatisticXXX(owner, KindAFC, samples, questions, rules)
{
    // At least one question must be left for the rows, and at least one must supply the columns:
    // of 4 questions, a request for 5 becomes 3 and a request for 0 becomes 1.
    int most = questions.GetCount() - 1;
    columnQuestionCount = columnQuestions < most ? columnQuestions : most;
    if (columnQuestionCount < 1)
        columnQuestionCount = 1;
}

StatisticAFC::StatisticAFC(Statistics* owner, const ArrayList<StatisticFF>& tables, const Table<bool>* selection)
    : StatisticXXX(owner, KindAFC, NoSamples(), Questions(), ArrayList<StatisticRules>())
{
    // Each table becomes a block row of its own, so the tables are stacked and share the columns
    // of the first one. Null entries are skipped, so no stored block is null.
    for (StatisticFF* t : tables)
    {
        if (t)
            blocks.push_back({t});
    }
    if (selection)
        mask = *selection;
}

StatisticAFC::StatisticAFC(Statistics* owner, const StatisticCompound& compound)
    : StatisticXXX(owner, KindAFC, NoSamples(), Questions(), ArrayList<StatisticRules>())
{
    Matrix table = compound.GetCells();
    for (int i = 0; i < table.GetRowCount(); i++)
    {
        for (int j = 0; j < table.GetColumnCount(); j++)
        {
            // A missing cell counts as 0; left in place, the marker value would enter the
            // residuals as if it were a count.
            if (table(i, j) == MissingValue)
                table(i, j) = 0;
        }
    }
    for (int j = 0; j < table.GetColumnCount(); j++)
    {
        elementLabels.AddString(compound.GetColumnLabels().GetAt(j));
        // The columns act as question 0 and the rows as question 1, with categories numbered from
        // 1.
        elementQuestions.Add(0);
        elementCategories.Add(j + 1);
    }
    for (int i = 0; i < table.GetRowCount(); i++)
    {
        rowLabels.AddString(compound.GetRowLabels().GetAt(i));
        rowQuestions.Add(1);
        rowCategories.Add(i + 1);
    }
    // One cell per count, so that the removals in Analyse keep the marks aligned with the table.
    marks = Table<std::int8_t>(table.GetRowCount(), table.GetColumnCount());
    Vector rowSums;
    Vector columnSums;
    compound.GetTotals(rowSums, columnSums);
    Analyse(std::move(table), std::move(rowSums), std::move(columnSums));
}

std::unique_ptr<Statistic> StatisticAFC::Clone() const
{
    return std::make_unique<StatisticAFC>(*this);
}

bool StatisticAFC::Equals(const Statistic& other) const
{
    const auto* afc = dynamic_cast<const StatisticAFC*>(&other);
    // The split matters as well as the questions: four questions cut into 1 and 3 give another
    // table than the same four cut into 2 and 2.
    return afc && StatisticXXX::Equals(other) && afc->columnQuestionCount == columnQuestionCount;
}

void StatisticAFC::BuildBlocks()
{
    int c = columnQuestionCount;
    int n = GetQuestionCount();
    if (!owner || n < 2)
        return;
    // The first c questions are the columns and the others the rows. With 4 questions and c = 2,
    // questions 2 and 3 are each crossed with 0 and 1, giving two block rows of two tables.
    for (int i = c; i < n; i++)
    {
        std::vector<StatisticFF*> row;
        for (int j = 0; j < c; j++)
        {
            auto* ff = dynamic_cast<StatisticFF*>(
                owner->GetStatisticXX(samples, *questions[static_cast<size_t>(i)], *questions[static_cast<size_t>(j)],
                                      rules[static_cast<size_t>(i)], rules[static_cast<size_t>(j)]));
            if (!ff)
                return;
            row.push_back(ff);
        }
        // Stored only when complete, so a block row made here has c tables.
        blocks.push_back(row);
    }
}

void StatisticAFC::CollectLabels()
{
    bool fromQuestions = GetQuestionCount() > 0;
    for (size_t i = 0; i < blocks.size(); i++)
    {
        // The tables of a block row share their row question, so the first one supplies the row
        // labels; in the same way the first block row supplies the column labels.
        const StatisticF* f = blocks[i][0]->GetRowStatistic();
        for (int k = 0; f && k < f->GetCategoryCount(); k++)
        {
            rowLabels.AddString(f->GetLabels().GetAt(k));
            // Row questions come after the column questions in the list, hence the shift: with 2
            // column questions, the second block row is question 3. For tables given directly the
            // number is that of the block.
            rowQuestions.Add(fromQuestions ? columnQuestionCount + static_cast<int>(i) : static_cast<int>(i));
            rowCategories.Add(f->GetCountedCategory(k));
        }
    }
    if (blocks.empty())
        return;
    for (size_t j = 0; j < blocks[0].size(); j++)
    {
        const StatisticF* f = blocks[0][j]->GetColumnStatistic();
        for (int k = 0; f && k < f->GetCategoryCount(); k++)
        {
            elementLabels.AddString(f->GetLabels().GetAt(k));
            elementQuestions.Add(static_cast<int>(j));
            elementCategories.Add(f->GetCountedCategory(k));
        }
    }
}

void StatisticAFC::FillTable(Matrix& table, Vector& rowSums, Vector& columnSums)
{
    int rows = rowLabels.GetCount();
    int columns = elementLabels.GetCount();
    table = Matrix(rows, columns);
    rowSums = Vector(rows);
    columnSums = Vector(columns);
    marks = Table<std::int8_t>(rows, columns);
    // A selection counts only when it has exactly the size of the joined table; otherwise every
    // row and column takes part.
    bool masked = mask.GetRowCount() == rows && mask.GetColumnCount() == columns && rows > 0;
    std::vector<bool> rowSelected(static_cast<size_t>(rows), !masked);
    std::vector<bool> columnSelected(static_cast<size_t>(columns), !masked);
    for (int i = 0; masked && i < rows; i++)
    {
        for (int j = 0; j < columns; j++)
        {
            // One selected cell brings in its whole row and column, and a cell is used when both
            // are in. Selecting (0,0) and (1,1) therefore keeps the four cells of that square.
            if (mask(i, j))
                rowSelected[static_cast<size_t>(i)] = columnSelected[static_cast<size_t>(j)] = true;
        }
    }
    int rowOffset = 0;
    for (const auto& blockRow : blocks)
    {
        int columnOffset = 0;
        int height = 0;
        for (StatisticFF* block : blockRow)
        {
            const Matrix& counts = block->GetCounts();
            Table<std::int8_t> blockMarks;
            block->GetCellMarks(blockMarks, false);
            height = counts.GetRowCount();
            // The joined table has the size of the collected labels, so a block reaching beyond
            // them is cut off at the edge.
            for (int i = 0; i < counts.GetRowCount() && rowOffset + i < rows; i++)
            {
                for (int j = 0; j < counts.GetColumnCount() && columnOffset + j < columns; j++)
                {
                    int r = rowOffset + i;
                    int c = columnOffset + j;
                    // A skipped cell adds nothing to the sums, so an unselected row or column ends
                    // with a sum of 0 and is dropped by Analyse.
                    if (!rowSelected[static_cast<size_t>(r)] || !columnSelected[static_cast<size_t>(c)])
                        continue;
                    table(r, c) = counts(i, j);
                    rowSums[r] += counts(i, j);
                    columnSums[c] += counts(i, j);
                    if (blockMarks.GetRowCount() == counts.GetRowCount())
                        marks(r, c) = blockMarks(i, j);
                }
            }
            columnOffset += counts.GetColumnCount();
        }
        rowOffset += height;
    }
}

void StatisticAFC::Compute()
{
    // Blocks given to the constructor are used as they are; only an analysis defined by questions
    // has to fetch its tables.
    if (blocks.empty())
        BuildBlocks();
    if (blocks.empty() || blocks[0].empty())
    {
        message = Literal("le nombre de modalités effectives est insuffisant");
        return;
    }
    // Must come before FillTable, which takes the size of the table from the number of labels.
    CollectLabels();
    Matrix table;
    Vector rowSums;
    Vector columnSums;
    FillTable(table, rowSums, columnSums);
    Analyse(std::move(table), std::move(rowSums), std::move(columnSums));
}

void StatisticAFC::RemoveRow(int i)
{
    RemoveString(rowLabels, i);
    if (i < rowQuestions.GetCount())
        rowQuestions.RemoveAt(i);
    if (i < rowCategories.GetCount())
        rowCategories.RemoveAt(i);
    if (i < marks.GetRowCount())
        marks.RemoveRow(i);
}

void StatisticAFC::Analyse(Matrix table, Vector rows, Vector columns)
{
    // Empty rows, and below them empty columns, go first, since their sums are divisors further
    // on. Going backwards keeps the indexes still to be visited valid after a removal.
    for (int i = rows.GetCount() - 1; i >= 0; i--)
    {
        if (rows[i] != 0)
            continue;
        RemoveRow(i);
        rows.RemoveAt(i);
        table.RemoveRow(i);
    }
    for (int j = columns.GetCount() - 1; j >= 0; j--)
    {
        if (columns[j] != 0)
            continue;
        RemoveElement(j);
        if (j < marks.GetColumnCount())
            marks.RemoveColumn(j);
        columns.RemoveAt(j);
        table.RemoveColumn(j);
    }
    // Masses are kept as raw sums; the formulas below divide them by n where they need shares.
    rowMasses = rows;
    elementMasses = columns;
    double n = 0;
    for (double c : columns)
        n += c;
    int r = rows.GetCount();
    int p = columns.GetCount();
    if (n == 0 || r == 0 || p == 0)
    {
        message = Literal("le nombre de modalités effectives est insuffisant");
        return;
    }
    Matrix s(r, p);
    for (int i = 0; i < r; i++)
    {
        // The gap between the count and the one expected under independence, scaled by both sums.
        // For the table 10, 0 / 0, 10 the sums are 10 and n is 20, so the first cell gives (10 -
        // 5) / 10 = 0.5 and its neighbour -0.5. The squares of all cells add up to chi-square / n,
        // here 1.
        for (int j = 0; j < p; j++)
            s(i, j) = (table(i, j) - rows[i] * columns[j] / n) / std::sqrt(rows[i] * columns[j]);
    }
    // The p by p product of s transposed and s; Eigen then replaces it with the eigenvectors, one
    // per column.
    Matrix vectors(s.Transpose(), s);
    Vector values;
    if (!vectors.Eigen(values))
    {
        message = "diagonalisation impossible";
        return;
    }
    eigenvalues = values;
    eigenvectors = vectors;
    if (!KeepAxes())
        return;
    // Read after KeepAxes, which may have shortened the list. The local vectors stays whole, and
    // its first k columns are taken as the kept axes.
    int k = eigenvalues.GetCount();
    elementCoordinates = Matrix(p, k);
    for (int j = 0; j < p; j++)
    {
        // In the example above the axis has eigenvalue 1 and vector 0.707, -0.707; each column has
        // half the mass, so the coordinates are 1 and -1.
        for (int a = 0; a < k; a++)
            elementCoordinates(j, a) = std::sqrt(eigenvalues[a]) * vectors(j, a) / std::sqrt(columns[j] / n);
    }
    SquaredCosinesAndContributions(elementCoordinates, elementCosines, elementContributions);
    for (int j = 0; j < p; j++)
    {
        // The helper was given coordinates only, so the share of the mass is brought in here.
        for (int a = 0; a < k; a++)
            elementContributions(j, a) *= columns[j] / n;
    }
    rowCoordinates = Matrix(r, k);
    for (int i = 0; i < r; i++)
    {
        for (int a = 0; a < k; a++)
        {
            double f = 0;
            // Projects the scaled residuals of the row on the axis. No root of the eigenvalue is
            // needed as for the columns, because s times a unit eigenvector already has that
            // length.
            for (int j = 0; j < p; j++)
                f += s(i, j) / std::sqrt(rows[i] / n) * vectors(j, a);
            rowCoordinates(i, a) = f;
        }
    }
    SquaredCosinesAndContributions(rowCoordinates, rowCosines, rowContributions);
    for (int i = 0; i < r; i++)
    {
        for (int a = 0; a < k; a++)
            rowContributions(i, a) *= rows[i] / n;
    }
    message = String();
}

StatisticXXXm::StatisticXXXm(Statistics* owner, int kind, const Samples& samples, const Questions& questions,
                             const ArrayList<StatisticRules>& rules, const Question* labelQuestion,
                             const Question* codeQuestion, const Question* supplementaryQuestion)
    : StatisticXXX(owner, kind, samples, questions, rules), labelQuestion(labelQuestion),
      codeQuestion(codeQuestion), supplementaryQuestion(supplementaryQuestion)
{
}

std::unique_ptr<Statistic> StatisticXXXm::Clone() const
{
    return std::make_unique<StatisticXXXm>(*this);
}

bool StatisticXXXm::Equals(const Statistic& other) const
{
    const auto* m = dynamic_cast<const StatisticXXXm*>(&other);
    // The three questions are compared by address, not by content.
    return m && StatisticXXX::Equals(other) && m->labelQuestion == labelQuestion &&
           m->codeQuestion == codeQuestion && m->supplementaryQuestion == supplementaryQuestion;
}

void StatisticXXXm::AddRecord(int record)
{
    // Labels and codes are appended in call order, so the caller must call this once for each
    // individual it keeps, in the order of its own rows.
    if (labelQuestion)
        individualLabels.AddString(labelQuestion->GetValueText(record, -1).ToSingleLine().Abbreviate(20));
    if (codeQuestion)
        individualCodes.Add(codeQuestion->GetClosedAnswer(record, 0));
}

StatisticAFCm::StatisticAFCm(Statistics* owner, const Samples& samples, const Questions& questions,
                             const ArrayList<StatisticRules>& rules, const Question* labelQuestion,
                             const Question* codeQuestion, const Question* supplementaryQuestion)
    : StatisticXXXm(owner, KindAFCm, samples, questions, rules, labelQuestion, codeQuestion, supplementaryQuestion)
{
}

std::unique_ptr<Statistic> StatisticAFCm::Clone() const
{
    return std::make_unique<StatisticAFCm>(*this);
}

void StatisticAFCm::AddRecord(int record)
{
    IndicatorRow row;
    row.record = record;
    // One weight serves the whole record, taken from the rules of the first question.
    double w = rules.empty() ? 1.0 : rules[0].GetWeight(record);
    for (size_t d = 0; d < frequencies.size(); d++)
    {
        scratch.SetCount(0);
        frequencies[d]->GetCategoriesOfRecord(record, scratch);
        for (int g : scratch)
        {
            // Categories of all questions share one numbering: after a first question of 3
            // categories, category 2 of the second is column 5.
            int column = offsets[d] + g;
            if (g < 0 || column >= burt.GetRowCount())
                continue;
            row.categories.push_back(column);
            row.values.push_back(w);
            row.total += w;
        }
    }
    // A record without a counted answer or with weight 0 is left out altogether; its total would
    // be a divisor in Decompose and ComputeIndividuals.
    if (row.total == 0)
        return;
    // Lower triangle: row k, column i <= k.
    for (size_t a = 0; a < row.categories.size(); a++)
    {
        // A record of weight 2 in columns 1 and 4 adds 2 to the cells (1,1), (4,1) and (4,4); the
        // diagonal thus holds the total weight of each category.
        for (size_t b = 0; b < row.categories.size(); b++)
        {
            if (row.categories[b] <= row.categories[a])
                burt(row.categories[a], row.categories[b]) += row.values[b];
        }
    }
    indicator.push_back(std::move(row));
    // Called only for a record that was stored, so label i and code i belong to indicator row i.
    StatisticXXXm::AddRecord(record);
}

bool StatisticAFCm::PrepareElements()
{
    if (!owner)
        return false;
    int total = 0;
    for (size_t d = 0; d < questions.size(); d++)
    {
        auto* f = dynamic_cast<StatisticF*>(owner->GetStatisticX(samples, *questions[d], rules[d]));
        if (!f)
            return false;
        frequencies.push_back(f);
        // The offset is the number of categories of the questions before this one, and AddRecord
        // relies on it. Questions of 3 and 4 categories start at 0 and 3 and make a table of 7.
        offsets.push_back(total);
        for (int g = 0; g < f->GetCategoryCount(); g++)
        {
            elementLabels.AddString(f->GetLabels().GetAt(g));
            elementQuestions.Add(static_cast<int>(d));
            elementCategories.Add(f->GetCountedCategory(g));
        }
        total += f->GetCategoryCount();
    }
    // A question crossed with itself shows its categories once.
    if (questions.size() == 2 && questions[0] == questions[1])
    {
        for (int g = 0; g < frequencies[0]->GetCategoryCount(); g++)
            *elementLabels[g] = String();
    }
    burt = Matrix(total, total);
    return total > 0;
}

void StatisticAFCm::RemoveEmptyCategories()
{
    int n = burt.GetRowCount();
    std::vector<int> newIndex(static_cast<size_t>(n), -1);
    int kept = 0;
    for (int k = 0; k < n; k++)
    {
        // A diagonal 5, 0, 3 gives the new indexes 0, -1, 1. They are worked out in full before
        // any removal shifts the rows.
        if (burt(k, k) != 0)
            newIndex[static_cast<size_t>(k)] = kept++;
    }
    for (int k = n - 1; k >= 0; k--)
    {
        if (newIndex[static_cast<size_t>(k)] >= 0)
            continue;
        RemoveElement(k);
        burt.RemoveRow(k);
        burt.RemoveColumn(k);
    }
    // The stored rows still carry the old column numbers, which would point to the wrong cells of
    // the reduced tables.
    for (IndicatorRow& row : indicator)
    {
        for (int& c : row.categories)
            c = newIndex[static_cast<size_t>(c)];
    }
    elementMasses = Vector(kept);
    for (int k = 0; k < kept; k++)
        elementMasses[k] = burt(k, k);
}

bool StatisticAFCm::Decompose()
{
    int n = elementMasses.GetCount();
    Matrix m(n, n);
    for (const IndicatorRow& row : indicator)
    {
        for (size_t a = 0; a < row.categories.size(); a++)
        {
            for (size_t b = 0; b < row.categories.size(); b++)
            {
                // Dividing by the record's total shares it out among its answers: a record of
                // weight 1 with three answers adds 1/3 to each pair.
                if (row.categories[b] <= row.categories[a])
                    m(row.categories[a], row.categories[b]) += row.values[b] / row.total;
            }
        }
    }
    Matrix s(n, n);
    for (int k = 0; k < n; k++)
    {
        // Only the lower triangle of m was filled, so the value is written to both sides to give
        // Eigen a symmetric matrix.
        for (int i = 0; i <= k; i++)
            s(k, i) = s(i, k) = m(k, i) / std::sqrt(elementMasses[k] * elementMasses[i]);
    }
    Vector values;
    if (!s.Eigen(values))
    {
        message = "diagonalisation impossible";
        return false;
    }
    // The trivial axis (eigenvalue 1) carries no information.
    for (double& v : values)
    {
        // The table is not centred here, unlike in Analyse, so this axis does appear. The
        // threshold leaves room for rounding, and the 0 makes SortAxes move the axis behind the
        // positive ones, which is why the sort has to come afterwards.
        if (v > 0.9999)
            v = 0;
    }
    SortAxes(values, s);
    eigenvalues = values;
    eigenvectors = s;
    return KeepAxes();
}

void StatisticAFCm::ComputeIndividuals()
{
    int k = eigenvalues.GetCount();
    int n = elementMasses.GetCount();
    double total = 0;
    for (double m : elementMasses)
        total += m;
    // The same scaling as for the columns in Analyse. The individuals below are built from these
    // coordinates, so they must be ready first.
    elementCoordinates = Matrix(n, k);
    for (int j = 0; j < n; j++)
    {
        for (int a = 0; a < k; a++)
            elementCoordinates(j, a) =
                std::sqrt(eigenvalues[a]) * eigenvectors(j, a) / std::sqrt(elementMasses[j] / total);
    }
    SquaredCosinesAndContributions(elementCoordinates, elementCosines, elementContributions);
    for (int j = 0; j < n; j++)
    {
        for (int a = 0; a < k; a++)
            elementContributions(j, a) *= elementMasses[j] / total;
    }
    int records = static_cast<int>(indicator.size());
    individualCoordinates = Matrix(records, k);
    for (int r = 0; r < records; r++)
    {
        const IndicatorRow& row = indicator[static_cast<size_t>(r)];
        for (int a = 0; a < k; a++)
        {
            double f = 0;
            for (size_t c = 0; c < row.categories.size(); c++)
                f += row.values[c] * elementCoordinates(row.categories[c], a);
            // The weighted mean of the coordinates of the record's categories, stretched by the
            // root of the eigenvalue, which must therefore be above 0. Coordinates 0.6 and 0.2 of
            // weight 1 with eigenvalue 0.25 give 0.8 / (0.5 x 2) = 0.8.
            individualCoordinates(r, a) = f / (std::sqrt(eigenvalues[a]) * row.total);
        }
    }
    SquaredCosinesAndContributions(individualCoordinates, individualCosines, individualContributions);
    for (int r = 0; r < records; r++)
    {
        // Individuals count equally here, each with a share of 1 / records whatever its weight.
        for (int a = 0; a < k; a++)
            individualContributions(r, a) /= records;
    }
}

void StatisticAFCm::ComputeSupplementary()
{
    if (!supplementaryQuestion)
        return;
    int codes = supplementaryQuestion->GetModalityCount();
    int k = eigenvalues.GetCount();
    supplementaryLabels = supplementaryQuestion->GetModalities();
    supplementaryCounts = Vector(codes);
    supplementaryCoordinates = Matrix(codes, k);
    // Reads the individuals' coordinates, so it runs after ComputeIndividuals and before Compute
    // empties indicator. The question has no part in the axes; its modalities are only placed on
    // them.
    for (size_t r = 0; r < indicator.size(); r++)
    {
        for (int code : supplementaryQuestion->GetAnswerCodeList(indicator[r].record))
        {
            // Codes start at 1; one outside the modalities is ignored.
            if (code < 1 || code > codes)
                continue;
            supplementaryCounts[code - 1] += 1;
            for (int a = 0; a < k; a++)
                supplementaryCoordinates(code - 1, a) += individualCoordinates(static_cast<int>(r), a);
        }
    }
    for (int c = 0; c < codes; c++)
    {
        for (int a = 0; a < k; a++)
        {
            double count = supplementaryCounts[c];
            // The plain mean of the individuals who gave the code, stretched like the individuals:
            // two at 0.3 and 0.5 with eigenvalue 0.25 give 0.4 / 0.5 = 0.8. A code nobody gave
            // stays at 0, which avoids the division by its count.
            supplementaryCoordinates(c, a) =
                count == 0 ? 0 : supplementaryCoordinates(c, a) / count / std::sqrt(eigenvalues[a]);
        }
    }
    // The contributions are thrown away, as these modalities did not help to form the axes.
    Matrix unused;
    SquaredCosinesAndContributions(supplementaryCoordinates, supplementaryCosines, unused);
}

void StatisticAFCm::Compute()
{
    if (!PrepareElements())
    {
        message = Literal("le nombre de modalités effectives est insuffisant");
        return;
    }
    // The order is fixed: PrepareElements has sized burt and set the offsets for AddRecord, and
    // the empty categories must be gone before Decompose divides by the masses.
    ForEachRecord([this](int r) { AddRecord(r); });
    RemoveEmptyCategories();
    if (Decompose())
    {
        ComputeIndividuals();
        ComputeSupplementary();
        message = String();
    }
    // Kept whole for the numerical results; only the lower half was counted.
    for (int k = 0; k < burt.GetRowCount(); k++)
        for (int j = k + 1; j < burt.GetColumnCount(); j++)
            burt(k, j) = burt(j, k);
    // The rows served only the steps above. Clearing alone would keep the memory reserved, hence
    // the request to shrink.
    indicator.clear();
    indicator.shrink_to_fit();
}
