#pragma once

#include <string>

// The program-wide values that start-up sets and the rest of the program
// reads (the stage handling, the new-study import, the study locks, the
// frame's menus). One set per run, on the user-interface thread.
struct ProgramValues
{
    std::string allowedStages; // empty: every stage
    int startStage = 0;
    int viewNumber = -1;
    bool interactiveImport = true;
    bool recalculateOnOpen = false;
    bool answersImportEnabled = true;
    int dataLockMode = 2; // 0 none, 1 shared, 2 exclusive
    bool interviewMode = false;
    bool readerMode = false;
    std::string dataLanguage;
    // A menu item's text (with its "&" and shortcut) that the stage dialog
    // runs once a stage is entered at start-up; empty for none.
    std::string pendingMenuCommand;
};

ProgramValues& GetProgramValues();
