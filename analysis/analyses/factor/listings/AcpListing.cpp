/*
 * Writes the principal components listings as tab-separated text. The input is taken from the
 * current analysis or from a table's, checked by ValidInput and decomposed once; the section
 * builders then share one AcpDecomposition, whose eigenvector columns keep the solver's numbering
 * and are ranked through its order list. Observations are standardised with the analysis' own
 * means and deviations before they are projected on the axes. WriteAcpListing scans the answers
 * and appends head, illustrative categories and observation lines in that order, while
 * WriteMeansAcpListing appends the head alone.
 */
#include "analysis/analyses/factor/listings/AcpListing.h"

#include "analysis/analyses/ca/AfcListing.h"
#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/TableAcp.h"
#include "analysis/analyses/linalg/JacobiEigen.h"
#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansCharts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/counting/CountingPass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace quorin
{
namespace
{

// NaN marks a figure that cannot be computed; it passes through later products and sums, so a cell
// that depends on it is undefined too.
constexpr double Undefined = std::numeric_limits<double>::quiet_NaN();
constexpr int ListingPass = 2;

std::string Format(const char* format, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Head(const std::string& text)
{
    char cell[300];
    std::snprintf(cell, sizeof cell, "%3s\t", text.c_str());
    return cell;
}

// The empty contribution column of a category.
std::string Dash()
{
    char cell[16];
    std::snprintf(cell, sizeof cell, "%8s\t", "-");
    return cell;
}

// The test also fails for a NaN divisor, so zero, negative and NaN divisors give Undefined.
double Ratio(double a, double b)
{
    return b > 0.0 ? a / b : Undefined;
}

bool Missing(const std::vector<double>& x)
{
    return std::any_of(x.begin(), x.end(), [](double v) { return v == MissingValue; });
}

// Components of the standardised values, one per eigenvector column 1..m.
std::vector<double> Components(const AcpDecomposition& e, const std::vector<double>& z)
{
    // Slot 0 stays unused so that f[j] belongs to eigenvector column j. The result is in column
    // order, not in order of importance, and callers pick from it through e.order.
    std::vector<double> f(static_cast<std::size_t>(e.m + 1), 0.0);
    for (int j = 1; j <= e.m; j++)
        for (int i = 0; i < e.m; i++)
            f[static_cast<std::size_t>(j)] += z[static_cast<std::size_t>(i)] * e.V(i + 1, j);
    return f;
}

// Uses the means and deviations of the analysis, not those of x: with mean 5 and deviation 2, a
// value of 9 becomes 2. Both arrays must be at least as long as x, and callers filter out missing
// values first.
std::vector<double> Standardised(const AcpListingInput& in, const std::vector<double>& x)
{
    std::vector<double> z(x.size());
    for (std::size_t i = 0; i < x.size(); i++)
        z[i] = (x[i] - in.means[i]) / in.deviations[i];
    return z;
}

// The squared distance from the origin over all axes, the denominator of the squared cosines.
double SumOfSquares(const std::vector<double>& f)
{
    double d = 0.0;
    for (std::size_t j = 1; j < f.size(); j++)
        d += f[j] * f[j];
    return d;
}

// Prints the lower triangle with its diagonal, since the matrix is symmetric. Columns carry only
// the codes C1, C2 and so on, which the rows explain.
std::string CorrelationSection(const AcpListingInput& in, bool meansTable)
{
    const int m = static_cast<int>(in.names.size());
    std::string text = "\r\n" + ListingText(21028, "Matrice des corrélations") + "\r\n";
    text += Head("");
    for (int j = 1; j <= m; j++)
        text += meansTable ? "C" + std::to_string(j) + "\t" : Format("  C%d", j) + "\t";
    text += "\r\n";
    for (int i = 0; i < m; i++)
    {
        text += "C" + std::to_string(i + 1) + " : " + in.names[static_cast<std::size_t>(i)] + "\t";
        for (int j = 0; j <= i; j++)
            text += ListingNumber("% .3f\t", in.correlations[static_cast<std::size_t>(i * m + j)]);
        text += "\r\n";
    }
    return text;
}

std::string VarianceSection(const AcpDecomposition& e, bool meansTable)
{
    std::string text = "\r\n" +
                       (meansTable ? ListingText(21037, "Variance expliquée par les facteurs")
                                   : ListingText(21029, "Variance expliquée par les composantes")) +
                       "\r\n" + AxisHeaderLine(e.m);
    std::string values = Head(ListingText(21038, "Valeur propre"));
    std::string explained = Head(ListingText(21042, "% expliqué"));
    std::string cumulated = Head(ListingText(21043, "% cumulé"));
    double sum = 0.0;
    for (int k = 0; k < e.m; k++)
    {
        // The eigenvalues of an m x m correlation matrix add up to m, so m is the total variance:
        // 1.8 with 4 variables is 45 %.
        const double share = 100.0 * e.Axis(k) / e.m;
        sum += share;
        values += ListingNumber("% .3f\t", e.Axis(k));
        explained += ListingNumber("%7.3f%%\t", share);
        cumulated += ListingNumber("%7.3f%%\t", sum);
    }
    return text + values + "\r\n" + explained + "\r\n" + cumulated + "\r\n";
}

std::string VariableSections(const AcpListingInput& in, const AcpDecomposition& e)
{
    std::string coordinates = "\r\n" + ListingText(21030, "Coordonnées des variables") + "\r\n" + AxisHeaderLine(e.m);
    std::string contributions =
        "\r\n" + ListingText(21031, "Contributions des variables") + "\r\n" + AxisHeaderLine(e.m);
    for (int i = 1; i <= e.m; i++)
    {
        coordinates += Head(in.names[static_cast<std::size_t>(i - 1)]);
        contributions += Head(in.names[static_cast<std::size_t>(i - 1)]);
        for (int k = 0; k < e.m; k++)
        {
            const int c = e.order[static_cast<std::size_t>(k)];
            const double lambda = e.Axis(k);
            // s is the axis' total over the variables, so the contributions to one axis add up to
            // 100 %; an eigenvalue of 0 or less leaves s without a positive value and the cell
            // undefined.
            double s = 0.0;
            for (int l = 1; l <= e.m; l++)
                s += lambda * e.V(l, c) * e.V(l, c);
            // Rounding can leave a zero eigenvalue slightly negative, and max keeps the square
            // root from turning into NaN.
            coordinates += ListingNumber("% .3f\t", std::sqrt(std::max(lambda, 0.0)) * e.V(i, c));
            contributions += ListingNumber("%7.3f%%\t", Ratio(100.0 * lambda * e.V(i, c) * e.V(i, c), s));
        }
        coordinates += "\r\n";
        contributions += "\r\n";
    }
    return coordinates + contributions;
}

std::string Names(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); i++)
        text += (i == 0 ? "" : ", ") + names[i];
    return text;
}

std::string CleanLabel(std::string text)
{
    // The cut comes before the removal, so the result can be shorter than 256 characters. A line
    // break left in a label would split the observation's row.
    text = text.substr(0, 256);
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
}

// Names follow the order of AcpCriteria, in which WriteAcpListing also reads the answers; position
// i has to mean the same question in names, means, deviations and values.
AcpListingInput CurrentInput()
{
    const SurveyDocument& doc = EngineSurvey();
    const AcpComputation& w = Acp().work;
    AcpListingInput in;
    for (int q : AcpCriteria())
        in.names.push_back(GetQuestionName(doc, q));
    in.correlations = w.correlations;
    in.means = w.means;
    in.deviations = w.deviations;
    return in;
}

// Guards the unchecked indexing of the later steps: there must be a variable, and the arrays may
// be longer than needed but not shorter.
bool ValidInput(const AcpListingInput& in)
{
    const std::size_t m = in.names.size();
    return m > 0 && in.correlations.size() >= m * m && in.means.size() >= m && in.deviations.size() >= m;
}

} // namespace

