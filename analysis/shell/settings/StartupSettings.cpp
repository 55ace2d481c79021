#include "analysis/shell/settings/StartupSettings.h"

#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/util/FileNames.h"
#include "analysis/shell/util/FileUtilities.h"

#include "core/io/File.h"
#include "core/io/FileSystem.h"
#include "platform/sys/KnownFolders.h"
#include "ui/sys/SettingsFiles.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorin
{

namespace
{

// The history entries a refresh carries over at most.
constexpr int MaximumCarriedHistory = 250;

double ModificationTime(const std::string& path)
{
    double value = 0;
    return GetFileDateText(path, nullptr, &value) ? value : 0;
}

struct CarriedLists
{
    std::vector<std::string> recent; // FIC1 to FIC6, empty ones kept in place
    std::vector<std::string> history;
};

CarriedLists ReadLists(const std::string& path)
{
    CarriedLists lists;
    for (int n = 1; n <= MaximumRecentFiles; n++)
        lists.recent.push_back(ReadIniString("FICHIERS", ("FIC" + std::to_string(n)).c_str(), "", path, 4096));
    // The whole history, from its first entry.
    for (int n = 1; n <= MaximumCarriedHistory; n++)
    {
        std::string entry = ReadIniString("HISTORIQUE", ("FICHISTORIQUE" + std::to_string(n)).c_str(), "", path, 4096);
        if (entry.empty())
            break;
        lists.history.push_back(entry);
    }
    return lists;
}

void WriteLists(const CarriedLists& lists, const std::string& path)
{
    for (std::size_t i = 0; i < lists.recent.size(); i++)
        if (!lists.recent[i].empty())
            WriteIniString("FICHIERS", ("FIC" + std::to_string(i + 1)).c_str(), lists.recent[i].c_str(), path);
    for (std::size_t i = 0; i < lists.history.size(); i++)
        WriteIniString("HISTORIQUE", ("FICHISTORIQUE" + std::to_string(i + 1)).c_str(), lists.history[i].c_str(),
                       path);
}

bool FolderIsWritable(const std::string& filePath)
{
    std::string folder = filePath;
    StripFileName(folder);
    return ::access(NativePath(folder).c_str(), W_OK) == 0;
}

// The Talvek.ini the main program reads itself, so both programs see one file;
// when that lies in a folder this user cannot write, the settings-folder copy
// (which the main program then reads, once it exists).
std::string LocateTalvekIni(const std::string& appDataFolder)
{
    std::string located = LocateSettingsFile("Talvek.ini").GetText();
    if (!FolderIsWritable(located))
        located = JoinPath(appDataFolder, "Talvek.ini");
    return located;
}

} // namespace

void SelectSettingsFiles(bool migrationAllowed)
{
    ShellPaths& paths = Paths();
    paths.programFolder = FromNativePath(platform::GetProgramFolder().c_str()).GetText();
    paths.appDataFolder = FromNativePath(platform::GetSettingsFolder().c_str()).GetText();
    const std::string installed = JoinPath(paths.programFolder, "Quorin.ini");
    const std::string user = JoinPath(paths.appDataFolder, "Quorin.ini");

    const double installedTime = ModificationTime(installed);
    const double userTime = ModificationTime(user);
    if (migrationAllowed && FileExists(installed) && (!FileExists(user) || userTime < installedTime))
    {
        (void)File(String(paths.appDataFolder.c_str())).CreateDirectories();
        const CarriedLists lists = ReadLists(user);
        // A failed copy leaves the user's file as it was. The copy may hold
        // passwords: only its owner reads it, as the ini engine's own writes.
        if (CopyFileOver(user, installed))
            ::chmod(NativePath(user).c_str(), 0600);
        (void)DebugMessage("recopie du point ini");
        WriteLists(lists, user);
    }
    paths.quorinIniPath = FileExists(user) ? user : installed;
    paths.talvekIniPath = LocateTalvekIni(paths.appDataFolder);
}

} // namespace quorin
