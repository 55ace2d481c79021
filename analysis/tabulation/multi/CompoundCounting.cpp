/*
 * Turns the lines of a compound table into a grid of counts with one pass over the answers file.
 * CountCompoundTable first sorts the lines: subtitles, blanks and typed values are filled at once,
 * while lines that depend on the answers become CountedLine entries, so the per-record callback
 * only tests bytes and conditions. Other surveys' lines follow the pass, and subtotals come last
 * because they add cells already in the grid. CountedLine keeps pointers into the table's profiles
 * and the document's strata, so neither may change during the pass.
 */
#include "analysis/tabulation/multi/CompoundCounting.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/counting/SelectedRecordBlocks.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "analysis/tabulation/ResultKinds.h"

#include <algorithm>

namespace quorin
{

namespace
{

// What one line of kind 0, 1, 2, 3 or 7 needs during the pass.
struct CountedLine
{
    int line = 0;
    std::uint32_t kind = 0;
    // Strata and profiles clear this, because their own conditions decide instead of the current
    // selection.
    bool selectedOnly = true;
    // Kinds 0 and 7: the answer fields searched for the category.
    struct Field
    {
        int offset = 0;
        int slots = 1;
    };
    std::vector<Field> fields;
    int category = 0;
    // Kinds 2 and 3: the conditions that take part; none at all for the
    // whole sample; never counts when the stratum does not exist.
    std::vector<const FilterCondition*> conditions;
    // Also set for a category line without a closed question, so TimesCounted returns before it
    // asks for the front of an empty field list.
    bool never = false;
};

CountedLine::Field AnswerField(const SurveyDocument& doc, int question)
{
    const QuestionRecord& q = doc.Question(question);
    // One byte per slot. A MaxReponses of 5 in a field 3 wide gives 3 slots, and 0 gives 1. The
    // inner max keeps the upper bound from dropping below the lower one, which std::clamp does not
    // allow.
    return {q.fieldOffset, std::clamp(q.MaxReponses, 1, std::max(1, q.fieldWidth))};
}

bool FieldHolds(const unsigned char* record, const CountedLine::Field& field, int category)
{
    // Category 0 is the non-response: an empty first slot.
    if (category == 0)
        return record[field.offset] == 0;
    // The first match ends the search, so a category stored in two slots of one field still counts
    // once.
    for (int a = 0; a < field.slots; a++)
        if (record[field.offset + a] == category)
            return true;
    return false;
}

void KeepConditions(SurveyDocument& doc, FilterRecord& record, CountedLine& counted)
{
    // The pointers refer to elements of record.conditions and hold only while that vector is not
    // resized.
    for (int i : CompleteConditions(doc, record))
        counted.conditions.push_back(&record.conditions[static_cast<std::size_t>(i)]);
}

CountedLine PrepareLine(SurveyDocument& doc, CompoundLine& line, int index)
{
    CountedLine c;
    c.line = index;
    c.kind = line.kind;
    c.category = line.category;
    switch (line.kind)
    {
    case LineCategory:
        if (IsClosedQuestion(doc, line.question))
            c.fields.push_back(AnswerField(doc, line.question));
        else
            c.never = true;
        break;
    case LineCumulated:
        // Questions that are not closed are skipped; if none is left, the line adds up no fields
        // and stays at 0.
        for (int q : line.questions)
            if (IsClosedQuestion(doc, q))
                c.fields.push_back(AnswerField(doc, q));
        break;
    case LineStratum:
        c.selectedOnly = false;
        // Strata are numbered from 1, with 0 for the whole sample: stratum 3 reads strata[2], and
        // with only two strata the line never counts.
        if (line.stratum < 0 || line.stratum > static_cast<int>(doc.selection.strata.size()))
            c.never = true;
        else if (line.stratum > 0)
            KeepConditions(doc, *doc.selection.strata[static_cast<std::size_t>(line.stratum - 1)], c);
        break;
    case LineProfile:
        c.selectedOnly = false;
        KeepConditions(doc, line.profile, c);
        break;
    // The current stratum needs no fields or conditions, as selectedOnly already limits it to the
    // selection.
    default: break;
    }
    return c;
}

// How many times the observation counts in the line.
int TimesCounted(SurveyDocument& doc, const CountedLine& c, const unsigned char* record, int observation,
                 bool selected)
{
    if (c.never || (c.selectedOnly && !selected))
        return 0;
    switch (c.kind)
    {
    case LineCategory: return FieldHolds(record, c.fields.front(), c.category) ? 1 : 0;
    case LineCumulated:
    {
        // One record can count several times: if two of three questions hold the category, it adds
        // 2, so the row may exceed the number of observations.
        int times = 0;
        for (const CountedLine::Field& field : c.fields)
            times += FieldHolds(record, field, c.category) ? 1 : 0;
        return times;
    }
    case LineStratum:
    case LineProfile: return CombinedConditionsHold(doc, c.conditions, record, observation) ? 1 : 0;
    default: return 1;
    }
}

// Values not typed count as 0. In a crossed table the last cell becomes the sum: with four
// columns, 5 7 2 gives 5, 7, 2 and 14. A single column keeps its typed value.
void FillFixedValues(const CompoundLine& line, int l, CompoundCounts& counts)
{
    const int C = counts.columns;
    int sum = 0;
    for (int k = 0; k < C; k++)
    {
        const int v = k < static_cast<int>(line.values.size()) ? line.values[static_cast<std::size_t>(k)] : 0;
        counts.At(l, k) = v;
        sum += v;
    }
    if (C > 1)
        counts.At(l, C - 1) = sum;
}

// Adds the rows above, back to the nearest subtitle, blank line or earlier subtotal, which is left
// out. Cells of -1 count as 0, so rows 4, -1 and 6 give 10; with no rows in between the result is
// 0.
void FillSubtotal(const CompoundTable& table, int l, CompoundCounts& counts)
{
    int first = l;
    while (first > 0)
    {
        const std::uint32_t kind = table.lines[static_cast<std::size_t>(first - 1)].kind;
        if (kind == LineSubtitle || kind == LineBlank || kind == LineSubtotal)
            break;
        first--;
    }
    for (int k = 0; k < counts.columns; k++)
    {
        int sum = 0;
        for (int m = first; m < l; m++)
            sum += std::max(0, counts.At(m, k));
        counts.At(l, k) = sum;
    }
}

} // namespace

CompoundCounts CountCompoundTable(SurveyDocument& doc, const CompoundTable& constTable)
{
    // The profiles' conditions are normalised where they are described.
    CompoundTable& table = const_cast<CompoundTable&>(constTable);
    CompoundCounts counts;
    const int C = CompoundColumnCount(doc, table);
    const bool flat = C == 1;
    const int L = static_cast<int>(table.lines.size());
    counts.columns = C;
    counts.cells.assign(static_cast<std::size_t>(L) * static_cast<std::size_t>(C), 0);
    std::vector<CountedLine> counted;
    for (int l = 0; l < L; l++)
    {
        CompoundLine& line = table.lines[static_cast<std::size_t>(l)];
        switch (line.kind)
        {
        case LineSubtitle:
        case LineBlank: std::fill_n(&counts.At(l, 0), C, -1); break;
        case LineFixedValues: FillFixedValues(line, l, counts); break;
        case LineCategory:
        case LineCurrentStratum:
        case LineStratum:
        case LineProfile:
        case LineCumulated: counted.push_back(PrepareLine(doc, line, l)); break;
        // Other surveys and subtotals keep their zeros until the loops after the pass.
        default: break;
        }
    }
    const int column = flat ? -1 : table.columnQuestion;
    // The C columns are categories 0 to n plus the total: C = 5 gives n = 3, with the total at
    // index 4.
    const int n = C - 2;
    if (!counted.empty())
        (void)ForEachRecordInFile(doc.answersFileName, doc.recordSize, doc.observationCount, nullptr,
                                  [&](const unsigned char* record, int observation) {
                                      const int k = flat ? 0 : GetRecordCategory(doc, column, record);
                                      // A record outside categories 0 to n is left out of the
                                      // total too, so a row's total equals the sum of its category
                                      // cells.
                                      if (k < 0 || (!flat && k > n))
                                          return;
                                      const bool selected = IsObservationSelected(doc, observation) != 0;
                                      for (const CountedLine& c : counted)
                                      {
                                          const int times = TimesCounted(doc, c, record, observation, selected);
                                          if (times == 0)
                                              continue;
                                          counts.At(c.line, k) += times;
                                          // In a flat table column 0 is itself the total, so a
                                          // second addition would count the record twice.
                                          if (!flat)
                                              counts.At(c.line, C - 1) += times;
                                      }
                                  });
    for (int l = 0; l < L; l++)
    {
        const CompoundLine& line = table.lines[static_cast<std::size_t>(l)];
        if (line.kind == LineOtherSurvey)
        {
            const std::vector<int> other = CountOtherSurveyLine(doc, table, line.otherSurvey, C);
            std::copy(other.begin(), other.end(), &counts.At(l, 0));
        }
    }
    // Runs from top to bottom, so each subtotal finds the lines above it complete.
    for (int l = 0; l < L; l++)
        if (table.lines[static_cast<std::size_t>(l)].kind == LineSubtotal)
            FillSubtotal(table, l, counts);
    return counts;
}

} // namespace quorin
