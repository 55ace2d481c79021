#include "analysis/tabulation/counting/CountingPass.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/PassProgress.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/AnswerCodeRepair.h"
#include "analysis/tabulation/counting/HeldAnswers.h"
#include "analysis/tabulation/automatic/AutomaticClasses.h"
#include "analysis/tabulation/counting/MappedRecordBlocks.h"
#include "analysis/tabulation/counting/SelectedRecordBlocks.h"
#include "analysis/tabulation/counting/StoredNumbers.h"
#include "core/Avx2Clones.h"
#include "core/Service.h"
#include "core/io/FileHandle.h"
#include "core/que/QuestionnaireRecords.h"
#include "stats/frequencies/ByteCounts.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/FileByteOrder.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace quorin
{

namespace
{

constexpr double CountMissing = 32767.0;

SurveyDocument*& AttachedSurvey()
{
    static SurveyDocument* attached = nullptr;
    return attached;
}

// What the pass needs of one question, computed once before the records.
struct CountPlan
{
    int question = 0;
    int type = 0;
    int offset = 0;
    int slots = 1;
    int blockSize = 1;    // NbModalites + 1
    int codeBase = 0;     // first byte in the observation's code buffer
    int numberKind = 0;
    std::uint32_t* counts = nullptr;
    double* weighted = nullptr;
    double* stats = nullptr;
    const QuestionRecord* record = nullptr;
    bool sortedClasses = false; // numeric: bounds in order, classed without branches
    std::array<std::uint8_t, 256> checked{}; // stored byte -> code (0 when out of range)
};

// The numeric field as answer_layout::LoadNumericField reads it, inlined
// into the pass.
double LoadCountedNumber(const unsigned char* field, int kind)
{
    switch (kind)
    {
    case 1: return filebytes::Load<std::int16_t>(field);
    case 2: return filebytes::Load<std::int32_t>(field);
    case 3: return filebytes::Load<float>(field);
    case 4: return filebytes::Load<double>(field);
    default: return CountMissing;
    }
}

// NumericClass of a value that is not missing. With the bounds in order, the
// smallest bound above the value is the one after those at or below it: a
// count of comparisons without branches (a search would mispredict on
// nearly every value).
inline int CountedClass(const CountPlan& plan, double value)
{
    if (!plan.sortedClasses || std::isnan(value))
        return NumericClass(*plan.record, value);
    const double* bounds = plan.record->Classes.data();
    int below = 0;
    for (int k = 1; k < plan.blockSize - 1; k++)
        below += bounds[k] <= value;
    return 1 + below;
}

struct PairPlan
{
    int rowBase = 0, rowSlots = 1, rowLimit = 0;
    int columnBase = 0, columnSlots = 1, columnLimit = 0;
    int columnBlock = 1;
    std::uint32_t* counts = nullptr;
    double* weighted = nullptr;
};

bool IsClosedCountType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// The types CountRecord counts something of (a count or a statistic).
bool IsCountedByRecord(int type) { return IsClosedCountType(type) || type == 4 || type == 8; }

int SlotCountOf(const QuestionRecord& q)
{
    if (q.Type == 2 || q.Type == 3)
        return std::max(1, std::min(q.MaxReponses, q.fieldWidth));
    return 1;
}

int EntryCountOf(const QuestionRecord& q)
{
    int block = std::clamp(q.NbModalites, 0, 255) + 1;
    switch (q.Type)
    {
    case 1:
    case 2:
    case 5: return block;
    case 3: return block * SlotCountOf(q);
    case 4: return 256;
    default: return 4;
    }
}

void ResetRecord(QuestionAccumulator& record, int row, int column, std::size_t entries)
{
    record.rowQuestion = row;
    record.columnQuestion = column;
    record.counts.assign(entries, 0);
    record.weightedCounts.assign(entries, 0.0);
    record.stats.fill(NotCounted);
    for (int k = 3; k <= 6; k++)
        record.stats[static_cast<std::size_t>(k)] = 0.0;
}

void RebuildCountRecords(SurveyDocument& doc, EngineCounts& c)
{
    c.questions.resize(static_cast<std::size_t>(doc.QuestionCount()));
    for (int i = 0; i < doc.QuestionCount(); i++)
        ResetRecord(c.questions[static_cast<std::size_t>(i)], i, -1,
                    static_cast<std::size_t>(EntryCountOf(doc.Question(i))));
    c.pairs.resize(c.programmedPairs.size());
    for (std::size_t p = 0; p < c.programmedPairs.size(); p++)
    {
        auto [row, column] = c.programmedPairs[p];
        std::size_t rows = static_cast<std::size_t>(std::clamp(doc.Question(row).NbModalites, 0, 255) + 1);
        std::size_t columns = static_cast<std::size_t>(std::clamp(doc.Question(column).NbModalites, 0, 255) + 1);
        ResetRecord(c.pairs[p], row, column, rows * columns);
    }
    c.uncounted.assign(c.questions.size(), 0);
    c.passRecords = 0;
    c.totalWeight = 0.0;
    c.selectedObservations = 0;
    c.categoryError = false;
}

CountPlan MakeCountPlan(const QuestionRecord& q, int question, QuestionAccumulator& record, int codeBase)
{
    CountPlan plan;
    plan.question = question;
    plan.type = q.Type;
    plan.offset = q.fieldOffset;
    plan.slots = SlotCountOf(q);
    plan.blockSize = std::clamp(q.NbModalites, 0, 255) + 1;
    plan.codeBase = codeBase;
    plan.numberKind = q.TypeNombre;
    plan.counts = record.counts.data();
    plan.weighted = record.weightedCounts.data();
    plan.stats = record.stats.data();
    plan.record = &q;
    const int classes = std::clamp(q.NbModalites, 0, 255);
    plan.sortedClasses = classes > 1 && std::is_sorted(q.Classes.begin() + 1, q.Classes.begin() + classes) &&
                         std::none_of(q.Classes.begin() + 1, q.Classes.begin() + classes,
                                      [](double bound) { return std::isnan(bound); });
    for (int b = 0; b < 256; b++)
        plan.checked[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b <= q.NbModalites ? b : 0);
    return plan;
}

std::vector<CountPlan> MakeCountPlans(SurveyDocument& doc, EngineCounts& c, int& codeBytes)
{
    std::vector<CountPlan> plans(static_cast<std::size_t>(doc.QuestionCount()));
    codeBytes = 0;
    for (int i = 0; i < doc.QuestionCount(); i++)
    {
        plans[static_cast<std::size_t>(i)] =
            MakeCountPlan(doc.Question(i), i, c.questions[static_cast<std::size_t>(i)], codeBytes);
        codeBytes += plans[static_cast<std::size_t>(i)].slots;
    }
    return plans;
}

std::vector<PairPlan> MakePairPlans(SurveyDocument& doc, EngineCounts& c, const std::vector<CountPlan>& plans)
{
    std::vector<PairPlan> pairs(c.programmedPairs.size());
    for (std::size_t p = 0; p < pairs.size(); p++)
    {
        auto [row, column] = c.programmedPairs[p];
        const CountPlan& a = plans[static_cast<std::size_t>(row)];
        const CountPlan& b = plans[static_cast<std::size_t>(column)];
        PairPlan& plan = pairs[p];
        plan.rowBase = a.codeBase;
        plan.rowSlots = a.slots;
        plan.rowLimit = std::clamp(doc.Question(row).NbModalites, 0, 255);
        plan.columnBase = b.codeBase;
        plan.columnSlots = b.slots;
        plan.columnLimit = std::clamp(doc.Question(column).NbModalites, 0, 255);
        plan.columnBlock = plan.columnLimit + 1;
        plan.counts = c.pairs[p].counts.data();
        plan.weighted = c.pairs[p].weightedCounts.data();
    }
    return pairs;
}

// One observation's answers into the records; codes keeps what each slot
// counted for the pairs. Returns whether a stored code was out of range.
// Single-choice and scale questions, the bulk of a survey: one byte, one
// increment, no branch on the type.
template <bool Weighted>
bool CountSingles(const unsigned char* record, double w, std::vector<CountPlan*>& singles, std::uint8_t* codes)
{
    bool bad = false;
    for (CountPlan* plan : singles)
    {
        std::uint8_t stored = record[plan->offset];
        std::uint8_t code = plan->checked[stored];
        bad |= code != stored;
        codes[plan->codeBase] = code;
        plan->counts[code]++;
        if constexpr (Weighted)
            plan->weighted[code] += w;
    }
    return bad;
}

// Rows the byte engine counts at a time (its lanes count to 255).
constexpr int EngineRows = 240;

// The single-choice questions of a block of n records counted by the byte
// counting engine, each record at weight one: one read of the block in order
// instead of a visit of every plan per record. The block goes to the engine
// partRows records at a time, each part then to afterRows(from, m), which
// reads it while the engine has just brought it into the first-level cache.
// False, with nothing counted, when a stored code is out of range: the block
// then goes record by record, which asks about it and counts it as no answer.
template <typename AfterRows>
bool CountSinglesByColumn(const unsigned char* records, int n, int recordSize, const std::vector<CountPlan*>& singles,
                          std::vector<std::uint32_t>& found, int partRows, AfterRows&& afterRows)
{
    found.assign(singles.size() * 256, 0);
    std::vector<std::size_t> offsets(singles.size());
    for (std::size_t s = 0; s < singles.size(); s++)
        offsets[s] = static_cast<std::size_t>(singles[s]->offset);
    const std::size_t size = static_cast<std::size_t>(recordSize);
    for (int from = 0; from < n; from += partRows)
    {
        const int m = std::min(partRows, n - from);
        // The engine talvek counts its columns with, the records read in order.
        if (!singles.empty())
            CountByteFields(records + static_cast<std::size_t>(from) * size, static_cast<std::size_t>(m), size,
                            offsets.data(), singles.size(), found.data());
        afterRows(from, m);
    }
    for (std::size_t s = 0; s < singles.size(); s++)
        for (int b = 0; b < 256; b++)
            if (found[s * 256 + static_cast<std::size_t>(b)] != 0 &&
                singles[s]->checked[static_cast<std::size_t>(b)] != b)
                return false;
    // A question's counts hold its own codes only (every other one was found 0
    // above): nothing is added past the end of its count table.
    for (std::size_t s = 0; s < singles.size(); s++)
        for (int b = 0; b < std::min(singles[s]->blockSize, 256); b++)
            if (const std::uint32_t k = found[s * 256 + static_cast<std::size_t>(b)]; k != 0)
                singles[s]->counts[b] += k;
    return true;
}

// Whether a pair reads the codes the plan leaves for it.
bool IsReadByPairs(const CountPlan& plan, const std::vector<PairPlan>& pairs)
{
    for (const PairPlan& pair : pairs)
        if ((plan.codeBase >= pair.rowBase && plan.codeBase < pair.rowBase + pair.rowSlots) ||
            (plan.codeBase >= pair.columnBase && plan.codeBase < pair.columnBase + pair.columnSlots))
            return true;
    return false;
}

// How many of n values are at or above the bound (a NaN is at or above
// nothing), four values a compare; the AVX2 form is chosen at start where
// the processor has it.
AVX2_CLONES
std::uint32_t CountAtOrAbove(const double* values, int n, double bound)
{
    using Lanes = double __attribute__((vector_size(4 * sizeof(double))));
    using Found = std::int64_t __attribute__((vector_size(4 * sizeof(std::int64_t))));
    const Lanes bounds = Lanes{} + bound;
    Found found{};
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        Lanes v;
        std::memcpy(&v, values + i, sizeof v);
        // A bound at or below the value compares as -1.
        found -= bounds <= v;
    }
    auto total = static_cast<std::uint32_t>(found[0] + found[1] + found[2] + found[3]);
    for (; i < n; i++)
        total += bound <= values[i];
    return total;
}

// A numeric question over a piece of n records at weight one, as the record
// by record loop counts it. Its values are read once into column; the
// non-responses, sums and range go over them in order (the same sums, to the
// bit), kept in locals so that each value waits only on its own additions.
// With bounds in order a value's class is one more than the bounds at or
// below it: each class then counts the values at or above its lower bound
// less those at or above its upper one, one compare a value and bound
// without branches; a NaN, below no bound, takes the last class as
// NumericClass gives it.
void CountNumbersByColumn(const unsigned char* records, int n, int recordSize, CountPlan& plan,
                          std::vector<double>& column)
{
    column.resize(static_cast<std::size_t>(n));
    std::size_t next = 0;
    ForEachStoredNumber(records, recordSize, plan.offset, plan.numberKind, n, nullptr,
                        [&](double value) __attribute__((always_inline)) { column[next++] = value; });
    double* s = plan.stats;
    double smallest = s[1], largest = s[2], sum = s[3], squares = s[4];
    std::uint32_t missing = 0, answered = 0, nans = 0;
    for (const double value : column)
    {
        if (value == CountMissing)
        {
            missing++;
            continue;
        }
        answered++;
        nans += value != value;
        sum += value;
        squares += value * value;
        if (smallest == NotCounted || value < smallest)
            smallest = value;
        if (largest == NotCounted || value > largest)
            largest = value;
    }
    s[1] = smallest;
    s[2] = largest;
    s[3] = sum;
    s[4] = squares;
    // Counts of 1.0 added one by one: whole numbers, the same sum.
    s[5] += missing;
    s[6] += answered;
    std::uint32_t* counts = plan.counts;
    if (!plan.sortedClasses)
    {
        for (const double value : column)
            counts[value == CountMissing ? 0 : std::min(CountedClass(plan, value), 255)]++;
        return;
    }
    const int classes = plan.blockSize - 1;
    std::uint32_t above = answered - nans; // at or above the bound below class 1
    counts[0] += missing;
    for (int k = 1; k < classes; k++)
    {
        const double bound = plan.record->Classes[static_cast<std::size_t>(k)];
        // The non-responses' 32767 compares with the bound too.
        const std::uint32_t atOrAbove = CountAtOrAbove(column.data(), n, bound) - (bound <= CountMissing ? missing : 0);
        counts[k] += above - atOrAbove;
        above = atOrAbove;
    }
    counts[classes] += above + nans;
}

template <bool Weighted>
bool CountRecord(const unsigned char* record, double w, std::vector<CountPlan*>& plans, std::uint8_t* codes)
{
    bool bad = false;
    for (CountPlan* planPointer : plans)
    {
        CountPlan& plan = *planPointer;
        const unsigned char* field = record + plan.offset;
        switch (plan.type)
        {
        case 1:
        case 5:
        {
            std::uint8_t code = plan.checked[field[0]];
            bad |= code != field[0];
            codes[plan.codeBase] = code;
            plan.counts[code]++;
            if constexpr (Weighted)
                plan.weighted[code] += w;
            break;
        }
        case 2:
            for (int k = 0; k < plan.slots; k++)
            {
                std::uint8_t code = plan.checked[field[k]];
                bad |= code != field[k];
                codes[plan.codeBase + k] = code;
                if (code != 0 || k == 0)
                {
                    plan.counts[code]++;
                    if constexpr (Weighted)
                        plan.weighted[code] += w;
                }
            }
            break;
        case 3:
            for (int k = 0; k < plan.slots; k++)
            {
                std::uint8_t code = plan.checked[field[k]];
                bad |= code != field[k];
                codes[plan.codeBase + k] = code;
                int entry = plan.blockSize * k + code;
                plan.counts[entry]++;
                if constexpr (Weighted)
                    plan.weighted[entry] += w;
            }
            break;
        case 4:
        {
            double value = LoadCountedNumber(field, plan.numberKind);
            int cls = 0;
            double* s = plan.stats;
            if (value == CountMissing)
                s[5] += w;
            else
            {
                s[6] += w;
                s[3] += w * value;
                s[4] += w * value * value;
                if (s[1] == NotCounted || value < s[1])
                    s[1] = value;
                if (s[2] == NotCounted || value > s[2])
                    s[2] = value;
                cls = std::min(CountedClass(plan, value), 255);
            }
            codes[plan.codeBase] = static_cast<std::uint8_t>(cls);
            plan.counts[cls]++;
            if constexpr (Weighted)
                plan.weighted[cls] += w;
            break;
        }
        case 8:
        {
            double day = answer_layout::LoadDouble(field);
            if (day == 0.0)
                plan.stats[5] += 1.0;
            else
            {
                plan.stats[3] += day;
                plan.stats[4] += day * day;
            }
            codes[plan.codeBase] = 0;
            break;
        }
        default: codes[plan.codeBase] = 0; break;
        }
    }
    return bad;
}

// In debug mode a code out of range is asked about, observation by
// observation, until the user says no; cancel ends the program.
struct CountingCodeCheck
{
    bool asking = false;
    bool endProgram = false;
};

// The first stored code of the record that its question does not have.
bool FindBadCountedCode(const unsigned char* record, const std::vector<CountPlan>& plans, int& question, int& code)
{
    for (const CountPlan& plan : plans)
    {
        if (!IsClosedCountType(plan.type))
            continue;
        for (int k = 0; k < plan.slots; k++)
        {
            const std::uint8_t stored = record[plan.offset + k];
            if (plan.checked[stored] != stored)
            {
                question = plan.question;
                code = stored;
                return true;
            }
        }
    }
    return false;
}

void AskAboutBadCode(CountingCodeCheck& check, const unsigned char* record, int observation,
                     const std::vector<CountPlan>& plans)
{
    int question = 0, code = 0;
    if (!check.asking || !FindBadCountedCode(record, plans, question, code))
        return;
    char text[160];
    std::snprintf(text, sizeof text, FrenchText("bug modalite r=%d, q=%d, m=%d. Continuer en vérifiant ?").c_str(),
                  observation + 1, question + 1, code);
    MessageBuffer() = text;
    const int answer = AskYesNoCancel(0);
    if (answer == 2 || answer == 3)
        check.asking = false;
    check.endProgram = answer == 3;
}

template <bool Weighted>
void CountPairs(double w, std::vector<PairPlan>& pairs, const std::uint8_t* codes)
{
    for (PairPlan& plan : pairs)
        for (int a = 0; a < plan.rowSlots; a++)
        {
            int r = codes[plan.rowBase + a];
            if (a > 0 && r == 0)
                continue;
            for (int b = 0; b < plan.columnSlots; b++)
            {
                int c = codes[plan.columnBase + b];
                if ((b > 0 && c == 0) || r > plan.rowLimit || c > plan.columnLimit)
                    continue;
                int cell = plan.columnBlock * r + c;
                plan.counts[cell]++;
                if constexpr (Weighted)
                    plan.weighted[cell] += w;
            }
        }
}

// Closed questions: what the pass counted per category gives the
// statistics block, so the loop over the records carries no sums for them.
void FinishClosedStatistics(SurveyDocument& doc, QuestionAccumulator& record, int question)
{
    const QuestionRecord& q = doc.Question(question);
    auto& s = record.stats;
    int block = std::clamp(q.NbModalites, 0, 255) + 1;
    s[3] = s[4] = s[5] = s[6] = 0.0;
    if (q.Type == 1 || q.Type == 5)
    {
        for (int k = 0; k < block; k++)
        {
            double w = record.weightedCounts[static_cast<std::size_t>(k)];
            double value = k == 0 ? CountMissing : GetCategoryValue(doc, question, k);
            if (k == 0 || value == CountMissing)
            {
                s[5] += w;
                continue;
            }
            s[6] += w;
            s[3] += w * value;
            s[4] += w * value * value;
            if (w > 0.0 && (s[1] == NotCounted || value < s[1]))
                s[1] = value;
            if (w > 0.0 && (s[2] == NotCounted || value > s[2]))
                s[2] = value;
        }
        return;
    }
    // Multiple and ordered: one non-response per observation without a first
    // answer, whatever its weight; the answered weight sums the citations.
    s[5] = static_cast<double>(record.counts[0]);
    std::size_t entries = record.counts.size();
    for (std::size_t e = 0; e < entries; e++)
        if (e % static_cast<std::size_t>(block) != 0)
            s[6] += record.weightedCounts[e];
}

// Whether a pair reads a numeric question without class bounds: its class
// codes are then needed in the read of the records, so its range has to be
// known before it.
bool PairsReadUnclassedNumber(const SurveyDocument& doc, const EngineCounts& c)
{
    auto unclassed = [&](int q) { return doc.Question(q).Type == 4 && !HasClassBounds(doc.Question(q)); };
    return std::any_of(c.programmedPairs.begin(), c.programmedPairs.end(),
                       [&](const std::pair<int, int>& pair) { return unclassed(pair.first) || unclassed(pair.second); });
}

// visit(first, n) over records 0..records-1 in the blocks and progress steps
// of a read of the file; false when the user stopped it.
template <typename Visit>
bool ForEachHeldBlock(int records, const SurveyDocument& doc, PassProgress* progress, Visit&& visit)
{
    const int perBlock = std::max(1, SurveyDocument::AnswerBufferBytes / std::max(1, doc.recordSize));
    for (int next = 0; next < records;)
    {
        const int n = std::min(perBlock, records - next);
        visit(next, n);
        next += n;
        if (progress && progress->Step(next - 1, doc.observationCount))
            return false;
    }
    return true;
}

// Whether a pair reads a number: its class is then needed record by record,
// which the held rows do not hold.
bool PairsReadNumber(const std::vector<CountPlan>& plans, const std::vector<PairPlan>& pairs)
{
    return std::any_of(plans.begin(), plans.end(),
                       [&](const CountPlan& plan) { return plan.type == 4 && IsReadByPairs(plan, pairs); });
}

// Whether the pass leaves the question to be counted when first asked for:
// a number no pair reads. Its counts then cost nothing to passes that make
// tables of other questions.
bool IsCountedLater(const CountPlan& plan, const std::vector<PairPlan>& pairs)
{
    return plan.type == 4 && !IsReadByPairs(plan, pairs);
}

// A number the pass left for later, counted by column over the records the
// pass read (only a pass at weight one over every observation leaves any).
void CountNumberNow(EngineCounts& c, int question)
{
    c.uncounted[static_cast<std::size_t>(question)] = 0;
    // Counts left for a survey that has since lost questions stay as they are.
    if (c.survey == nullptr || c.questions.size() != static_cast<std::size_t>(c.survey->QuestionCount()) ||
        c.survey->Question(question).Type != 4)
        return;
    const SurveyDocument& doc = *c.survey;
    QuestionAccumulator& record = c.questions[static_cast<std::size_t>(question)];
    CountPlan plan = MakeCountPlan(doc.Question(question), question, record, 0);
    const std::size_t size = static_cast<std::size_t>(doc.recordSize);
    std::vector<double> column;
    auto restart = [&] { ResetRecord(record, question, -1, record.counts.size()); };
    (void)ForEachRecordBlockOnce(
        doc.answersFileName, doc.recordSize, c.passRecords, nullptr, restart,
        [&](const unsigned char* records, int n, int) {
            ForEachCachedPiece(n, doc.recordSize, [&](int from, int m) {
                CountNumbersByColumn(records + static_cast<std::size_t>(from) * size, m, doc.recordSize, plan, column);
            });
        });
    // At weight one the weighted counts are the counts.
    for (std::size_t e = 0; e < record.counts.size(); e++)
        record.weightedCounts[e] = static_cast<double>(record.counts[e]);
}

} // namespace

