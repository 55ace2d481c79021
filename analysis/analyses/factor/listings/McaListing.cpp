/*
 * Carries out a multiple correspondence analysis of closed questions and prints it as
 * tab-separated text. The categories of all questions share one numbering from 1, laid out by
 * Bases, which the matrices and result tables follow. ComputeMcaNumbers adds up the observations,
 * scales and decomposes the matrix and derives the category results; McaListingText formats those
 * and works out each observation's line from the category coordinates. WriteMcaListing gathers the
 * questions and answer codes from the document and appends the finished text to the file.
 */
#include "analysis/analyses/factor/listings/McaListing.h"

#include "analysis/analyses/ca/AfcListing.h"
#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/linalg/JacobiEigen.h"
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

constexpr double Undefined = std::numeric_limits<double>::quiet_NaN();
constexpr int ListingPass = 2;

// Entry q is the number of categories before question q, and the extra last entry is the total: 3,
// 2 and 4 categories give 0, 3, 5, 9. Category c of question q has the number base[q] + c, so the
// second category of the second question is 5. Without questions the result is a single 0.
std::vector<int> Bases(const std::vector<McaQuestion>& questions)
{
    std::vector<int> base;
    int sum = 0;
    for (const McaQuestion& q : questions)
    {
        base.push_back(sum);
        sum += static_cast<int>(q.labels.size());
    }
    base.push_back(sum);
    return base;
}

// Rejects code 0 and codes beyond the labels, which would otherwise land on the numbers of another
// question.
bool Valid(const McaQuestion& q, int c)
{
    return c >= 1 && c <= static_cast<int>(q.labels.size());
}

// Counts answers rather than questions: a multiple-choice question adds one for each valid code.
// The shorter of the two lists sets the limit.
int ChosenCount(const std::vector<McaQuestion>& questions, const McaObservation& o)
{
    int n = 0;
    for (std::size_t q = 0; q < questions.size() && q < o.size(); q++)
        for (int c : o[q])
            n += Valid(questions[q], c) ? 1 : 0;
    return n;
}

// Pairs up the observation's choices and adds 1 / n to s and 1 to the Burt table for each pair.
// Two single answers make n = 2, so s gains 0.5 on both diagonal cells and on the pair's two
// mirrored cells, while burt gains 1 there.
void AddObservation(const std::vector<McaQuestion>& questions, const std::vector<int>& base, const McaObservation& o,
                    McaNumbers& m, OneBasedMatrix& s)
{
    const int n = ChosenCount(questions, o);
    // Without a valid choice there is nothing to add, and 1.0 / n would divide by zero.
    if (n == 0)
        return;
    const int w = m.p + 1;
    for (std::size_t i = 0; i < questions.size() && i < o.size(); i++)
        for (int c : o[i])
            for (std::size_t k = 0; k <= i && Valid(questions[i], c); k++)
                for (int c2 : o[k])
                {
                    if (!Valid(questions[k], c2) || (k == i && c > c2))
                        continue;
                    const int r = base[i] + c;
                    const int t = base[k] + c2;
                    s[r][t] += 1.0 / n;
                    s[t][r] = s[r][t];
                    m.burt[static_cast<std::size_t>(r * w + t)] += 1.0;
                    m.burt[static_cast<std::size_t>(t * w + r)] = m.burt[static_cast<std::size_t>(r * w + t)];
                }
}

double Ratio(double a, double b)
{
    return b > 0.0 ? a / b : Undefined;
}

// Needs f, trace and axes already set in m. For a mass of 0.2, an eigenvalue of 0.45 and an
// eigenvector element of 0.4, the coordinate is 0.4 x sqrt(0.45 / 0.2) = 0.6 and the contribution
// 100 x 0.2 x 0.36 / 0.45 = 16 %, which is 100 times the element squared.
void CategoryResults(const std::vector<McaQuestion>& questions, const std::vector<int>& base,
                     const std::vector<double>& d, const OneBasedMatrix& v, const std::vector<int>& order,
                     McaNumbers& m)
{
    m.coordinates.assign(static_cast<std::size_t>(m.p * m.axes), Undefined);
    m.contributions = m.coordinates;
    m.cosines = m.coordinates;
    for (int i = 1; i <= m.p; i++)
    {
        const double mass = m.f[static_cast<std::size_t>(i)] / m.trace;
        // Written with a negation so that a NaN mass, from 0 / 0 when nothing was chosen at all,
        // is skipped as well; the category's cells stay Undefined.
        if (!(mass > 0.0))
            continue;
        double sum = 0.0;
        for (int k = 0; k < m.axes; k++)
        {
            const int col = order[static_cast<std::size_t>(k)];
            const double lambda = d[static_cast<std::size_t>(col)];
            const double c = std::sqrt(lambda) * v[i][col] / std::sqrt(mass);
            m.coordinates[m.At(i - 1, k)] = c;
            m.contributions[m.At(i - 1, k)] = 100.0 * mass * c * c / lambda;
            sum += c * c;
        }
        // This takes a second loop because the cosines need the sum over all the kept axes.
        for (int k = 0; k < m.axes; k++)
            m.cosines[m.At(i - 1, k)] = Ratio(m.coordinates[m.At(i - 1, k)] * m.coordinates[m.At(i - 1, k)], sum);
    }
    m.questionContributions.assign(questions.size() * static_cast<std::size_t>(m.axes), 0.0);
    for (std::size_t q = 0; q < questions.size(); q++)
        for (int c = base[q] + 1; c <= base[q + 1]; c++)
            for (int k = 0; k < m.axes; k++)
                if (!std::isnan(m.contributions[m.At(c - 1, k)]))
                    m.questionContributions[q * static_cast<std::size_t>(m.axes) + static_cast<std::size_t>(k)] +=
                        m.contributions[m.At(c - 1, k)];
}

