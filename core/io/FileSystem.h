#pragma once

#include "core/text/String.h"

#include <string>

// Where the program's paths meet the Linux file system. Paths in memory are
// code-page text and may be in the Windows form that stored files hold; the
// system takes UTF-8 with '/' separators.

// The system form of a path: UTF-8; a relative path has its '\' turned into '/',
// and so has a Linux path that does not exist as written.
// A path that does not exist as written is looked up again folder by folder
// without regard to case; the part that cannot be found is kept as written.
std::string ToNativePath(const String& path);
// The program's form (code-page text) of a name or path the system gave.
String FromNativePath(const char* native);

// The full path of the running program, empty when the system does not say.
String GetModuleFilePath();

// This run's private folder of temporary files (made 0700 on first use under
// $TMPDIR, else /tmp), empty when it cannot be made. Only this run uses it.
String GetRunTempFolder();
// Deletes this run's temporary folder and everything in it; other runs' files
// are never touched. Also done at exit by the process that made the folder.
void CleanTempFiles();