// Moves the 0-based row-major correlations into a 1-based matrix and flattens the eigenvectors
// with a row width of m + 1, as V reads them: for m = 3, V(2, 1) is element 2 x 4 + 1 = 9. The
// correlations must hold m x m values, which the writers check beforehand.
AcpDecomposition DecomposeCorrelations(const AcpListingInput& in)
{
    AcpDecomposition e;
    e.m = static_cast<int>(in.names.size());
    OneBasedMatrix a(e.m);
    for (int i = 0; i < e.m; i++)
        for (int j = 0; j < e.m; j++)
            a[i + 1][j + 1] = in.correlations[static_cast<std::size_t>(i * e.m + j)];
    e.d.assign(static_cast<std::size_t>(e.m + 1), 0.0);
    OneBasedMatrix v(e.m);
    int rotations = 0;
    (void)JacobiEigen(a, e.m, e.d, v, rotations);
    e.v.assign(static_cast<std::size_t>((e.m + 1) * (e.m + 1)), 0.0);
    for (int i = 1; i <= e.m; i++)
        for (int j = 1; j <= e.m; j++)
            e.v[static_cast<std::size_t>(i * (e.m + 1) + j)] = v[i][j];
    e.order = OrderByDecreasing(e.d, e.m);
    return e;
}

