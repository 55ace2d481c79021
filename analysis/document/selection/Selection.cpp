/*
 * Decides which observations pass the conditions of a filter or a stratum and keeps the outcome as
 * one 0/1 flag per observation. EvaluateFilter drops incomplete conditions, prepares the rest,
 * reads the answers file in blocks and joins the results from left to right; less common forms go
 * through EvaluateCondition to the text, list and date matchers. ComputeFilterMembership and
 * ComputeStratumMembership store the flags in separate masks of the document. The selection state
 * holds the records, while currentFilter merely points at one and has to be reset when that record
 * may be gone.
 */
#include "analysis/document/selection/Selection.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/PassProgress.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "core/Service.h"
#include "core/io/FileHandle.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace quorin
{

namespace
{

// Stands both for a number that was not answered and for a bound left open, so each comparison
// with a bound tests for it first.
constexpr double UnsetBound = 32767.0;

// Compris 2 reverses the outcome; other values leave it as it is.
bool Truth(int compris, bool holds) { return compris == 2 ? !holds : holds; }

// Modalites has one flag per code, and the bytes of the field are codes that index it. Types 1 and
// 5 test the first byte; the others hold when one admitted byte has its flag set.
bool ClosedHolds(const QuestionRecord& q, const FilterCondition& c, const unsigned char* field)
{
    const auto& flags = c.Modalites;
    if (q.Type == 1 || q.Type == 5)
        return flags[field[0]] != 0;
    // A rank of 0 or less, or above MaxReponses, admits every position. The 32767 set by
    // ResetCondition normally lands here.
    bool anyRank = c.Rang <= 0 || c.Rang > q.MaxReponses;
    for (int k = 0; k < q.fieldWidth; k++)
    {
        int code = field[k];
        // Code 0 in the first byte is still tested against flag 0, but later zeros are skipped for
        // type 2 or a rank of 0 or less. With Rang 2 on a ranked question, a zero second byte is
        // tested against flag 0.
        if (code == 0 && k > 0 && (q.Type == 2 || c.Rang <= 0))
            continue;
        if (flags[static_cast<std::size_t>(code)] != 0 && (q.Type == 2 || anyRank || c.Rang == k + 1))
            return true;
    }
    return false;
}

// Numerique selects the test: 2 for no answer, 1 for the Parmi list, anything else for the bounds.
// Compris plays no part here.
bool NumberHolds(const FilterCondition& c, double v)
{
    if (c.Numerique == 2)
        return v == UnsetBound;
    if (c.Numerique == 1)
        return IsValueInList(v, c.Parmi.Get()) != 0;
    if (v == UnsetBound)
        return false;
    // The lower bound is included and the upper one is not: with 10 and 20, the value 10 passes
    // and 20 fails, so adjoining ranges do not overlap.
    return (c.BorneInf == UnsetBound || v >= c.BorneInf) && (c.BorneSup == UnsetBound || v < c.BorneSup);
}

// The code ends at its first zero byte, or fills the whole field when there is none; the search is
// limited to the width because a full field has no terminator.
std::string CodeOf(const QuestionRecord& q, const unsigned char* field)
{
    std::size_t width = q.fieldWidth > 0 ? static_cast<std::size_t>(q.fieldWidth) : 0;
    const void* zero = std::memchr(field, 0, width);
    return std::string(reinterpret_cast<const char*>(field),
                       zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - field) : width);
}

// For text questions Rang carries the option bits of MatchTextCondition, not a rank.
bool TextHolds(const FilterCondition& c, const std::string& text)
{
    // Blanks or punctuation alone are no answer.
    if (c.Parmi.IsEmpty())
        return Truth(c.Compris, !HasWordChar(text.c_str()));
    return Truth(c.Compris, MatchTextCondition(text.c_str(), c.Parmi.Get(), c.Rang) != 0);
}

// True when the n characters have equal weights in the table.
bool SameWeights(const FoldTable& table, const char* a, const char* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; i++)
        if (CompareFoldedChars(table, static_cast<unsigned char>(a[i]), static_cast<unsigned char>(b[i])) != 0)
            return false;
    return true;
}

