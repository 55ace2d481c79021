/*
 * Writes the results of a factorial analysis as a text of titles and TAB-separated lines, or as a
 * single message line when there is nothing to show. BuildCardResultsReport first lets
 * CardReportMessage rule out a null, failed or unsupported analysis, then picks the sections by
 * the kind of analysis. The section functions append to one CardReportWriter, which holds the
 * text, the line count and the formatting choices. The order of the calls is the order of the
 * report. Missing values become empty fields, so that the columns stay aligned.
 */
#include "dialogs/objects/results/CardResultsReport.h"

#include "core/MissingValue.h"
#include "core/text/NumberText.h"
#include "core/text/Variant.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "stats/StatisticKinds.h"
#include "stats/multivariate/CorrespondenceAnalysis.h"
#include "stats/multivariate/PrincipalComponents.h"
#include "survey/Question.h"

#include <algorithm>

namespace {

// The report as it is written: lines, their fields, the titles' empty lines.
class CardReportWriter
{
public:
    CardReportWriter(bool grouping, bool numbered) : numbered(numbered), grouping(grouping) {}

    void Title(const String& title)
    {
        // The empty line comes before a title once two lines are written. The analysis name and
        // the list of questions, the first two titles, thus stand together, and later sections are
        // set apart. The empty line itself is not counted in lines.
        if (lines >= 2)
            text += "\r\n";
        Line(String("* ") + title);
    }
    void Line(const String& line)
    {
        // The CRLF after the line is what readers of the report split on, so a text passed in here
        // must not contain one.
        text += line;
        text += "\r\n";
        ++lines;
    }
    // An empty field, then letter1 ... letterN.
    void Header(const char* letter, int count)
    {
        // With "F" and 3 this gives "\tF1\tF2\tF3"; the leading TAB leaves the label column empty.
        String line;
        for (int i = 1; i <= count; ++i)
            line += String("\t") + letter + IntegerText(i);
        Line(line);
    }
    // One line per row of the matrix: its label, then the values of the first count columns.
    void Rows(const Strings& labels, const Matrix& values, int count, bool percent)
    {
        // The matrix decides how many lines there are. A row without a label keeps an empty first
        // field, and a matrix with fewer columns than count gives shorter lines, without padding.
        for (int i = 0; i < values.GetRowCount(); ++i)
        {
            String line = i < labels.GetCount() ? labels.GetAt(i) : String();
            for (int a = 0; a < count && a < values.GetColumnCount(); ++a)
                line += String("\t") + Value(values(i, a), percent);
            Line(line);
        }
    }
    // Title, header and rows of one section over the factors.
    void Section(const String& title, const Strings& labels, const Matrix& values, int factors, bool percent)
    {
        Title(title);
        Header("F", factors);
        Rows(labels, values, factors, percent);
    }
    String Value(double value, bool percent) const
    {
        // The thousands separator applies to plain values and not to percentages.
        return percent ? CardResultsPercent(value) : CardResultsValue(value, grouping);
    }

