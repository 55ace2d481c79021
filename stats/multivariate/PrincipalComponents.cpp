/*
 * Performs principal component analysis on rows that are either categories, lines of a compound
 * table or single records. Each source first gathers its usable rows, filling the descriptions of
 * the rows in the same order as the table. A table with two columns is kept as the coordinates
 * themselves; a wider one goes through PrincipalComponents, and cosines and contributions follow
 * from the coordinates. Supplementary categories are projected afterwards, because they need the
 * eigenvectors of that decomposition.
 */
#include "stats/multivariate/PrincipalComponents.h"

#include "core/MissingValue.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/StatisticCompound.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/StatisticKinds.h"
#include "stats/numeric/StatisticNN.h"
#include "stats/Statistics.h"
#include "survey/Question.h"

StatisticACP::StatisticACP(Statistics* owner, int kind, const Samples& samples, const Questions& questions,
                           const ArrayList<StatisticRules>& rules, int valueType)
    : StatisticXXX(owner, kind, samples, questions, rules), valueType(valueType)
{
}

// Does the whole analysis during construction, from cells already computed, so the results or the
// message are there without a call to Compute.
StatisticACP::StatisticACP(Statistics* owner, int kind, const StatisticCompound& compound, const Survey& survey)
    : StatisticXXX(owner, kind, Samples(), Questions(), ArrayList<StatisticRules>()), valueType(0)
{
    const Matrix& cells = compound.GetCells();
    int p = cells.GetColumnCount();
    std::vector<int> kept;
    for (int i = 0; i < cells.GetRowCount(); i++)
    {
        // One missing cell drops the whole line, since the decomposition needs a number in every
        // column.
        bool complete = true;
        for (int v = 0; v < p; v++)
            complete = complete && cells(i, v) != MissingValue;
        if (!complete)
            continue;
        Samples rowSamples;
        for (Sample* s : compound.GetSamples())
            rowSamples.Add(s);
        // The row samples may be fewer than the rows or hold null; the mass is then counted with
        // the compound's own samples alone.
        if (i < compound.GetRowSamples().GetCount() && compound.GetRowSamples()[i])
            rowSamples.Add(compound.GetRowSamples()[i]);
        elementLabels.AddString(compound.GetRowLabels().GetAt(i));
        elementQuestions.Add(i);
        elementCategories.Add(i + 1);
        elementMasses.Add(rowSamples.CountRecords(survey));
        kept.push_back(i);
    }
    if (kept.empty())
    {
        message = Literal("le nombre de modalités effectives est insuffisant");
        return;
    }
    Matrix table(static_cast<int>(kept.size()), p);
    for (size_t i = 0; i < kept.size(); i++)
    {
        for (int v = 0; v < p; v++)
            table(static_cast<int>(i), v) = cells(kept[i], v);
    }
    AnalyseTable(table);
}

std::unique_ptr<Statistic> StatisticACP::Clone() const
{
    return std::make_unique<StatisticACP>(*this);
}

// valueType selects the figures that fill the table, so analyses of the same questions with
// different value types must not compare equal.
bool StatisticACP::Equals(const Statistic& other) const
{
    const auto* acp = dynamic_cast<const StatisticACP*>(&other);
    return acp && StatisticXXX::Equals(other) && acp->valueType == valueType;
}

// Nothing is gathered per record here: Compute reads crossings obtained from the owner.
void StatisticACP::AddRecord(int)
{
}

// Gives the index where the numeric questions start: closed, closed, numeric gives 2. The count
// stops at the first null or numeric question, so the closed questions must come first in the
// list.
int StatisticACP::CountLeadingClosed() const
{
    int e = 0;
    while (e < GetQuestionCount() && questions[static_cast<size_t>(e)] &&
           !rules[static_cast<size_t>(e)].IsNumeric(*questions[static_cast<size_t>(e)]))
        e++;
    return e;
}

void StatisticACP::ElementText(String& out, int index) const
{
    // Index 0 means the first question after the leading closed ones; with two closed questions it
    // is question 2.
    StatisticXXX::ElementText(out, CountLeadingClosed() + index);
}

