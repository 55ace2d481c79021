#pragma once

#include "core/io/File.h"
#include "core/text/String.h"

// What the application object reaches of its neighbours: the study dialogs,
// the data-entry forms, the open studies and their windows, the program's
// data files and the script engine. Each program installs the real ones at
// start-up (core/Service.h); tests install doubles.

// The start screen, the about box and the tips.
class StartDialogs
{
public:
    virtual ~StartDialogs() = default;
    enum StartChoice
    {
        Closed = 2,
        Quit = 3,
        NewStudy = 4,
        OpenStudy = 5,
        OpenRecent = 6
    };
    // The start screen (the about box in mode 1); with OpenRecent, path holds the study.
    virtual int ShowStartScreen(bool offerTips, String& path) = 0;
    virtual void ShowAbout() = 0;
    virtual void ShowTips() = 0;
    virtual void ShowTipsAtStartup() = 0;
};

// The open studies and their windows, as the framework's documents hold them.
class DesktopStudies
{
public:
    virtual ~DesktopStudies() = default;
    virtual int GetOpenCount() const = 0;
    // Every study asked in turn; false when one stays open.
    virtual bool CloseAll() = 0;
    // The study of that index in the open-studies list; false when it stayed open or is none.
    virtual bool CloseStudy(int index) = 0;
    // Through the document template; false when the study did not open.
    virtual bool OpenStudy(const String& path) = 0;
    virtual void NewStudy() = 0;
    // Every sheet window title, then the questionnaire window's, study by study.
    virtual void RefreshWindowTitles() = 0;
};

// The deferred data-entry dialogs on the active sheet, and the stage commands.
class FormActions
{
public:
    virtual ~FormActions() = default;
    // A printed form of the active sheet with optical-reading marks.
    virtual bool IsScannerForm() const = 0;
    // The optical-reading library, bound for the dialog's time.
    virtual bool BindOpticalReader(const File& library) = 0;
    virtual void UnbindOpticalReader() = 0;
    virtual void ShowScannerForm() = 0;
    virtual void ShowAppendForm() = 0;
    // The form allows access by key and the survey has a key question.
    virtual bool HasKeyAccess() const = 0;
    // The key dialog; false when it was not ended with OK.
    virtual bool AskKey(String& key) = 0;
    // The observation of that key; -1 when none.
    virtual int FindRecordByKey(const String& key) const = 0;
    virtual void ShowRecordForm(int record) = 0;
    virtual void ShowModifyForm() = 0;
    virtual void ShowSheetDialog(int templateId) = 0;
    // Closes the study of the active sheet; false when it stayed open or none.
    virtual bool CloseSheetStudy() = 0;
    // The stage command (35236, 35238, 35239, 35240) on the active sheet's study.
    virtual void RunStageCommand(int command) = 0;
};

// The program-wide lists read at start-up and written at exit.
class ProgramDataFiles
{
public:
    virtual ~ProgramDataFiles() = default;
    virtual void LoadStyleSheets(const File& file) = 0;
    // False when the file could not be written.
    virtual bool SaveStyleSheets(const File& file) = 0;
    virtual bool HasStyleSheets() const = 0;
    virtual void FreeStyleSheets() = 0;
    virtual void LoadScannerModels(const File& file) = 0;
    virtual bool SaveScannerModels(const File& file) = 0;
};

// Runs a script file once with a new engine.
class ScriptFileRunner
{
public:
    virtual ~ScriptFileRunner() = default;
    virtual void RunFile(const File& file) = 0;
};

// Opens a help page or a file with the desktop's opener.
class PageOpener
{
public:
    virtual ~PageOpener() = default;
    virtual void Open(const File& file) = 0;
};