std::string Format(const char* format, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Title(int number, const char* french, bool blank)
{
    return "\r\n" + ListingText(number, french) + (blank ? "\r\n\r\n" : "\r\n");
}

// The columns have no heading of their own; they follow the same category order as the rows.
std::string BurtSection(const std::vector<McaQuestion>& questions, const std::vector<int>& base, const McaNumbers& m)
{
    std::string text = Title(21036, "Tableau de Burt", true);
    for (std::size_t q = 0; q < questions.size(); q++)
        for (int c = 1; c <= static_cast<int>(questions[q].labels.size()); c++)
        {
            const int i = base[q] + c;
            text += questions[q].name + "/" + questions[q].labels[static_cast<std::size_t>(c - 1)] + "\t";
            for (int j = 1; j <= m.p; j++)
                text += m.S(i, j) == 0.0 ? "-\t" : Format("%d\t", static_cast<int>(m.B(i, j)));
            text += "\r\n";
        }
    return text;
}

// Shares are taken of link, the sum of the kept eigenvalues, so the cumulated line ends at 100 %:
// an eigenvalue of 0.2 out of 0.8 gives 25 %.
std::string VarianceSection(const McaNumbers& m)
{
    std::string text = Title(21037, "Variance expliquée par les facteurs", true) + AxisHeaderLine(m.axes);
    std::string values = ListingText(21038, "Valeur propre") + "\t";
    std::string explained = ListingText(21042, "% expliqué") + "\t";
    std::string cumulated = ListingText(21043, "% cumulé") + "\t";
    double sum = 0.0;
    for (int k = 0; k < m.axes; k++)
    {
        const double share = Ratio(100.0 * m.eigenvalues[static_cast<std::size_t>(k)], m.link);
        sum += share;
        values += ListingNumber("% .3f\t", m.eigenvalues[static_cast<std::size_t>(k)]);
        explained += ListingNumber("%7.3f%%\t", share);
        cumulated += ListingNumber("%7.3f%%\t", sum);
    }
    return text + values + "\r\n" + explained + "\r\n" + cumulated + "\r\n";
}

// Serves coordinates, contributions and cosines alike, as the three vectors have the same layout.
// The format has to bring its own tab, since none is added between cells.
std::string CategorySection(int number, const char* french, const std::vector<McaQuestion>& questions,
                            const std::vector<int>& base, const McaNumbers& m, const std::vector<double>& values,
                            const char* format)
{
    std::string text = Title(number, french, false) + AxisHeaderLine(m.axes);
    for (std::size_t q = 0; q < questions.size(); q++)
        for (int c = 1; c <= static_cast<int>(questions[q].labels.size()); c++)
        {
            text += questions[q].name + " / " + questions[q].labels[static_cast<std::size_t>(c - 1)] + "\t";
            for (int k = 0; k < m.axes; k++)
                text += ListingNumber(format, values[m.At(base[q] + c - 1, k)]);
            text += "\r\n";
        }
    return text;
}

// Places an observation at the average of its categories' coordinates divided by the root of the
// eigenvalue: 0.6 and 0.2 with an eigenvalue of 0.25 give 0.8 / (2 x 0.5) = 0.8.
std::string ObservationLine(const std::vector<McaQuestion>& questions, const std::vector<int>& base,
                            const McaNumbers& m, const McaObservation& o, int number, const std::string* label,
                            int count)
{
    std::string text = label ? Format("%d: ", number) + *label + "\t" : Format("%d\t", number);
    bool missing = o.size() < questions.size();
    // The first slot alone decides: a multiple-choice question with one answer and empty later
    // slots is not missing, and Valid keeps those slots out of the sums. An observation that
    // passes has at least one choice, so n below cannot be 0.
    for (std::size_t q = 0; !missing && q < questions.size(); q++)
        missing = o[q].empty() || !Valid(questions[q], o[q][0]);
    if (missing || m.axes == 0)
        return text + "  --  \t  --  \t  --  \t  --  \t  --  \t  --  \t  --  \r\n";
    const int n = ChosenCount(questions, o);
    std::vector<double> f(static_cast<std::size_t>(m.axes), 0.0);
    double d2 = 0.0;
    for (int k = 0; k < m.axes; k++)
    {
        for (std::size_t q = 0; q < questions.size(); q++)
            for (int c : o[q])
                if (Valid(questions[q], c) && !std::isnan(m.coordinates[m.At(base[q] + c - 1, k)]))
                    f[static_cast<std::size_t>(k)] += m.coordinates[m.At(base[q] + c - 1, k)];
        f[static_cast<std::size_t>(k)] /= n * std::sqrt(m.eigenvalues[static_cast<std::size_t>(k)]);
        // d2 covers all kept axes, not just the two printed, so the quality tells how much of the
        // squared distance those two show.
        d2 += f[static_cast<std::size_t>(k)] * f[static_cast<std::size_t>(k)];
    }
    double quality = 0.0;
    for (int k = 0; k < 2; k++)
    {
        const double fk = k < m.axes ? f[static_cast<std::size_t>(k)] : Undefined;
        const double cosine = Ratio(fk * fk, d2);
        quality += cosine;
        // With a coordinate of 0.8, an eigenvalue of 0.25 and a count of 100 the contribution is
        // 100 x 0.64 / 0.25 / 100 = 2.56 %.
        text +=
            ListingNumber("% .3f\t", fk) + ListingNumber("% .3f\t", cosine) +
            ListingNumber("%7.3f%%\t", k < m.axes ? 100.0 * fk * fk / m.eigenvalues[static_cast<std::size_t>(k)] / count
                                                  : Undefined);
    }
    const std::string q = ListingNumber("% .3f\t", quality);
    // Drops the tab that the format puts after the quality, the last cell of the line.
    return text + q.substr(0, q.size() - 1) + "\r\n";
}

std::string CleanLabel(std::string text)
{
    text = text.substr(0, 256);
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
}

} // namespace