// Crosses the e leading closed questions with the p others. Each category with a value in all p
// crossings becomes one table row, its columns in question order.
void StatisticACP::Compute()
{
    int e = CountLeadingClosed();
    int p = GetQuestionCount() - e;
    std::vector<std::vector<const StatisticFN*>> cells(static_cast<size_t>(e));
    for (int m = 0; m < e && owner; m++)
    {
        for (int i = 0; i < p; i++)
        {
            size_t a = static_cast<size_t>(m);
            size_t b = static_cast<size_t>(e + i);
            const auto* fn = dynamic_cast<const StatisticFN*>(
                owner->GetStatisticXX(samples, *questions[a], *questions[b], rules[a], rules[b]));
            // A crossing that is absent or has no frequencies is left out, which makes the line
            // shorter than p and is how the loop below recognises it.
            if (fn && fn->GetFrequencies())
                cells[a].push_back(fn);
        }
    }
    std::vector<std::vector<double>> rows;
    for (int m = 0; m < e; m++)
    {
        const auto& line = cells[static_cast<size_t>(m)];
        // Values are stored by position, so a line with a gap would shift its columns; the closed
        // question is skipped as a whole. The test on p also protects line[0].
        if (static_cast<int>(line.size()) != p || p == 0)
            continue;
        // Labels, codes and counts come from the first crossing while g indexes them all, so the
        // crossings of one closed question must list its categories in the same order.
        const StatisticF* f = line[0]->GetFrequencies();
        for (int g = 0; g < f->GetCategoryCount(); g++)
        {
            std::vector<double> values;
            for (const StatisticFN* fn : line)
                values.push_back(fn->GetCategoryValue(valueType, g));
            bool complete = true;
            for (double v : values)
                complete = complete && v != MissingValue;
            if (!complete)
                continue;
            elementLabels.AddString(f->GetLabels().GetAt(g));
            elementQuestions.Add(m);
            elementCategories.Add(f->GetCountedCategory(g));
            elementMasses.Add(f->GetCounts()[g]);
            rows.push_back(values);
        }
    }
    if (rows.empty())
    {
        message = Literal("le nombre de modalités effectives est insuffisant");
        return;
    }
    int n = static_cast<int>(rows.size());
    Matrix table(n, p);
    for (int i = 0; i < n; i++)
    {
        for (int v = 0; v < p; v++)
            table(i, v) = rows[static_cast<size_t>(i)][static_cast<size_t>(v)];
    }
    AnalyseTable(table);
}

void StatisticACP::AnalyseTable(const Matrix& table)
{
    // Two variables can be plotted as they are, so no axes are computed and cosines and
    // contributions are not filled.
    if (table.GetColumnCount() == 2)
    {
        elementCoordinates = table;
        return;
    }
    if (!PrincipalComponents(table, elementCoordinates))
        return;
    SquaredCosinesAndContributions(elementCoordinates, elementCosines, elementContributions);
    int n = table.GetRowCount();
    // Gives each row the same weight 1 / n, whatever its mass: with n = 4 a contribution of 0.8
    // becomes 0.2.
    for (int i = 0; i < n; i++)
    {
        for (int a = 0; a < elementContributions.GetColumnCount(); a++)
            elementContributions(i, a) /= n;
    }
}

std::unique_ptr<Statistic> StatisticACP2::Clone() const
{
    return std::make_unique<StatisticACP2>(*this);
}

// With two variables the axes are the variables themselves, so an axis takes the text of the
// element with the same index.
void StatisticACP2::AxisText(String& out, int axis) const
{
    ElementText(out, axis);
}

StatisticACPm::StatisticACPm(Statistics* owner, int kind, const Samples& samples, const Questions& questions,
                             const ArrayList<StatisticRules>& rules, const Question* labelQuestion,
                             const Question* codeQuestion, const Question* supplementaryQuestion)
    : StatisticXXXm(owner, kind, samples, questions, rules, labelQuestion, codeQuestion, supplementaryQuestion)
{
}

std::unique_ptr<Statistic> StatisticACPm::Clone() const
{
    return std::make_unique<StatisticACPm>(*this);
}

void StatisticACPm::AddRecord(int record)
{
    int p = GetQuestionCount();
    // All questions are checked before data grows, so a rejected record leaves no partly filled
    // row.
    for (int i = 0; i < p; i++)
    {
        size_t k = static_cast<size_t>(i);
        if (rules[k].ignoreMissing && questions[k]->IsMissing(record, true))
            return;
    }
    int row = data.GetRowCount();
    if (!data.SetSize(row + 1, p))
        return;
    // A missing answer that its rule does not ignore enters as 0; a value of 4 with weight 1.5
    // enters as 6.
    for (int i = 0; i < p; i++)
    {
        size_t k = static_cast<size_t>(i);
        const Question& q = *questions[k];
        // A weighted record counts as its value times its weight.
        data(row, i) = q.IsMissing(record, true) ? 0.0 : NumericValueOf(q, record) * rules[k].GetWeight(record);
    }
    // Reached only once the record has its row, so whatever the base class stores per record stays
    // aligned with the rows of data.
    StatisticXXXm::AddRecord(record);
}

