#pragma once

#include <functional>

// The passes of the tables whose counts are not the count records': each
// selected observation's record, read through the paged answers, is handed
// to the accumulator of the table being built.
namespace quorin
{

struct SurveyDocument;

using RecordAccumulator = std::function<void(int observation, const unsigned char* record)>;

// Kind 3 (table of means): the accumulator sees every selected observation.
// The number of records handed on.
int AccumulateMeansPass(SurveyDocument& doc, const RecordAccumulator& accumulate);
// Kind 4 runs the multiple table's accumulator once; kinds 5 and 6 call
// their per-record accumulator for every selected observation. The number of
// records handed on (1 for kind 4 once run), -1 for another kind.
int AccumulateCompoundPass(SurveyDocument& doc, int kind, const std::function<void()>& runOnce,
                           const RecordAccumulator& perRecord);

} // namespace quorin