    String text;
    // Question names as the survey's lists show them.
    const bool numbered;

private:
    bool grouping;
    int lines = 0;
};

// Also tells which kinds can be reported: null makes CardReportMessage refuse the analysis, so the
// builder can use the name afterwards without a check.
const char* CardReportName(int kind)
{
    switch (kind)
    {
    case KindAFC:
    case KindAFCm: return "Analyse factorielle des correspondances";
    case KindACP:
    case KindACPm: return "Analyse en composantes principales";
    default: return nullptr;
    }
}

// An empty result means that the report can be written. The null test has to come first, and the
// analysis's own message goes before the test of its kind, as it says more precisely what went
// wrong.
String CardReportMessage(const StatisticXXX* analysis)
{
    const String none = Literal("L'analyse factorielle n'a pas de sens sur un tel groupe de variables.");
    if (!analysis)
        return none;
    if (!analysis->GetMessage().IsEmpty())
    {
        String text = Literal("L'analyse factorielle est impossible (%s).");
        text.Replace(String("%s"), analysis->GetMessage(), true);
        return text;
    }
    return CardReportName(analysis->GetKind()) ? String() : none;
}

// The analysed questions named as the survey's lists show them.
Strings CardReportQuestionNames(const StatisticXXX& analysis, bool numbered)
{
    Strings names;
    for (int i = 0; i < analysis.GetQuestionCount(); ++i)
        (void)names.AddString(analysis.GetQuestion(i)->GetName(numbered));
    return names;
}

void CardReportVariance(CardReportWriter& report, const StatisticXXX& analysis)
{
    // Eigenvalues 3 and 1 have the total 4, which gives shares of 75 and 25 and cumulated values
    // of 75 and 100. The total must be known before the first share, hence the two loops.
    const Vector& values = analysis.GetEigenvalues();
    const int n = values.GetCount();
    double total = 0;
    for (int a = 0; a < n; ++a)
        total += values[a];
    report.Title(Literal("Variance expliquée par les facteurs"));
    report.Header("F", n);
    String eigen = Literal("Valeur propre");
    String share = Literal("% expliqué");
    String cumulated = Literal("% cumulé");
    double sum = 0;
    for (int a = 0; a < n; ++a)
    {
        // A total of 0 would divide by zero. The shares and cumulated values are then missing and
        // print as empty fields, and the missing value is kept out of the sum.
        const double percent = total == 0 ? MissingValue : 100 * values[a] / total;
        sum += total == 0 ? 0 : percent;
        eigen += String("\t") + report.Value(values[a], false);
        share += String("\t") + report.Value(percent, true);
        cumulated += String("\t") + report.Value(total == 0 ? MissingValue : sum, true);
    }
    report.Line(eigen);
    report.Line(share);
    report.Line(cumulated);
}

void CardReportCorrelations(CardReportWriter& report, const StatisticXXX& analysis)
{
    const Matrix& correlations = analysis.GetCorrelations();
    const int n = correlations.GetRowCount();
    report.Title(Literal("Matrice des correlations"));
    report.Header("C", n);
    const Strings names = CardReportQuestionNames(analysis, report.numbered);
    for (int k = 0; k < n; ++k)
    {
        String line = String("C") + IntegerText(k + 1) + " : " + (k < names.GetCount() ? names.GetAt(k) : String());
        // The matrix is symmetric, so the line of question k stops at the diagonal: the first has
        // one value, the third has three. The "C" numbers in the labels match those of the header.
        for (int j = 0; j <= k && j < correlations.GetColumnCount(); ++j)
            line += String("\t") + report.Value(correlations(k, j), false);
        report.Line(line);
    }
}

// The Burt table of a multiple correspondence analysis: one line per
// category, "-" for an empty cell; no header.
void CardReportBurt(CardReportWriter& report, const StatisticAFCm& analysis)
{
    const Matrix& burt = analysis.GetBurtTable();
    const Strings& labels = analysis.GetElementLabels();
    report.Title(Literal("Tableau de Burt"));
    for (int k = 0; k < burt.GetRowCount(); ++k)
    {
        String line = k < labels.GetCount() ? labels.GetAt(k) : String();
        // The cells go through Variant and not through report.Value, so the grouping choice plays
        // no part here.
        for (int j = 0; j < burt.GetColumnCount(); ++j)
            line += String("\t") + (burt(k, j) == 0 ? String("-") : Variant(burt(k, j)).ToString());
        report.Line(line);
    }
}

// The coordinates, squared cosines and contributions of categories.
void CardReportCategories(CardReportWriter& report, const Strings& labels, const Matrix& coordinates,
                          const Matrix& cosines, const Matrix& contributions, int factors, const char* suffix)
{
    // The suffix brings its own leading space or is empty. Contributions are written as
    // percentages, coordinates and cosines as plain values.
    report.Section(Literal("Coordonnées des modalités") + suffix, labels, coordinates, factors, false);
    report.Section(Literal("Cosinus carrés des modalités") + suffix, labels, cosines, factors, false);
    report.Section(Literal("Contributions des modalités") + suffix, labels, contributions, factors, true);
}

// The contribution of each analysed question: the sum over its categories.
void CardReportVariableSums(CardReportWriter& report, const StatisticXXX& analysis, int factors)
{
    const Strings names = CardReportQuestionNames(analysis, report.numbered);
    Matrix sums(names.GetCount(), factors);
    const Matrix& contributions = analysis.GetElementContributions();
    const Array<int>& owners = analysis.GetElementQuestions();
    // The owner of a category is the index of its question. With owners 0, 0, 1 and contributions
    // 10, 20, 70 on a factor, the questions get 30 and 70. Categories whose owner is outside the
    // list of questions are left out.
    for (int k = 0; k < contributions.GetRowCount() && k < owners.GetCount(); ++k)
        if (owners[k] >= 0 && owners[k] < names.GetCount())
            for (int a = 0; a < factors && a < contributions.GetColumnCount(); ++a)
                sums(owners[k], a) += contributions(k, a);
    report.Section(Literal("Contributions des variables"), names, sums, factors, true);
}

String CardReportCategoryLabel(const Question* question, int code)
{
    if (!question)
        return String();
    const Strings labels = question->GetModalities();
    // Codes count from 1 and labels from 0, so code 1 takes the first label. Code 0, which the
    // observations use when they have none, and codes past the end give an empty text.
    return code >= 1 && code <= labels.GetCount() ? labels.GetAt(code - 1) : String();
}

void CardReportIndividuals(CardReportWriter& report, const StatisticXXXm& analysis)
{
    // Both tables of this function stop at the first two axes, however many factors there are.
    const String coord = Literal("Coord.");
    const String cos = Literal("Cos²");
    const String ctr = Literal("Ctr.");
    if (const Question* illustrative = analysis.GetSupplementaryQuestion())
    {
        report.Title(Literal("Modalités de la variable illustrative "));
        // The empty field between the two axes stands where the observations below have their
        // contribution, so that both tables share the same columns. The TAB at the end of each
        // axis in the rows makes the same gap.
        report.Line(illustrative->GetName() + "\t" + coord + "(1)\t" + cos + "(1)\t\t" + coord + "(2)\t" + cos + "(2)");
        const Strings& labels = analysis.GetSupplementaryLabels();
        const Matrix& coordinates = analysis.GetSupplementaryCoordinates();
        const Matrix& cosines = analysis.GetSupplementaryCosines();
        // The cosines are read with the bounds of the coordinates, so they must have as many rows
        // and at least the columns used.
        for (int c = 0; c < coordinates.GetRowCount(); ++c)
        {
            String line = c < labels.GetCount() ? labels.GetAt(c) : String();
            for (int a = 0; a < 2 && a < coordinates.GetColumnCount(); ++a)
                line += String("\t") + report.Value(coordinates(c, a), false) + "\t" +
                        report.Value(cosines(c, a), false) + "\t";
            report.Line(line);
        }
    }
    const Question* naming = analysis.GetLabelQuestion();
    const Question* colouring = analysis.GetCodeQuestion();
    // The first text after the number is set off by " : " and a second one by " - ": "3 : label -
    // category" with both questions, "3 : category" with the colouring one alone.
    const char* separator = naming ? " - " : " : ";
    report.Title(Literal("Observations"));
    String header = Literal("n°");
    if (naming)
        header += String(" : ") + naming->GetName();
    if (colouring)
        header += String(separator) + colouring->GetName();
    for (int a = 1; a <= 2; ++a)
        header += String("\t") + coord + "(" + IntegerText(a) + ")\t" + cos + "(" + IntegerText(a) + ")\t" + ctr + "(" +
                  IntegerText(a) + ")";
    report.Line(header);
    const Matrix& coordinates = analysis.GetIndividualCoordinates();
    const Matrix& cosines = analysis.GetIndividualCosines();
    const Matrix& contributions = analysis.GetIndividualContributions();
    const Strings& names = analysis.GetIndividualLabels();
    const Array<int>& codes = analysis.GetIndividualCodes();
    // The coordinates set the number of lines, and the cosines and contributions must match them.
    // Labels and codes may be shorter; the missing ones are written as empty texts.
    for (int i = 0; i < coordinates.GetRowCount(); ++i)
    {
        String line = IntegerText(i + 1);
        if (naming)
            line += String(" : ") + (i < names.GetCount() ? names.GetAt(i) : String());
        if (colouring)
            line += String(separator) + CardReportCategoryLabel(colouring, i < codes.GetCount() ? codes[i] : 0);
        for (int a = 0; a < 2 && a < coordinates.GetColumnCount(); ++a)
            line += String("\t") + report.Value(coordinates(i, a), false) + "\t" +
                    report.Value(cosines(i, a), false) + "\t" + report.Value(contributions(i, a), true);
        report.Line(line);
    }
}

} // namespace

