#pragma once

#include <string>
#include <vector>

// Files that requests and studies name, and the study's working files.

// True when name is a plain file name that a request may give: not empty,
// not "." or "..", without "/", "\", NUL or other control bytes.
bool SafeLeafName(const std::string& name);

// The file of that name in the first folder that holds it, the name passing
// SafeLeafName and the file lying inside that folder once links are resolved;
// empty when none. A refused name counts as a missing file.
std::string FindRequestFile(const std::vector<std::string>& folders, const std::string& name);

// The folder of a study file (everything before its last "/").
std::string FolderOf(const std::string& path);
// The last component of a path.
std::string LeafOf(const std::string& path);
// The name of a path without folder and extension.
std::string StemOf(const std::string& path);

// The study's pages folder: the study file's folder taken relative to the
// studies folder and placed under the pages folder; the study's own folder
// when it does not lie in the studies folder.
std::string StudyPagesFolder(const std::string& studyFile, const std::string& studiesFolder,
                             const std::string& pagesFolder);
// A new unique name "_", the study's name, the unique part and "." and the
// extension: the working files that closing a study deletes all begin with "_".
std::string NewStudyWorkFileName(const std::string& studyName, const std::string& extension);
// The address of a file relative to the page the browser asked for.
std::string FileURL(const std::string& file);
// The study file's name and "?": the action of the study's forms.
std::string StudyURL(const std::string& studyFile);

// Five characters among "0"-"9" and "A"-"Z", drawn from the system's random
// source without bias.
std::string RandomId();
