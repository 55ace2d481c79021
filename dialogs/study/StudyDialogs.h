#pragma once

class Setup;

// Installs the study dialogs in the program's service slots: the start
// screen and tips (StartDialogs), the code list of code questions
// (InputCodeDialogRunner), the object property sheets (ViewObjectProperties)
// the dialogs of the document's commands (DocumentDialogs) and the take-away
// (TakeAwayServices), the view commands' dialogs (ViewInsertDialogs,
// ViewSheetDialogs, ViewGeometryDialogs) and the constraints' profile menu. The settings
// outlive the program's run.
void InstallStudyDialogs(Setup& setup);
