/*
 * Turns a cross table into the text of a correspondence analysis, tab-separated with CR LF line
 * ends, and appends it to a file. ComputeAfcNumbers does the arithmetic: it builds standardised
 * residuals from the cells, decomposes their cross-product over the columns, then hands one shared
 * ordering of the eigenvectors to ColumnResults and RowResults, so that axis k means the same on
 * both sides. Undefined values travel as NaN and become "-" only in ListingNumber. AfcListingText
 * copies the table into the flat layout that Cell reads and joins the sections; WriteAfcListing
 * supplies the question names and the file.
 */
#include "analysis/analyses/ca/AfcListing.h"

#include "analysis/analyses/factor/AcpTexts.h"
#include "analysis/analyses/linalg/JacobiEigen.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace quorin
{
namespace
{

// NaN spreads through sums and products by itself and fails every ordering comparison, which Ratio
// and Cosines rely on.
constexpr double Undefined = std::numeric_limits<double>::quiet_NaN();
constexpr double NoInertia = 1e-12;

// The stride is columns + 1 because each row ends with its total: with 3 columns, row 2 and column
// 1 are element 2 * 4 + 1 = 9.
double Cell(const std::vector<double>& cells, int columns, int i, int j)
{
    return cells[static_cast<std::size_t>(i * (columns + 1) + j)];
}

// Squared cosines from the coordinates of one line over every axis.
void Cosines(const std::vector<double>& coordinates, int lines, int axes, std::vector<double>& cosines)
{
    // Filled with NaN first, so a line whose sum is 0 or NaN skips the division below and keeps
    // undefined cosines. Coordinates 3 and 4 give the sum 25 and the cosines 0.36 and 0.64.
    cosines.assign(coordinates.size(), Undefined);
    for (int l = 0; l < lines; l++)
    {
        double sum = 0.0;
        for (int k = 0; k < axes; k++)
            sum += coordinates[static_cast<std::size_t>(l * axes + k)] *
                   coordinates[static_cast<std::size_t>(l * axes + k)];
        for (int k = 0; sum > 0.0 && k < axes; k++)
            cosines[static_cast<std::size_t>(l * axes + k)] = coordinates[static_cast<std::size_t>(l * axes + k)] *
                                                              coordinates[static_cast<std::size_t>(l * axes + k)] / sum;
    }
}

// The test also fails for a NaN divisor, so an eigenvalue of 0 gives an undefined share rather
// than an infinite one.
double Ratio(double a, double b)
{
    return b > 0.0 ? a / b : Undefined;
}

// A column's coordinate is its eigenvector component times the root of the eigenvalue, over the
// root of the column's mass. v and d count from 1 and order holds such numbers, while j and k
// count from 0, hence the mixed indexing. An empty column arrives with a NaN mass, which makes its
// whole line NaN.
void ColumnResults(const std::vector<double>& c, const std::vector<double>& d, const OneBasedMatrix& v,
                   const std::vector<int>& order, AfcNumbers& n)
{
    for (int j = 0; j < n.columns; j++)
        for (int k = 0; k < n.axes; k++)
        {
            const double lambda = d[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
            // Rounding can leave an eigenvalue slightly below 0; without the clamp its root would
            // be NaN.
            const double g = std::sqrt(std::max(lambda, 0.0)) * v[j + 1][order[static_cast<std::size_t>(k)]] /
                             std::sqrt(c[static_cast<std::size_t>(j)]);
            n.columnCoordinates[n.At(j, k)] = g;
            n.columnContributions[n.At(j, k)] = Ratio(100.0 * c[static_cast<std::size_t>(j)] * g * g, lambda);
        }
    Cosines(n.columnCoordinates, n.columns, n.axes, n.columnCosines);
}

// A row's coordinate is the projection of its profile's deviations onto the eigenvector. No root
// of the eigenvalue appears, because the projection already carries that scale.
void RowResults(const std::vector<double>& cells, const std::vector<double>& c, const std::vector<double>& d,
                const OneBasedMatrix& v, const std::vector<int>& order, AfcNumbers& n)
{
    const double total = Cell(cells, n.columns, n.rows, n.columns);
    for (int i = 0; i < n.rows; i++)
    {
        const double fi = Cell(cells, n.columns, i, n.columns) / total;
        for (int k = 0; k < n.axes; k++)
        {
            const int column = order[static_cast<std::size_t>(k)];
            double f = 0.0;
            for (int j = 0; j < n.columns; j++)
            {
                const double cj = c[static_cast<std::size_t>(j)];
                f += (Cell(cells, n.columns, i, j) / total - fi * cj) / (fi * std::sqrt(cj)) * v[j + 1][column];
            }
            const double lambda = d[static_cast<std::size_t>(column)];
            // For an empty row the sum above has divided by 0, so f is dropped here.
            n.rowCoordinates[n.At(i, k)] = fi > 0.0 ? f : Undefined;
            n.rowContributions[n.At(i, k)] = fi > 0.0 ? Ratio(100.0 * fi * f * f, lambda) : Undefined;
        }
    }
    Cosines(n.rowCoordinates, n.rows, n.axes, n.rowCosines);
}

std::string Title(int number, const char* french)
{
    return "\r\n" + ListingText(number, french) + "\r\n";
}

// The format has to end with a tab, since ListingNumber adds one itself only for NaN.
std::string Line(const std::string& head, const std::vector<double>& values, int line, int axes, const char* format)
{
    std::string text = head + "\t";
    for (int k = 0; k < axes; k++)
        text += ListingNumber(format, values[static_cast<std::size_t>(line * axes + k)]);
    return text + "\r\n";
}

// The heads decide how many lines are printed; values must hold axes numbers for each of them,
// line after line.
std::string Section(int number, const char* french, const std::vector<std::string>& heads,
                    const std::vector<double>& values, int axes, const char* format)
{
    std::string text = Title(number, french) + AxisHeaderLine(axes);
    for (std::size_t l = 0; l < heads.size(); l++)
        text += Line(heads[l], values, static_cast<int>(l), axes, format);
    return text;
}

// Pads to at least three characters and cuts the text at 299 bytes.
std::string Head(const std::string& text)
{
    char cell[300];
    std::snprintf(cell, sizeof cell, "%3s", text.c_str());
    return cell;
}

// Shares are taken of the total inertia: eigenvalues 0.3 and 0.1 of 0.4 give 75% and 25%,
// cumulated 75% and 100%. Without inertia the first share is NaN and so is the running sum from
// then on, which prints dashes.
std::string VarianceSection(const AfcNumbers& n)
{
    std::string text = Title(21037, "Variance expliquée par les facteurs") + AxisHeaderLine(n.axes);
    std::string values = Head(ListingText(21038, "Valeur propre")) + "\t";
    std::string explained = Head(ListingText(21042, "% expliqué")) + "\t";
    std::string cumulated = Head(ListingText(21043, "% cumulé")) + "\t";
    double sum = 0.0;
    for (int k = 0; k < n.axes; k++)
    {
        const double share = Ratio(100.0 * n.eigenvalues[static_cast<std::size_t>(k)], n.totalInertia);
        sum += share;
        values += ListingNumber("% .3f\t", n.eigenvalues[static_cast<std::size_t>(k)]);
        explained += ListingNumber("%7.3f%%\t", share);
        cumulated += ListingNumber("%7.3f%%\t", sum);
    }
    return text + values + "\r\n" + explained + "\r\n" + cumulated + "\r\n";
}

} // namespace

std::string ListingText(int number, const char* frenchUtf8)
{
    return FactorPaperText(number, frenchUtf8);
}

std::string ListingNumber(const char* format, double value)
{
    if (std::isnan(value))
        return "-\t";
    char text[NumberTextCapacity];
    std::snprintf(text, sizeof text, format, value);
    (void)ApplyNumberPunctuation(text, sizeof text);
    return text;
}

std::string AxisHeaderLine(int axes)
{
    std::string line = "\t";
    for (int k = 1; k <= axes; k++)
    {
        char cell[32];
        std::snprintf(cell, sizeof cell, "   f%d\t", k);
        line += cell;
    }
    return line + "\r\n";
}

AfcNumbers ComputeAfcNumbers(const std::vector<double>& cells, int rows, int columns)
{
    AfcNumbers n;
    n.rows = rows;
    n.columns = columns;
    // In each row the residuals weighted by the roots of the column masses cancel out, so one
    // eigenvalue is 0 and 4 columns leave 3 axes. AfcNumbers::At multiplies by axes, so it is set
    // before any result is stored.
    n.axes = std::max(columns - 1, 0);
    const double total = Cell(cells, columns, rows, columns);
    std::vector<double> c(static_cast<std::size_t>(columns));
    for (int j = 0; j < columns; j++)
        c[static_cast<std::size_t>(j)] = Cell(cells, columns, rows, j) / total;
    // Empty lines add nothing to the analysed matrix.
    std::vector<double> x(static_cast<std::size_t>(rows * columns), 0.0);
    for (int i = 0; i < rows; i++)
        for (int j = 0; j < columns; j++)
        {
            const double fi = Cell(cells, columns, i, columns) / total;
            const double m = fi * c[static_cast<std::size_t>(j)];
            // The test on m also catches the NaN masses of a table whose grand total is 0, which
            // then has no inertia.
            x[static_cast<std::size_t>(i * columns + j)] =
                m > 0.0 ? (Cell(cells, columns, i, j) / total - m) / std::sqrt(m) : 0.0;
        }
    OneBasedMatrix s(columns);
    for (int j = 0; j < columns; j++)
        for (int l = j; l < columns; l++)
        {
            double sum = 0.0;
            for (int i = 0; i < rows; i++)
                sum += x[static_cast<std::size_t>(i * columns + j)] * x[static_cast<std::size_t>(i * columns + l)];
            s[j + 1][l + 1] = s[l + 1][j + 1] = sum;
        }
    // The diagonal adds up to the sum of the eigenvalues. It is read before the decomposition, so
    // it does not depend on what JacobiEigen leaves in s.
    for (int j = 1; j <= columns; j++)
        n.totalInertia += s[j][j];
    // Proportional lines leave only rounding: no inertia, no shares.
    if (n.totalInertia < NoInertia)
        n.totalInertia = 0.0;
    std::vector<double> d(static_cast<std::size_t>(columns + 1), 0.0);
    OneBasedMatrix v(columns);
    int rotations = 0;
    (void)JacobiEigen(s, columns, d, v, rotations);
    // The eigenvalues are rounding too in this case; at exactly 0 they make the contributions
    // undefined instead of ratios of noise.
    if (n.totalInertia == 0.0)
        std::fill(d.begin(), d.end(), 0.0);
    const std::vector<int> order = OrderByDecreasing(d, columns);
    for (int k = 0; k < n.axes; k++)
        n.eigenvalues.push_back(d[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])]);
    n.columnCoordinates.assign(static_cast<std::size_t>(columns * n.axes), Undefined);
    n.columnContributions = n.columnCoordinates;
    n.rowCoordinates.assign(static_cast<std::size_t>(rows * n.axes), Undefined);
    n.rowContributions = n.rowCoordinates;
    // ColumnResults divides by the root of the mass, and 0 would give infinity or NaN depending on
    // the eigenvector; NaN settles it.
    for (int j = 0; j < columns; j++)
        if (!(c[static_cast<std::size_t>(j)] > 0.0))
            c[static_cast<std::size_t>(j)] = Undefined;
    ColumnResults(c, d, v, order, n);
    RowResults(cells, c, d, v, order, n);
    return n;
}