// The two texts are the same word through the table, as the lexicon compares
// words: a TAB ends a word too, and with the plural option a final 's' or 'e'
// on one side only still leaves them equal.
bool SameWord(const FoldTable& table, const char* a, const char* b)
{
    while (!IsWordEnd(a) && !IsWordEnd(b))
    {
        if (CompareFoldedChars(table, static_cast<unsigned char>(*a), static_cast<unsigned char>(*b)) != 0)
            return false;
        a++;
        b++;
    }
    if (IsWordEnd(a) && IsWordEnd(b))
        return true;
    const char* rest = IsWordEnd(a) ? b : a;
    // The side that still has characters may have exactly one more, an 's' or an 'e': "chat"
    // equals "chats" with the option on, but not "chatons".
    return Words().mergeFinalSOrE && (rest[0] == 's' || rest[0] == 'e') && IsWordEnd(rest + 1);
}

void SetAll(std::vector<std::int32_t>& mask, int n)
{
    mask.assign(static_cast<std::size_t>(n), 1);
}

} // namespace

// Operateur -1 starts a chain of conditions, and Variable -1 names no question, so
// EvaluateCondition gives 0 until one is chosen.
void ResetCondition(FilterCondition& c)
{
    c = FilterCondition{};
    c.Operateur = -1;
    c.Variable = -1;
    c.Compris = 1;
    c.BorneInf = c.BorneSup = UnsetBound;
    c.Rang = 32767;
}

// The pending slot holds the record and currentFilter borrows it. Another call replaces the
// pending record, so the pointer returned earlier must not be kept across it.
FilterRecord* NewFilter(SurveyDocument& doc)
{
    auto record = std::make_unique<FilterRecord>();
    record->conditions.resize(1);
    ResetCondition(record->conditions[0]);
    doc.selection.pendingFilter = std::move(record);
    doc.selection.currentFilter = doc.selection.pendingFilter.get();
    return doc.selection.currentFilter;
}

// The first condition decides: if DescribeCondition gives 0 for it, the filter counts as inactive
// whatever follows it.
int HasActiveFilter(SurveyDocument& doc)
{
    FilterRecord* filter = doc.selection.activeFilter.get();
    if (!filter || filter->conditions.empty())
        return 0;
    return DescribeCondition(doc, filter->conditions[0]) != 0 ? 1 : 0;
}

int GetCategoryCode(const unsigned char* place) { return place ? *place : 0; }

// An unknown question or a null record gives 0 even when Compris is 2, since the reversal is
// applied inside the cases. Types 4 and 8 do not consult Compris.
int EvaluateCondition(SurveyDocument& doc, const FilterCondition& c, const unsigned char* record, int observation)
{
    if (c.Variable < 0 || c.Variable >= doc.QuestionCount() || !record)
        return 0;
    const QuestionRecord& q = doc.Question(c.Variable);
    const unsigned char* field = record + q.fieldOffset;
    switch (q.Type)
    {
    case 1:
    case 2:
    case 3:
    case 5: return Truth(c.Compris, q.fieldWidth > 0 && ClosedHolds(q, c, field)) ? 1 : 0;
    case 4: return NumberHolds(c, answer_layout::LoadNumericField(field, q.TypeNombre)) ? 1 : 0;
    case 6:
        // Open answers are fetched by observation number rather than from the record, and the text
        // is then read from doc.openAnswers.current, so both arguments must describe the same
        // observation.
        GetOpenAnswerText(doc, c.Variable, observation);
        return TextHolds(c, doc.openAnswers.current) ? 1 : 0;
    case 7: return TextHolds(c, CodeOf(q, field)) ? 1 : 0;
    case 8:
        return MatchDateCondition(answer_layout::LoadDouble(field), doc.Runtime(c.Variable).dateFormatKind, c);
    default: return 0;
    }
}

// Returns positions in record.conditions, in their order, which the left-to-right joining depends
// on.
std::vector<int> CompleteConditions(SurveyDocument& doc, FilterRecord& record)
{
    std::vector<int> kept;
    for (std::size_t i = 0; i < record.conditions.size(); i++)
        if (DescribeCondition(doc, record.conditions[i]) != 0)
            kept.push_back(static_cast<int>(i));
    return kept;
}

// The connectors have no precedence: "A ou B et C" is worked out as (A ou B) et C, so A true, B
// false and C false give false. Operateur -1 discards what came before. An empty list gives true.
bool CombinedConditionsHold(SurveyDocument& doc, const std::vector<const FilterCondition*>& conditions,
                            const unsigned char* record, int observation)
{
    bool result = true;
    for (const FilterCondition* condition : conditions)
    {
        const bool holds = EvaluateCondition(doc, *condition, record, observation) != 0;
        switch (condition->Operateur)
        {
        case -1: result = holds; break;
        case 0: result = result && holds; break;
        case 1: result = result || holds; break;
        case 2: result = result && !holds; break;
        default: break;
        }
    }
    return result;
}

