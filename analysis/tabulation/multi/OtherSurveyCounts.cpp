/*
 * Counts the answers to one closed question in another survey's files, to give one line of a
 * compound table. The question is found there by its variable name, and its values are read with
 * that survey's own record layout. A line of zeros means there was nothing to count, a line of -1
 * that the counts could not be established.
 */
#include "analysis/tabulation/multi/CompoundCounting.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/counting/SelectedRecordBlocks.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <strings.h>

namespace quorin
{

namespace
{

bool IsClosedType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// Names match without regard to case, and the first match wins.
const QuestionRecord* QuestionNamed(const QuestionnaireDescription& d, const char* name)
{
    for (const QuestionRecord* q : d.questions)
        if (q != nullptr && strcasecmp(q->Variable.Get(), name) == 0)
            return q;
    return nullptr;
}

} // namespace

std::vector<int> CountOtherSurveyLine(const SurveyDocument& doc, const CompoundTable& table, const std::string& path,
                                      int columns)
{
    std::vector<int> counts(static_cast<std::size_t>(columns), 0);
    const std::vector<int> unknown(static_cast<std::size_t>(columns), -1);
    if (path.empty() || !PathExists(path))
        return counts;
    QuestionnaireDescription other;
    other.filePath = String(path.c_str());
    DescriptionLayout layout;
    if (ReadSurveyFile(other, 0, layout) != SurveyFileRead)
        return unknown;
    // A single column holds just the number of observations, so no question is needed.
    if (columns == 1)
    {
        counts[0] = other.observationCount;
        return counts;
    }
    if (table.columnQuestion < 0 || table.columnQuestion >= doc.QuestionCount())
        return unknown;
    const QuestionRecord& mine = doc.Question(table.columnQuestion);
    const QuestionRecord* theirs = QuestionNamed(other, mine.Variable.Get());
    // The other survey's record is read by its own layout: its field offset,
    // its width and its number of answers bound what is read.
    if (theirs == nullptr || !IsClosedType(theirs->Type) || theirs->fieldWidth < 1 ||
        theirs->fieldOffset + theirs->fieldWidth > layout.recordSize)
        return unknown;
    if (layout.answersPath.empty() || other.observationCount <= 0)
        return counts;
    // The smallest of the three bounds keeps reads inside the field: 3 answers here, 5 there and a
    // width of 2 give 2 slots.
    const int slots = std::min({std::max(1, mine.MaxReponses), std::max(1, theirs->MaxReponses), theirs->fieldWidth});
    // Column 0 counts zeros, columns 1 to n the categories, and the last one the total. With 6
    // columns, n is 4 and the total is in column 5.
    const int n = columns - 2;
    const int offset = theirs->fieldOffset;
    (void)ForEachRecordInFile(layout.answersPath, layout.recordSize, other.observationCount, nullptr,
                              [&](const unsigned char* record, int) {
                                  for (int a = 0; a < slots; a++)
                                  {
                                      const int k = record[offset + a];
                                      // A zero counts only in the first slot, so a record of 0, 0,
                                      // 0 adds one to column 0, while 2, 0, 0 adds one to column
                                      // 2.
                                      if (k == 0 && a > 0)
                                          continue;
                                      if (k > n)
                                          continue;
                                      counts[static_cast<std::size_t>(k)]++;
                                      counts[static_cast<std::size_t>(columns - 1)]++;
                                  }
                              });
    return counts;
}

} // namespace quorin
