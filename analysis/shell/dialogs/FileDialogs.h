#pragma once

#include "platform/controls/dialogs/FileDialog.h"

#include <string>

// The open and save file dialogs of the analysis program: a file kind picks
// the title and the "description|pattern|" filter from the texts, the dialog
// starts in the folder the caller keeps, and on OK both the path and that
// folder are updated. Save kinds of exports propose numbered names.
namespace quorin
{

struct FileDialogRequest
{
    bool save = false;
    std::string title;
    std::string filter; // translated, "description|pattern|" pairs
    std::string startFolder;
    std::string fileName; // proposed name or path
    int filterIndex = 1;  // the type shown first, from 1
    bool fileMustExist = false;
    bool overwritePrompt = false;
};

// Asks the question: the platform's file dialogs, or a test's script.
class FileDialogRunner
{
public:
    virtual ~FileDialogRunner() = default;
    // True on OK with the path and the type left selected (from 1).
    virtual bool Run(const FileDialogRequest& request, std::string* path, int* filterIndex) = 0;
};

// The platform's own open and save dialogs.
class PlatformFileDialogs : public FileDialogRunner
{
public:
    bool Run(const FileDialogRequest& request, std::string* path, int* filterIndex) override;
};

// The program's hook of its file dialogs (null: none), installed at start-up.
platform::FileDialogHookProc& ProgramFileDialogHook();

struct FileDialogState
{
    std::string title;  // of kinds without their own (filled by the caller)
    std::string filter;
    int chosenFilter = 0;
    int exportCounter = 0;
    std::string surveyName; // the open survey's name, without folder and extension
    bool questionnaireStage = false;
    // Open kind 14 with the text-form type: the file waits for the survey opener.
    bool textFormChosen = false;
    std::string textFormPath;
};

FileDialogState& FileDialogs();

// 1 with the path and its folder when a file was chosen and can be opened;
// 0 leaves both as they were.
int ChooseFileToOpen(std::string& path, int kind, std::string& folder);
// 1 with the path and its folder; 0 empties the path.
int ChooseFileToSave(std::string& path, int kind, std::string& folder);
// The proposed export name without extension: "*" without a survey, else the
// survey name cut to leave room for the export number (satisfa1, satisf10).
std::string DefaultExportName();
// What the dialog does when the user picks another type: a typed name gets
// the type's extension in place of its own. Unchanged when the type names none.
std::string RenameForFileType(const std::string& name, const std::string& filter, int typeIndex);
// The extension a type's description names: "Fichiers Texte(*.txt)" gives
// "txt", "Tout Fichier(*.*)" none.
std::string FileTypeExtension(const std::string& description);
// A start folder without its trailing separator, unless it is a root.
std::string TrimStartFolder(const std::string& folder);

} // namespace quorin
