#pragma once

#include <map>
#include <string>

// Moving from observation to observation in the browsers, and the deletion
// of observations.
namespace quorin
{

struct SurveyDocument;

struct NavigationState
{
    bool restrictToProfile = false;
    bool restrictToStratum = false;
    bool restrictToMarks = false;
};

NavigationState& TheNavigation();

// What the text analysis asks of the browsers' navigation with flag 2: an
// observation is skipped when it answered the question whose answers the
// analysis leaves out, and kept only when it passes the analysis's test of
// the current observation. The text analysis installs it.
class ObservationTextFilter
{
public:
    virtual ~ObservationTextFilter() = default;
    // The question whose answered observations are left out, -1 none.
    virtual int ExcludedQuestion() = 0;
    // The test of observation i, its record and open texts just read.
    virtual bool AcceptsObservation(SurveyDocument& doc, int observation) = 0;
};

inline constexpr int NavigateByTextAnalysis = 2;

inline constexpr int NavigateBackward = 0;
inline constexpr int NavigateForward = 1;
inline constexpr int NavigateForwardWrapping = 3;

// The next observation navigation may show from `from` (clamped to
// -1..count), or `from` with the information alert when none. With flag 2
// the text analysis's filter applies too (none installed: it keeps all).
int FindNextObservation(SurveyDocument& doc, int from, int flags, int direction);
// Whether the navigation's restrictions (profile, stratum, marks) and the
// deletion marks let observation i be shown.
bool NavigationShows(const SurveyDocument& doc, int i);

// Deletion modes of "Supprimer des observations".
enum DeleteMode : int
{
    DeleteAll = 1,
    DeleteProfile = 2,
    DeleteOutsideStratum = 3,
    DeleteRange = 4,
    DeleteRandom = 5,
    DeleteValues = 6,
};

struct DeletionRequest
{
    int mode = DeleteAll;
    int from = 1; // range, from 1
    int to = 0;
    int count = 0; // random
    int question = -1; // values
    std::string valuesText; // the file of values, read whole
};

// Draws count observations at random among those whose entry mark is set
// (eligible) and not yet marked deleted (drawn), and marks them deleted: each
// draw starts at a pseudo-random observation (the program's generator) and
// takes the first eligible undrawn one from there on, wrapping at the end.
// Stops when none is left; the number drawn.
int DrawRandomSample(SurveyDocument& doc, int count);
// Marks the observations of the request (the marks are cleared first); the
// number marked.
int MarkDeletions(SurveyDocument& doc, const DeletionRequest& request);
// Marks request, asks text 308 and applies on yes (every mark cleared on no).
// The number deleted.
int DeleteObservations(SurveyDocument& doc, const DeletionRequest& request);
// Counts the marks; all marked: ClearAllAnswers; some: compaction. False
// when the files could not be changed.
bool ApplyDeletions(SurveyDocument& doc);
// Removes both answer files and every per-observation array.
void ClearAllAnswers(SurveyDocument& doc);

// The menu items of the entry stage: id -> enabled.
std::map<int, bool> EntryStageMenuStates(const SurveyDocument& doc);

} // namespace quorin
