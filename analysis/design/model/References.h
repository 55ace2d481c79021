#pragma once

// The renumbering of every stored question index after an edit of the
// question table, and the purge of what no longer points at a question.
namespace quorin
{

struct SurveyDocument;

// Gives every question whose place was never noted its own index as the
// place it had before the edit to come.
void NoteQuestionPlaces(SurveyDocument& doc);
// The current index of the question that was at v before the edit; -1 none.
int MapPreviousIndex(const SurveyDocument& doc, int v);
// Renumbers conditions, skip rules, saved analyses, cross tables, strata and
// group members; then purges (PurgeInvalidReferences).
void RemapQuestionReferences(SurveyDocument& doc);
void PurgeInvalidReferences(SurveyDocument& doc);

} // namespace quorin
