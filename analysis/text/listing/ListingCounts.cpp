/*
 * Counts a group of observations against the whole selection and turns the counts into the header
 * and text of the brief listing. CountListing passes over the observations, lets IsInListingGroup
 * decide on membership, and then computes the citation totals and the specificity indicators that
 * depend on them. BuildListingText and ListingHeader read the finished counts and choose their
 * form from the same mode and display settings. The criterion, the group data and the settings are
 * shared state, so they must be set before counting and stay the same until the text is built.
 */
#include "analysis/text/listing/ListingCounts.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/significance/Significance.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorin
{

namespace
{

bool IsClosed(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// Fixed decimals in a 64-character buffer; snprintf cuts a longer number instead of running past
// the end.
std::string Number(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The label padded with blanks to width characters, then the rest of the row.
void AppendPadded(std::string& row, const std::string& label, std::size_t width)
{
    // A label already as long as width is kept whole and gets no blanks; the tab the callers add
    // next still separates the columns.
    row += label;
    for (std::size_t k = label.size(); k < width; k++)
        row.push_back(' ');
}

bool Listed(const std::vector<int>& values, int v) { return std::find(values.begin(), values.end(), v) != values.end(); }

// Adds one value to running totals, so that mean and variance need no second pass. The values 4
// and 10 give count 2, sum 14, squares 116, minimum 4 and maximum 10.
void AddNumber(ListingCounts::Numbers& n, double v)
{
    // 32767 stands for a missing answer: it is tallied apart and must not reach the sums.
    if (v == 32767.0)
    {
        n.missing++;
        return;
    }
    n.count++;
    n.sum += v;
    n.squares += v * v;
    // 32767.32767 marks a minimum or maximum not set yet, so the first value replaces it instead
    // of being compared with it.
    n.minimum = n.minimum == 32767.32767 ? v : std::min(n.minimum, v);
    n.maximum = n.maximum == 32767.32767 ? v : std::max(n.maximum, v);
}

// Without values the mean is 32767, the same number that marks a missing answer, which avoids a
// division by zero.
double Mean(const ListingCounts::Numbers& n) { return n.count > 0 ? n.sum / n.count : 32767.0; }
// The variance divided by n, not by n - 1. For 4 and 10 it is (116 - 14 * 14 / 2) / 2 = 9.
double Variance(const ListingCounts::Numbers& n)
{
    return n.count > 0 ? (n.squares - n.sum * n.sum / n.count) / n.count : 0;
}

std::string QuestionName(const SurveyDocument& doc, int q) { return doc.Question(q).Variable.Get(); }

} // namespace

// The denominator of the group's percentages. If 40 observations give 55 citations and 22 of them
// name a category, its share is 55% of the observations but 40% of the citations, so shares based
// on observations can add up to more than 100%.
double ListingGroupBase(const ListingCounts& c, const BriefListingSettings& s)
{
    return s.percentOfObservations ? c.groupSize : static_cast<double>(c.groupCitations);
}

// Must follow the same choice as ListingGroupBase, or local and global shares would not be
// comparable.
double ListingWholeBase(const ListingCounts& c, const BriefListingSettings& s)
{
    return s.percentOfObservations ? c.selectedCount : static_cast<double>(c.totalCitations);
}

// The marks and values that the GroupMarks and GroupNumbers criteria test, indexed by observation;
// they must be filled before a listing with such a criterion is counted.
ListingGroupData& ListingGroup()
{
    static ListingGroupData data;
    return data;
}

BriefListingSettings& TheBriefListingSettings()
{
    static BriefListingSettings settings;
    return settings;
}

// An observation outside the current selection is never a member, whatever the criterion says, so
// the group is always a part of the whole it is compared with.
bool IsInListingGroup(SurveyDocument& doc, int i)
{
    if (IsObservationSelected(doc, i) == 0)
        return false;
    const BriefListingCriterion& c = TheBriefListingCriterion();
    const ListingGroupData& g = ListingGroup();
    const auto k = static_cast<std::size_t>(i);
    switch (c.kind)
    {
    case GroupFilter: return IsObservationInFilter(doc, i) != 0;
    // An observation beyond the end of marks, or of values below, is simply not a member, so
    // arrays that are too short or empty do no harm.
    case GroupMarks: return k < g.marks.size() && Listed(c.rowCategories, g.marks[k]);
    case GroupCells: return IsCellMember(i);
    case GroupNumbers:
        // The values are compared for exact equality, so numbers must hold the very doubles found
        // in values.
        return k < g.values.size() && std::find(g.numbers.begin(), g.numbers.end(), g.values[k]) != g.numbers.end();
    default: return true;
    }
}

// Adds one observation to the counts. Size and members are updated before the question is looked
// at, so they are right even when there is no question or the answer record cannot be read.
void CountObservationForListing(SurveyDocument& doc, int i, ListingCounts& c)
{
    if (IsObservationSelected(doc, i) == 0)
        return;
    c.selectedCount++;
    const bool member = IsInListingGroup(doc, i);
    if (member)
    {
        c.groupSize++;
        c.members.push_back(i);
    }
    if (c.question < 0 || c.question >= doc.QuestionCount())
        return;
    const QuestionRecord& r = doc.Question(c.question);
    const unsigned char* record = GetAnswerField(doc, -1, i);
    if (record == nullptr)
        return;
    if (IsClosed(r.Type))
    {
        // At least one slot is read, even if the question states no maximum number of answers.
        const int slots = std::max(1, r.MaxReponses);
        for (int k = 0; k < slots; k++)
        {
            const int code = GetAnswerCode(doc, c.question, k, record, false);
            // Code 0 after the first slot ends the answers. Codes 3, 5, 0 count categories 3 and 5
            // once and stop at the third slot, without counting a non-response.
            if (k > 0 && code == 0)
                break;
            // A code outside the categories is passed over before it can index the arrays, and the
            // later slots are still read.
            if (code < 0 || code >= c.categoryCount)
                continue;
            c.total[static_cast<std::size_t>(code)]++;
            if (member)
                c.group[static_cast<std::size_t>(code)]++;
            // Code 0 in the first slot has just been counted as a non-response, once for the
            // observation, so the remaining slots are not read.
            if (code == 0)
                break;
        }
    }
    else if (r.Type == 4)
    {
        // A numeric answer goes to the whole's totals and, for a member, to the group's as well;
        // AddNumber sorts out the missing ones.
        const double v = GetAnswerValue(doc, c.question, record);
        AddNumber(c.wholeNumbers, v);
        if (member)
            AddNumber(c.groupNumbers, v);
    }
}

// The order matters: the arrays are sized before counting, the citations are summed after it, and
// the specificity comes last because its bases use those sums.
ListingCounts CountListing(SurveyDocument& doc, int question, const BriefListingSettings& s)
{
    ListingCounts c;
    c.question = question;
    // Category 0 holds the non-responses, hence one more entry than the question has categories: 5
    // categories give 6 entries. The clamp keeps the count between 1 and 256 whatever the question
    // record says.
    if (question >= 0 && question < doc.QuestionCount())
        c.categoryCount = std::clamp(doc.Question(question).NbModalites + 1, 1, 256);
    c.total.assign(static_cast<std::size_t>(c.categoryCount), 0);
    c.group.assign(static_cast<std::size_t>(c.categoryCount), 0);
    for (int i = 0; i < doc.observationCount; i++)
        CountObservationForListing(doc, i, c);
    // Ignoring non-responses takes them out of the citation totals, but groupSize and
    // selectedCount still include those observations.
    for (int k = s.ignoreNoAnswer ? 1 : 0; k < c.categoryCount; k++)
    {
        c.totalCitations += c.total[static_cast<std::size_t>(k)];
        c.groupCitations += c.group[static_cast<std::size_t>(k)];
    }
    ComputeSpecificity(c, s);
    return c;
}

// Fills one indicator per category, according to specificityKind: 0 a ratio of shares, 2 a
// standardised difference, otherwise a contribution to the chi-square. Categories that cannot be
// computed keep UndefinedIndicator. It can be called again on the same counts, since it resets its
// results first.
void ComputeSpecificity(ListingCounts& c, const BriefListingSettings& s)
{
    c.specificity.assign(static_cast<std::size_t>(c.categoryCount), UndefinedIndicator);
    c.chi2 = 0;
    c.chi2Cells = 0;
    c.smallExpected = 0;
    const double gb = ListingGroupBase(c, s), wb = ListingWholeBase(c, s);
    const int first = s.ignoreNoAnswer ? 1 : 0;
    for (int k = first; k < c.categoryCount; k++)
    {
        const double t = c.total[static_cast<std::size_t>(k)], o = c.group[static_cast<std::size_t>(k)];
        double& out = c.specificity[static_cast<std::size_t>(k)];
        if (s.specificityKind == 0)
        {
            // With 12 of 40 in the group and 30 of 200 in the whole, the ratio is 0.30 / 0.15 = 2:
            // the category is twice as frequent in the group. The three tests keep each division
            // away from zero.
            if (t != 0 && gb != 0 && wb != 0)
                out = (o / gb) / (t / wb);
        }
        else if (s.specificityKind == 2)
        {
            if (t != 0 && gb != 0 && wb != 0)
            {
                const double pg = o / gb, pt = t / wb;
                // The standard error of the difference between both shares. For 0.30 of 40 and
                // 0.15 of 200 it is about 0.077, so the indicator is 0.15 / 0.077, about 1.95. The
                // sign is dropped, and a zero error leaves the indicator undefined.
                const double d = std::sqrt(pg * (1 - pg) / gb + pt * (1 - pt) / wb);
                out = d > 0 ? std::fabs(pg - pt) / d : UndefinedIndicator;
            }
        }
        else if (c.totalCitations > 0)
        {
            // The count expected if the group answered like the whole: 30 citations of a category,
            // with 40 of 200 citations in the group, give 6. Observing 12 then contributes (6 -
            // 12) * (6 - 12) / 6 = 6.
            const double e = t * static_cast<double>(c.groupCitations) / static_cast<double>(c.totalCitations);
            // A cell with nothing expected would divide by zero; it stays undefined and is left
            // out of chi2Cells, and so of the degrees of freedom.
            if (e == 0)
                continue;
            // Expected counts under 5 make the test doubtful; Specificities reads this tally to
            // replace its conclusion by a warning.
            if (e < 5)
                c.smallExpected++;
            out = (e - o) * (e - o) / e;
            c.chi2 += out;
            c.chi2Cells++;
        }
    }
    if (s.specificityKind != 1)
        return;
    // A second pass is needed because a contribution becomes a share of the chi-square, known only
    // after the first. A contribution of 6 in a total of 24 becomes 0.25, positive when the group
    // has more than expected and negative otherwise.
    for (int k = first; k < c.categoryCount; k++)
    {
        double& out = c.specificity[static_cast<std::size_t>(k)];
        if (out == UndefinedIndicator)
            continue;
        // A zero chi-square means that the group matches the whole exactly, so there is no total
        // to take shares of.
        if (c.chi2 == 0)
        {
            out = UndefinedIndicator;
            continue;
        }
        const double e = c.total[static_cast<std::size_t>(k)] * static_cast<double>(c.groupCitations) /
                         static_cast<double>(c.totalCitations);
        out = out / c.chi2 * (c.group[static_cast<std::size_t>(k)] > e ? 1 : -1);
    }
}

// Makes indicators comparable by strength, whichever way they point. A ratio of 0.25 ranks as 4,
// ahead of a ratio of 3; a ratio of 0 ranks 0, and an undefined indicator ranks last with -1.
double SpecificityRank(double value, int kind)
{
    if (value == UndefinedIndicator)
        return -1;
    const double a = std::fabs(value);
    return kind == 0 && a > 0 && a < 1 ? 1 / a : a;
}

// The one place that decides which categories are listed and in what order, so that texts and
// chart agree. The counts must already hold their specificity, as the sort indexes it by category.
std::vector<int> ListingCategoryOrder(const ListingCounts& c, const BriefListingSettings& s)
{
    std::vector<int> order;
    for (int k = s.ignoreNoAnswer ? 1 : 0; k < c.categoryCount; k++)
        if (!s.ignoreEmptyCategories ||
            (c.group[static_cast<std::size_t>(k)] != 0 && c.total[static_cast<std::size_t>(k)] != 0))
            order.push_back(k);
    // Unsorted, the categories keep the order of their codes.
    if (!s.sortCategories)
        return order;
    const bool bySpecificity = s.mode == 2 && (s.display == 16 || s.display == 32);
    // The strongest come first; the stable sort leaves equal categories in the order of their
    // codes.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (bySpecificity)
            return SpecificityRank(c.specificity[static_cast<std::size_t>(a)], s.specificityKind) >
                   SpecificityRank(c.specificity[static_cast<std::size_t>(b)], s.specificityKind);
        return c.group[static_cast<std::size_t>(a)] > c.group[static_cast<std::size_t>(b)];
    });
    return order;
}

// Cuts the text at the limit and then adds a line of dots, so a capped text is 8 characters longer
// than ListingTextLimit.
void CapListingText(std::string& text)
{
    if (text.size() <= static_cast<std::size_t>(ListingTextLimit))
        return;
    text.resize(static_cast<std::size_t>(ListingTextLimit));
    text += "\r\n......";
}

// Writes the observations' numbers counted from 1, while members holds indexes from 0.
std::string ListingNumbers(const std::vector<int>& members)
{
    std::string text;
    int running = 0;
    for (int i : members)
    {
        const std::string n = std::to_string(i + 1);
        text += " " + n + " ;";
        // A line is broken once its tally passes 80. Three-digit numbers add 5 each, so the 16th
        // reaches 80 and the break comes after the 17th, at 85.
        running += static_cast<int>(n.size()) + 2;
        if (running > 80)
        {
            text += "\r\n";
            running = 0;
        }
        // Stops soon after the limit is passed instead of formatting the rest of a large group;
        // CapListingText then trims the surplus.
        if (text.size() > static_cast<std::size_t>(ListingTextLimit))
            break;
    }
    CapListingText(text);
    return text;
}

namespace
{

// 12 out of 40 gives "30.0%"; an empty base gives "-" instead of a division by zero.
std::string Percent(double part, double base) { return base > 0 ? Number(100 * part / base, 1) + "%" : "-"; }

std::string Indicator(double value, const BriefListingSettings& s)
{
    if (value == UndefinedIndicator)
        return "-";
    if (s.significanceAs == 2)
        return SignificanceMark(value, false, s.specificityKind);
    return Number(value, 2);
}

// One line per member, with its number and its answer to the question; without a question the
// number stands alone.
std::string ObservationLines(SurveyDocument& doc, const ListingCounts& c)
{
    std::string text;
    const bool isText = c.question >= 0 && doc.Question(c.question).Type == 6;
    for (int i : c.members)
    {
        std::string answer;
        if (isText)
        {
            // The text is read from doc.openAnswers.current right after this call, which returns
            // its length; a length of 0 or less leaves the answer empty.
            const long long length = GetOpenAnswerText(doc, c.question, i);
            if (length > 0)
                answer.assign(doc.openAnswers.current, 0, std::min<std::size_t>(static_cast<std::size_t>(length), 32000));
            // Line breaks inside an answer become blanks, so that each observation keeps to one
            // line of the listing.
            std::replace(answer.begin(), answer.end(), '\r', ' ');
            std::replace(answer.begin(), answer.end(), '\n', ' ');
        }
        else if (c.question >= 0)
            answer = FormatAnswer(doc, c.question, i, GetAnswerField(doc, -1, i), 45);
        char number[32];
        std::snprintf(number, sizeof number, "n\xB0%4d\t ", i + 1);
        text += number + answer + "\r\n";
        if (text.size() > static_cast<std::size_t>(ListingTextLimit))
            break;
    }
    return text;
}

// Compares the group's mean with that of the whole. With means 12 and 10, variances 9 and 16 and
// counts 36 and 64, d is the root of 9/36 + 16/64, about 0.71, and t is about 2.83 with 98 degrees
// of freedom.
std::string NumericComparison(const ListingCounts& c)
{
    const ListingCounts::Numbers &g = c.groupNumbers, &t = c.wholeNumbers;
    std::string text = "\tLOCAL\tGLOBAL\r\n";
    text += "R\xE9ponses effectives\t" + std::to_string(g.count) + "\t" + std::to_string(t.count) + "\r\nMoyennes\t" +
            Number(Mean(g), 2) + "\t" + Number(Mean(t), 2) + "\r\n";
    // If either side has no values, or nothing varies, d is 0 and t is set to 0 rather than
    // divided.
    const double d = g.count > 0 && t.count > 0 ? std::sqrt(Variance(g) / g.count + Variance(t) / t.count) : 0;
    const double tt = d > 0 ? std::fabs(Mean(g) - Mean(t)) / d : 0;
    const double p = StudentConfidence(tt, std::max(1, g.count + t.count - 2));
    text += "Test de Student : t = " + Number(tt, 2) + " ; p = " + CapHundredPercent(Number(100 * p, 1)) + "%\r\n";
    if (c.groupSize >= 30)
        text += "La diff\xE9rence des moyennes pour ces observations et pour l'ensemble de l'\xE9" "chantillon " +
                SignificanceWording(p, 4, 2) + ".\r\n";
    else
        text += "Les r\xE9sultats sont peu valides, le nombre d'observations concern\xE9" "es est faible (<30).\r\n";
    return text;
}

// A row per category with both shares and the indicator. For the chi-square kind the test over all
// the cells follows, drawn from the sums ComputeSpecificity left in the counts.
std::string Specificities(SurveyDocument& doc, const ListingCounts& c, const BriefListingSettings& s)
{
    std::string text = "\tLOCAL\tGLOBAL\tINDICATEUR\r\n\r\n";
    const double gb = ListingGroupBase(c, s), wb = ListingWholeBase(c, s);
    for (int k : ListingCategoryOrder(c, s))
    {
        AppendPadded(text, GetCategoryLabel(doc, c.question, k), 20);
        text += "\t" + Percent(c.group[static_cast<std::size_t>(k)], gb) + "\t" +
                Percent(c.total[static_cast<std::size_t>(k)], wb) + "\t" +
                Indicator(c.specificity[static_cast<std::size_t>(k)], s) + "\r\n";
    }
    if (s.specificityKind == 1)
    {
        // The distribution is asked for at least 1 degree of freedom, even when a single cell was
        // counted.
        const int ddl = std::max(1, c.chi2Cells - 1);
        const double p = ChiSquareCDF(c.chi2, ddl);
        text += "chi2 = " + Number(c.chi2, 2) + ", ddl = " + std::to_string(c.chi2Cells - 1) +
                ", 1-p = " + CapHundredPercent(Number(100 * p, 1)) + "%.\r\n";
        // A conclusion is worded from 30 observations on, and small expected counts turn it into a
        // warning; below 30 the figures stand without comment.
        if (c.groupSize >= 30)
            text += c.smallExpected != 0
                        ? "Les r\xE9sultats sont peu valides, certains effectifs th\xE9oriques sont trop faibles.\r\n"
                        : "La diff\xE9rence de r\xE9partition entre ces observations et l'ensemble de l'\xE9"
                          "chantillon " + SignificanceWording(p, 8, 2) + ".\r\n";
    }
    return text;
}

// Needs a valid question, which BuildListingText checks first. A numeric question gives a summary
// of the group's values, where the last line is the group's sum as a percentage of the whole's
// sum.
std::string Distribution(SurveyDocument& doc, const ListingCounts& c, const BriefListingSettings& s)
{
    if (doc.Question(c.question).Type == 4)
    {
        const ListingCounts::Numbers& g = c.groupNumbers;
        return std::to_string(g.missing) + " non-r\xE9ponses\r\nMinimum = " + Number(g.minimum, 2) +
               ", Maximum = " + Number(g.maximum, 2) + "\r\nMoyenne = " + Number(Mean(g), 2) +
               "\r\nEcart-type = " + Number(std::sqrt(std::max(0.0, Variance(g))), 2) + "\r\nSomme = " +
               Number(g.sum, 2) + "\r\nPart = " + Percent(g.sum, c.wholeNumbers.sum) + "\r\n";
    }
    std::string text = s.percentOfObservations ? "Modalit\xE9\tNb. obs.\tFr\xE9quence" : "Modalit\xE9\tNb. cit.\tFr\xE9quence";
    text += "\r\n\t\t\r\n";
    const double gb = ListingGroupBase(c, s);
    for (int k : ListingCategoryOrder(c, s))
    {
        AppendPadded(text, GetCategoryLabel(doc, c.question, k), 20);
        text += "\t " + std::to_string(c.group[static_cast<std::size_t>(k)]) + "\t\t" +
                Percent(c.group[static_cast<std::size_t>(k)], gb) + "\r\n";
    }
    return text;
}

bool Describable(int type) { return type != 6 && type != 7 && type != 8; }

} // namespace

// Sums up one question in a line for the group. The question must be in range, and the group is
// counted anew, because the counts at hand may belong to another question.
std::string DescribeGroupByQuestion(SurveyDocument& doc, int question, const BriefListingSettings& settings)
{
    // A copy is changed, so the caller's settings stay as they are. Display 16 with sorting puts
    // the most specific categories first.
    BriefListingSettings s = settings;
    s.mode = 2;
    s.display = 16;
    s.sortCategories = true;
    const ListingCounts c = CountListing(doc, question, s);
    const QuestionRecord& r = doc.Question(question);
    if (r.Type == 4)
    {
        std::string text = "m = " + Number(Mean(c.groupNumbers), 2);
        // The number of values is added just when some members gave none, so a mean without "n"
        // covers the whole group.
        if (c.groupNumbers.count < c.groupSize)
            text += " ; n = " + std::to_string(c.groupNumbers.count);
        return text;
    }
    std::string text;
    // Categories absent from the group are left out; 12 and 3 answers read like "Oui (12) ; Non
    // (3) ; ".
    for (int k : ListingCategoryOrder(c, s))
        if (c.group[static_cast<std::size_t>(k)] > 0)
            text += GetCategoryLabel(doc, question, k) + " (" + std::to_string(c.group[static_cast<std::size_t>(k)]) +
                    ") ; ";
    return text;
}

// The mode is tested before the display, which matters in mode 2 alone. An empty group gives an
// empty text, whatever the settings.
std::string BuildListingText(SurveyDocument& doc, const ListingCounts& c, const BriefListingSettings& s)
{
    if (c.groupSize == 0)
        return "";
    std::string text;
    if (s.mode == 1)
        return ListingNumbers(c.members);
    if (s.mode == 3)
    {
        // Each question described costs a full pass over the observations, so the loop stops once
        // the text is longer than the limit.
        for (int q = 0; q < doc.QuestionCount() && text.size() <= static_cast<std::size_t>(ListingTextLimit); q++)
            if (Describable(doc.Question(q).Type))
                text += QuestionName(doc, q) + "\t" + DescribeGroupByQuestion(doc, q, s) + "\r\n";
    }
    else if (c.question < 0 || c.question >= doc.QuestionCount() || s.display == 4)
        text = ObservationLines(doc, c);
    else if (s.display == 16 || s.display == 32)
        text = doc.Question(c.question).Type == 4 ? NumericComparison(c) : Specificities(doc, c, s);
    else
        text = Distribution(doc, c, s);
    CapListingText(text);
    return text;
}

namespace
{

// Only the observations of the current stratum and of the active filter are
// counted: the header says so, so that a transferred listing is not read as
// describing the whole sample.
std::string ListingRestriction(SurveyDocument& doc)
{
    // Stratum and filter each add a line of their own, so both, one or neither may appear.
    std::string text;
    if (doc.selection.currentStratum != 0)
        text += "\r\n(la liste est restreinte aux observations de la strate '" +
                StratumName(doc, doc.selection.currentStratum) + "')";
    if (doc.selection.filterActive && HasActiveFilter(doc) != 0)
        text += "\r\n(la liste est restreinte aux observations telles que : " +
                DescribeFilter(doc, *doc.selection.activeFilter) + " )";
    return text;
}

} // namespace

// The tests follow those of BuildListingText so that the header names the text below it; a new
// mode or display has to be added to both.
std::string ListingHeader(SurveyDocument& doc, const std::string& title, const ListingCounts& c,
                          const BriefListingSettings& s)
{
    std::string header = title + " (" + std::to_string(c.groupSize) + " n\xB0)\r\n";
    // Outside mode 2 the dialog counts without a question, so the name may be empty and the
    // question must not be indexed.
    const std::string name = c.question >= 0 && c.question < doc.QuestionCount() ? QuestionName(doc, c.question) : "";
    if (s.mode == 1)
        header += "Liste des num\xE9ros :";
    else if (s.mode == 3)
        header += "Liste des contextes sp\xE9" "cifiques :";
    else if (s.display == 4 || name.empty())
        header += "Valeurs prises par la variable '" + name + "' :";
    else if (s.display == 16 && doc.Question(c.question).Type == 4)
        header += "Comparaison des moyennes locale et globale de " + name + " ";
    else if (s.display == 16)
    {
        static const char* const kinds[] = {"Rapport des fr\xE9quences", "Contribution au chi2",
                                            "Comparaison des fr\xE9quences"};
        // The clamp keeps an indicator kind out of range from reading past the three names.
        header += "Sp\xE9" "cificit\xE9s pour la variable '" + name + "' (" + kinds[std::clamp(s.specificityKind, 0, 2)] + ") :";
    }
    else if (s.display == 32)
        header += "Graphique des r\xE9partitions locale et globale de '" + name + "'";
    else
        header += (s.percentOfObservations ? "R\xE9partition (observations) pour la variable '"
                                           : "R\xE9partition (citations) pour la variable '") + name + "' :";
    return header + ListingRestriction(doc);
}

} // namespace quorin
