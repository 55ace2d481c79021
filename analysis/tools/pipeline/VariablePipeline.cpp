/*
 * Holds the single process-wide pipeline state and hooks, and the helpers that set the current
 * value and read or clear question marks. Everything shares the same static objects, so a value
 * stays until it is cleared or overwritten.
 */
#include "analysis/tools/pipeline/VariablePipeline.h"

#include "analysis/document/SurveyDocument.h"

#include <cmath>

namespace quorin
{

VariablePipeline& Pipeline()
{
    static VariablePipeline pipeline;
    return pipeline;
}

void ClearCurrentValue()
{
    CurrentValue& v = Pipeline().current;
    v.text.fill(0);
    v.categories.fill(0);
    v.number = 32767.0;
    v.date = 32767.0;
    v.single = 32767.0F;
    v.whole = 32767;
    v.small = 32767;
}

void SetCurrentNumber(double value)
{
    CurrentValue& v = Pipeline().current;
    const bool finite = std::isfinite(value);
    v.number = finite ? value : 32767.0;
    v.single = static_cast<float>(v.number);
    // The range is tested on the truncated double, before any cast: 40000.7 gives whole 40000 but
    // small 32767, and a NaN gives 32767 everywhere.
    const double whole = std::trunc(v.number);
    v.whole = whole >= -2147483648.0 && whole <= 2147483647.0 ? static_cast<std::int32_t>(whole) : 32767;
    v.small = whole >= -32768.0 && whole <= 32767.0 ? static_cast<std::int16_t>(whole) : 32767;
}

int& PendingMark(SurveyDocument& doc, int q) { return doc.Runtime(q).pending; }

bool HasMark(SurveyDocument& doc, int q, int mark) { return (doc.Runtime(q).pending & mark) != 0; }

void ClearPendingMarks(SurveyDocument& doc)
{
    for (QuestionRuntime& runtime : doc.runtime)
        runtime.pending = 0;
}

PipelineHooks& PipelineServices()
{
    static PipelineHooks hooks;
    return hooks;
}

} // namespace quorin
