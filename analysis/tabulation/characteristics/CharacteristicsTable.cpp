/*
 * Runs and renders a table whose rows are the categories of one question and whose columns are
 * criteria, each cell showing what sets that row apart from the whole sample. A run checks the
 * set-up, scans the answers into flat accumulators and attaches them to a new result table. The
 * layout step copies the accumulators into cells, the compute step derives the total row, the
 * percentages, the indicators and the ranks from them, and cell text is built on request. All
 * steps share one data object, which the table points into through its Source, so the data must
 * outlive the table. The layout has to come before any computing or formatting, because it sizes
 * the cells.
 */
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace quorin
{

namespace
{

constexpr int CharacteristicsPassKind = 12;
// An entry that would bring a closed cell's text to this length ends the list, so no entry is cut
// in the middle.
constexpr std::size_t CharacteristicsTextLimit = 9998;

// Sole owner of the accumulators and cells. It is empty until a run fills it and again after the
// buffers are freed, so its users test the pointer first.
std::unique_ptr<CharacteristicsData>& CharacteristicsSlot()
{
    static std::unique_ptr<CharacteristicsData> data;
    return data;
}

// An index outside the survey gives null, which callers use as their validity test.
const QuestionRecord* CharacteristicsQuestion(int q)
{
    const SurveyDocument& doc = EngineSurvey();
    return q >= 0 && q < doc.QuestionCount() ? &doc.Question(q) : nullptr;
}

// The result leaves out code 0, the non-response, so arrays indexed by code need one more place.
// An unknown question gives 0.
int CharacteristicsCategories(int q)
{
    const QuestionRecord* r = CharacteristicsQuestion(q);
    return r ? std::clamp(r->NbModalites, 0, 255) : 0;
}

// Number of code bytes to read for one observation. Types 2 and 3 hold several codes, and the
// field width bounds them so that the scan stays inside the field: 5 answers allowed in a field 3
// wide give 3.
int CharacteristicsSlots(const QuestionRecord& q)
{
    if (q.Type == 2 || q.Type == 3)
        return std::max(1, std::min(q.MaxReponses, q.fieldWidth));
    return 1;
}

bool IsMultipleClosed(int q)
{
    const QuestionRecord* r = CharacteristicsQuestion(q);
    return r && (r->Type == 2 || r->Type == 3);
}

// The observations that gave category a of X (an ordered X at any rank).
double RowBaseCount(int X, int a)
{
    const QuestionAccumulator* record = QuestionCounts(X);
    const QuestionRecord* q = CharacteristicsQuestion(X);
    if (!record || !q)
        return 0.0;
    // The non-response, and any question that is not ordered, is read directly from the first
    // block of counts.
    if (a == 0 || q->Type != 3)
        return AccumulatorCount(*record, a);
    int n = CharacteristicsCategories(X);
    double sum = 0.0;
    // An ordered question has one block of n + 1 counts per rank. With 4 categories, category 2 is
    // found at 2, 7, 12 and so on, and the sum counts it whatever its rank.
    for (int s = 0; s < std::max(1, q->MaxReponses); s++)
        sum += AccumulatorCount(*record, s * (n + 1) + a);
    return sum;
}

std::string CharacteristicsNumber(double value, int decimals) { return FormatDecimalText(true, decimals, value); }

std::string MissingOr(double value, int decimals, const char* suffix)
{
    if (value == CharacteristicsMissing)
        return Display().nonResponseText;
    return CharacteristicsNumber(value, decimals) + suffix;
}

// The total row takes the number of selected observations, since the transfer fills the base in
// column 0 for the other rows only.
double RowBase(const CharacteristicsData& d, int row, int R)
{
    if (row == R)
        return static_cast<double>(SelectedObservationCount());
    const std::vector<CharacteristicsCell>& line = d.cells[static_cast<std::size_t>(row)];
    return line.empty() ? 0.0 : line[0].Base;
}

// s of the values, with n = 1 giving no spread rather than no value.
double RowDeviation(double S, double Q, double n)
{
    if (n <= 0.0)
        return CharacteristicsMissing;
    if (n == 1.0)
        return 0.0;
    return StandardDeviation(S, Q, n);
}

// Fills the percentages and the signed or unsigned indicators of cell A, with B as the total cell
// of the same column. Only the counts of B are read, so A and B may be the same cell, as happens
// on the total row.
void ComputeClosedCell(const CharacteristicsData& d, CharacteristicsCell& A, const CharacteristicsCell& B, double rowBase,
                       bool anyMultiple)
{
    const CharacteristicsOptions& o = d.options;
    std::size_t n = A.Count.size();
    std::size_t first = o.keepNonResponses ? 0 : 1;
    double a = 0.0, b = 0.0, all = 0.0;
    for (std::size_t j = 0; j < n; j++)
    {
        // Three sums are kept: all includes the non-responses, while a and b, for the row and the
        // total, leave them out unless the options keep them.
        all += A.Count[j];
        if (j >= first)
        {
            a += A.Count[j];
            b += B.Count[j];
        }
    }
    // Percentages are taken over citations only when the options ask for it and some closed
    // criterion accepts several answers; otherwise they are taken over the observations of the
    // row.
    double percentBase = anyMultiple && o.percentageBase == 1 ? all : rowBase;
    bool observations = o.percentageBase == 2;
    double baseRow = observations ? rowBase : a;
    double baseTotal = observations ? static_cast<double>(SelectedObservationCount()) : b;
    // A zero count is marked as missing, not as 0%, and the same mark avoids dividing by an empty
    // base.
    for (std::size_t j = 0; j < n; j++)
        A.Percent[j] = A.Count[j] == 0 || percentBase == 0.0 ? CharacteristicsMissing : A.Count[j] / percentBase;
    std::vector<double> contributions(n, 0.0);
    double contributionSum = 0.0;
    for (std::size_t j = 0; j < n; j++)
    {
        double Aj = A.Count[j];
        double Bj = B.Count[j];
        double& v = A.Indicator[j];
        // Missing is the starting value, and it keeps a category out of the ranking when no
        // indicator can be worked out for it.
        v = CharacteristicsMissing;
        if (j < first)
            continue;
        if (o.indicatorKind == 1)
        {
            // Count expected if the row were distributed like the total. With Bj = 30, a = 20 and
            // b = 100, e is 6; an observed count of 9 contributes 9 / 6 = 1.5. For now v holds
            // only the sign, as the share needs the complete sum.
            double e = b != 0.0 ? Bj * a / b : 0.0;
            if (e != 0.0)
            {
                contributions[j] = (e - Aj) * (e - Aj) / e;
                contributionSum += contributions[j];
                v = Aj >= e ? 1.0 : -1.0;
            }
            continue;
        }
        // Each of these three is a divisor or makes one zero, so the indicator stays missing.
        if (Bj == 0.0 || baseRow == 0.0 || baseTotal == 0.0)
            continue;
        // Kind 0 is a ratio of frequencies: 10 out of 20 in the row against 25 out of 100 in total
        // gives 0.5 / 0.25 = 2, and 1 means no difference. The other kinds compare the same two
        // proportions by a z value.
        v = o.indicatorKind == 0 ? (Aj / baseRow) / (Bj / baseTotal)
                                 : TwoProportionZ(Aj / baseRow, Bj / baseTotal, baseRow, baseTotal);
    }
    // Second pass, once the sum is known: each sign becomes a signed share of the chi-square. A
    // contribution of 1.5 in a sum of 3 gives 0.5 or -0.5. A zero sum means that every count
    // equals its expected value, so the shares are 0.
    if (o.indicatorKind == 1)
        for (std::size_t j = first; j < n; j++)
            if (A.Indicator[j] != CharacteristicsMissing)
                A.Indicator[j] = contributionSum > 0.0 ? A.Indicator[j] * contributions[j] / contributionSum : 0.0;
}

// Compares the mean of the row with that of the whole sample T by a Student test. The result is
// the confidence as a fraction, negative when the row mean is the lower one, and 0 when either
// side has no values.
void ComputeNumericCell(CharacteristicsCell& A, const CharacteristicsCell& T)
{
    double n = A.N - A.M;
    A.NumericIndicator = 0.0;
    if (n <= 0.0)
        return;
    double rowMean = A.S / n;
    double s = RowDeviation(A.S, A.Q, n);
    double Np = std::floor(static_cast<double>(SelectedObservationCount()) - T.M);
    // No value in the whole sample: nothing to compare the row with.
    if (Np <= 0.0 || s == CharacteristicsMissing)
        return;
    double mean = T.S / Np;
    // Rounding can bring the difference slightly below zero when the values are nearly equal, and
    // the square root further down would then fail.
    double variance = std::max(0.0, (T.Q - T.S * T.S / Np) / Np);
    double spread = std::sqrt(s * s / n + variance / Np);
    // No spread on either side gives t = 0 instead of a division by zero.
    double t = spread > 0.0 ? std::fabs(rowMean - mean) / spread : 0.0;
    double confidence = StudentConfidence(t, static_cast<int>(Np + n - 2.0));
    A.NumericIndicator = rowMean < mean ? -confidence : confidence;
}

// Orders the category codes by decreasing absolute key, taking the largest one left at each turn.
// Counts of 5, 9 and 5 for codes 1 to 3 give the order 2, 1, 3, then -1 as the end mark.
void RankClosedCell(const CharacteristicsOptions& o, CharacteristicsCell& A, bool totalRow)
{
    std::size_t n = A.Count.size();
    std::fill(A.Listed.begin(), A.Listed.end(), false);
    std::fill(A.Order.begin(), A.Order.end(), -1);
    // Marking code 0 as already listed keeps the non-response from being chosen.
    if (!o.keepNonResponses && n > 0)
        A.Listed[0] = true;
    // The total row has nothing to be compared with, so it is ranked by count in both modes.
    bool byCount = totalRow || o.rankingMode == 0;
    for (std::size_t p = 0; p < n; p++)
    {
        int chosen = -1;
        double best = 0.0;
        for (std::size_t j = 0; j < n; j++)
        {
            double key = byCount ? static_cast<double>(A.Count[j]) : A.Indicator[j];
            if (A.Listed[j] || key == CharacteristicsMissing)
                continue;
            // The strict comparison gives a tie to the lower code, and with best starting at 0 it
            // leaves out categories whose key is zero.
            if (std::fabs(key) > best)
            {
                best = std::fabs(key);
                chosen = static_cast<int>(j);
            }
        }
        if (chosen < 0)
            return;
        A.Listed[static_cast<std::size_t>(chosen)] = true;
        A.Order[p] = chosen;
    }
}

std::string ClosedEntry(const CharacteristicsData& d, const CharacteristicsCell& A, int criterion, int j, bool totalRow)
{
    const SurveyDocument& doc = EngineSurvey();
    std::string label = GetCategoryLabel(doc, criterion, j);
    if (totalRow)
        return label + " (" + std::to_string(A.Count[static_cast<std::size_t>(j)]) + ")";
    const CharacteristicsOptions& o = d.options;
    double v = A.Indicator[static_cast<std::size_t>(j)];
    // The sign is added only when the ranking is by indicator and both directions can appear; bit
    // 64 restricts the list to one direction.
    if (o.rankingMode == 1 && !(o.optionWord & 64))
        label += v > 0.0 ? " +" : " -";
    // Bits 1, 2 and 4 of the display option choose the count, the percentage and the indicator, in
    // that order. With none set, the label stands alone without brackets.
    std::vector<std::string> values;
    if (o.closedDisplay & 1)
        values.push_back(std::to_string(A.Count[static_cast<std::size_t>(j)]));
    if (o.closedDisplay & 2)
    {
        double p = A.Percent[static_cast<std::size_t>(j)];
        values.push_back(p == CharacteristicsMissing ? Display().nonResponseText : CharacteristicsNumber(100.0 * p, 1) + "%");
    }
    if (o.closedDisplay & 4)
        values.push_back(MissingOr(v, 2, ""));
    if (values.empty())
        return label;
    std::string text = label + " (";
    for (std::size_t k = 0; k < values.size(); k++)
        text += (k ? " ; " : "") + values[k];
    return text + ")";
}

// Walks the ranked codes of a cell and writes one entry for each that passes the filters. Column 0
// holds the row label, hence column - 1 for the criterion.
std::string ClosedCellText(const CharacteristicsData& d, int row, int column, int R)
{
    const CharacteristicsCell& A = d.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    int criterion = d.criteria[static_cast<std::size_t>(column - 1)];
    int n = CharacteristicsCategories(criterion);
    bool totalRow = row == R;
    const CharacteristicsOptions& o = d.options;
    double rowBase = RowBase(d, row, R);
    bool hasNonResponses = !A.Count.empty() && A.Count[0] != 0;
    std::string text;
    double cumulated = 0.0;
    for (int p = 0; p < o.MaxListed && p <= n && p < static_cast<int>(A.Order.size()); p++)
    {
        int j = A.Order[static_cast<std::size_t>(p)];
        if (j < 0)
            break;
        // Bit 2 drops rank n, which is the last one when all n categories are ranked and the
        // non-response is not: with 4 categories, the entry at p = 3.
        if (!totalRow && (o.optionWord & 2) && p == n - 1)
            continue;
        double v = A.Indicator[static_cast<std::size_t>(j)];
        if (!totalRow)
        {
            // The sum grows before the filters are applied, so rejected entries count too. For
            // chi-square shares of 0.6, 0.25 and 0.1, the filter sees 0.6, 0.85 and 0.95.
            cumulated += std::fabs(v);
            if (!PassesCharacteristicFilter(row, column, v, cumulated) ||
                !IsCategoryListable(A.Count[static_cast<std::size_t>(j)], criterion, static_cast<int>(rowBase), hasNonResponses))
                continue;
        }
        std::string entry = ClosedEntry(d, A, criterion, j, totalRow);
        if (o.MaxListed != 1)
            entry += "\r\n";
        if (text.size() + entry.size() >= CharacteristicsTextLimit)
            break;
        text += entry;
    }
    return text;
}

std::string NumericCellText(const CharacteristicsData& d, int row, int column, int R)
{
    const CharacteristicsCell& A = d.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    const CharacteristicsCell& T = d.cells[static_cast<std::size_t>(R)][static_cast<std::size_t>(column)];
    const CharacteristicsOptions& o = d.options;
    double n = A.N - A.M;
    double v = A.NumericIndicator;
    // An empty row gives an empty cell, which also protects the division by n below. The total row
    // always passes the filter.
    if (n <= 0.0 || !PassesCharacteristicFilter(row, column, v, std::fabs(v)))
        return "";
    bool categoryRow = row != R;
    std::string sign = categoryRow && o.rankingMode == 1 && !(o.optionWord & 64) ? (v < 0.0 ? " -" : " +") : "";
    std::string test;
    if (categoryRow && (o.closedDisplay & 4))
        test = " (" + CapHundredPercent(CharacteristicsNumber(std::fabs(v) * 100.0, 2)) + "%)";
    // The four marks are filled in order with the number of answers, the sign, the test and the
    // mean. The %0D sequence in the wording stands for a line break and is replaced before any
    // value is inserted.
    std::string text = PaperText(535, "# Obs.##%0Dm = #");
    std::size_t marker = text.find("%0D");
    if (marker != std::string::npos)
        text.replace(marker, 3, "\r\n");
    text = FillPlaceholders(text, {CharacteristicsNumber(n, 0), sign, test, CharacteristicsNumber(A.S / n, 2)});
    std::string parts;
    if (o.numericDisplay & 8)
        parts += "e = " + MissingOr(RowDeviation(A.S, A.Q, n), 2, "") + ", ";
    if (o.numericDisplay & 64)
    {
        int criterion = d.criteria[static_cast<std::size_t>(column - 1)];
        bool decimals = IsDecimalNumericQuestion(EngineSurvey(), criterion) != 0;
        parts += "s = " + CharacteristicsNumber(A.S, decimals ? 2 : 0) + ", ";
    }
    // The row's share of the total sum stays blank when that sum is zero.
    if (o.numericDisplay & 128)
        parts += "p = " + (T.S != 0.0 ? CharacteristicsNumber(100.0 * A.S / T.S, 1) + "%" : std::string()) + ", ";
    // Each part ends with a comma and a space, so the last two characters are cut.
    if (!parts.empty())
        text += "\r\n" + parts.substr(0, parts.size() - 2);
    return text;
}

// Cells and result rows share their indexes, so both are removed together. The header row 0 is
// refused.
void RemoveCharacteristicsRow(ResultTable& t, CharacteristicsData& d, int row)
{
    if (row < 1 || row >= static_cast<int>(d.cells.size()))
        return;
    d.cells.erase(d.cells.begin() + row);
    RemoveResultRow(t, row);
}

} // namespace

CharacteristicsSetup& Characteristics()
{
    static CharacteristicsSetup setup;
    return setup;
}

// Another kind of table may be current while these data still exist, so the kind and the Source
// address are both checked. Null tells the callers to do nothing.
CharacteristicsData* CurrentCharacteristics()
{
    ResultTable* t = CurrentResult();
    CharacteristicsData* d = CharacteristicsSlot().get();
    if (!t || !d || t->Kind != 7 || t->Source != &d->source)
        return nullptr;
    return d;
}

// Type 4 is always treated by its mean; type 5 only when bit 4 is set, and by its classes
// otherwise. Scan, computation, filter and text all ask here, which keeps them in agreement on how
// a column is handled.
bool IsNumericCriterion(int question, int optionWord)
{
    const QuestionRecord* q = CharacteristicsQuestion(question);
    return q && (q->Type == 4 || (q->Type == 5 && (optionWord & 4)));
}

double SafeDivide(double a, double b) { return b == 0.0 ? CharacteristicsMissing : a / b; }

// Checks the whole set-up before touching anything, so a refused run returns 0 and leaves the
// previous table in place.
int RunCharacteristicsPass()
{
    const CharacteristicsSetup& setup = Characteristics();
    const QuestionRecord* x = CharacteristicsQuestion(setup.RowQuestion);
    if (!x || !(x->Type == 1 || x->Type == 2 || x->Type == 3 || x->Type == 5) || setup.Criteria.empty() ||
        static_cast<int>(setup.Criteria.size()) > MaximumCharacteristicsCriteria)
        return 0;
    for (int c : setup.Criteria)
    {
        const QuestionRecord* q = CharacteristicsQuestion(c);
        if (!q || q->Type < 1 || q->Type > 5)
            return 0;
    }
    FreeCharacteristicsBuffers();
    auto data = std::make_unique<CharacteristicsData>();
    data->X = setup.RowQuestion;
    data->criteria = setup.Criteria;
    // The options are copied, so later changes to the set-up do not alter this table.
    data->options = setup.options;
    data->source.rowQuestion = data->X;
    data->source.stats.fill(0.0);
    // The count gives numeric criteria without classes their automatic
    // classes: the capacity is measured after it.
    ResultTable& t = NewResultTable(7);
    int largest = 0;
    for (int c : data->criteria)
        largest = std::max(largest, CharacteristicsCategories(c));
    // Every category of every criterion fits.
    data->capacity = std::max(5, largest + 1);
    // One group per row category, non-response included, and per criterion. With 3 categories and
    // 2 criteria there are 8 groups, hence 32 sums and, at a capacity of 5, 40 counts.
    std::size_t groups = static_cast<std::size_t>(CharacteristicsCategories(data->X) + 1) * data->criteria.size();
    data->sums.assign(groups * 4, 0.0);
    data->counts.assign(groups * static_cast<std::size_t>(data->capacity), 0);
    t.Source = &data->source;
    // A positive profile value takes precedence over the set-up's limit on listed entries.
    if (t.Profile[8] > 0)
        data->options.MaxListed = t.Profile[8];
    // The scan callback finds the data through the slot, so they must be stored before the scan
    // starts. Moving the pointer does not move the object, and Source stays valid.
    CharacteristicsSlot() = std::move(data);
    SurveyDocument& doc = EngineSurvey();
    ScanObservations(doc, CharacteristicsPassKind,
                     [](unsigned char* record, int observation) { AccumulateCharacteristics(observation, record); });
    ResetTableSelection(t);
    BuildResultLayout();
    ResetResultNotes();
    UpdateResultTitles();
    return 1;
}

// Adds one observation to the accumulators. An observation that gave several answers to the row
// question is added to each of the rows concerned.
void AccumulateCharacteristics(int observation, const unsigned char* record)
{
    CharacteristicsData* d = CharacteristicsSlot().get();
    SurveyDocument& doc = EngineSurvey();
    if (!d || !record || !IsObservationSelected(doc, observation))
        return;
    const QuestionRecord& x = doc.Question(d->X);
    int nX = CharacteristicsCategories(d->X);
    int slots = CharacteristicsSlots(x);
    double w = ObservationWeight(observation);
    std::size_t k = d->criteria.size();
    for (int s = 0; s < slots; s++)
    {
        int a = GetCategoryCode(record + x.fieldOffset + s);
        // A zero in the first position is a non-response, but in a later one it is just an unused
        // position. Codes above the known categories are skipped, as they would fall outside the
        // buffers.
        if ((s > 0 && a == 0) || a > nX)
            continue;
        for (std::size_t c = 0; c < k; c++)
        {
            int question = d->criteria[c];
            // Criteria vary fastest within a row category: a = 2, k = 3 and c = 1 give group 7,
            // whose sums start at 28. The transfer must use the same formula.
            std::size_t group = static_cast<std::size_t>(a) * k + c;
            double* sums = d->sums.data() + group * 4;
            double v = GetAnswerValue(doc, question, record);
            sums[0] += 1.0;
            if (v == CharacteristicsMissing)
                sums[1] += w;
            else
            {
                sums[2] += w * v;
                sums[3] += w * v * v;
            }
            // A numeric column is described by its sums alone and needs no category counts.
            if (IsNumericCriterion(question, d->options.optionWord))
                continue;
            const QuestionRecord& q = doc.Question(question);
            int nC = CharacteristicsCategories(question);
            int* counts = d->counts.data() + group * static_cast<std::size_t>(d->capacity);
            for (int slot = 0; slot < CharacteristicsSlots(q); slot++)
            {
                int b = GetCategoryCode(record + q.fieldOffset + slot);
                // The upper limit also keeps b within the group's share of the buffer, since the
                // capacity is at least the largest category count plus one.
                if ((slot == 0 || b != 0) && b <= nC)
                    counts[b]++;
            }
        }
    }
}

// Copies the accumulators into the cells. It counts on every row still being there, so it must run
// before the non-response row is removed.
void TransferCharacteristicsCounts()
{
    CharacteristicsData* d = CurrentCharacteristics();
    if (!d)
        return;
    int nX = CharacteristicsCategories(d->X);
    std::size_t k = d->criteria.size();
    for (int a = 0; a <= nX; a++)
    {
        std::vector<CharacteristicsCell>& line = d->cells[static_cast<std::size_t>(a + 1)];
        line[0].Base = RowBaseCount(d->X, a);
        for (std::size_t c = 0; c < k; c++)
        {
            std::size_t group = static_cast<std::size_t>(a) * k + c;
            CharacteristicsCell& cell = line[c + 1];
            const double* sums = d->sums.data() + group * 4;
            cell.N = sums[0];
            cell.M = sums[1];
            cell.S = sums[2];
            cell.Q = sums[3];
            const int* counts = d->counts.data() + group * static_cast<std::size_t>(d->capacity);
            for (std::size_t j = 0; j < cell.Count.size(); j++)
                cell.Count[j] = counts[j];
        }
    }
}

void LayoutCharacteristicsTable()
{
    ResultTable* table = CurrentResult();
    CharacteristicsData* d = CurrentCharacteristics();
    if (!table || !d)
        return;
    ResultTable& t = *table;
    const SurveyDocument& doc = EngineSurvey();
    int nX = CharacteristicsCategories(d->X);
    int k = static_cast<int>(d->criteria.size());
    // With 3 categories there are 5 rows: the non-response in 1, the categories in 2 to 4 and the
    // total in 5. The cells get one line more, for the header.
    t.RowCount = nX + 2;
    t.ColumnCount = k;
    t.RowLabels[1] = PaperText(533, "Non réponse");
    for (int a = 1; a <= nX; a++)
        t.RowLabels[static_cast<std::size_t>(a + 1)] = GetCategoryLabel(doc, d->X, a);
    t.RowLabels[static_cast<std::size_t>(nX + 2)] = PaperText(534, "ENSEMBLE");
    for (int i = 1; i <= nX + 1; i++)
        t.RowFlags[static_cast<std::size_t>(i)] |= FlagData;
    t.RowFlags[0] |= FlagTotal;
    t.RowFlags[static_cast<std::size_t>(nX + 2)] |= FlagTotal;
    for (int j = 1; j <= k; j++)
    {
        t.ColumnHeaders[static_cast<std::size_t>(j)] = GetQuestionName(doc, d->criteria[static_cast<std::size_t>(j - 1)]);
        t.ColumnFlags[static_cast<std::size_t>(j)] |= FlagData;
    }
    for (int i = 0; i < ResultSlots; i++)
        t.RowOrder[static_cast<std::size_t>(i)] = i + 1;
    d->cells.assign(static_cast<std::size_t>(nX + 3), std::vector<CharacteristicsCell>(static_cast<std::size_t>(k + 1)));
    for (auto& line : d->cells)
        for (int j = 1; j <= k; j++)
        {
            // One place per category plus code 0. All lines of a column get the same size, which
            // the summing of the total row relies on.
            std::size_t n = static_cast<std::size_t>(CharacteristicsCategories(d->criteria[static_cast<std::size_t>(j - 1)]) + 1);
            CharacteristicsCell& cell = line[static_cast<std::size_t>(j)];
            cell.Count.assign(n, 0);
            cell.Percent.assign(n, CharacteristicsMissing);
            cell.Indicator.assign(n, CharacteristicsMissing);
            cell.Listed.assign(n, false);
            cell.Order.assign(n, -1);
        }
    TransferCharacteristicsCounts();
    ComputeResultTable();
    // The non-response row goes when the options say so or when nobody is in it. The total is the
    // sum of the remaining rows, so the table has to be computed again afterwards.
    if (Tabulation().options.removeNonResponses || RowBaseCount(d->X, 0) == 0.0)
    {
        RemoveCharacteristicsRow(t, *d, 1);
        ComputeResultTable();
    }
}

// Rebuilds the total row from the other rows, then derives every cell's indicators. The totals
// restart from zero, so it can be run again after a row is removed or an option changes.
void ComputeCharacteristicsTable()
{
    ResultTable* table = CurrentResult();
    CharacteristicsData* d = CurrentCharacteristics();
    if (!table || !d)
        return;
    // The total is the last row, so its index is the row count.
    int R = table->RowCount;
    int k = static_cast<int>(d->criteria.size());
    if (R < 1 || static_cast<int>(d->cells.size()) <= R)
        return;
    // A single multiple-answer criterion is enough to change the percentage base of all the closed
    // columns.
    bool anyMultiple = false;
    for (int c : d->criteria)
        anyMultiple |= !IsNumericCriterion(c, d->options.optionWord) && IsMultipleClosed(c);
    std::vector<CharacteristicsCell>& total = d->cells[static_cast<std::size_t>(R)];
    for (int j = 1; j <= k; j++)
    {
        CharacteristicsCell& T = total[static_cast<std::size_t>(j)];
        T.N = T.M = T.S = T.Q = 0.0;
        std::fill(T.Count.begin(), T.Count.end(), 0);
        for (int i = 1; i < R; i++)
        {
            const CharacteristicsCell& A = d->cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            T.N += A.N;
            T.M += A.M;
            T.S += A.S;
            T.Q += A.Q;
            for (std::size_t b = 0; b < T.Count.size(); b++)
                T.Count[b] += A.Count[b];
        }
    }
    // This needs a separate loop, because each cell is compared with a total that must already be
    // complete.
    for (int i = 1; i <= R; i++)
        for (int j = 1; j <= k; j++)
        {
            CharacteristicsCell& A = d->cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            const CharacteristicsCell& T = total[static_cast<std::size_t>(j)];
            if (IsNumericCriterion(d->criteria[static_cast<std::size_t>(j - 1)], d->options.optionWord))
            {
                ComputeNumericCell(A, T);
                continue;
            }
            ComputeClosedCell(*d, A, T, RowBase(*d, i, R), anyMultiple);
            RankClosedCell(d->options, A, i == R);
        }
}

// Row 0 gives the column headers and column 0 the row label with its base. Positions outside the
// table give an empty text.
std::string FormatCharacteristicsCell(int row, int column)
{
    ResultTable* table = CurrentResult();
    CharacteristicsData* d = CurrentCharacteristics();
    if (!table || !d || row < 0 || column < 0 || row > table->RowCount || column > table->ColumnCount ||
        row >= static_cast<int>(d->cells.size()))
        return "";
    int R = table->RowCount;
    if (row == 0)
        return table->ColumnHeaders[static_cast<std::size_t>(column)];
    if (column == 0)
        return table->RowLabels[static_cast<std::size_t>(row)] + " (" + CharacteristicsNumber(RowBase(*d, row, R), 0) + ")";
    if (IsNumericCriterion(d->criteria[static_cast<std::size_t>(column - 1)], d->options.optionWord))
        return NumericCellText(*d, row, column, R);
    return ClosedCellText(*d, row, column, R);
}

// Returns 1 when the entry may be shown. Numeric criteria follow bits 8 and 32, closed ones bits
// 16 and 64, and the total row is never filtered.
int PassesCharacteristicFilter(int row, int column, double v, double cumulated)
{
    ResultTable* table = CurrentResult();
    CharacteristicsData* d = CurrentCharacteristics();
    if (!table || !d || row == table->RowCount)
        return 1;
    int word = d->options.optionWord;
    if (column >= 1 && column <= static_cast<int>(d->criteria.size()) &&
        IsNumericCriterion(d->criteria[static_cast<std::size_t>(column - 1)], word))
    {
        if ((word & 8) && v < 0.0)
            return 0;
        return (word & 32) ? IsSignificant(v, 4) : 1;
    }
    // Without bit 16 nothing is rejected here, not even a negative indicator under bit 64.
    if (!(word & 16))
        return 1;
    if ((word & 64) && v < 0.0)
        return 0;
    switch (d->options.indicatorKind)
    {
    case 0: return IsSignificant(v, 0);
    // The shares of the chi-square are fractions; the retained level is a percentage.
    case 1: return IsSignificant(cumulated * 100.0, 1);
    // The z value is first turned into a two-sided confidence, the form this level is compared
    // with.
    case 2: return IsSignificant(TwoSidedNormalConfidence(v), 2);
    default: return 0;
    }
}

int IsCategoryListable(int count, int criterion, int rowBase, bool hasNonResponses)
{
    CharacteristicsData* d = CurrentCharacteristics();
    if (!d)
        return 1;
    int word = d->options.optionWord;
    if (word & 64)
    {
        // Requires at least the count of an even spread over the categories, with the non-response
        // as one more if present. The division is whole: a base of 53 over 4 categories and the
        // non-response gives 10, so 9 is rejected and 10 is kept.
        int divisor = CharacteristicsCategories(criterion) + (hasNonResponses ? 1 : 0);
        if (divisor > 0 && count < rowBase / divisor)
            return 0;
    }
    // A count equal to the minimum is still listed.
    if ((word & 128) && count < d->options.MinCount)
        return 0;
    return 1;
}

// Appends to the title the table already has, without clearing it.
void BuildCharacteristicsTitle()
{
    ResultTable* table = CurrentResult();
    CharacteristicsData* d = CurrentCharacteristics();
    if (!table || !d)
        return;
    const SurveyDocument& doc = EngineSurvey();
    std::string& title = table->Title;
    title += FillPlaceholders(PaperText(539, "Tableau de caractéristiques de #"), {GetQuestionName(doc, d->X)}) + "\r\n";
    title += PaperText(540, "Critères :") + " ";
    for (std::size_t c = 0; c < d->criteria.size(); c++)
        title += (c ? ", " : "") + GetQuestionName(doc, d->criteria[c]);
    title += ".";
}

// Puts into words the options applied to the cells, so a change to the meaning of an option bit in
// the filters has to be carried over here.
void BuildCharacteristicsComment()
{
    ResultTable* table = CurrentResult();
    CharacteristicsData* d = CurrentCharacteristics();
    if (!table || !d)
        return;
    const CharacteristicsOptions& o = d->options;
    bool closed = false, multiple = false, numeric = false;
    for (int c : d->criteria)
    {
        bool isNumeric = IsNumericCriterion(c, o.optionWord);
        numeric |= isNumeric;
        closed |= !isNumeric;
        multiple |= !isNumeric && IsMultipleClosed(c);
    }
    std::string& notes = table->Notes;
    if (closed)
    {
        notes += (numeric ? PaperText(541, "Pour les variables fermées, le tableau donne") : PaperText(542, "Le tableau donne")) + " ";
        if (o.rankingMode == 1)
        {
            notes += (o.optionWord & 64) ? PaperText(543, "les modalités les plus caractéristiques.")
                                         : PaperText(544, "les modalités significativement différentes.");
            std::string name = o.indicatorKind == 0   ? PaperText(613, "Rapport des fréquences")
                               : o.indicatorKind == 1 ? PaperText(612, "Contribution au chi²")
                                                      : PaperText(614, "Comparaison des fréquences");
            notes += " (" + name + ").";
            if (o.optionWord & 128)
                notes += "\r\n" + FillPlaceholders(PaperText(545, "Seules sont affichées les modalités ayant plus de # citations."),
                                                   {std::to_string(o.MinCount)});
            if (o.optionWord & 16)
            {
                // The kind is used as an index into the levels, so it is first brought into the
                // range 0 to 2.
                int kind = std::clamp(o.indicatorKind, 0, 2);
                std::string words = kind == 0 ? PaperText(547, "au seuil de")
                                    : kind == 1 ? PaperText(548, "au seuil de")
                                                : PaperText(549, "au risque de");
                notes += "\r\n" + FillPlaceholders(PaperText(546, "Seules sont affichées les modalités les plus remarquables (# #)."),
                                                   {words, FormatThreshold(SignificanceThresholds()[static_cast<std::size_t>(kind)][3], kind)});
            }
            notes += "\r\n";
        }
        else
            notes += PaperText(550, "les modalités les plus fréquemment citées.");
        if ((o.closedDisplay & 2) && multiple)
            notes += "\r\n" + (o.percentageBase == 1 ? PaperText(552, "Les pourcentages sont calculés par rapport au nombre de citations")
                                                     : PaperText(551, "Les pourcentages sont calculés par rapport au nombre d'observations"));
    }
    if (numeric)
    {
        notes += "\r\n";
        notes += (closed ? PaperText(553, "Pour les variables numériques, le tableau donne") : PaperText(554, "Le tableau donne")) + " ";
        notes += (o.closedDisplay & 4) ? PaperText(555, "la moyenne, le nombre de réponses effectives et l'indicateur du test de la moyenne.")
                                       : PaperText(556, "la moyenne et le nombre de réponses effectives.");
    }
    if (o.optionWord & 32)
    {
        notes += "\r\n" + PaperText(557, "Seules sont affichées les lignes pour lesquelles la moyenne est");
        if (o.optionWord & 8)
            notes += " " + PaperText(558, "supérieure à celle de l'ensemble et");
        // Index 4 is the level that the filter applies to numeric criteria.
        notes += " " + FillPlaceholders(PaperText(559, "significativement différente #"),
                                        {PaperText(560, "au risque de") + " " + FormatThreshold(SignificanceThresholds()[4][3], 4)}) +
                 ".";
    }
}

// Frees the result table only if it is the one built on these data; any other current table is
// left alone. The set-up is kept, so a new run can start from it.
void FreeCharacteristicsBuffers()
{
    ResultTable* t = CurrentResult();
    CharacteristicsData* d = CharacteristicsSlot().get();
    // The table points into the data: it goes first.
    if (t && d && t->Source == &d->source)
        FreeResultTable();
    CharacteristicsSlot().reset();
}

} // namespace quorin
