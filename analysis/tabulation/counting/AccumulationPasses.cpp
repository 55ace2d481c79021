/*
 * Goes through the observations in index order and hands each selected one's record to the
 * accumulator the caller supplies. Both entry points share that loop; the compound pass first
 * decides by kind whether to use it or make a single call instead.
 */
#include "analysis/tabulation/counting/AccumulationPasses.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"

namespace quorin
{

namespace
{

int EverySelectedRecord(SurveyDocument& doc, const RecordAccumulator& accumulate)
{
    if (!accumulate)
        return 0;
    int handed = 0;
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (!IsObservationSelected(doc, i))
            continue;
        // An observation whose record cannot be had is skipped uncounted, so the result can be
        // lower than the number of selected observations.
        const unsigned char* record = GetAnswerField(doc, -1, i);
        if (!record)
            continue;
        accumulate(i, record);
        handed++;
    }
    return handed;
}

} // namespace

int AccumulateMeansPass(SurveyDocument& doc, const RecordAccumulator& accumulate)
{
    return EverySelectedRecord(doc, accumulate);
}

int AccumulateCompoundPass(SurveyDocument& doc, int kind, const std::function<void()>& runOnce,
                           const RecordAccumulator& perRecord)
{
    if (kind == 4)
    {
        if (!runOnce)
            return 0;
        runOnce();
        return 1;
    }
    if (kind == 5 || kind == 6)
        return EverySelectedRecord(doc, perRecord);
    // Distinct from 0, which means a known kind that handed nothing on.
    return -1;
}

} // namespace quorin
