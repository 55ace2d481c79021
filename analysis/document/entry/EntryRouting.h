#pragma once

struct FilterCondition;
struct FilterRecord;

// Routings and restrictions during entry, evaluated on the values being
// typed (the observation is not written yet).
namespace quorin
{

struct SurveyDocument;
struct EntryState;

// The next question to ask after the page of q, or QuestionCount (the end).
// entryMode: 1 fast entry, 2 the direct-entry window.
int NextQuestionToAsk(SurveyDocument& doc, const EntryState& state, int q, int entryMode);
int IsQuestionAllowed(SurveyDocument& doc, const EntryState& state, int q);
int EvaluateEntryCondition(SurveyDocument& doc, const EntryState& state, const FilterCondition& condition);
// The conditions of a record joined by their connectors (incomplete ones skipped).
int CombineEntryConditions(SurveyDocument& doc, const EntryState& state, const FilterRecord& record);

} // namespace quorin
