#pragma once

#include "platform/sys/RegistryKey.h"

#include <string>
#include <vector>

// Companion files and programs of the analysis program, and the few system
// settings it reads. Programs are started with an argument vector, never
// through a shell; libraries are never looked up here (they load from the
// Modules folder only, platform/sys/DynamicLibrary.h).
namespace quorin
{

// The companion sub-folders searched under the program folder, in order.
inline constexpr const char* CompanionFolders[] = {"Fichiers", "Modules", "Modules/QvnTools", "Talvek",
                                                   "Talvek/Modules", "Documentation", "Manuels", "Serveur", "OEM"};

// The screen language code used in the search (FR until the texts set it).
std::string& ScreenLanguageCode();

// 1 with the path of the companion file name.extension: the [FICHIERS] value
// of the name when it names a file, else the settings folder, the program
// folder, its parent and the companion folders. When nothing is found and
// asking is allowed (or the locate keys are held), the user is asked.
int FindProgramFile(const std::string& name, const std::string& extension, std::string* path, bool ask);
// While one lives on this thread, the searches of FindProgramFile read each
// folder once and look the names up in what was read (without regard to
// case), instead of asking the system for every missing candidate. For a run
// of searches where no file appears meanwhile (the start-up's modules).
class ProgramFileScan
{
public:
    ProgramFileScan();
    ~ProgramFileScan();
    ProgramFileScan(const ProgramFileScan&) = delete;
    ProgramFileScan& operator=(const ProgramFileScan&) = delete;

private:
    bool owner = false;
};
// The name itself, then in the dictionaries folder, the current folder and the
// open survey's folder.
int FindFileInKnownFolders(const std::string& name, std::string* path);

// The process id of the last program StartProgram started.
int LastStartedProcessId();
// Starts the program with the arguments as they are (each one element); the
// process id, or -1 after showing why it failed.
int StartProgram(const std::string& program, const std::vector<std::string>& arguments);
// The command line as it would be shown or traced: each part holding a blank
// in double quotes unless it holds one already; an empty argument list is one space.
std::string DescribeCommandLine(const std::string& program, const std::string& arguments);
// Blocks until the process ends: its exit code, or -1.
int WaitForProgram(int processId);
// Splits a command line at blanks (double quotes group) and starts it without
// a shell; the process id or -1.
int RunCommandLine(const std::string& commandLine);
// Opens a page or a file with the desktop's opener; a message when it cannot.
void OpenInBrowser(const std::string& page);
// The first address of a text as it stands there: from the first "http://"
// or "https://" (isAddress true), else from the first "www.", up to a blank,
// tab, line end or the end of the text. False when there is none, or only
// the bare prefix.
bool FindLinkInText(const std::string& text, std::string* found, bool* isAddress);
// 1 with the link FindLinkInText finds; 1 without a link when the text holds
// ".htm"; else 0.
int FindUrlInText(const std::string& text, std::string* link);
// 1 with the program that opens files of that extension.
int HasProgramForExtension(const std::string& extension, std::string* program);

// Registry and shell folders.
int ReadRegistryString(platform::RegistryRoot root, const std::string& subKey, const std::string& valueName, std::string* text);
// "AppData": the settings folder; "Personal": the documents; else the program folder (0).
int GetShellFolder(const std::string& name, std::string* folder);
int RegisterQueAssociation();
int IsVersion51();
int IsVersion60Enabled();
// The version text of a file and its number: this program's own version for
// its own file; other files carry none (empty text, 0).
void ReadFileVersion(const std::string& path, std::string* text, int* number);
// "6.0.0.12" 60012, "5.1" 5100, "12.3.4" 1234.
int VersionTextToNumber(const std::string& text);

// Copies.
int CopyWithExtension(const std::string& source, const std::string& target, const std::string& extension);
int CreateFolder(const std::string& path);
// Copies the files a study names (and its "Images" folder) beside a survey saved under another name.
void CopyStudyFiles(const std::string& sourceQuestionnaire, const std::string& targetQuestionnaire);
// Copies every file of the folder (and, with recurse, its sub-folders whose
// name does not begin with '.'), overwriting; symbolic links are not followed.
void CopyFolderTree(const std::string& source, const std::string& target, bool recurse);

} // namespace quorin