String CardResultsValue(double value, bool grouping)
{
    // The missing value is a marker and must not be printed as a number; the empty text keeps its
    // column.
    if (IsMissingValue(value))
        return String();
    return FormatNumber(value, 3, true, grouping);
}

String CardResultsPercent(double value)
{
    if (IsMissingValue(value))
        return String();
    return FormatPercent(value, 3);
}

String BuildCardResultsReport(const StatisticXXX* analysis, bool grouping, bool numberedNames)
{
    CardReportWriter report(grouping, numberedNames);
    const String message = CardReportMessage(analysis);
    // Uses Line and not Title, adding the marker itself, and returns before the analysis is
    // dereferenced, since it may be null here.
    if (!message.IsEmpty())
    {
        report.Line(String("* ") + message);
        return report.text;
    }
    const int kind = analysis->GetKind();
    report.Title(Literal(CardReportName(kind)));
    const Strings names = CardReportQuestionNames(*analysis, report.numbered);
    // Two questions Q1 and Q2 give the single title "* Q1, Q2".
    String joined;
    for (int i = 0; i < names.GetCount(); ++i)
        joined += (i > 0 ? String(", ") : String()) + names.GetAt(i);
    report.Title(joined);
    // The kind decides whether the section is written; the cast gives access to the table that the
    // base class does not offer.
    if (const auto* multiple = dynamic_cast<const StatisticAFCm*>(analysis); multiple && kind == KindAFCm)
        CardReportBurt(report, *multiple);
    const bool components = kind == KindACP || kind == KindACPm;
    // The correlations come before the variance, the other tables of the variables after it.
    if (components)
        CardReportCorrelations(report, *analysis);
    CardReportVariance(report, *analysis);
    // The number of eigenvalues is the number of factor columns asked for in the sections below.
    const int factors = analysis->GetEigenvalues().GetCount();
    if (components)
    {
        const Strings variables = CardReportQuestionNames(*analysis, report.numbered);
        report.Section(Literal("Coordonnées des variables"), variables, analysis->GetVariableCoordinates(), factors,
                       false);
        report.Section(Literal("Contributions des variables"), variables, analysis->GetVariableContributions(),
                       factors, true);
    }
    // KindACPm is left out: its report goes from the variables straight to the observations. For
    // KindAFC these are the column categories, and the row categories follow in a section of their
    // own, hence the suffixes.
    if (kind == KindAFC || kind == KindAFCm || kind == KindACP)
        CardReportCategories(report, analysis->GetElementLabels(), analysis->GetElementCoordinates(),
                             analysis->GetElementCosines(), analysis->GetElementContributions(), factors,
                             kind == KindAFC ? " en colonnes" : "");
    if (const auto* afc = dynamic_cast<const StatisticAFC*>(analysis); afc && kind == KindAFC)
        CardReportCategories(report, afc->GetRowLabels(), afc->GetRowCoordinates(), afc->GetRowCosines(),
                             afc->GetRowContributions(), factors, " en lignes");
    // Sums the contributions listed just above over the categories of each question.
    if (kind == KindAFCm)
        CardReportVariableSums(report, *analysis, factors);
    // The observations come last, for the two kinds that work on single records.
    if (const auto* records = dynamic_cast<const StatisticXXXm*>(analysis);
        records && (kind == KindAFCm || kind == KindACPm))
        CardReportIndividuals(report, *records);
    return report.text;
}
