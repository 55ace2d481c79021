/*
 * Passes the screen language on to the companion modules by writing it under the Ressources key of
 * each one's ini file. PropagateLanguageToModules walks a fixed table, finds each module's ini
 * file, builds the expected value and writes only where the stored one differs. One module's value
 * goes into a per-user copy, which RefreshUserCopy first brings up to date from the installed
 * file. Modules whose file is not found are skipped.
 */
#include "analysis/shell/app/ModuleLanguages.h"

#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/Languages.h"

#include <filesystem>

namespace quorin
{

namespace
{

struct ModuleLanguage
{
    const char* module;
    const char* prefix; // the value is prefix + code + suffix
    const char* suffix;
};

// With a code of "EN", for example, the QvnPrSc entry would give "QvnPrScEN.txt" and the Compte
// entry "CompteEN".
constexpr ModuleLanguage Modules[] = {
    {"Dividiz2Uzav", "", ""}, {"Quessor", "", ""},  {"Palvent", "", ""},       {"Dunmire", "", ""},
    {"Orbast", "", ""},       {"Kestrum", "", ""},  {"Velquin", "", ""},       {"Mirrowe", "", ""},
    {"QvnPrSc", "QvnPrSc", ".txt"}, {"QvnList", "QvnList", ""}, {"Compte", "Compte", ""},
    {"QvnTrad", "QvnTrad", ""}, {"QvnMerge", "QvnMerge", ""}, {"QvnRPT", "QvnRPT", ""}, {"QvnCarto", "QvnCarto", ""},
};

} // namespace

int FindModuleIni(const std::string& module, std::string* path)
{
    return FindProgramFile(module, "ini", path, false);
}

// The user's copy of the installed file, replaced when missing or older than it.
std::string RefreshUserCopy(const std::string& installed, const std::string& name)
{
    namespace fs = std::filesystem;
    const std::string user = Paths().appDataFolder + "/" + name;
    std::error_code error;
    // The search finds the user's copy first: the installed one is then the program folder's.
    std::string source = installed;
    // With the error code, a user's copy that does not exist yet makes this false instead of
    // throwing, and the installed path stays the source.
    if (fs::equivalent(installed, user, error))
        source = Paths().programFolder + "/" + name;
    if (!fs::exists(source, error))
        return user;
    const bool missing = !fs::exists(user, error);
    // Missing is tested first, so the times are compared only when there is a copy to compare.
    // Equal times keep the copy.
    if (missing || fs::last_write_time(user, error) < fs::last_write_time(source, error))
    {
        if (IsDebugMode())
            (void)DebugMessage("recopie du point ini");
        fs::copy_file(source, user, fs::copy_options::overwrite_existing, error);
    }
    return user;
}

void PropagateLanguageToModules()
{
    const std::string code = GetLanguageCode(Languages().screenLanguage);
    const ProgramFileScan scan; // fifteen searches over the same folders
    for (const ModuleLanguage& entry : Modules)
    {
        std::string path;
        if (FindModuleIni(entry.module, &path) != 1)
            continue;
        if (std::string(entry.module) == "QvnRPT")
            path = RefreshUserCopy(path, "QvnRPT.ini");
        const std::string expected = entry.prefix + code + entry.suffix;
        if (ReadProfileString("Langue", "Ressources", "", path) != expected)
            (void)WriteProfileString("Langue", "Ressources", expected.c_str(), path);
    }
}

} // namespace quorin