void StatisticACPm::Compute()
{
    int p = GetQuestionCount();
    // Starts with no rows but the final column count; AddRecord then adds one row per accepted
    // record.
    data = Matrix(0, p);
    ForEachRecord([this](int r) { AddRecord(r); });
    int n = data.GetRowCount();
    if (n == 0 || p == 0)
    {
        message = Literal("le nombre d'individus effectifs est insuffisant");
        data = Matrix();
        return;
    }
    // Stays true for two questions, where nothing can fail, and otherwise takes the result of the
    // decomposition.
    bool done = true;
    if (p == 2)
        individualCoordinates = data;
    else if ((done = PrincipalComponents(data, individualCoordinates)))
    {
        SquaredCosinesAndContributions(individualCoordinates, individualCosines, individualContributions);
        for (int i = 0; i < n; i++)
        {
            for (int a = 0; a < individualContributions.GetColumnCount(); a++)
                individualContributions(i, a) /= n;
        }
    }
    // The projection multiplies by the eigenvectors, which the two-question case does not compute.
    if (done && p != 2)
        ComputeSupplementary();
    // The raw values serve only during the computation and are released here, as on the early
    // return.
    data = Matrix();
}

// Places the categories of the supplementary question on the existing axes. Column i holds their
// standardised differences on question i, and the product with the eigenvectors turns a categories
// x p table into categories x axes.
void StatisticACPm::ComputeSupplementary()
{
    if (!supplementaryQuestion || !owner)
        return;
    StatisticRules categories;
    categories.scalesAsNumbers = 0;
    int p = GetQuestionCount();
    Matrix differences;
    for (int i = 0; i < p; i++)
    {
        size_t k = static_cast<size_t>(i);
        const auto* fn = dynamic_cast<const StatisticFN*>(
            owner->GetStatisticXX(samples, *supplementaryQuestion, *questions[k], categories, rules[k]));
        if (!fn || !fn->GetFrequencies())
            return;
        // The first crossing fixes the labels, counts and number of rows for the whole table.
        if (i == 0)
        {
            const StatisticF* f = fn->GetFrequencies();
            supplementaryLabels = f->GetLabels();
            supplementaryCounts = f->GetCounts();
            differences = Matrix(f->GetCategoryCount(), p);
        }
        Vector column;
        fn->GetStandardisedDifferences(column);
        // Bounded by both sizes, so a crossing with more categories than the first cannot write
        // outside the table.
        for (int g = 0; g < column.GetCount() && g < differences.GetRowCount(); g++)
            differences(g, i) = column[g];
    }
    supplementaryCoordinates = Matrix(differences, eigenvectors);
    // Supplementary points take no part in forming the axes, so their contributions are discarded.
    Matrix unused;
    SquaredCosinesAndContributions(supplementaryCoordinates, supplementaryCosines, unused);
}

StatisticACP2m::StatisticACP2m(Statistics* owner, const Samples& samples, const Questions& questions,
                               const ArrayList<StatisticRules>& rules, const Question* labelQuestion,
                               const Question* codeQuestion)
    : StatisticACPm(owner, KindACP2m, samples, questions, rules, labelQuestion, codeQuestion, nullptr)
{
}

std::unique_ptr<Statistic> StatisticACP2m::Clone() const
{
    return std::make_unique<StatisticACP2m>(*this);
}

// Runs the ordinary analysis, then looks up the crossing of the first two questions; pair becomes
// null if the owner returns another kind of statistic.
void StatisticACP2m::Compute()
{
    StatisticACPm::Compute();
    if (owner && GetQuestionCount() >= 2)
        pair = dynamic_cast<const StatisticNN*>(
            owner->GetStatisticXX(samples, *questions[0], *questions[1], rules[0], rules[1]));
}

void StatisticACP2m::AxisText(String& out, int axis) const
{
    ElementText(out, axis);
}
