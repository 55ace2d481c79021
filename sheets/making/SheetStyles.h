#pragma once

#include "sheets/SheetList.h"

#include "core/io/File.h"

// The program's style sheets: model sheets per kind that new sheets take
// their settings, default styles and mask objects from, kept in the file
// "Styles.hys". Loaded at start-up, saved at exit (not in reader or server
// mode). The style sheets have no study.
class SheetStyles : public SheetList
{
public:
    // Replaces the list by the file's sheets; every kind without one gets a
    // sheet "Style standard" with the reset values. The file is the path when
    // it exists, else the user's settings folder's, else the program data's.
    void Load();
    // Writes the list to the file it came from, or the user's settings
    // folder's when it came from the program data (XML when the settings ask
    // for it); nothing over a file the load could not read. False when
    // nothing was written.
    [[nodiscard]] bool Save();
    // The same at a file the program chose (its settings name the list's
    // file and where a read-only program folder sends the user's copy).
    void LoadFrom(const File& file);
    [[nodiscard]] bool SaveTo(const File& file);

    File path;
    // The file at the path exists but could not be read: the save keeps it.
    bool unreadable = false;

private:
    bool ReadFile(const String& bytes);
    bool fromProgramData = false;
};

// The program's one list of style sheets, empty until loaded.
SheetStyles& GetSheetStyles();
