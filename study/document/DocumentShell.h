#pragma once

#include "core/text/String.h"

// The application shell's start-up values and windows that the work stages
// and the document's commands read and drive. The shell installs its
// implementation as Service<DocumentShell> at start-up (tests install a
// double).
class Sheet;
class Study;

class DocumentShell
{
public:
    virtual ~DocumentShell() = default;

    // The allowed-stages text (option "stades" or reader setting "Stades"):
    // stage digits, empty for all.
    virtual String GetAllowedStages() const = 0;
    virtual bool IsInterviewMode() const = 0;
    // The start stage (option "stade" or setting "Stade"), read and cleared.
    virtual int TakePendingStartStage() = 0;
    // "Importer" of the reader settings.
    virtual bool IsImportAllowed() const = 0;
    // The form action that the idle processing carries out next.
    virtual void SetPendingFormAction(int stage, int value, int returnStage) = 0;

    // The study's own window (a frame whose view shows no sheet).
    virtual void ActivateStudyWindow(Study& study) = 0; // opens one when it has none
    virtual void CloseStudyWindow(Study& study) = 0;
    virtual bool IsStudyWindowActive(const Study& study) const = 0;
    // The sheet of the active view, or null.
    virtual Sheet* GetActiveSheet() const = 0;
    virtual bool IsSheetShown(const Sheet& sheet) const = 0;
    virtual void CloseSheetView(Sheet& sheet) = 0;
    // The editing tools of every sheet of every open study.
    virtual void EnableEditing(bool enable) = 0;
    // The remembered choice of the new-sheet type page (a sheet kind).
    virtual void SetRememberedSheetType(int kind) = 0;
    // Expands the explorer's strata group, its languages group, or both.
    virtual void ExpandExplorerGroups(bool strata, bool languages) = 0;

    // The main window's part in the stage choice. A shell without a main
    // window (the server, most tests) has no menus and no work area, hence
    // the empty defaults.
    // The menu command text given at start-up, read and cleared.
    virtual String TakePendingMenuCommand() { return {}; }
    // Runs the first menu item whose text is the given one; false when none.
    virtual bool RunMenuCommandByText(const String&) { return false; }
    // Shows or hides every study's windows and the bars (off: no stage).
    virtual void ShowWorkArea(bool) {}
};
