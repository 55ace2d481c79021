/*
 * Produces the value of the variable being written for one observation and stores it in the record
 * field, or gives its text. The kind's computation leaves its result in the pipeline's shared
 * current value, from which StoreSlot takes the member that fits the question's type. Question,
 * observation and kind are read from the pipeline, so they must be set before the call.
 */
#include "analysis/tools/pipeline/ComputeNewValue.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstring>

namespace quorin
{

namespace
{

bool OutsideStratum(const SurveyDocument& doc)
{
    return Pipeline().onlyCurrentStratum && IsObservationSelected(doc, Pipeline().currentObservation) == 0;
}

void StoreSlot(const QuestionRecord& q, unsigned char* field)
{
    const CurrentValue& v = Pipeline().current;
    // A negative width becomes 0 here; cast directly to size_t it would turn huge and let the
    // copies run past the field.
    const auto width = static_cast<std::size_t>(std::max(0, q.fieldWidth));
    switch (q.Type)
    {
    case 4:
        switch (q.TypeNombre)
        {
        case 1: answer_layout::StoreInt16(field, v.small); break;
        case 2: answer_layout::StoreInt32(field, v.whole); break;
        case 3: answer_layout::StoreFloat(field, static_cast<float>(v.number)); break;
        default: answer_layout::StoreDouble(field, v.number); break;
        }
        break;
    case 7: std::memcpy(field, v.text.data(), std::min(width, v.text.size())); break;
    // 32767 stands for no date and is stored as 0.
    case 8: answer_layout::StoreDouble(field, v.date == 32767.0 ? 0.0 : v.date); break;
    default: std::memcpy(field, v.categories.data(), std::min(width, v.categories.size())); break;
    }
}

} // namespace

void ComputeNewValue(SurveyDocument& doc, const unsigned char* oldRecord, unsigned char* field)
{
    // Cleared first, because the slot is stored even when the computation is skipped, and the
    // previous observation's value would be written again.
    ClearCurrentValue();
    const KindComputation& kind = KindEntry(Pipeline().combinationKind);
    if (!OutsideStratum(doc) && kind.compute)
        kind.compute(doc, oldRecord);
    StoreSlot(doc.Question(Pipeline().currentQuestion), field);
}

void ComputedTextValue(SurveyDocument& doc, std::string& text)
{
    text.clear();
    const KindComputation& kind = KindEntry(Pipeline().combinationKind);
    if (!OutsideStratum(doc) && kind.text)
        kind.text(doc, text);
}

} // namespace quorin
