#include "analysis/tabulation/SampleCaption.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/tabulation/AnalysisMenuState.h"

namespace quorin
{

SampleDescription CurrentSample(const SurveyDocument& doc)
{
    SampleDescription sample;
    sample.strataCount = static_cast<int>(doc.selection.strata.size());
    if (doc.selection.currentStratum != 0)
        sample.currentStratum = StratumName(doc, doc.selection.currentStratum);
    // A stratum or a filter computes its membership as it is applied, before
    // the counts are made again.
    const bool narrowed = doc.selection.currentStratum != 0 || doc.selection.filterActive;
    sample.selectedCount = narrowed ? doc.selection.selectedCount : SelectedObservationCount(doc);
    sample.filterOrMarks = doc.selection.filterActive;
    sample.passingCount = sample.selectedCount;
    return sample;
}

} // namespace quorin