std::string AfcListingText(const ResultTable& t, const std::string& rowName, const std::string& columnName)
{
    const int rows = ResultTableDataRows(t);
    const int columns = ResultTableDataColumns(t);
    std::vector<double> cells(static_cast<std::size_t>((rows + 1) * (columns + 1)));
    // Data starts at index 1 in the table, and running up to rows and columns inclusive takes the
    // totals along.
    for (int i = 0; i <= rows; i++)
        for (int j = 0; j <= columns; j++)
            cells[static_cast<std::size_t>(i * (columns + 1) + j)] = t.Cells[i + 1][j + 1];
    const AfcNumbers n = ComputeAfcNumbers(cells, rows, columns);
    std::vector<std::string> columnHeads;
    std::vector<std::string> rowHeads;
    // A missing header becomes an empty head, so the heads still match the lines of numbers.
    for (int j = 1; j <= columns; j++)
        columnHeads.push_back(
            j < static_cast<int>(t.ColumnHeaders.size()) ? t.ColumnHeaders[static_cast<std::size_t>(j)] : "");
    for (int i = 1; i <= rows; i++)
        rowHeads.push_back(i < static_cast<int>(t.RowLabels.size()) ? t.RowLabels[static_cast<std::size_t>(i)] : "");
    std::string text = "\r\n" + ListingText(21052, "Analyse des correspondances") + "\r\n";
    text += rowName + " / " + columnName + "\r\n";
    text += VarianceSection(n);
    text += Section(21046, "Coordonnées des modalités en colonne", columnHeads, n.columnCoordinates, n.axes, "% .3f\t");
    text += Section(21048, "Contributions des modalités en colonne", columnHeads, n.columnContributions, n.axes,
                    "%7.3f%%\t");
    text += Section(21049, "Cosinus carrés des modalités en colonne", columnHeads, n.columnCosines, n.axes, "% .3f\t");
    text += Section(21045, "Coordonnées des modalités en ligne", rowHeads, n.rowCoordinates, n.axes, "% .3f\t");
    text += Section(21047, "Contributions des modalités en ligne", rowHeads, n.rowContributions, n.axes, "%7.3f%%\t");
    text += Section(21050, "Cosinus carrés des modalités en ligne", rowHeads, n.rowCosines, n.axes, "% .3f\t");
    return text;
}

// Without a current table the file is left untouched; a negative question number gives an empty
// name.
void WriteAfcListing(const std::string& path)
{
    const ResultTable* t = CurrentResult();
    if (t == nullptr)
        return;
    const SurveyDocument& doc = EngineSurvey();
    const std::string rowName = t->RowQuestion() >= 0 ? GetQuestionName(doc, t->RowQuestion()) : "";
    const std::string columnName = t->ColumnQuestion() >= 0 ? GetQuestionName(doc, t->ColumnQuestion()) : "";
    AppendTextToFile(AfcListingText(*t, rowName, columnName).c_str(), path);
}

} // namespace quorin