namespace
{

// A condition made ready for a pass: the common forms (a closed single
// answer, numeric bounds) are tested here without the general dispatch.
struct PassCondition
{
    enum Form { ClosedSingle, NumericBounds, General };
    Form form = General;
    // Borrowed from the filter record, whose conditions must not be resized or replaced during the
    // pass.
    const FilterCondition* condition = nullptr;
    int offset = 0;
    int numberKind = 0;
    bool negate = false;
    double low = UnsetBound;
    double high = UnsetBound;
};

// Indexes the question without a check, so the condition must name an existing one; EvaluateFilter
// passes those that DescribeCondition accepted.
PassCondition Prepare(const SurveyDocument& doc, const FilterCondition& c)
{
    PassCondition p;
    p.condition = &c;
    const QuestionRecord& q = doc.Question(c.Variable);
    p.offset = q.fieldOffset;
    p.negate = c.Compris == 2;
    // Other layouts and tests keep the General form, which gives the same answers through
    // EvaluateCondition.
    if ((q.Type == 1 || q.Type == 5) && q.fieldWidth == 1)
        p.form = PassCondition::ClosedSingle;
    else if (q.Type == 4 && c.Numerique == 0 && q.fieldWidth > 0)
    {
        p.form = PassCondition::NumericBounds;
        p.numberKind = q.TypeNombre;
        p.low = c.BorneInf;
        p.high = c.BorneSup;
    }
    return p;
}

// The two short forms repeat the rules of ClosedHolds and NumberHolds, so a change to either has
// to be made here as well.
bool Holds(SurveyDocument& doc, const PassCondition& p, const unsigned char* record, int observation)
{
    switch (p.form)
    {
    case PassCondition::ClosedSingle: return (p.condition->Modalites[record[p.offset]] != 0) != p.negate;
    case PassCondition::NumericBounds:
    {
        double v = answer_layout::LoadNumericField(record + p.offset, p.numberKind);
        return v != UnsetBound && (p.low == UnsetBound || v >= p.low) && (p.high == UnsetBound || v < p.high);
    }
    default: return EvaluateCondition(doc, *p.condition, record, observation) != 0;
    }
}

} // namespace

// Fills flags with one 0 or 1 per observation and returns how many passed. With no complete
// condition, each record that is read passes. doc.recordSize must not be zero, since it is a
// divisor below.
int EvaluateFilter(SurveyDocument& doc, FilterRecord& record, std::vector<std::int32_t>& flags)
{
    std::vector<PassCondition> kept;
    for (int i : CompleteConditions(doc, record))
        kept.push_back(Prepare(doc, record.conditions[static_cast<std::size_t>(i)]));
    // Every flag is written below: a kept array of the same length is not cleared first.
    flags.resize(static_cast<std::size_t>(doc.observationCount));
    // Returning before the progress display is opened keeps its Open and Close paired.
    if (doc.observationCount == 0)
        return 0;
    PassProgress* progress = Service<PassProgress>::Find();
    if (progress)
        progress->Open("D\xE9pouillement en cours...", false);
    // Joins the prepared conditions by the same rule as CombinedConditionsHold; the two must stay
    // in step.
    auto evaluate = [&](const unsigned char* rec, int observation) {
        bool result = true;
        for (const PassCondition& p : kept)
        {
            bool holds = Holds(doc, p, rec, observation);
            switch (p.condition->Operateur)
            {
            case -1: result = holds; break;
            case 0: result = result && holds; break;
            case 1: result = result || holds; break;
            case 2: result = result && !holds; break;
            default: break;
            }
        }
        flags[static_cast<std::size_t>(observation)] = result ? 1 : 0;
        return result ? 1 : 0;
    };
    // When a record is larger than the buffer size the quotient is 0, and the next line raises it
    // to one record per block.
    int perBlock = SurveyDocument::AnswerBufferBytes / doc.recordSize;
    perBlock = perBlock < 1 ? 1 : perBlock;
    std::vector<unsigned char> block(static_cast<std::size_t>(perBlock) * static_cast<std::size_t>(doc.recordSize));
    FileHandle in;
    bool opened = in.OpenRead(doc.answersFileName.c_str()) && in.Seek(answer_layout::HeaderSize) == answer_layout::HeaderSize;
    int passed = 0;
    int done = 0;
    while (opened && done < doc.observationCount)
    {
        int want = doc.observationCount - done < perBlock ? doc.observationCount - done : perBlock;
        // The division counts whole records: 100 bytes read with a record size of 40 give 2, and
        // the incomplete third is not evaluated.
        int n = in.Read(block.data(), want * doc.recordSize) / doc.recordSize;
        if (n == 0)
            break;
        const unsigned char* rec = block.data();
        for (int r = 0; r < n; r++, rec += doc.recordSize)
            passed += evaluate(rec, done + r);
        done += n;
        if (progress)
            (void)progress->Step(done, doc.observationCount);
    }
    // Observations that could not be read do not pass. They need an explicit 0 because resize
    // keeps old flags; if the file did not open, this covers the whole array.
    for (int i = done; i < doc.observationCount; i++)
        flags[static_cast<std::size_t>(i)] = 0;
    if (progress)
        progress->Close();
    return passed;
}

