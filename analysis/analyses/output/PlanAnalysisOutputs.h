#pragma once

#include <functional>

// The analyses above the tables that a plan runs, as the program installs
// them, each made from its stored questions without its window: a table of
// means by criteria (kind 3) goes to the report with its table, its chart
// and one chart per category; a principal components analysis (kind 8)
// with its views as pictures (the map, the correlations as a matrix and as
// a diagram, the contributions), a multiple correspondence analysis (kind
// 9) with its map, Burt table and contributions, a correlation of two
// variables (kind 10) with its scatter plot, a multiple regression (kind 11)
// with its correlation matrix, its equations and its two-criteria chart, a
// structured listing (kind 18) with its text. Their titles and commentaries
// go with them. The other kinds are not run by a plan here.
struct AnalysisRecord;

namespace quorin
{

// The structured listing lives with the data tools, above the analyses: the
// program's start-up gives the plans its steps. Without them a listing of a
// plan gives nothing.
struct PlanListingSteps
{
    // The stored listing's questions, sort question and options back, the
    // listing built (the current result, titled) and shown; false when it
    // cannot be.
    std::function<bool(const AnalysisRecord&)> open;
    // The listing's text, without its title, onto the clipboard; false when
    // there is none.
    std::function<bool()> copyText;
    // The listing closed and its result released.
    std::function<void()> close;
};
PlanListingSteps& PlanListings();

// The stored table of means of the evaluated question (first list) by the
// criteria (second list) that are still in the survey; false, with no
// current result, when it cannot be made.
bool MakePlanMeans(const AnalysisRecord& analysis);
// The stored principal components analysis (with its non-response rule) computed from its questions
// that are still in the survey (at least two); false, with nothing left to
// release, when it cannot be.
bool MakePlanAcp(const AnalysisRecord& analysis);
// The stored multiple correspondence analysis of its closed questions that
// are still in the survey (at least two), with its non-response rule.
bool MakePlanMca(const AnalysisRecord& analysis);
// The stored correlation of two variables (exactly two of its questions
// still in the survey) or multiple regression (at least two: the variable to
// explain first), with its non-response rule; false, with nothing left to
// release, when it cannot be made.
bool MakePlanRegression(const AnalysisRecord& analysis);
// Installs them for the plans.
void InstallPlanAnalysisOutputs();

} // namespace quorin
