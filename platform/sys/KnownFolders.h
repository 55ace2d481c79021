#pragma once

#include <string>

// The folders the program keeps its files in, as UTF-8 paths without a
// trailing '/'. Each is looked up again at every call, so a test may change
// the environment in between.
namespace platform
{

// $HOME, else the password database's home folder, else "/".
std::string GetHomeFolder();
// The user's application-data folder: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config.
std::string GetApplicationDataFolder();
// The folder of the suite's settings: "Quorin" inside the application-data folder.
std::string GetSettingsFolder();
// The user's documents: $XDG_DOCUMENTS_DIR, else XDG_DOCUMENTS_DIR of
// user-dirs.dirs in the application-data folder, when it names an existing
// folder; else the home folder.
std::string GetDocumentsFolder();

// The running program's file, empty when the system does not say.
std::string GetExecutablePath();
// The folder of the running program (or of the override below).
std::string GetProgramFolder();
// The data files installed beside the program: "data" in the program folder.
std::string GetProgramDataFolder();
// The only folder dynamic libraries are loaded from: "Modules" in the program folder.
std::string GetModulesFolder();

// Makes another folder the program folder (tests, or a program started from
// its build tree); an empty path goes back to the executable's folder.
void SetProgramFolder(const std::string& folder);

} // namespace platform
