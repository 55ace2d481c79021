/*
 * Turns a definition of several questions into one summary table and produces the text of its
 * cells. An entry is resolved to its valid questions and a result kind, the counts are made ready,
 * and the table is created with a definition record holding the questions. Layout then writes
 * question numbers and column codes into the heading cells, and the computation and cell texts
 * read them back, so layout has to run first. The layout, compute, title and comment steps take no
 * arguments: they work on the current result and do nothing unless it is of kind 12 to 14 with a
 * record. Titles also depend on the last entry set up, kept in a shared static.
 */
#include "analysis/tabulation/summary/SummaryTables.h"

#include "analysis/tabulation/summary/SummaryParts.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/GroupLabels.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/tables/EmptyElements.h"
#include "analysis/tabulation/tables/FlatComment.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/Service.h"

#include <algorithm>
#include <cstdio>

namespace quorin
{

namespace
{

// The missing mean or deviation of the counting pass.
constexpr double CountMissing = 32767.0;

// The entry the current summary table was opened on: its titles.
struct SummaryEntry
{
    std::string name;
    // Filled for groups only; an empty label leaves the title on a single line.
    std::string label;
};

// One instance for the process: SetUpSummaryTable overwrites it and SummaryTitle reads it later,
// so the title belongs to the entry set up last.
SummaryEntry& CurrentEntry()
{
    static SummaryEntry entry;
    return entry;
}

// Both pointers are set or both are null, so callers need to test only the table. Neither is owned
// here; the record belongs to the table.
struct Definition
{
    ResultTable* table = nullptr;
    CompoundDefinition* record = nullptr;
};

Definition CurrentDefinition()
{
    ResultTable* t = CurrentResult();
    if (!t || !t->compoundBlock || t->Kind < SummaryTextsKind || t->Kind > SummaryClosedKind)
        return {};
    return {t, t->compoundBlock.get()};
}

// Puts rows and columns back in natural order, since an order kept from an earlier layout would
// not match the new rows.
void ResetOrders(ResultTable& t)
{
    for (int k = 0; k < ResultSlots; k++)
    {
        t.RowOrder[static_cast<std::size_t>(k)] = k;
        t.ColumnOrder[static_cast<std::size_t>(k)] = k;
    }
}

// Questions the survey does not have are dropped, so row i is the i-th question kept, not the i-th
// of the record. The limit leaves room for the heading row and the "Ensemble" row: with
// ResultSlots - 3 questions, the last row used is ResultSlots - 2.
std::vector<int> DefinitionQuestions(const SurveyDocument& doc, const CompoundDefinition& d)
{
    std::vector<int> questions;
    for (int q : d.lists[2])
        if (IsValidQuestionIndex(doc, q) && static_cast<int>(questions.size()) < ResultSlots - 3)
            questions.push_back(q);
    return questions;
}

struct NumericColumn
{
    int code;
    int bit;
    const char* title;
};

// The order here is the order of the columns on screen. Minimum and maximum share bit 2 and so
// appear together: flags 6 (4 + 2) give three columns, mean, minimum and maximum.
constexpr NumericColumn NumericColumns[] = {
    {SummaryMean, 4, "Valeur moyenne"},      {SummaryMinimum, 2, "Valeur minimum"}, {SummaryMaximum, 2, "Valeur maximum"},
    {SummaryCount, SummaryCountBit, "Effectif"}, {SummaryDeviation, 8, "Ecart type"},   {SummarySum, 64, "Somme"},
    {SummaryPart, SummaryPartBit, "Part"},
};

// `totalSum` is the sum over all the table's questions and serves only the part: a sum of 30 in a
// total of 120 gives 0.25. A zero total gives NotCounted instead of a division by zero. With
// `zeros`, the non-responses in s[5] join the count of answers in s[6].
double NumericStatistic(const std::array<double, 10>& s, int code, bool zeros, double totalSum)
{
    switch (code)
    {
    case SummaryMean: return AccumulatorMean(s, zeros);
    case SummaryMinimum: return s[1];
    case SummaryMaximum: return s[2];
    case SummaryCount: return s[6] + (zeros ? s[5] : 0.0);
    case SummaryDeviation: return AccumulatorStdDev(s, zeros);
    case SummarySum: return s[3];
    case SummaryPart: return totalSum == 0.0 ? NotCounted : s[3] / totalSum;
    default: return NotCounted;
    }
}

// A question without counts gets a shared array filled with NotCounted, so callers can keep the
// reference and need no null test.
const std::array<double, 10>& StatisticsOf(int q)
{
    static const std::array<double, 10> none = [] {
        std::array<double, 10> s{};
        s.fill(NotCounted);
        return s;
    }();
    const QuestionAccumulator* counts = QuestionCounts(q);
    return counts ? counts->stats : none;
}

void LayoutNumeric(ResultTable& t, const std::vector<int>& questions)
{
    const SurveyDocument& doc = EngineSurvey();
    const int n = static_cast<int>(questions.size());
    int j = 0;
    for (const NumericColumn& c : NumericColumns)
    {
        if ((t.StatisticsFlags() & c.bit) == 0)
            continue;
        j++;
        t.ColumnHeaders[static_cast<std::size_t>(j)] = PaperText(-1, c.title);
        // The statistic's code goes into the heading cell because hidden columns shift the
        // numbering: column 2 may be the minimum in one table and the sum in another.
        // ComputeNumeric and NumericCellText both find the statistic through this cell.
        t.Cells[0][j] = c.code;
        t.ColumnFlags[static_cast<std::size_t>(j)] |=
            FlagData | (c.code == SummaryPart ? FlagProportion : 0u) |
            (c.code == SummaryMean || c.code == SummaryDeviation ? FlagDecimals : 0u);
    }
    t.ColumnCount = j;
    t.RowCount = n + 1;
    for (int i = 1; i <= n; i++)
    {
        t.RowLabels[static_cast<std::size_t>(i)] = GetQuestionName(doc, questions[static_cast<std::size_t>(i - 1)]);
        t.RowFlags[static_cast<std::size_t>(i)] |= FlagData | FlagDecimals;
        // Column 0 keeps the question number, from which ComputeNumeric finds the row's
        // statistics.
        t.Cells[i][0] = questions[static_cast<std::size_t>(i - 1)];
    }
    t.RowLabels[static_cast<std::size_t>(n + 1)] = PaperText(580, "Ensemble");
    t.RowFlags[static_cast<std::size_t>(n + 1)] |= FlagTotal | FlagDecimals;
}

// Per question: the non-responses, the most cited category, the second and
// the least cited (ranked questions summed over their ranks; ties keep the
// first met; the second left empty when it is the least cited or the first).
struct CitedCategories
{
    double nonResponses = 0.0;
    int first = -1, second = -1, least = -1;
    std::vector<double> counts;
};

// Without counts, the three category indexes stay -1 and all counts 0, which shows as blank
// category cells.
CitedCategories CitedOf(const SurveyDocument& doc, int q)
{
    CitedCategories c;
    const QuestionAccumulator* record = QuestionCounts(q);
    const int n = std::clamp(doc.Question(q).NbModalites, 0, 255);
    c.counts.assign(static_cast<std::size_t>(n + 1), 0.0);
    if (!record)
        return c;
    // Counts come in blocks of n + 1, one per rank, with entry 0 of a block apart from the
    // categories. With n = 4 and 10 counts there are two blocks, and category 3 is the sum of
    // entries 3 and 8. Non-responses are taken from the first block only, not summed over the
    // ranks.
    const int block = n + 1;
    const int slots = std::max(1, static_cast<int>(record->counts.size()) / block);
    for (int s = 0; s < slots; s++)
        for (int k = 1; k <= n; k++)
            c.counts[static_cast<std::size_t>(k)] += AccumulatorCount(*record, s * block + k);
    c.nonResponses = AccumulatorCount(*record, 0);
    c.counts[0] = c.nonResponses;
    // Strict comparisons keep the lowest category number on a tie: counts 5, 9, 9, 2 give first =
    // 2 and least = 4, and the next loop finds second = 3.
    for (int k = 1; k <= n; k++)
    {
        const double v = c.counts[static_cast<std::size_t>(k)];
        if (c.first < 0 || v > c.counts[static_cast<std::size_t>(c.first)])
            c.first = k;
        if (c.least < 0 || v < c.counts[static_cast<std::size_t>(c.least)])
            c.least = k;
    }
    for (int k = 1; k <= n; k++)
        if (k != c.first && (c.second < 0 || c.counts[static_cast<std::size_t>(k)] > c.counts[static_cast<std::size_t>(c.second)]))
            c.second = k;
    // With two categories counted 7 and 3, the second is also the least cited; it is then shown
    // only in the last column.
    if (c.second == c.least)
        c.second = -1;
    return c;
}

// Writes the values as well as the headings, so the compute step has nothing left to do for this
// kind. Cells holds the category number (0 for non-responses, -1 for none) and ShownValues its
// count; ClosedCellText needs both.
void LayoutClosed(ResultTable& t, const std::vector<int>& questions)
{
    const SurveyDocument& doc = EngineSurvey();
    const char* titles[] = {"Non-%0Dréponses", "Modalité%0Dcitée en n° 1", "Modalité%0Dcitée en n° 2",
                            "Modalité%0Dla moins citée"};
    t.ColumnCount = 4;
    for (int j = 1; j <= 4; j++)
    {
        t.ColumnHeaders[static_cast<std::size_t>(j)] = LineBreaks(PaperText(-1, titles[j - 1]));
        t.ColumnFlags[static_cast<std::size_t>(j)] |= FlagData;
    }
    t.RowCount = static_cast<int>(questions.size());
    for (int i = 1; i <= t.RowCount; i++)
    {
        const int q = questions[static_cast<std::size_t>(i - 1)];
        t.RowLabels[static_cast<std::size_t>(i)] = QuestionRowTitle(doc, q);
        t.RowFlags[static_cast<std::size_t>(i)] |= FlagData;
        t.Cells[i][0] = q;
        const CitedCategories c = CitedOf(doc, q);
        // Same order as `titles`; the two lists must change together.
        const int shown[] = {0, c.first, c.second, c.least};
        for (int j = 1; j <= 4; j++)
        {
            const int k = shown[j - 1];
            t.Cells[i][j] = k;
            t.ShownValues[i][j] = k < 0 ? 0.0 : c.counts[static_cast<std::size_t>(k)];
        }
    }
}

// Both markers for a missing value give a dash, as they would otherwise be printed as ordinary
// numbers.
std::string NumberText(double v, int decimals)
{
    if (v == NotCounted || v == CountMissing)
        return "-";
    return FormatDecimalText(true, decimals, v);
}

// "%*d" in the width of the digits of the observation count.
std::string CountText(double v)
{
    const int width = static_cast<int>(std::to_string(std::max(0, SelectedObservationCount())).size());
    char text[48];
    // Adding or subtracting 0.5 before the cast rounds halves away from zero: 2.5 gives 3 and -2.5
    // gives -3. With 1250 observations the width is 4, so 37 is padded with two spaces and the
    // counts line up.
    std::snprintf(text, sizeof text, "%*lld", width, static_cast<long long>(v + (v < 0 ? -0.5 : 0.5)));
    return text;
}

std::string CategoryText(const SurveyDocument& doc, int q, int k)
{
    std::string label = GetCategoryLabel(doc, q, k);
    if (label.empty())
        return "##";
    if (label.size() > 40)
    {
        // The limit is 40 bytes, not characters. Stepping back over UTF-8 continuation bytes
        // avoids splitting a character: if a two-byte letter fills bytes 39 and 40, the cut moves
        // to 39 and the whole letter is dropped.
        std::size_t cut = 40;
        while (cut > 0 && (static_cast<unsigned char>(label[cut]) & 0xC0) == 0x80)
            cut--;
        label = label.substr(0, cut) + "...";
    }
    return label;
}

std::string ClosedCellText(const ResultTable& t, int row, int column)
{
    const SurveyDocument& doc = EngineSurvey();
    const int q = static_cast<int>(t.Cells[row][0]);
    const int k = static_cast<int>(t.Cells[row][column]);
    // An index of -1 marks a category that does not exist or was left out, so the cell stays
    // blank.
    if (!IsValidQuestionIndex(doc, q) || k < 0)
        return "";
    const double count = t.ShownValues[row][column];
    const int content = t.Profile[14];
    const int selected = SelectedObservationCount();
    // The base is the number of selected observations, non-responses included: 50 citations among
    // 200 observations make 25 percent. An empty selection gives 0 instead of a division by zero.
    const double percent = selected > 0 ? count * 100.0 / selected : 0.0;
    const int decimals = CurrentSettings().percentDecimals;
    std::string value;
    // Bit 1 asks for the count and bit 2 for the percentage; with both, the two are joined by "=".
    // With neither, the category columns show the label alone.
    if ((content & 3) == 3)
    {
        value = CountText(count) + "=" + FormatDecimalText(true, decimals, percent) + "%";
    }
    else if (content & 1)
        value = CountText(count);
    else if (content & 2)
        value = FormatDecimalText(true, decimals, percent) + "%";
    // Column 1 holds the non-responses, which its heading already names, so no label is added.
    if (column == 1)
        return value;
    const std::string label = CategoryText(doc, q, k);
    return value.empty() ? label : label + " " + value;
}

std::string NumericCellText(const ResultTable& t, int row, int column)
{
    const double v = t.ShownValues[row][column];
    // The format follows the statistic's code, not the column's position. Means and deviations
    // keep their decimals, while counts, sums, minima and maxima drop them when whole.
    switch (static_cast<int>(t.Cells[0][column]))
    {
    // Parts are stored as proportions, so 0.25 is shown as 25. Exactly 1, as in the "Ensemble"
    // row, becomes "100" without decimals.
    case SummaryPart: return v == NotCounted ? "-" : v == 1.0 ? std::string("100") : NumberText(100.0 * v, CurrentSettings().percentDecimals);
    case SummaryMean:
    case SummaryDeviation: return NumberText(v, Display().numberDecimals);
    case SummaryCount:
    case SummarySum:
        return v == NotCounted || v == CountMissing ? "-" : NumberText(v, v == static_cast<long long>(v) ? 0 : Display().numberDecimals);
    default: return NumberText(v, v == static_cast<long long>(v) ? 0 : Display().numberDecimals);
    }
}

void ComputeNumeric(ResultTable& t)
{
    const bool zeros = t.NonResponsesAsZero() != 0;
    const int n = t.RowCount - 1;
    double totalSum = 0.0;
    double answered = 0.0;
    // A first pass over the questions is needed because each part divides by the sum of them all.
    // Missing statistics are left out, as adding their marker would spoil the totals.
    for (int i = 1; i <= n; i++)
    {
        const std::array<double, 10>& s = StatisticsOf(static_cast<int>(t.Cells[i][0]));
        if (s[3] != NotCounted)
            totalSum += s[3];
        answered += (s[6] == NotCounted ? 0.0 : s[6]) + (zeros && s[5] != NotCounted ? s[5] : 0.0);
    }
    for (int j = 1; j <= t.ColumnCount; j++)
    {
        const int code = static_cast<int>(t.Cells[0][j]);
        double low = NotCounted;
        double high = NotCounted;
        for (int i = 1; i <= n; i++)
        {
            const std::array<double, 10>& s = StatisticsOf(static_cast<int>(t.Cells[i][0]));
            const double v = NumericStatistic(s, code, zeros, totalSum);
            // The value goes to both arrays. Both loops start at 1 so that the codes in row 0 and
            // the question numbers in column 0 are not overwritten.
            t.ShownValues[i][j] = v;
            t.Cells[i][j] = v;
            if (v != NotCounted && v != CountMissing)
            {
                low = low == NotCounted ? v : std::min(low, v);
                high = high == NotCounted ? v : std::max(high, v);
            }
        }
        // The "Ensemble" mean is weighted by answers, not an average of the means: sums of 30 over
        // 10 answers and 10 over 30 answers give 40 / 40 = 1. Statistics without a case here, the
        // count and the deviation, stay NotCounted and show a dash.
        double pooled = NotCounted;
        switch (code)
        {
        case SummaryMean: pooled = answered == 0.0 ? CountMissing : totalSum / answered; break;
        case SummaryMinimum: pooled = low; break;
        case SummaryMaximum: pooled = high; break;
        case SummarySum: pooled = totalSum; break;
        case SummaryPart: pooled = 1.0; break;
        default: break;
        }
        t.ShownValues[n + 1][j] = pooled;
        t.Cells[n + 1][j] = pooled;
    }
}

void SummaryTitle(ResultTable& t)
{
    // Made from the multiple tables' own choice, not from a list or a
    // group: titled as the juxtaposed tables of that choice, never with the
    // name of the entry opened before.
    if (t.originTag == 0)
    {
        std::string names;
        const SurveyDocument& doc = EngineSurvey();
        for (const std::int32_t q : t.compoundBlock ? t.compoundBlock->lists[2] : std::vector<std::int32_t>{})
            names += (names.empty() ? "" : ", ") + GetQuestionName(doc, q);
        t.Title = PaperText(581, "TABLEAUX ACCOLES") + "\r\n" + names + ".\r\n";
        return;
    }
    const SummaryEntry& e = CurrentEntry();
    t.Title = e.name + "\r\n";
    if (!e.label.empty())
        t.Title += e.label + "\r\n";
}

} // namespace

// The search resumes at the place just replaced; the inserted CR LF cannot contain the pattern, so
// the loop ends.
std::string LineBreaks(std::string text)
{
    for (std::size_t at = text.find("%0D"); at != std::string::npos; at = text.find("%0D", at))
        text.replace(at, 3, "\r\n");
    return text;
}

// Returns copies, so callers may move entries out, as ChooseSummaryEntry does, without touching
// the survey. A series other than GroupSeries is treated as the type lists.
std::vector<grouperec> SummaryDefinitions(int series)
{
    const SurveyDocument& doc = EngineSurvey();
    if (series == GroupSeries)
        return doc.questionnaire.groups;
    SummaryTypeLists* lists = Service<SummaryTypeLists>::Find();
    return lists ? lists->TypeLists(doc) : std::vector<grouperec>{};
}

// The same code can mean different things in the two series: 2000 opens the texts table for a type
// list, but joined tables or a numeric summary for a group. The series therefore has to be tested
// before the code.
int SummaryKindOf(int typeCode, int series, int presentation, bool scaleSwitch, bool firstIsScale)
{
    if (series == TypeListSeries)
    {
        switch (typeCode)
        {
        case 1000: return SummaryNumericKind;
        case 2000: return SummaryTextsKind;
        case 4000: return SummaryClosedKind;
        case 5000: return MultipleJoined;
        default: return 0;
        }
    }
    if (typeCode == 3000)
        return presentation == 1 ? SummaryNumericKind : SummaryNumbersKind;
    if (typeCode == 2000)
        return scaleSwitch && firstIsScale ? SummaryNumericKind : MultipleJoined;
    return 0;
}

// The kind stays 0 on each early return, which callers read as nothing to open. OpenSummaryTable
// and SetUpSummaryTable both call this, so it must not change any state.
SummaryEntryChoice ChooseSummaryEntry(int entry, int series)
{
    SummaryEntryChoice chosen;
    std::vector<grouperec> definitions = SummaryDefinitions(series);
    if (entry < 0 || entry >= static_cast<int>(definitions.size()))
        return chosen;
    chosen.group = std::move(definitions[static_cast<std::size_t>(entry)]);
    const grouperec& g = chosen.group;
    const SurveyDocument& doc = EngineSurvey();
    // The stored member count is clamped to the size of the member array before it is used as a
    // limit.
    for (int k = 0; k < std::clamp(g.NbCriteres, 0, MaxGroupMembers); k++)
        if (IsValidQuestionIndex(doc, g.Criteres[static_cast<std::size_t>(k)]))
            chosen.questions.push_back(g.Criteres[static_cast<std::size_t>(k)]);
    if (chosen.questions.empty())
        return chosen;
    // The scale test looks at the first question still valid, which may not be the first one in
    // the definition; front() also relies on the empty check above.
    const bool firstIsScale = doc.Question(chosen.questions.front()).Type == 5;
    chosen.kind = SummaryKindOf(g.Type, series, g.Plan, MultipleTables().scaleAsNumber, firstIsScale);
    return chosen;
}

// Kind 21 is not built here: BuildSummaryTable refuses it, so the result is false, although the
// shared choice of questions has already been replaced. OpenSummaryTable handles that kind before
// calling this.
bool SetUpSummaryTable(int entry, int series)
{
    const SummaryEntryChoice chosen = ChooseSummaryEntry(entry, series);
    const grouperec& g = chosen.group;
    const std::vector<int>& questions = chosen.questions;
    const int kind = chosen.kind;
    if (kind == 0)
        return false;
    MultipleTablesState& multiple = MultipleTables();
    // The tag records both series and entry: entry 3 gives 1003 for a type list and 2003 for a
    // group. It is never 0, the value SummaryTitle takes as a table made without an entry.
    const int tag = (series == TypeListSeries ? 1000 : 2000) + entry;
    // Must be set before the table is built, because the titles are made during the build and read
    // it.
    CurrentEntry() = {g.Nom.Get(), series == GroupSeries ? std::string(g.Libelle.Get()) : std::string()};
    // The questions become the choice of the generalised and multiple tables.
    multiple.rowVariables = questions;
    Generalised().chosen = questions;
    if (kind == MultipleJoined)
    {
        const int chosen = multiple.kind;
        // The joined kind is only lent to the shared state for this call; the user's own choice is
        // put back before the result is tested, so a failure restores it too.
        multiple.kind = MultipleJoined;
        const bool built = SetUpJuxtaposedTable();
        multiple.kind = chosen;
        if (!built)
            return false;
        CurrentResult()->originTag = tag;
        return true;
    }
    return BuildSummaryTable(kind, questions, tag);
}

// On failure after the table is created, the table stays the current result; OpenSummaryTable
// frees it in that case.
bool BuildSummaryTable(int kind, const std::vector<int>& questions, int tag)
{
    if (!IsSummaryKind(kind))
        return false;
    // Counts must be ready before the layout, not just before the computation, because
    // LayoutClosed ranks the categories while it lays out the rows.
    EnsureQuestionCounts();
    if (kind == SummaryTextsKind)
        ComputeTextStatistics();
    ResultTable& t = NewResultTable(kind);
    t.originTag = tag;
    CompoundDefinition* d = AttachCompoundDefinition(t);
    if (!d)
        return false;
    d->words.fill(0);
    d->words[0] = static_cast<int>(questions.size());
    // The layout, title and comment steps reread the questions from this list, so it has to be
    // filled before BuildResultLayout. It also lets the table be rebuilt later when its options
    // change.
    d->lists[2] = questions;
    d->stats.fill(0.0);
    // The most and least cited categories are counts.
    if (kind == SummaryClosedKind && (t.CellContentMode() & 3) == 0)
        t.CellContentMode() = 1;
    BuildResultLayout();
    ComputeResultTable();
    ResetResultNotes();
    UpdateResultTitles();
    // A table can end up without columns, for instance a numeric one with all its statistic bits
    // off, and is then reported as nothing to show.
    return t.RowCount > 0 && t.ColumnCount > 0;
}

// The window is closed before the result it shows is freed. The previous result is gone even when
// the new entry turns out to open nothing.
int OpenSummaryTable(int entry, int series)
{
    CloseAnalysisWindow();
    FreeResultTable();
    const SummaryEntryChoice chosen = ChooseSummaryEntry(entry, series);
    // Tables of numbers are built by a separate service; when it is not installed, the entry opens
    // nothing and 0 is returned.
    if (chosen.kind == SummaryNumbersKind)
    {
        SummaryNumbersTables* numbers = Service<SummaryNumbersTables>::Find();
        return numbers ? numbers->Open(chosen.group, entry, chosen.questions) : 0;
    }
    if (!SetUpSummaryTable(entry, series))
    {
        FreeResultTable();
        return 0;
    }
    RemoveEmptyElements(*CurrentResult());
    return OpenAnalysisWindowOnResult() != nullptr ? 1 : 0;
}

void LayoutSummaryTable()
{
    auto [t, d] = CurrentDefinition();
    if (!t)
        return;
    ResetOrders(*t);
    const std::vector<int> questions = DefinitionQuestions(EngineSurvey(), *d);
    t->RowLabels[0].clear();
    if (t->Kind == SummaryNumericKind)
        LayoutNumeric(*t, questions);
    else if (t->Kind == SummaryClosedKind)
        LayoutClosed(*t, questions);
    else
        LayoutTexts(*t, questions);
    t->layoutFixed = 1;
}

// Only kind 13 has work here; the values of kind 14 were already written by its layout.
void ComputeSummaryTable()
{
    auto [t, d] = CurrentDefinition();
    if (t && t->Kind == SummaryNumericKind)
        ComputeNumeric(*t);
}

void BuildSummaryTitle()
{
    auto [t, d] = CurrentDefinition();
    if (t)
        SummaryTitle(*t);
}

// Adds to the notes without clearing them, so a second call on the same notes would repeat the
// text. The word list is for kind 12 alone, but the scale sentence can follow for each of the
// three kinds.
void BuildSummaryComment()
{
    auto [t, d] = CurrentDefinition();
    if (!t)
        return;
    if (t->Kind == SummaryTextsKind)
        t->Notes += TextsComment(*t);
    // Scale questions of one notation: the reader is told what it is.
    if (const std::string scale = DescribeCommonScale(DefinitionQuestions(EngineSurvey(), *d)); !scale.empty())
        t->Notes += scale + "\r\n";
}

std::string SummaryCellText(const ResultTable& t, int row, int column)
{
    if (row < 0 || row > t.RowCount || column < 0 || column > t.ColumnCount)
        return "";
    // The titles, as the window shows them, lead every row and column.
    const auto title = [](const std::vector<std::string>& titles, int at) {
        return static_cast<std::size_t>(at) < titles.size() ? titles[static_cast<std::size_t>(at)] : std::string();
    };
    // Row 0 and column 0 are answered from the titles before any formatting, because the cells
    // there hold statistic codes and question numbers, not values to show.
    if (row == 0)
        return title(t.ColumnHeaders, column);
    if (column == 0)
        return title(t.RowLabels, row);
    switch (t.Kind)
    {
    case SummaryNumericKind: return NumericCellText(t, row, column);
    case SummaryClosedKind: return ClosedCellText(t, row, column);
    case SummaryTextsKind: return TextsCellText(t, row, column);
    default: return "";
    }
}

std::string SummaryCellText(int row, int column)
{
    const ResultTable* t = CurrentResult();
    return t ? SummaryCellText(*t, row, column) : std::string();
}

} // namespace quorin