namespace
{

int FillMask(SurveyDocument& doc, FilterRecord& record, std::vector<std::int32_t>& mask)
{
    return EvaluateFilter(doc, record, mask);
}

} // namespace

// Without an active filter every observation is kept and the count is the full number of
// observations.
int ComputeFilterMembership(SurveyDocument& doc)
{
    if (HasActiveFilter(doc))
        return FillMask(doc, *doc.selection.activeFilter, doc.filterMask);
    SetAll(doc.filterMask, doc.observationCount);
    return doc.observationCount;
}

// Strata are numbered from 1; a currentStratum outside the list means no stratum, and all
// observations are kept. This rebuilds stratumMask but not filterMask.
int ComputeStratumMembership(SurveyDocument& doc)
{
    SelectionState& s = doc.selection;
    if (s.currentStratum >= 1 && s.currentStratum <= static_cast<int>(s.strata.size()))
        (void)FillMask(doc, *s.strata[static_cast<std::size_t>(s.currentStratum - 1)], doc.stratumMask);
    else
        SetAll(doc.stratumMask, doc.observationCount);
    // The observations both the stratum and an active filter keep: the base
    // of the percentages of the selected observations.
    int selected = 0;
    // Counted after the stratum mask is filled, so that the total reflects the stratum just
    // applied.
    for (int i = 0; i < doc.observationCount; i++)
        selected += IsObservationSelected(doc, i);
    s.selectedCount = selected;
    return selected;
}

// currentFilter may point into the list, so it is cleared too. currentStratum keeps its number,
// which the emptied list puts out of range, and the next ComputeStratumMembership then keeps all
// observations.
void FreeStrata(SurveyDocument& doc)
{
    doc.selection.strata.clear();
    doc.selection.currentFilter = nullptr;
}

// A number out of range or the stratum in use is left alone, so the current stratum cannot be
// deleted here.
void DeleteStratum(SurveyDocument& doc, int n)
{
    SelectionState& s = doc.selection;
    if (n < 1 || n > static_cast<int>(s.strata.size()) || n == s.currentStratum)
        return;
    s.strata.erase(s.strata.begin() + (n - 1));
    // Later strata move down by one: with stratum 3 current, deleting stratum 1 makes it number 2.
    if (s.currentStratum > n)
        s.currentStratum--;
    s.currentFilter = nullptr;
}

// The mask is rebuilt and the counts are marked stale before the notification, so whoever reacts
// to it finds the new state.
void ApplyCurrentStratum(SurveyDocument& doc)
{
    SelectionState& s = doc.selection;
    s.currentFilter = s.currentStratum >= 1 && s.currentStratum <= static_cast<int>(s.strata.size())
                          ? s.strata[static_cast<std::size_t>(s.currentStratum - 1)].get()
                          : nullptr;
    ComputeStratumMembership(doc);
    s.countsValid = false;
    NotifySelectionChanged(doc);
}

