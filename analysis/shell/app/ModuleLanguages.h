#pragma once

#include <string>

// The screen language handed to the in-house modules and companion programs
// through their ini files ([Langue] Ressources).
namespace quorin
{

// The module's ini file (its name with the extension "ini"), found without asking: 1 when found.
int FindModuleIni(const std::string& module, std::string* path);
// Writes each installed module's expected value where it differs; the
// QvnRPT value goes into the user's copy, refreshed from the installed one when that is newer.
void PropagateLanguageToModules();
// The user's copy (in the settings folder, under that name) of an installed
// file, replaced by it when missing or older: its path.
std::string RefreshUserCopy(const std::string& installed, const std::string& name);

} // namespace quorin