// The steps depend on each other: the sums over the observations come first, f and trace are taken
// from them, s is scaled with f and only then decomposed. The category results come last because
// their size depends on the number of kept axes.
McaNumbers ComputeMcaNumbers(const std::vector<McaQuestion>& questions, const std::vector<McaObservation>& observations)
{
    McaNumbers m;
    const std::vector<int> base = Bases(questions);
    m.p = base.back();
    const int w = m.p + 1;
    m.burt.assign(static_cast<std::size_t>(w * w), 0.0);
    OneBasedMatrix s(m.p);
    for (const McaObservation& o : observations)
        AddObservation(questions, base, o, m, s);
    m.f.assign(static_cast<std::size_t>(w), 0.0);
    for (int i = 1; i <= m.p; i++)
    {
        m.f[static_cast<std::size_t>(i)] = m.B(i, i);
        m.trace += m.f[static_cast<std::size_t>(i)];
    }
    // A category nobody chose has no mass: its row and column stay 0.
    for (int i = 1; i <= m.p; i++)
        for (int j = 1; j <= m.p; j++)
        {
            // With f of 40 and 10, a sum of 6 becomes 6 / sqrt(400) = 0.3.
            const double mass = m.f[static_cast<std::size_t>(i)] * m.f[static_cast<std::size_t>(j)];
            s[i][j] = mass > 0.0 ? s[i][j] / std::sqrt(mass) : 0.0;
        }
    std::vector<double> d(static_cast<std::size_t>(w), 0.0);
    OneBasedMatrix v(m.p);
    int rotations = 0;
    (void)JacobiEigen(s, m.p, d, v, rotations);
    m.analysed.assign(static_cast<std::size_t>(w * w), 0.0);
    for (int i = 1; i <= m.p; i++)
        for (int j = 1; j <= m.p; j++)
            m.analysed[static_cast<std::size_t>(i * w + j)] = s[i][j];
    // Values outside the two bounds are set to 0 instead of being removed, so the column numbers
    // still match v. The decreasing order then places them behind the positive values that were
    // kept, and the first entries of order are the axes.
    for (int i = 1; i <= m.p; i++)
        if (d[static_cast<std::size_t>(i)] > McaHighBound || d[static_cast<std::size_t>(i)] < McaLowBound)
            d[static_cast<std::size_t>(i)] = 0.0;
        else
        {
            m.axes++;
            m.link += d[static_cast<std::size_t>(i)];
        }
    const std::vector<int> order = OrderByDecreasing(d, m.p);
    for (int k = 0; k < m.axes; k++)
        m.eigenvalues.push_back(d[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])]);
    CategoryResults(questions, base, d, v, order, m);
    return m;
}

