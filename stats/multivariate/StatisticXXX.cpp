/*
 * Gives the factor analyses their common ground: the questions with one rule set each, the
 * filtered pass over the records, and the matrix work from data to axes. PrincipalComponents
 * standardises a data matrix, decomposes its correlations and leaves eigenvalues and variable
 * tables in the object. The axis captions, inertia shares, cosines and contributions are then read
 * from those eigenvalues, so they mean something only after a decomposition has succeeded. A step
 * that can't go on sets the message and returns false.
 */
#include "stats/multivariate/StatisticXXX.h"

#include "core/MissingValue.h"
#include "core/text/NumberText.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/StatisticKinds.h"
#include "stats/Statistics.h"
#include "survey/Survey.h"

#include <cmath>

// A question without a rule entry, or with a null one, gets default rules. This keeps both vectors
// the same length, which the other methods rely on when they use one index for both.
StatisticXXX::StatisticXXX(Statistics* owner, int kind, const Samples& samples, const Questions& given,
                           const ArrayList<StatisticRules>& givenRules)
    : Statistic(owner, kind, samples)
{
    for (int i = 0; i < given.GetCount(); i++)
    {
        questions.push_back(given[i]);
        rules.push_back(i < givenRules.GetCount() && givenRules[i] ? *givenRules[i] : StatisticRules());
    }
}

StatisticXXX::StatisticXXX(const StatisticXXX& other) = default;

std::unique_ptr<Statistic> StatisticXXX::Clone() const
{
    return std::make_unique<StatisticXXX>(*this);
}

bool StatisticXXX::Equals(const Statistic& other) const
{
    if (!Statistic::Equals(other))
        return false;
    const auto* x = dynamic_cast<const StatisticXXX*>(&other);
    // Questions are compared by pointer and in order, so the same questions listed differently are
    // another analysis. Equal vectors also have equal sizes, which makes the index into the
    // other's rules valid below.
    if (!x || x->questions != questions)
        return false;
    for (size_t i = 0; i < questions.size(); i++)
    {
        if (!rules[i].Equals(x->rules[i], questions[i]))
            return false;
    }
    return true;
}

bool StatisticXXX::UsesFile(const String& file) const
{
    for (size_t i = 0; i < questions.size(); i++)
    {
        if (rules[i].UsesDictionaryFile(file, questions[i]))
            return true;
    }
    return false;
}

void StatisticXXX::Compute()
{
    ForEachRecord([this](int r) { AddRecord(r); });
}

void StatisticXXX::AxisText(String& out, int axis) const
{
    out = "Axe ";
    out += FormatRoundedNumber(axis + 1, false);
    // The share as a percentage text; an axis without one keeps its number only.
    double p = GetInertiaPercentage(axis);
    String share = p != MissingValue ? FormatNumber(p, 0, true, false) : String();
    if (share.IsEmpty())
        return;
    out += " (";
    out += share;
    out += "%)";
}

void StatisticXXX::ElementText(String& out, int index) const
{
    out = String();
    if (index >= 0 && index < GetQuestionCount() && questions[static_cast<size_t>(index)])
        out = questions[static_cast<size_t>(index)]->GetName();
}

// The sum runs over the eigenvalues still held, so once KeepAxes has cut the list the shares refer
// to the kept axes only. With eigenvalues 3 and 1, axis 0 has 3 out of 4.
double StatisticXXX::GetInertiaPercentage(int axis) const
{
    if (axis < 0 || axis >= eigenvalues.GetCount())
        return MissingValue;
    double sum = 0;
    for (double v : eigenvalues)
        sum += v;
    return Percentage(eigenvalues[axis], sum);
}

// The outputs are replaced before x is read, so neither may be the same matrix as x. A row (3, 4)
// has sum 25 and cosines 0.36 and 0.64; with a first eigenvalue of 2, its first contribution is
// 100 * 9 / 2 = 450. An element at the origin gets zeros instead of a division by zero, and so
// does the contribution on an axis without an eigenvalue.
void StatisticXXX::SquaredCosinesAndContributions(const Matrix& x, Matrix& cosines, Matrix& contributions) const
{
    int n = x.GetRowCount();
    int axes = x.GetColumnCount();
    cosines = Matrix(n, axes);
    contributions = Matrix(n, axes);
    for (int i = 0; i < n; i++)
    {
        double sum = 0;
        for (int a = 0; a < axes; a++)
            sum += x(i, a) * x(i, a);
        for (int a = 0; a < axes; a++)
        {
            double squared = x(i, a) * x(i, a);
            cosines(i, a) = sum == 0 ? squared : squared / sum;
            double lambda = a < eigenvalues.GetCount() ? eigenvalues[a] : 0;
            contributions(i, a) = lambda == 0 ? 0 : 100.0 * squared / lambda;
        }
    }
}

