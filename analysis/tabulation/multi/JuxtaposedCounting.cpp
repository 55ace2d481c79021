/*
 * Counts answers for the current result table when its kind is 4, 5 or 6, into one flat array
 * where a cell's counter stands at row x words[2] + column. CountMultipleTable clears the array,
 * resolves the questions into record offsets held in a shared static pass, and hands two callbacks
 * to the compound pass: one copies ready question counts for kind 4, the other reads a record for
 * kinds 5 and 6. The record callbacks take their offsets from that static pass, so PreparePass has
 * to run before them.
 */
#include "analysis/tabulation/multi/MultipleTables.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/counting/AccumulationPasses.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"

#include <algorithm>

namespace quorin
{

namespace
{

// A question's answer slots in a record, ready for the per-record loops.
struct SlotField
{
    int offset = 0;
    int slots = 1;
    int categories = 0;
};

// An invalid question gets zero slots, so the record loops pass over it without reading a byte.
// For a valid one the slot count is held between 1 and the field's width: a MaxReponses of 10 on a
// field 4 wide reads 4 slots.
SlotField FieldOf(const SurveyDocument& doc, int q)
{
    if (!IsValidQuestionIndex(doc, q))
        return {0, 0, 0};
    const QuestionRecord& r = doc.Question(q);
    return {r.fieldOffset, std::clamp(r.MaxReponses, 1, std::max(1, r.fieldWidth)), r.NbModalites};
}

// The work fields of the current pass, set up once before it.
struct JuxtaposedPass
{
    SlotField row;
    std::vector<SlotField> columns;
    std::vector<int> offsets;
    std::vector<int> values;
    int width = 1;
};

JuxtaposedPass& Pass()
{
    static JuxtaposedPass pass;
    return pass;
}

void PreparePass(const CompoundDefinition& d, int kind)
{
    const SurveyDocument& doc = EngineSurvey();
    JuxtaposedPass& p = Pass();
    p.row = FieldOf(doc, d.words[0]);
    // The pass object outlives each count; without this the columns of the previous table would be
    // counted again.
    p.columns.clear();
    p.offsets.clear();
    p.values.clear();
    p.width = std::max(1, d.words[2]);
    int offset = 0;
    for (int code : d.lists[1])
    {
        if (kind == 5)
        {
            p.columns.push_back(FieldOf(doc, code));
            p.offsets.push_back(offset);
            // A question takes one cell for each category plus one for no answer: with 3 and 2
            // categories the blocks start at 0 and 4.
            offset += p.columns.back().categories + 1;
            continue;
        }
        int q = -1;
        int v = -1;
        const bool known = DecodeColumnDefinition(doc, code, q, v);
        p.columns.push_back(known ? FieldOf(doc, q) : SlotField{0, 0, 0});
        p.values.push_back(v);
    }
}

void Add(CompoundDefinition& d, std::size_t index)
{
    if (index < d.counts.size())
        d.counts[index]++;
}

} // namespace

void AccumulateJoinedCounts(CompoundDefinition& d)
{
    const int width = std::max(1, d.words[2]);
    const SurveyDocument& doc = EngineSurvey();
    for (std::size_t i = 0; i < d.lists[0].size(); i++)
    {
        const int q = d.lists[0][i];
        const QuestionAccumulator* counts = QuestionCounts(q);
        if (!counts || !IsValidQuestionIndex(doc, q))
            continue;
        // Capped by the row width, as a larger k would write into the next question's row.
        const int n = std::min(doc.Question(q).NbModalites, width - 1);
        for (int k = 0; k <= n; k++)
            d.counts[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(k)] =
                static_cast<std::uint32_t>(AccumulatorCount(*counts, k));
    }
}

void AccumulateJuxtaposed(CompoundDefinition& d, const unsigned char* record)
{
    const JuxtaposedPass& p = Pass();
    const auto S = static_cast<std::size_t>(p.width);
    for (std::size_t c = 0; c < p.columns.size(); c++)
    {
        const SlotField& column = p.columns[c];
        const auto o = static_cast<std::size_t>(p.offsets[c]);
        for (int a = 0; a < p.row.slots; a++)
        {
            // A 0 means no answer in the first slot only; in a later slot it is an unused place.
            // Slots 2, 0, 0 count once in row 2, and slots 0, 0, 0 once in row 0.
            const int r = record[p.row.offset + a];
            if ((a > 0 && r == 0) || r > p.row.categories)
                continue;
            for (int b = 0; b < column.slots; b++)
            {
                const int s = record[column.offset + b];
                if ((b > 0 && s == 0) || s > column.categories)
                    continue;
                // Row 2, width 8, block start 4 and category 1 give the index 2 x 8 + 4 + 1 = 21.
                Add(d, static_cast<std::size_t>(r) * S + o + static_cast<std::size_t>(s));
            }
        }
    }
}

void AccumulateBrokenDown(CompoundDefinition& d, const unsigned char* record)
{
    const JuxtaposedPass& p = Pass();
    const auto S = static_cast<std::size_t>(p.width);
    for (std::size_t k = 0; k < p.columns.size(); k++)
    {
        const SlotField& column = p.columns[k];
        const int v = p.values[k];
        // A definition that names no question has a negative value here or a field without slots,
        // so its column stays at 0.
        if (v < 0 || v > column.categories)
            continue;
        for (int b = 0; b < column.slots; b++)
        {
            if (record[column.offset + b] != v || (b > 0 && v == 0))
                continue;
            for (int a = 0; a < p.row.slots; a++)
            {
                const int r = record[p.row.offset + a];
                if ((a > 0 && r == 0) || r > p.row.categories)
                    continue;
                Add(d, static_cast<std::size_t>(r) * S + k);
            }
        }
    }
}

bool CountMultipleTable()
{
    ResultTable* t = CurrentResult();
    CompoundDefinition* d = t ? t->compoundBlock.get() : nullptr;
    if (!d || t->Kind < 4 || t->Kind > 6)
        return false;
    std::fill(d->counts.begin(), d->counts.end(), 0u);
    const int kind = t->Kind;
    PreparePass(*d, kind);
    return AccumulateCompoundPass(
               EngineSurvey(), kind, [d] { AccumulateJoinedCounts(*d); },
               [d, kind](int, const unsigned char* record) {
                   if (kind == 5)
                       AccumulateJuxtaposed(*d, record);
                   else
                       AccumulateBrokenDown(*d, record);
               }) >= 0;
}

} // namespace quorin
