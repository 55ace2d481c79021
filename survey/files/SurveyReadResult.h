#pragma once

// What a reader of the survey's files gives back. The numbers are the ones
// the older callers and their scripts compare with: keep them.
enum class SurveyReadResult : int
{
    Read = 0,         // read (or, for answers, none there to read)
    LockRefused = 1,  // another user holds the survey
    Missing = 2,      // the questionnaire or study file is not there
    NotOpened = 3,    // it is there but does not open
    Refused = 4,      // cut, mixed, damaged or of another version: the survey unchanged
    NoQuestion = 5,   // read, but no question in it (the survey cleared)
    BeyondLimits = 6, // widths or record size beyond what the answers files hold
};
