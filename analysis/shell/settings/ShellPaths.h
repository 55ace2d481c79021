#pragma once

#include <string>

// The folders and settings files of the analysis program, decided once at
// start-up (SelectSettingsFiles) and read by every setting access.
namespace quorin
{

struct ShellPaths
{
    std::string programFolder; // the program's folder, where its installed files are
    std::string appDataFolder; // the user's settings folder (~/.config/Quorin)
    std::string quorinIniPath; // the Quorin.ini in use
    std::string talvekIniPath; // the main program's Talvek.ini, the one it reads itself
};

ShellPaths& Paths();

// The program's own settings file in use.
inline const std::string& QuorinIni() { return Paths().quorinIniPath; }

} // namespace quorin