EngineCounts& Counts()
{
    static EngineCounts counts;
    return counts;
}

SurveyDocument& EngineSurvey()
{
    SurveyDocument* attached = AttachedSurvey();
    return attached ? *attached : TheSurvey();
}

void AttachSurvey(SurveyDocument& doc)
{
    if (AttachedSurvey() != &doc)
    {
        ClearEngineCounts();
        Held().Forget();
    }
    AttachedSurvey() = &doc;
}

bool WeightingOn(const SurveyDocument& doc)
{
    return doc.weightingOn && doc.weightQuestion >= 0 && doc.weightQuestion < doc.QuestionCount() &&
           doc.Question(doc.weightQuestion).Type == 4;
}

double ObservationWeight(int observation)
{
    SurveyDocument& doc = EngineSurvey();
    if (!WeightingOn(doc))
        return 1.0;
    const unsigned char* field = GetAnswerField(doc, doc.weightQuestion, observation);
    if (!field)
        return 0.0;
    double value = answer_layout::LoadNumericField(field, doc.Question(doc.weightQuestion).TypeNombre);
    return value == CountMissing ? 0.0 : value;
}

double WeightedObservationCount() { return Counts().totalWeight; }

int SelectedObservationCount() { return Counts().selectedObservations; }

void SyncProgrammedPairs(const SurveyDocument& doc)
{
    std::vector<std::pair<int, int>> pairs;
    for (const CrossTableRecord& t : doc.questionnaire.crossTables)
    {
        const std::pair<int, int> pair(t.Variable1, t.Variable2);
        if (t.Variable1 >= 0 && t.Variable2 >= 0 && t.Variable1 < doc.QuestionCount() &&
            t.Variable2 < doc.QuestionCount() && static_cast<int>(pairs.size()) < MaximumCrossPairs &&
            std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
            pairs.push_back(pair);
    }
    EngineCounts& c = Counts();
    if (pairs == c.programmedPairs)
        return;
    c.programmedPairs = std::move(pairs);
    c.pairs.clear();
}

int ProgramCrossPair(int rowQuestion, int columnQuestion)
{
    SurveyDocument& doc = EngineSurvey();
    if (rowQuestion < 0 || columnQuestion < 0 || rowQuestion >= doc.QuestionCount() ||
        columnQuestion >= doc.QuestionCount())
        return -1;
    SyncProgrammedPairs(doc);
    EngineCounts& c = Counts();
    for (std::size_t p = 0; p < c.programmedPairs.size(); p++)
        if (c.programmedPairs[p] == std::make_pair(rowQuestion, columnQuestion))
            return static_cast<int>(p);
    if (static_cast<int>(c.programmedPairs.size()) >= MaximumCrossPairs)
        return -1;
    doc.questionnaire.crossTables.push_back({rowQuestion, columnQuestion, 0});
    SyncProgrammedPairs(doc);
    doc.selection.countsValid = false;
    return static_cast<int>(c.programmedPairs.size()) - 1;
}

QuestionAccumulator* FindCrossRecord(int rowQuestion, int columnQuestion)
{
    EngineCounts& c = Counts();
    for (std::size_t p = 0; p < c.pairs.size() && p < c.programmedPairs.size(); p++)
        if (c.programmedPairs[p] == std::make_pair(rowQuestion, columnQuestion))
            return &c.pairs[p];
    return nullptr;
}

QuestionAccumulator* QuestionCounts(int question)
{
    EngineCounts& c = Counts();
    if (question < 0 || static_cast<std::size_t>(question) >= c.questions.size())
        return nullptr;
    if (static_cast<std::size_t>(question) < c.uncounted.size() && c.uncounted[static_cast<std::size_t>(question)])
        CountNumberNow(c, question);
    return &c.questions[static_cast<std::size_t>(question)];
}

void EnsureQuestionCounts()
{
    SurveyDocument& doc = EngineSurvey();
    EngineCounts& c = Counts();
    SyncProgrammedPairs(doc);
    bool current = doc.selection.countsValid && c.survey == &doc &&
                   c.questions.size() == static_cast<std::size_t>(doc.QuestionCount()) &&
                   c.pairs.size() == c.programmedPairs.size();
    if (doc.observationCount == 0 && c.survey == &doc && !c.questions.empty())
        return;
    if (!current)
        (void)CountAnswers();
}

int CountAnswers()
{
    SurveyDocument& doc = EngineSurvey();
    EngineCounts& c = Counts();
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    // The survey's list of cross tables, less the pairs whose questions left
    // the questionnaire.
    SyncProgrammedPairs(doc);
    PassProgress* progress = Service<PassProgress>::Find(); // optional: batch runs show none
    // At weight one over every observation, numbers are counted when a table
    // first asks for them; weighted or under a filter, in the read itself.
    const bool byColumn = !WeightingOn(doc) && EveryObservationSelected(doc);
    // Numeric questions without classes get theirs from the range of their
    // values, found in the same read as the counts of the other questions;
    // only when the read itself counts such a question (a pair reads it, or
    // the pass is weighted or filtered) are its values read once before.
    const bool rangeNeeded = NeedsRangePass(doc);
    const bool twoPasses = rangeNeeded && (!byColumn || PairsReadUnclassedNumber(doc, c));
    bool rangeError = false;
    if (twoPasses)
    {
        RangePassResult ranges;
        if (progress)
            progress->Open(LoadScreenString(785), true);
        const bool ranToEnd = RunRangePass(doc, progress, ranges);
        if (progress)
            progress->Close();
        if (!ranToEnd)
        {
            RebuildCountRecords(doc, c);
            doc.selection.countsValid = false;
            return 0;
        }
        ApplyAutomaticClasses(doc, ranges);
        rangeError = ranges.categoryError;
    }
    RebuildCountRecords(doc, c);
    c.survey = &doc;
    c.weighted = WeightingOn(doc);
    int codeBytes = 0;
    std::vector<CountPlan> plans = MakeCountPlans(doc, c, codeBytes);
    std::vector<PairPlan> pairs = MakePairPlans(doc, c, plans);
    // A pass at weight one over every observation counts the rows held since
    // an earlier read while they are still the file's, unless it needs
    // values the rows do not hold: the range of numbers still without
    // classes, or the class of a number a pair reads; such a pass leaves
    // current rows as they are. A read of a file read before unchanged keeps
    // its rows.
    HeldAnswers& held = Held();
    const bool current = byColumn && held.IsCurrentFor(doc);
    const bool fromHeld = current && !rangeNeeded && !PairsReadNumber(plans, pairs);
    bool keeping = false;
    if (byColumn && !current)
    {
        AnswersFileStamp stamp;
        keeping = StampAnswersFile(doc.answersFileName, stamp) &&
                  held.Begin(doc, stamp, FileClockNow(),
                             RecordsInFile(stamp.size, doc.recordSize, doc.observationCount));
    }
    // The rows hold what the plans read, at the offsets they now give.
    if (fromHeld)
        for (CountPlan& plan : plans)
            plan.offset = std::max(0, held.RowOffset(plan.question));
    // Numbers no pair reads are counted when a table first asks for them.
    std::vector<CountPlan*> singles, others, later;
    for (CountPlan& plan : plans)
        (plan.type == 1 || plan.type == 5         ? singles
         : byColumn && IsCountedLater(plan, pairs) ? later
                                                   : others)
            .push_back(&plan);
    std::vector<std::uint8_t> codes(static_cast<std::size_t>(codeBytes) + 1, 0);
    int weightOffset = c.weighted ? doc.Question(doc.weightQuestion).fieldOffset : 0;
    int weightKind = c.weighted ? doc.Question(doc.weightQuestion).TypeNombre : 0;
    std::unique_ptr<RangeFinder> finder;
    if (rangeNeeded && !twoPasses)
        finder = std::make_unique<RangeFinder>(doc, true);

    if (progress)
        progress->Open(twoPasses ? LoadScreenString(786) : FrenchText("Dépouillement en cours..."), true);
    bool bad = false;
    CountingCodeCheck check;
    check.asking = IsDebugMode();
    auto countOne = [&](const unsigned char* record, int observation) {
        const bool badBefore = bad;
        bad = false;
        c.selectedObservations++;
        if (c.weighted)
        {
            double w = answer_layout::LoadNumericField(record + weightOffset, weightKind);
            if (w == CountMissing)
                w = 0.0;
            c.totalWeight += w;
            bad |= CountSingles<true>(record, w, singles, codes.data());
            bad |= CountRecord<true>(record, w, others, codes.data());
            CountPairs<true>(w, pairs, codes.data());
        }
        else
        {
            c.totalWeight += 1.0;
            bad |= CountSingles<false>(record, 1.0, singles, codes.data());
            bad |= CountRecord<false>(record, 1.0, others, codes.data());
            CountPairs<false>(1.0, pairs, codes.data());
        }
        if (bad)
            AskAboutBadCode(check, record, observation, plans);
        bad |= badBefore;
    };
    const bool everyone = EveryObservationSelected(doc);
    // The questions the records' loop of a block counted by column goes
    // through: singles that a pair reads leave it their codes; a question
    // the loop counts nothing of (a text) is left out unless a pair reads its
    // code, which then stays 0.
    std::vector<CountPlan*> paired, rest;
    for (CountPlan* plan : singles)
        if (IsReadByPairs(*plan, pairs))
            paired.push_back(plan);
    for (CountPlan* plan : others)
        if (IsReadByPairs(*plan, pairs) || IsCountedByRecord(plan->type))
            rest.push_back(plan);
    std::vector<std::uint32_t> found;
    const int recordBytes = fromHeld ? held.RowBytes() : doc.recordSize;
    const std::size_t size = static_cast<std::size_t>(recordBytes);
    auto countSelected = [&](const unsigned char* records, int n, int first) {
        for (int r = 0; r < n; r++)
            if (everyone || IsObservationSelected(doc, first + r))
                countOne(records + static_cast<std::size_t>(r) * size, first + r);
    };
    // Ranges are found in this read only at weight one over every observation:
    // by column, a part of a block at a time just after the engine counted it.
    auto countByColumn = [&](const unsigned char* records, int n, int first) {
        // Held rows go with no range to find: finder is null then.
        auto widen = [&](int from, int m) {
            if (finder)
                finder->Widen(records + static_cast<std::size_t>(from) * size, doc.recordSize, m, nullptr);
        };
        // Parts of the engine's size only when something reads them after it.
        if (!CountSinglesByColumn(records, n, recordBytes, singles, found, finder ? EngineRows : std::max(1, n), widen))
            return countSelected(records, n, first);
        c.selectedObservations += n;
        c.totalWeight += n;
        if (rest.empty() && pairs.empty())
            return;
        for (int r = 0; r < n; r++)
        {
            const unsigned char* record = records + static_cast<std::size_t>(r) * size;
            for (const CountPlan* plan : paired)
                codes[static_cast<std::size_t>(plan->codeBase)] = record[plan->offset];
            const bool wrong = CountRecord<false>(record, 1.0, rest, codes.data());
            CountPairs<false>(1.0, pairs, codes.data());
            if (wrong)
                AskAboutBadCode(check, record, first + r, plans);
            bad |= wrong;
        }
    };
    // Record by record, a piece of the block at a time after it.
    auto widenRanges = [&](const unsigned char* records, int n) {
        ForEachCachedPiece(n, doc.recordSize, [&](int from, int m) {
            const unsigned char* piece = records + static_cast<std::size_t>(from) * size;
            finder->Prefetch(piece, doc.recordSize, m);
            finder->Widen(piece, doc.recordSize, m, nullptr);
        });
    };
    auto countRows = [&](int first, int n) {
        countByColumn(held.RowsFrom(first), n, first);
        c.passRecords = first + n;
    };
    // A file cut while mapped is counted again from nothing.
    auto restart = [&] {
        RebuildCountRecords(doc, c);
        if (finder)
            finder = std::make_unique<RangeFinder>(doc, true);
        bad = false;
        held.Drop();
        keeping = false;
    };
    bool completed = true;
    c.fromHeldRows = fromHeld;
    if (fromHeld)
        completed = ForEachHeldBlock(held.Records(), doc, progress, countRows);
    else
        completed = ForEachRecordBlockOnce(
            doc.answersFileName, doc.recordSize, doc.observationCount, progress, restart,
            [&](const unsigned char* records, int n, int first) {
                if (keeping)
                    held.Hold(records, n, first);
                if (byColumn)
                    countByColumn(records, n, first);
                else
                {
                    countSelected(records, n, first);
                    if (finder)
                        widenRanges(records, n);
                }
                c.passRecords = first + n;
            });
    if (keeping && completed)
        held.Finish(c.passRecords);
    else if (keeping)
        held.Drop();
    const bool stopped = !completed;
    if (progress)
        progress->Close();
    if (finder && !stopped)
    {
        ApplyAutomaticClasses(doc, finder->Result());
        rangeError = finder->Result().categoryError;
    }
    if (!stopped)
        for (const CountPlan* plan : later)
            c.uncounted[static_cast<std::size_t>(plan->question)] = 1;
    // Unweighted, the weighted counts are the counts.
    if (!c.weighted)
    {
        for (auto* list : {&c.questions, &c.pairs})
            for (QuestionAccumulator& record : *list)
                for (std::size_t e = 0; e < record.counts.size(); e++)
                    record.weightedCounts[e] = static_cast<double>(record.counts[e]);
    }
    for (int i = 0; i < doc.QuestionCount(); i++)
        if (IsClosedCountType(doc.Question(i).Type))
            FinishClosedStatistics(doc, c.questions[static_cast<std::size_t>(i)], i);
    c.categoryError = bad || rangeError;
    doc.selection.countsValid = !stopped;
    // Codes outside their range are counted as no answer; the file then gets
    // them as no answer too, so that every later reader agrees with the counts.
    c.repairedCodes = 0;
    if (!stopped && (c.categoryError || IsDebugMode()))
        c.repairedCodes = AskAndRepairAnswerCodes(doc);
    // The program ends through its main window's close, which offers to
    // save what is open, rather than stopping in the middle of the pass.
    if (check.endProgram && MainWindow() != nullptr)
        (void)platform::PostMessage(MainWindow(), platform::WM_CLOSE, 0, 0);
    return stopped ? 0 : 1;
}

void ClearEngineCounts()
{
    EngineCounts& c = Counts();
    c.questions.clear();
    c.pairs.clear();
    c.uncounted.clear();
    c.passRecords = 0;
    c.fromHeldRows = false;
    c.totalWeight = 0.0;
    c.selectedObservations = 0;
    c.survey = nullptr;
    EngineSurvey().selection.countsValid = false;
}

double AccumulatorCount(const QuestionAccumulator& record, int k)
{
    if (k < 0 || static_cast<std::size_t>(k) >= record.counts.size())
        return 0.0;
    return Counts().weighted ? record.weightedCounts[static_cast<std::size_t>(k)]
                             : static_cast<double>(record.counts[static_cast<std::size_t>(k)]);
}

double AccumulatorMean(const std::array<double, 10>& stats, bool withNonResponses)
{
    double n = stats[6] + (withNonResponses ? stats[5] : 0.0);
    return n <= 0.0 ? CountMissing : stats[3] / n;
}

double AccumulatorStdDev(const std::array<double, 10>& stats, bool withNonResponses)
{
    double n = stats[6] + (withNonResponses ? stats[5] : 0.0);
    return StandardDeviation(stats[3], stats[4], n);
}

double StandardDeviation(double sum, double sumSquares, double n)
{
    if (n <= 1.0)
        return CountMissing;
    double variance = (sumSquares - sum * sum / n) / (n - 1.0);
    return variance > 0.0 ? std::sqrt(variance) : 0.0;
}

int NumericClass(const QuestionRecord& question, double value)
{
    if (value == CountMissing)
        return 0;
    int n = std::clamp(question.NbModalites, 0, 255);
    if (n <= 1)
        return 1;
    for (int k = 1; k < n; k++)
        if (question.Classes[static_cast<std::size_t>(k)] > value)
            return k;
    return n;
}

} // namespace quorin