// Option 1 treats the pattern as a wildcard, 16 compares a whole word, 4 asks for a match at a
// word start and 8 looks at the character after the match; they are tested in that order. Option 2
// alone affects the folding. A null argument gives 0, and an empty pattern matches an empty text.
int MatchTextCondition(const char* text, const char* pattern, int options)
{
    if (!text || !pattern)
        return 0;
    // 32767 has all the option bits set, so it must be replaced before they are tested, or option
    // 1 would always win.
    if (options == 32767)
        options = std::strchr(pattern, '*') ? 1 : 4;
    if (std::strcmp(pattern, "*") == 0)
        return *text ? 1 : 0;
    if (!*pattern)
        return *text ? 0 : 1;
    if (options & 1)
        return MatchPattern(text, pattern, true) ? 1 : 0;
    // The test's own folding: both differences kept with option 2, both
    // ignored without it, whatever the lexicon's switches are.
    const bool distinct = (options & 2) != 0;
    const FoldTable table = MakeFoldTable(distinct, distinct);
    const std::size_t n = std::strlen(pattern);
    const std::size_t length = std::strlen(text);
    if (options & 16)
        return SameWord(table, text, pattern) ? 1 : 0;
    // Written as a sum because the lengths are unsigned: length - n would wrap round for a pattern
    // longer than the text.
    for (std::size_t at = 0; at + n <= length; at++)
    {
        if (!SameWeights(table, text + at, pattern, n))
            continue;
        // A match at the start of the text, or after a character of non-zero class, is accepted;
        // otherwise the search goes on to a later occurrence. Option 8 is not reached when this
        // one is set.
        if (options & 4)
        {
            if (at == 0 || CharClass(text + at - 1) != 0)
                return 1;
            continue;
        }
        if ((options & 8) && CharClass(text + at + n) == 0)
            continue;
        return 1;
    }
    return 0;
}

namespace
{

// The items of a "Parmi" list split on ';', each a value or a range at its
// first ':' or '-' past the first character (a leading '-' is a sign), every
// part read by read.
template <class Read>
int IsInValueList(double value, const char* list, Read read)
{
    if (!list)
        return 0;
    std::string items = list;
    std::size_t at = 0;
    // A trailing ';' leaves at equal to the size, where substr still yields an empty item, and
    // that is skipped below.
    while (at <= items.size())
    {
        std::size_t end = items.find(';', at);
        std::string item = items.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // The search starts one past the first non-blank: in "-5--2" it finds the second '-', so
        // the range runs from -5 to -2. For a blank item npos + 1 wraps to 0, and the next test
        // rules out a range.
        std::size_t dash = item.find_first_of(":-", item.find_first_not_of(' ') + 1);
        if (item.find_first_not_of(' ') == std::string::npos)
            dash = std::string::npos;
        if (dash != std::string::npos)
        {
            double low = read(item.substr(0, dash));
            double high = read(item.substr(dash + 1));
            // Both ends are included here, unlike the upper bound of a BorneInf and BorneSup
            // condition.
            if (value >= low && value <= high)
                return 1;
        }
        else if (item.find_first_not_of(' ') != std::string::npos && read(item) == value)
            return 1;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return 0;
}

} // namespace

int IsValueInList(double value, const char* list)
{
    return IsInValueList(value, list, [](const std::string& text) { return ParseNumberText(text.c_str()); });
}

// maskKind tells ParseDateText how the list is written; a part it does not accept is read as
// 32767.
int IsDateInList(double value, int maskKind, const char* list)
{
    return IsInValueList(value, list, [maskKind](const std::string& text) {
        double date = 0;
        return ParseDateText(text.c_str(), maskKind, &date) == 0 ? date : UnsetBound;
    });
}

// A date of 0 stands for no answer, which Numerique 2 looks for. Compris is not consulted.
int MatchDateCondition(double date, int maskKind, const FilterCondition& c)
{
    if (c.Numerique == 2)
        return date == 0 ? 1 : 0;
    // The list is written as dates (times for the time masks) of the question.
    if (c.Numerique == 1)
        return IsDateInList(date, maskKind == 3 || maskKind == 4 ? 4 : 1, c.Parmi.Get());
    // An open bound is turned into 0, so 0 and 32767 both mean no limit. With 100 and 200, the
    // date 100 passes and 200 does not.
    double low = c.BorneInf == UnsetBound ? 0 : c.BorneInf;
    double high = c.BorneSup == UnsetBound ? 0 : c.BorneSup;
    return (low == 0 || low <= date) && (high == 0 || date < high) ? 1 : 0;
}

} // namespace quorin
