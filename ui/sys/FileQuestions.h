#pragma once

#include "core/Service.h"
#include "core/io/File.h"
#include "core/text/String.h"

// The open and save file questions. The question itself is asked by the
// installed chooser (the desktop's file dialog, or a scripted one); without a
// chooser every question is answered "cancel".
struct FileQuestion
{
    bool save = false;
    String title;
    // Pairs "label|pattern|" as in the string table ("Textes (*.txt)|*.txt||").
    String filter;
    File initialFolder;
    File proposedName;
    String defaultExtension;
    bool fileMustExist = false;   // open: only existing files
    bool overwritePrompt = false; // save: confirm replacing a file
};

class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // The chosen path (absolute or relative to the current folder); false on cancel.
    virtual bool Choose(const FileQuestion& question, File* chosen) = 0;
};

// The questions go to Service<FileChooser>. Optional on purpose: a program
// without a desktop (the server road) answers every question "cancel".

// The path of an existing file, or empty on cancel. startFolder, when given,
// is where the question opens and becomes the chosen file's folder on OK.
// The current folder is the same afterwards as before, whatever the answer.
File AskOpenFileName(int titleId, int filterId, File* startFolder);
// The path to save to, or empty on cancel. The default path's name is
// proposed and its folder opened; a name without extension gets the default one.
File AskSaveFileName(int titleId, int filterId, const File& defaultPath, const char* defaultExtension);