// The labels, when given, need an entry for each observation, as both are read by the same index.
std::string McaListingText(const std::vector<McaQuestion>& questions, const std::vector<McaObservation>& observations,
                           const std::vector<std::string>* labels)
{
    const McaNumbers m = ComputeMcaNumbers(questions, observations);
    const std::vector<int> base = Bases(questions);
    std::string names;
    for (std::size_t q = 0; q < questions.size(); q++)
        names += (q == 0 ? "" : ", ") + questions[q].name;
    std::string text = Title(21034, "Analyse des correspondances multiples", true) + names + "\r\n\r\n";
    char summary[512];
    // The text from ListingText serves as the format, so any wording of it has to take two
    // integers and a %g value in this order.
    std::snprintf(summary, sizeof summary, ListingText(21035, "%d modalités - %d axes - lien total : %g").c_str(), m.p,
                  m.axes, m.link);
    text += summary + std::string("\r\n");
    text += BurtSection(questions, base, m) + VarianceSection(m);
    text += CategorySection(21039, "Coordonnées des modalités", questions, base, m, m.coordinates, "% .3f\t");
    text += CategorySection(21040, "Contributions des modalités", questions, base, m, m.contributions, "%7.3f%%\t");
    text += CategorySection(21041, "Cosinus carrés des modalités", questions, base, m, m.cosines, "% .3f\t");
    text += Title(21031, "Contributions des variables", false) + AxisHeaderLine(m.axes);
    for (std::size_t q = 0; q < questions.size(); q++)
    {
        text += questions[q].name + "\t";
        for (int k = 0; k < m.axes; k++)
            text += ListingNumber(
                "%7.3f%%\t",
                m.questionContributions[q * static_cast<std::size_t>(m.axes) + static_cast<std::size_t>(k)]);
        text += "\r\n";
    }
    text += Title(21032, "Observations", false) + ListingText(21044, "n°") + "\t";
    for (int k = 1; k <= 2; k++)
        text += Format("coord(%d)\t", k) + Format(" cos\xb2(%d)\t", k) + Format("  ctr(%d)\t", k);
    text += " " + ListingText(21033, "qualité") + "\r\n";
    const int count = static_cast<int>(observations.size());
    for (int o = 0; o < count; o++)
    {
        const std::string label = labels ? CleanLabel((*labels)[static_cast<std::size_t>(o)]) : std::string();
        text += ObservationLine(questions, base, m, observations[static_cast<std::size_t>(o)], o + 1,
                                labels ? &label : nullptr, count);
    }
    return text;
}

void WriteMcaListing(const std::string& path)
{
    SurveyDocument& doc = EngineSurvey();
    std::vector<int> chosen;
    std::vector<McaQuestion> questions;
    for (int q : AcpCriteria())
    {
        // Questions that are not closed are passed over in both lists, so chosen[q] and
        // questions[q] stay the same question; if none remains, the file is left untouched.
        if (!IsClosedQuestion(doc, q))
            continue;
        McaQuestion mq{GetQuestionName(doc, q), {}};
        // An answer slot is one byte, so no code above 255 can occur.
        for (int c = 1; c <= std::min(static_cast<int>(doc.Question(q).NbModalites), 255); c++)
            mq.labels.push_back(GetCategoryLabel(doc, q, c));
        questions.push_back(std::move(mq));
        chosen.push_back(q);
    }
    if (questions.empty())
        return;
    const MapBlock* b = CurrentMapBlock();
    const int colour =
        b != nullptr && b->colourQuestion >= 0 && IsClosedQuestion(doc, b->colourQuestion) ? b->colourQuestion : -1;
    std::vector<McaObservation> observations;
    std::vector<std::string> labels;
    (void)ScanObservations(doc, ListingPass,
                           [&](unsigned char* record, int i)
                           {
                               McaObservation o;
                               for (int q : chosen)
                               {
                                   const auto& question = doc.Question(q);
                                   // Reads at least one slot even if MaxReponses is 0, so that
                                   // ObservationLine has a first code to test.
                                   const int slots = std::max(1, static_cast<int>(question.MaxReponses));
                                   std::vector<int> answer;
                                   for (int s = 0; s < slots; s++)
                                       answer.push_back(record[question.fieldOffset + s]);
                                   o.push_back(std::move(answer));
                               }
                               observations.push_back(std::move(o));
                               // Filled for every record or for none, which matches the null
                               // pointer passed on when there is no colour question.
                               if (colour >= 0)
                                   labels.push_back(FormatAnswer(doc, colour, i, record, 256));
                           });
    AppendTextToFile(McaListingText(questions, observations, colour >= 0 ? &labels : nullptr).c_str(), path);
}

} // namespace quorin
