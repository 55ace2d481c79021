#pragma once

#include "core/que/QuestionnaireRecords.h"

// The stored analyses of a plan (the survey's list kept with the
// questionnaire): one is made the current result from its questions and
// settings, its pieces go to the report by its kind, then it is released.
namespace quorin
{

// The stored analyses of a plan that are built above the tables (the tables
// of means by criteria, the multivariate analyses, the structured lists):
// made from the stored analysis, their pieces put in the report by kind,
// then released. The program installs them; without them those elements
// give nothing.
class PlanAnalysesAboveTables
{
public:
    virtual ~PlanAnalysesAboveTables() = default;
    // The stored analysis computed from its questions; false when it cannot
    // be (nothing is left to release then).
    virtual bool Prepare(const AnalysisRecord& analysis) = 0;
    // Its pieces for the item by kind, without the end piece.
    virtual void Report(const PlanRecord& plan, int item, int kind) = 0;
    // What Prepare made, released.
    virtual void Finish() = 0;
};

// Kinds of the analyses above the tables: every kind but the tables built
// here (1, 2, 4 to 7, 12 to 14, 19 to 21).
bool IsAnalysisAboveTables(int kind);

// The analysis's questions (and its display settings, when it keeps any)
// become the choice of its kind and its result is built: kinds 4, 5 and 6
// (multiple tables) and 7 (characteristics). False, with no current result,
// for a kind not built here or questions that no longer make a table.
bool PrepareStoredAnalysis(const AnalysisRecord& analysis);
// The current result's pieces for the item by the analysis's kind: title
// pieces, then kinds 4, 5, 6, 13, 19 the table and legend and the chart as
// the item wants them, kind 7 the table and its legend; nothing for the
// other kinds. The end piece follows whatever was pasted.
void ReportPlanElement(const PlanRecord& plan, int item, int kind);

} // namespace quorin
