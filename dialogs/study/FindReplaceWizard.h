#pragma once

#include "dialogs/study/FindReplaceRows.h"

class PropSheet;
class Samples;
class Setup;
class Study;

// "Rechercher et remplacer": the variables, the search and the options on a
// first page, every change on a second one, written on "Terminer".
class FindReplaceWizard
{
public:
    // The options kept for the run of the program.
    struct Remembered
    {
        int categoryMode = 0; // 0 category names, 1 category numbers
        bool matchCase = false;
        bool wholeWords = false;
    };

    // Only the observations that every sample accepts take part.
    FindReplaceWizard(Study& study, const Samples& samples, const Setup& setup);
    virtual ~FindReplaceWizard() = default;

    // True when finished, the changes written and the study saved.
    bool Run();

    static Remembered& Options();

protected:
    // The modal run of the assembled wizard (tests drive it).
    virtual int RunWizard(PropSheet& wizard);

private:
    Study& study;
    const Samples& samples;
    const Setup& setup;
};
