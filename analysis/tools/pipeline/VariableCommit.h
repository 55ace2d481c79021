#pragma once

// The commit of the pending marks of a survey's questions: the open answers
// and answers files rewritten in the new layout, the value of every added or
// recomputed variable computed observation by observation.

namespace quorin
{

struct SurveyDocument;

namespace tools
{

// Notes where every question's field lies in the answers file as it is now.
// A tool that changes field widths before the commit (a replaced variable, a
// new number of answer positions) calls it first; the commit uses it once.
void SnapshotAnswerLayout(SurveyDocument& doc);

// Where question q of the table being written lay in the old record that
// the computations of a commit are handed: its offset and width there
// (width 0 for a question the commit adds). Outside a commit, its place now.
// A computation reads its sources through it, since a deletion or a resized
// field before a source moves the source in the new layout only.
struct OldFieldPlace
{
    int offset = 0;
    int width = 0;
};
OldFieldPlace OldPlaceOf(const SurveyDocument& doc, int q);
// The old record's byte k of question q's field (0 past its old width).
int OldFieldByte(const SurveyDocument& doc, int q, const unsigned char* oldRecord, int k);

// Commits every pending mark: added and recomputed variables computed by
// the current CombinationKind, deleted ones removed from both files. waitKind
// -6 shows "Calcul en cours..." and, with a current stratum, asks whether
// only its observations are computed; any other "Reformatage en cours...".
// Each file is replaced whole through a temporary file beside it, so an
// interruption leaves the old one. The marks are cleared in every case.
// False, the questions and the files as they were, when a file could not be
// rewritten.
[[nodiscard]] bool ApplyVariableChanges(SurveyDocument& doc, int waitKind);

// Frees every question marked deleted, keeping the order of the others, and
// marks the survey modified (also when nothing was deleted).
void RemoveDeletedVariables(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