std::string AcpListingHead(const AcpListingInput& in, const AcpDecomposition& e, bool meansTable,
                           const std::string& evaluatedName)
{
    std::string text = "\r\n" + ListingText(21027, "Analyse en composantes principales") + "\r\n";
    if (meansTable)
        text += evaluatedName + (in.names.empty() ? "" : ", ") + Names(in.names) + "\r\n\r\n";
    else
        text += Names(in.names) + "\r\n";
    return text + CorrelationSection(in, meansTable) + VarianceSection(e, meansTable) + VariableSections(in, e);
}

std::string AcpObservationLine(const AcpListingInput& in, const AcpDecomposition& e, int number,
                               const std::string* label, const std::vector<double>& x, int count)
{
    std::string text = label ? Format("%d: ", number) + CleanLabel(*label) : Format("%d", number);
    text += "\t";
    if (Missing(x))
        return text + "  --  \t  --  \t  --  \t  --  \t  --  \t  --  \t  --  \r\n";
    const std::vector<double> f = Components(e, Standardised(in, x));
    const double d = SumOfSquares(f);
    double quality = 0.0;
    for (int k = 0; k < 2; k++)
    {
        // Eigenvector columns start at 1, so 0 can mean that there is no such axis. With a single
        // variable the second axis is undefined, and so is the quality that adds it in.
        const int c = k < e.m ? e.order[static_cast<std::size_t>(k)] : 0;
        const double fc = c > 0 ? f[static_cast<std::size_t>(c)] : Undefined;
        const double cosine = Ratio(fc * fc, d);
        quality += cosine;
        // With a count of 200, a component of 3 and an eigenvalue of 2 the contribution is 100 x 9
        // / 200 / 2 = 2.25 %.
        text += ListingNumber("% .3f\t", fc) + ListingNumber("% .3f\t", cosine) +
                ListingNumber("%7.3f%%\t",
                              c > 0 ? Ratio(100.0 * fc * fc / count, e.d[static_cast<std::size_t>(c)]) : Undefined);
    }
    const std::string q = ListingNumber("% .3f\t", quality);
    return text + q.substr(0, q.size() - 1) + "\r\n";
}

// Averages the standardised values per category and projects the average like an observation: two
// observations with 1.0 and 0.4 on a variable give 0.7. Entry o of values and of categories must
// belong to the same observation.
std::string AcpIllustrativeSection(const AcpListingInput& in, const AcpDecomposition& e, const std::string& name,
                                   const std::vector<std::string>& labels,
                                   const std::vector<std::vector<double>>& values, const std::vector<int>& categories)
{
    const int m = e.m;
    const int categoryCount = static_cast<int>(labels.size());
    std::vector<int> counts(static_cast<std::size_t>(categoryCount + 1), 0);
    std::vector<double> sums(static_cast<std::size_t>((categoryCount + 1) * m), 0.0);
    for (std::size_t o = 0; o < values.size(); o++)
    {
        const int c = categories[o];
        if (c < 1 || c > categoryCount || Missing(values[o]))
            continue;
        counts[static_cast<std::size_t>(c)]++;
        const std::vector<double> z = Standardised(in, values[o]);
        for (int i = 0; i < m; i++)
            sums[static_cast<std::size_t>(c * m + i)] += z[static_cast<std::size_t>(i)];
    }
    std::string text = "\r\n" + ListingText(21051, "Modalités de la variable illustrative") + "\r\n" + name + "\t";
    for (int k = 1; k <= 2; k++)
        text += Format("coord(%d)\t", k) + Format(" cos\xb2(%d)\t", k) + "        \t";
    text += "\r\n";
    for (int c = 1; c <= categoryCount; c++)
    {
        std::vector<double> z(static_cast<std::size_t>(m));
        // A category without usable observations divides 0 by 0, which Ratio turns into Undefined,
        // and the NaN then reaches all its coordinates.
        for (int i = 0; i < m; i++)
            z[static_cast<std::size_t>(i)] =
                Ratio(sums[static_cast<std::size_t>(c * m + i)], counts[static_cast<std::size_t>(c)]);
        const std::vector<double> g = Components(e, z);
        const double d = SumOfSquares(g);
        text += labels[static_cast<std::size_t>(c - 1)] + "\t";
        for (int k = 0; k < 2; k++)
        {
            const int col = k < m ? e.order[static_cast<std::size_t>(k)] : 0;
            const double gc = col > 0 ? g[static_cast<std::size_t>(col)] : Undefined;
            // An illustrative category had no part in building the axes, so a dash takes the
            // contribution's place.
            text += ListingNumber("% .3f\t", gc) + ListingNumber("% .3f\t", Ratio(gc * gc, d)) + Dash();
        }
        text += "\r\n";
    }
    return text;
}

