#pragma once

#include <string>

// The main program's computation of a survey's formula questions, for the
// analysis program, which hands its closed survey over through the companion
// library and opens it again afterwards.
namespace talvekbridge
{

// The modes the analysis program asks for: every formula question (0, the
// "Recalculer les variables BASIC" tool; 4, the computed variables after
// answers changed), or one question whose formula was just edited (2).
enum class RecomputeMode
{
    All = 0,
    EditedQuestion = 2,
    ComputedVariables = 4,
};

enum class RecomputeOutcome
{
    Saved,          // computed and written back
    NothingToDo,    // no formula question (or not the one asked for): files untouched
    Refused,        // unknown mode or question, empty path: files untouched
    Unreadable,     // the survey could not be opened: files untouched
    ScriptFailed,   // a formula failed; the others were computed and saved
    NotSaved,       // computed but not written: the files on disk are the old ones
};

// Opens the survey of the questionnaire file, computes its formula questions
// again (only the observations marked '1' in "<questionnaire>.sel" when that
// file exists: the analysis program's current stratum) and saves it.
// question is the question number plus 1 in mode 2, else unused.
RecomputeOutcome RecomputeSurveyFormulas(const std::string& questionnaire, int mode, int question);

} // namespace talvekbridge