bool StatisticXXX::PrincipalComponents(const Matrix& data, Matrix& scores)
{
    int n = data.GetRowCount();
    int p = data.GetColumnCount();
    Vector means(p);
    Vector deviations(p);
    for (int v = 0; v < p; v++)
    {
        double sum = 0;
        double squares = 0;
        for (int i = 0; i < n; i++)
        {
            sum += data(i, v);
            squares += data(i, v) * data(i, v);
        }
        // Values 2, 4, 6 give sum 12 and squares 56, so the variance is (56 - 48) / 2 = 4 and the
        // standardised values are -1, 0, 1. Fewer than two individuals give variance 0 and are
        // refused below as a constant variable, before the division by n - 1.
        double variance = n > 1 ? (squares - sum * sum / n) / (n - 1) : 0;
        means[v] = n > 0 ? sum / n : 0;
        deviations[v] = variance > 0 ? std::sqrt(variance) : 0;
        // A variance lost in rounding is a constant variable too.
        if (deviations[v] <= 1e-12 * (std::fabs(means[v]) + 1))
        {
            message = Literal("une des variables a un écart-type nul");
            return false;
        }
    }
    Matrix z(n, p);
    for (int i = 0; i < n; i++)
    {
        for (int v = 0; v < p; v++)
            z(i, v) = (data(i, v) - means[v]) / deviations[v];
    }
    variableMeans = means;
    correlations = Matrix(Matrix(z.Transpose(), z), 1.0 / (n - 1));
    // The decomposition overwrites its matrix with the eigenvectors, so it works on a copy and the
    // correlations stay readable. If it fails, the means and correlations are already new while
    // the eigenvalues are still the former ones.
    Matrix vectors = correlations;
    Vector values;
    if (!vectors.Eigen(values))
    {
        message = "diagonalisation impossible";
        return false;
    }
    eigenvalues = values;
    eigenvectors = vectors;
    scores = Matrix(z, vectors);
    variableCoordinates = Matrix(p, p);
    variableContributions = Matrix(p, p);
    for (int v = 0; v < p; v++)
    {
        for (int a = 0; a < p; a++)
        {
            // A loading is the eigenvector entry times the root of the eigenvalue: 0.6 with
            // eigenvalue 4 gives 1.2, and a contribution of 100 * 1.44 / 4 = 36. Rounding can push
            // a null eigenvalue just below zero, hence the test before the root.
            double loading = values[a] > 0 ? vectors(v, a) * std::sqrt(values[a]) : 0;
            variableCoordinates(v, a) = loading;
            variableContributions(v, a) = values[a] > 0 ? 100.0 * loading * loading / values[a] : 0;
        }
    }
    message = String();
    return true;
}

int StatisticXXX::GetRecordCount() const
{
    // The first question's survey sets the number of records; without a first question the record
    // loop runs zero times.
    const Survey* survey = !questions.empty() && questions[0] ? questions[0]->GetOwner() : nullptr;
    return survey ? survey->GetRecordCount() : 0;
}

// Counting stops at the first small value, so the eigenvalues must come in descending order: 0.5,
// 0.2, 0.00005 keeps two. On failure the list is left uncut.
bool StatisticXXX::KeepAxes()
{
    int k = 0;
    while (k < eigenvalues.GetCount() && eigenvalues[k] > 0.0001)
        k++;
    if (k < 2)
    {
        message = Literal("le nombre de modalités effectives est insuffisant");
        return false;
    }
    eigenvalues.SetCount(k);
    return true;
}

// The lists can differ in length, so each is tested by itself. Labels are owned and deleted here.
// Later elements move down one place, and the coordinate matrices are not touched.
void StatisticXXX::RemoveElement(int k)
{
    if (k < elementLabels.GetCount())
    {
        delete elementLabels[k];
        elementLabels.RemoveAt(k);
    }
    if (k < elementQuestions.GetCount())
        elementQuestions.RemoveAt(k);
    if (k < elementCategories.GetCount())
        elementCategories.RemoveAt(k);
    if (k < elementMasses.GetCount())
        elementMasses.RemoveAt(k);
}

// A null question counts as not numeric. Two closed questions with three numeric ones give
// KindACP, two numeric ones alone give KindACP2m; the multiple flag matters only when no question
// is numeric.
int SelectFactorAnalysis(const Questions& questions, const ArrayList<StatisticRules>& rules, bool multiple)
{
    int numeric = 0;
    int count = questions.GetCount();
    for (int i = 0; i < count; i++)
    {
        StatisticRules r = i < rules.GetCount() && rules[i] ? *rules[i] : StatisticRules();
        if (questions[i] && r.IsNumeric(*questions[i]))
            numeric++;
    }
    if (numeric == 0)
        return multiple ? KindAFCm : KindAFC;
    if (numeric < count)
        return numeric < 3 ? KindACP2 : KindACP;
    return numeric < 3 ? KindACP2m : KindACPm;
}
