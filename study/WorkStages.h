#pragma once

// The six work stages of a study: 1 forms definition, 2 data entry,
// 3 browsing and modifying observations, 4 exploring and analysing,
// 5 results, 6 questionnaire editing. Which may be entered follows the
// shell's start-up values (Service<DocumentShell>).

// Stage 1 to 6; false for any other number.
bool IsStageAllowed(int stage);
int CountAllowedStages();
// The stage the stage dialog selects at once (0: none); clears the pending
// start stage.
int TakeStartStage();

// The command of each stage and back (0 and -1 outside).
int StageCommand(int stage);
int CommandStage(unsigned command);
