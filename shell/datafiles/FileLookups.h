#pragma once

#include "core/io/File.h"

#include <vector>

// The folders in which the program looks for its data files and for the
// media files that studies name.
struct DataFolders
{
    File programFolder;
    File dataFolder;      // "Fichiers" of the program folder unless set
    String interfaceCode; // the interface language, may be empty
    std::vector<File> mediaFolders;
};

// A path that starts with a drive, a network root or "/".
bool HasRoot(const String& path);

// A program data file: the data folder's sub-folder of the interface
// language, its "FR" sub-folder, the data folder, the program folder; the
// first that exists, else the name in the data folder. An empty or rooted
// name is returned as given.
File FindLanguageFile(const DataFolders& folders, const String& name);

// A media file: with a study folder, the name against it, its bare name in it
// and in its "multimedia" sub-folder; then against each media folder and the
// program folder. The first that exists, else the name as given. Without a
// study folder a rooted name is returned as given.
File FindMediaFile(const DataFolders& folders, const String& name, const String& studyFolder);

// The shortest stored form of a rooted path: relative to one of the bases
// (media folders, the study folder and its "multimedia" sub-folder, the
// program folder; or the data folders for a data path), the earliest of
// equally short forms. Empty and relative paths are returned as given.
File MakeMediaPathRelative(const DataFolders& folders, const String& path, const String& studyFolder);
File MakeDataPathRelative(const DataFolders& folders, const String& path);

// The media folder search list: the program folder's Internet, Formes,
// Multimédia and Dictionnaires, the user's folders (made absolute against the
// program folder), every sub-folder of those at any depth, then the folders
// of the catalogue (sub-folders not added).
std::vector<File> BuildMediaFolders(const File& programFolder, const std::vector<String>& userFolders,
                                    const std::vector<String>& catalogueFolders);