// Reads all observations before writing any, because the illustrative means come ahead of the
// observation lines and each contribution needs the total count. An invalid input leaves the file
// as it was.
void WriteAcpListing(const std::string& path)
{
    const AcpListingInput in = CurrentInput();
    if (!ValidInput(in))
        return;
    const AcpDecomposition e = DecomposeCorrelations(in);
    SurveyDocument& doc = EngineSurvey();
    const MapBlock* b = CurrentMapBlock();
    const int colour =
        b != nullptr && b->colourQuestion >= 0 && IsClosedQuestion(doc, b->colourQuestion) ? b->colourQuestion : -1;
    std::vector<std::vector<double>> values;
    std::vector<int> categories;
    std::vector<std::string> answers;
    const std::vector<int>& criteria = AcpCriteria();
    (void)ScanObservations(doc, ListingPass,
                           [&](unsigned char* record, int i)
                           {
                               std::vector<double> x(criteria.size());
                               for (std::size_t q = 0; q < criteria.size(); q++)
                                   x[q] = GetAnswerValue(doc, criteria[q], record);
                               // The three lists get one entry per record, even without an
                               // illustrative question, so that index o picks the same observation
                               // in each.
                               values.push_back(std::move(x));
                               categories.push_back(colour >= 0 ? GetRecordCategory(doc, colour, record) : 0);
                               answers.push_back(colour >= 0 ? FormatAnswer(doc, colour, i, record, 256)
                                                             : std::string());
                           });
    AppendTextToFile(AcpListingHead(in, e, false, "").c_str(), path);
    if (colour >= 0)
    {
        std::vector<std::string> labels;
        for (int c = 1; c <= std::min(static_cast<int>(doc.Question(colour).NbModalites), 255); c++)
            labels.push_back(GetCategoryLabel(doc, colour, c));
        AppendTextToFile(
            AcpIllustrativeSection(in, e, GetQuestionName(doc, colour), labels, values, categories).c_str(), path);
    }
    std::string head = "\r\n" + ListingText(21024, "Observations") + "\r\n" + ListingText(21044, "n°") + "\t";
    for (int k = 1; k <= 2; k++)
        head += Format("coord(%d)\t", k) + Format(" cos\xb2(%d)\t", k) + Format("  ctr(%d)\t", k);
    AppendTextToFile((head + " " + ListingText(21025, "qualité") + "\r\n").c_str(), path);
    // Observations with missing answers are part of this count, which divides the contributions.
    const int count = static_cast<int>(values.size());
    for (int o = 0; o < count; o++)
        AppendTextToFile(AcpObservationLine(in, e, o + 1, colour >= 0 ? &answers[static_cast<std::size_t>(o)] : nullptr,
                                            values[static_cast<std::size_t>(o)], count)
                             .c_str(),
                         path);
}

// Titles are read from index 1 of ColumnHeaders. A column without a title gets an empty name
// rather than none, because the number of names later serves as the matrix size.
AcpListingInput TableAcpInput(const ResultTable& table, const TableAcp& acp)
{
    AcpListingInput in;
    const int m = acp.factors.Criteria();
    for (int c = 1; c <= m; c++)
        in.names.push_back(c < static_cast<int>(table.ColumnHeaders.size())
                               ? table.ColumnHeaders[static_cast<std::size_t>(c)]
                               : std::string());
    in.correlations = acp.factors.correlations;
    in.means = acp.factors.means;
    in.deviations = acp.factors.deviations;
    return in;
}

// Calls ComputeMeansPca when the state bit is not set, and does so before CurrentTableAcp is read.
// A return of 0, a missing table or record, or incomplete arrays end the call without writing.
void WriteMeansAcpListing(const std::string& path)
{
    ResultTable* t = CurrentResult();
    const CategoryMeansRecord* m = CurrentCategoryMeans();
    if (t == nullptr || m == nullptr)
        return;
    // The listing decomposes the correlations the map's analysis left.
    if (!(t->StateWord & MeansPcaComputedBit) && ComputeMeansPca() == 0)
        return;
    const AcpListingInput in = TableAcpInput(*t, CurrentTableAcp());
    if (!ValidInput(in))
        return;
    const std::string evaluated = GetQuestionName(EngineSurvey(), m->counts.rowQuestion);
    AppendTextToFile(AcpListingHead(in, DecomposeCorrelations(in), true, evaluated).c_str(), path);
}

} // namespace quorin
