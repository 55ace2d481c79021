/*
 * Finds companion files on disk, starts programs and opens documents, reads or writes a few system
 * settings, and copies survey files and folders. FindProgramFile leads the search: first the
 * stored path, then the folders of SearchRoots through SearchCompanion, then the user through
 * AskForCompanion. While a ProgramFileScan lives, folder listings kept for its thread stand in for
 * most disk probes. RunCommandLine splits its text and hands the parts to StartProgram, whose
 * process id LastStartedProcessId gives back. The language code, that id and the Quorin60 switch
 * are function statics shared by the whole process.
 */
#include "analysis/shell/system/Companions.h"

#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/util/FileNames.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/TextEditing.h"

#include "core/Service.h"
#include "core/ProgramVersion.h"
#include "core/io/File.h"
#include "core/io/FileSystem.h"
#include "core/text/String.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/Process.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorin
{

namespace
{

// The registry stand-in has no unnamed value: a key's default value is kept
// under "@", the name registry exports give it.
constexpr const char* DefaultValueName = "@";

std::string ValueName(const std::string& name) { return name.empty() ? DefaultValueName : name; }

// Written by StartProgram after a successful start, so a failed start keeps the id of the program
// before it; 0 until the first one.
int& StartedProcessId()
{
    static int id = 0;
    return id;
}

std::string Parent(const std::string& folder)
{
    // Closing slashes go first, so that StripFileName takes off the last folder's name and not an
    // empty one; the root stays "/".
    std::string parent = folder;
    while (parent.size() > 1 && parent.back() == '/')
        parent.pop_back();
    StripFileName(parent);
    return parent.empty() ? std::string("/") : parent;
}

std::string WithExtension(std::string path, const std::string& extension)
{
    StripExtension(path);
    return path + "." + extension;
}

// The order is the priority, since SearchCompanion stops at the first hit. Within a companion
// folder the language's own sub-folder precedes the folder itself: with code FR, "Modules/FR"
// comes before "Modules".
std::vector<std::string> SearchRoots()
{
    const ShellPaths& paths = Paths();
    std::vector<std::string> roots = {paths.appDataFolder, paths.programFolder, Parent(paths.programFolder),
                                      paths.programFolder};
    for (const char* sub : CompanionFolders)
    {
        const std::string folder = JoinPath(paths.programFolder, sub);
        roots.push_back(JoinPath(folder, ScreenLanguageCode()));
        roots.push_back(folder);
    }
    return roots;
}

// The folders read by the ProgramFileScan of this thread: by the folder's
// program text, its entries by their lower-case names (real name, is a folder).
struct CompanionListing
{
    // When two names differ only in ASCII case, the first one read from the disk holds the entry.
    std::map<std::string, std::pair<std::string, bool>> entries;
};
// Null outside a scan, which sends the search to the disk; the outermost ProgramFileScan of the
// thread owns the map.
thread_local std::map<std::string, CompanionListing>* companionScan = nullptr;

// Changes A to Z and leaves other bytes alone, whatever the locale, so stored and searched names
// fold alike.
std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Gate to the listings: their keys are the names as the disk gives them, while a searched name is
// program text, and bytes from 0x80 up may be encoded differently in the two.
bool IsAsciiText(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Needs a living scan, as companionScan is used unchecked. The reference stays good while further
// folders are added, because a std::map does not move its elements.
const CompanionListing& ListCompanionFolder(const std::string& folder)
{
    auto [at, added] = companionScan->try_emplace(folder);
    // A folder that could not be opened keeps an empty listing, so an absent folder is tried once
    // per scan.
    if (!added)
        return at->second;
    const std::string native = ToNativePath(String(folder.c_str()));
    if (DIR* dir = opendir(native.c_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            struct stat info{};
            // Some file systems report no type, and a link reports itself and not its target; stat
            // settles both, so a link to a folder counts as a folder.
            const bool known = entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK;
            const bool isFolder = known ? entry->d_type == DT_DIR
                                        : stat((native + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            (void)at->second.entries.try_emplace(LowerAscii(name), name, isFolder);
        }
        closedir(dir);
    }
    return at->second;
}

// The candidate folder/name through the listings: the real path, or "" when absent.
std::string FindInCompanionListings(const std::string& folder, const std::string& subfolder, const std::string& name)
{
    // The sub-folder must be listed as a folder and the name as something else. The result has the
    // spelling of the disk: "langues.txt" can come back as "Langues.TXT", which a case-sensitive
    // file system needs to open it.
    std::string where = folder;
    if (!subfolder.empty())
    {
        const auto& entries = ListCompanionFolder(folder).entries;
        const auto found = entries.find(LowerAscii(subfolder));
        if (found == entries.end() || !found->second.second)
            return "";
        where = JoinPath(folder, found->second.first);
    }
    const auto& entries = ListCompanionFolder(where).entries;
    const auto found = entries.find(LowerAscii(name));
    if (found == entries.end() || found->second.second)
        return "";
    return JoinPath(where, found->second.first);
}

// Checks one candidate, by a direct probe or through the listings; *path is written on success
// alone, so a failed candidate leaves the caller's text as it was.
bool CompanionCandidateExists(const std::string& root, const std::string& subfolder, const std::string& name,
                              std::string* path)
{
    if (companionScan == nullptr || !IsAsciiText(subfolder) || !IsAsciiText(name))
    {
        const std::string candidate = subfolder.empty() ? JoinPath(root, name) : JoinPath(JoinPath(root, subfolder), name);
        if (!FileExists(candidate))
            return false;
        *path = candidate;
        return true;
    }
    const std::string found = FindInCompanionListings(root, subfolder, name);
    // The listing may be older than the disk, so a name found there is confirmed before it counts.
    if (found.empty() || !FileExists(found))
        return false;
    *path = found;
    return true;
}

// Tries three forms in one root before going to the next. For key "Langues", extension "txt" and
// code FR these are Langues.txt, Langues/Langues.txt and LanguesFR.txt.
bool SearchCompanion(const std::string& key, const std::string& extension, std::string* path)
{
    const std::string language = ScreenLanguageCode();
    for (const std::string& root : SearchRoots())
    {
        if (root.empty())
            continue;
        if (CompanionCandidateExists(root, "", key + "." + extension, path) ||
            CompanionCandidateExists(root, key, key + "." + extension, path) ||
            CompanionCandidateExists(root, "", key + language + "." + extension, path))
            return true;
    }
    return false;
}

// Tells the user what is missing, then lets them point to the file. Cancelling answers false and
// leaves both *path and the stored setting alone.
bool AskForCompanion(const std::string& key, const std::string& extension, std::string* path)
{
    ShowShellMessage(13251, "Impossible de trouver le fichier '#.#'", {key, extension});
    std::string chosen;
    const std::string title = FillPlaceholders("Indiquer le fichier '#.#'", {key, extension});
    if (!Service<ShellMessages>::Get().ChooseFileToOpen(title, key + "." + extension, "|*." + extension + "|",
                                                        Paths().programFolder, &chosen))
        return false;
    // Stored under the name without extension, so that the next FindProgramFile starts from this
    // path; one entry serves all the extensions of that name.
    WriteIniString("FICHIERS", key.c_str(), chosen.c_str(), QuorinIni());
    *path = chosen;
    return FileExists(chosen) != 0;
}

// For display: a text already holding a double quote is left as it is, since further quotes would
// not pair up.
std::string Quoted(const std::string& text)
{
    if (text.empty())
        return " ";
    if (text.find('"') != std::string::npos || text.find(' ') == std::string::npos)
        return text;
    return "\"" + text + "\"";
}

bool IsExecutableInPath(const char* name, std::string* found)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    // The bound includes the size so that the last folder is handled like the others. For "/a::/b"
    // the starts are 0, 3 and 4, then 7 passes the size 6 and ends the loop; the empty element at
    // 3 is skipped.
    while (from <= folders.size())
    {
        std::size_t end = folders.find(':', from);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = folders.substr(from, end - from) + "/" + name;
        if (end > from && ::access(candidate.c_str(), X_OK) == 0)
        {
            *found = candidate;
            return true;
        }
        from = end + 1;
    }
    return false;
}

// Takes the source first, whereas CopyFileOver takes the target first. A failed copy is not
// reported.
void CopyEntry(const std::string& sourceFile, const std::string& targetFile)
{
    if (CopyFileOver(targetFile, sourceFile))
        ::chmod(NativePath(targetFile).c_str(), 0644); // the copy is writable, whatever the source was
}

} // namespace

// Returned by reference because the language code assigns through it; a new value changes both the
// sub-folders searched and the name suffix from the next search on.
std::string& ScreenLanguageCode()
{
    static std::string code = "FR";
    return code;
}

// Writes *path in every case, with an empty text on failure. The extension is taken off name
// first, so "Langues.txt" and "Langues" search alike.
int FindProgramFile(const std::string& name, const std::string& extension, std::string* path, bool ask)
{
    std::string key = name;
    StripExtension(key);
    std::string found;
    bool exists = false;
    const std::string stored = ReadIniString("FICHIERS", key.c_str(), "", QuorinIni(), 4096);
    if (!stored.empty())
    {
        // The stored path supplies folder and base name, the caller the extension: a stored
        // "Tools/Draw.exe" asked for with "ini" is tried as "Tools/Draw.ini". If that is missing,
        // the normal search follows.
        const std::string candidate = WithExtension(NormalizeStoredPath(stored), extension);
        if (FileExists(candidate))
        {
            found = candidate;
            exists = true;
        }
    }
    if (!exists)
        exists = SearchCompanion(key, extension, &found);
    // Find may give no message service, in which case no locate key counts as held.
    ShellMessages* ui = Service<ShellMessages>::Find();
    const bool locate = ui != nullptr && ui->IsLocateKeyHeld();
    // Held locate keys ask even when the file was found, and the answer then replaces the search
    // result: cancelling gives 0 and an empty path.
    if ((!exists && ask) || locate)
    {
        std::string chosen;
        const int result = AskForCompanion(key, extension, &chosen) ? 1 : 0;
        *path = result ? chosen : std::string();
        return result;
    }
    *path = exists ? found : std::string();
    return exists ? 1 : 0;
}

// Scans may nest on a thread: an inner one finds the map in place, stays without ownership and
// shares the listings already read.
ProgramFileScan::ProgramFileScan()
{
    if (companionScan != nullptr)
        return; // the outer scan serves this one
    companionScan = new std::map<std::string, CompanionListing>();
    owner = true;
}

// The owner must end last and on the thread that made it, because companionScan is per thread;
// searches after it probe the disk again.
ProgramFileScan::~ProgramFileScan()
{
    if (!owner)
        return;
    delete companionScan;
    companionScan = nullptr;
}

// A full path is tried as it stands and nowhere else. The first existing candidate wins; when none
// exists, *path is left unchanged.
int FindFileInKnownFolders(const std::string& name, std::string* path)
{
    const std::string normalized = NormalizeStoredPath(name);
    std::vector<std::string> candidates = {normalized};
    if (!IsFullPath(normalized))
    {
        const Settings& s = CurrentSettings();
        candidates.push_back(JoinPath(s.dictionariesFolder, normalized));
        candidates.push_back(JoinPath(s.currentFolder, normalized));
        if (!s.openSurveyPath.empty())
        {
            std::string folder = NormalizeStoredPath(s.openSurveyPath);
            StripFileName(folder);
            candidates.push_back(JoinPath(folder, normalized));
        }
    }
    for (const std::string& candidate : candidates)
    {
        if (FileExists(candidate))
        {
            *path = candidate;
            return 1;
        }
    }
    return 0;
}

int LastStartedProcessId() { return StartedProcessId(); }

// The whole argument text is treated as one part. An empty one gives the program followed by two
// spaces: the separator and the space Quoted returns.
std::string DescribeCommandLine(const std::string& program, const std::string& arguments)
{
    return Quoted(program) + " " + Quoted(arguments);
}

int StartProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    // A companion that was not found leaves no program: said in the program's own words.
    if (program.empty())
    {
        ShowShellMessage(0, "Le programme \xE0 lancer n'a pas \xE9t\xE9 trouv\xE9.", {});
        return -1;
    }
    // The program path is converted to its native form, but the arguments pass unconverted, so a
    // caller passing file names converts them first.
    std::vector<std::string> argv = {NativePath(program)};
    for (const std::string& argument : arguments)
        argv.push_back(argument);
    platform::ProcessOptions options;
    // A bare name such as "xdg-open" is looked up in the search path; a name with a slash or
    // backslash is taken as a location.
    options.searchPath = program.find('/') == std::string::npos && program.find('\\') == std::string::npos;
    std::string error;
    const int id = platform::StartProcess(argv, options, &error);
    if (id < 0)
    {
        ShowShellMessage(0, "#", {error});
        return -1;
    }
    // A Linux program has no "ready for input" state to wait for: the start succeeded.
    StartedProcessId() = id;
    return id;
}

int WaitForProgram(int processId) { return platform::WaitProcess(processId); }

// A double quote switches grouping on or off and is dropped, even inside a word; a backslash has
// no special meaning. The text: tool "a b" "" gives three parts: tool, a b and an empty one. An
// unclosed quote runs to the end.
int RunCommandLine(const std::string& commandLine)
{
    std::vector<std::string> parts;
    std::string part;
    bool quoted = false;
    bool inPart = false;
    for (char c : commandLine)
    {
        if (c == '"')
        {
            quoted = !quoted;
            // Marks a part as begun even if no character follows, which is how "" survives as an
            // empty argument.
            inPart = true;
        }
        else if ((c == ' ' || c == '\t') && !quoted)
        {
            // A run of blanks closes one part at most, so extra blanks make no empty arguments.
            if (inPart)
                parts.push_back(part);
            part.clear();
            inPart = false;
        }
        else
        {
            part += c;
            inPart = true;
        }
    }
    if (inPart)
        parts.push_back(part);
    // A blank line answers -1 without a message, unlike the failures StartProgram shows.
    if (parts.empty())
        return -1;
    const std::string program = parts.front();
    parts.erase(parts.begin());
    return StartProgram(program, parts);
}

void OpenInBrowser(const std::string& page)
{
    // rfind from position 0 tests the start alone. Such an address goes out untouched; anything
    // else is taken as a file and converted to a native path.
    const bool isAddress = page.rfind("http://", 0) == 0 || page.rfind("https://", 0) == 0;
    const std::string target = isAddress ? page : NativePath(page);
    if (platform::OpenDocument(target) != platform::OpenResult::Opened)
        ShowShellMessage(13044, "Impossible de lancer le butineur Internet", {});
}

bool FindLinkInText(const std::string& text, std::string* found, bool* isAddress)
{
    // npos is the largest value, so min gives the earlier prefix when both occur and the one
    // present when the other is missing.
    std::size_t at = std::min(text.find("http://"), text.find("https://"));
    *isAddress = at != std::string::npos;
    if (!*isAddress)
        at = text.find("www.");
    if (at == std::string::npos)
        return false;
    const std::size_t end = text.find_first_of(" \t\r\n", at);
    std::string link = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // A bare prefix is refused, but *isAddress has been set by then; callers look at it after a
    // true answer. *found is not written here.
    if (link == "http://" || link == "https://" || link == "www.")
        return false;
    *found = std::move(link);
    return true;
}

// With a mere ".htm" the answer is 1 while *link stays as the caller passed it, so 1 alone does
// not mean that a link was written.
int FindUrlInText(const std::string& text, std::string* link)
{
    bool isAddress = false;
    if (FindLinkInText(text, link, &isAddress))
        return 1;
    return text.find(".htm") != std::string::npos ? 1 : 0;
}

int HasProgramForExtension(const std::string&, std::string* program)
{
    // Every kind of document goes to the desktop's opener.
    return IsExecutableInPath("xdg-open", program) ? 1 : 0;
}

int ReadRegistryString(platform::RegistryRoot root, const std::string& subKey, const std::string& valueName,
                       std::string* text)
{
    // Leading separators are dropped, so that "\Quorin" and "Quorin" open the same key.
    std::size_t skip = 0;
    while (skip < subKey.size() && (subKey[skip] == '/' || subKey[skip] == '\\'))
        skip++;
    platform::RegistryKey key;
    if (!key.Open(root, subKey.substr(skip)))
        return 0;
    std::string value;
    std::uint32_t number = 0;
    // A value of another kind counts as absent. In that case, as when the key does not open, *text
    // is untouched.
    if (key.ReadValue(ValueName(valueName), &value, &number) != platform::RegistryKind::String)
        return 0;
    if (value.size() > platform::RegistryKey::StringCapacity)
        value.resize(platform::RegistryKey::StringCapacity);
    *text = value;
    return 1;
}

// An unknown name still fills *folder with the program folder; the 0 tells the caller that it is a
// fallback.
int GetShellFolder(const std::string& name, std::string* folder)
{
    if (String(name.c_str()).Compare("AppData", false) == 0)
    {
        *folder = FromNativePath(platform::GetSettingsFolder().c_str()).GetText();
        return 1;
    }
    if (String(name.c_str()).Compare("Personal", false) == 0)
    {
        *folder = FromNativePath(platform::GetDocumentsFolder().c_str()).GetText();
        return 1;
    }
    *folder = Paths().programFolder;
    return 0;
}

int RegisterQueAssociation()
{
    platform::RegistryKey extension;
    platform::RegistryKey command;
    const std::string program = "\"" + platform::GetExecutablePath() + "\" %1";
    // Two keys work together: ".que" names the class "Quorin", and that class holds the command to
    // run. The chain stops at the first failure, and what was written before it stays.
    const bool ok = extension.Create(platform::RegistryRoot::ClassesRoot, ".que") && extension.WriteString(DefaultValueName, "Quorin")
                    && command.Create(platform::RegistryRoot::ClassesRoot, "Quorin\\Shell\\Open\\Command")
                    && command.WriteString(DefaultValueName, program);
    return ok ? 1 : 0;
}

int IsVersion51() { return 1; }

int IsVersion60Enabled()
{
    // Read once per process; a changed setting counts from the next start.
    static const int enabled = [] {
        const std::string value = ReadIniString("quorin", "Quorin60", "0", QuorinIni());
        return String(value.c_str()).Compare("0", false) != 0 ? 1 : 0;
    }();
    return enabled;
}

// Drops the dots, then pads with zeros to at least four digits: "5.1" becomes 51, 510, then 5100.
// Numbers with different counts of parts therefore do not compare in version order.
int VersionTextToNumber(const std::string& text)
{
    std::string digits = text;
    RemoveChars(digits, ".");
    double value = ParseNumberText(digits.c_str());
    // An empty text can come back as 32767 and is turned into 0; the digits test keeps a real
    // "3.27.67", which also reads as 32767.
    if (value == 32767.0 && digits.empty())
        value = 0;
    // Zero is left out, as multiplying it would never reach 1000.
    while (value != 0 && value < 1000)
        value *= 10;
    return static_cast<int>(value);
}

void ReadFileVersion(const std::string& path, std::string* text, int* number)
{
    std::string version;
    const std::string own = FromNativePath(platform::GetExecutablePath().c_str()).GetText();
    if (!path.empty() && NativePath(path) == NativePath(own))
        version = ProgramVersionText;
    // Taken before the Quorin60 text replaces the version below, so the number still describes the
    // file. Either output pointer may be null.
    if (number != nullptr)
        *number = version.empty() ? 0 : VersionTextToNumber(version);
    if (IsVersion60Enabled())
        version = "v6-v6-v6-v6";
    if (text != nullptr)
        *text = version;
}

int CopyWithExtension(const std::string& source, const std::string& target, const std::string& extension)
{
    const std::string from = WithExtension(source, extension);
    if (!FileExists(from))
        return 0;
    return CopyFileOver(WithExtension(target, extension), from);
}

// Answers 1 whether or not the folder could be made, so the result is no proof that it exists.
int CreateFolder(const std::string& path)
{
    (void)File(String(path.c_str())).CreateDirectories();
    return 1;
}

// Reads the ".hyp" study beside the source survey and copies the files whose names occur in its
// text. Without a readable study nothing is copied.
void CopyStudyFiles(const std::string& sourceQuestionnaire, const std::string& targetQuestionnaire)
{
    const std::string study = WithExtension(sourceQuestionnaire, "hyp");
    const int length = GetFileLength(study);
    if (length < 0)
        return;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    if (!ReadWholeFile(study, text.data()))
        return;
    // Cuts the extra byte off again, so that the name search sees the file's length and no more.
    text.resize(static_cast<std::size_t>(length));
    std::string sourceFolder = NormalizeStoredPath(sourceQuestionnaire);
    std::string targetFolder = NormalizeStoredPath(targetQuestionnaire);
    StripFileName(sourceFolder);
    StripFileName(targetFolder);
    auto copyNamed = [&](const std::string& from, const std::string& to, bool skipStudyFiles) {
        const Strings files = File(String(from.c_str())).ListFiles(false);
        for (int i = 0; i < files.GetCount(); i++)
        {
            std::string file = files.GetAt(i).GetText();
            std::string name = file;
            StripFolder(name);
            const int kind = GetFileKind(name);
            const bool isStudyFile = String(GetExtension(name).c_str()).Compare("hyp", false) == 0;
            // A name counts as used when it stands anywhere in the study's text, in the same case.
            // Study files are left out of the survey's own folder but not out of "Images".
            if (kind == 0 || (skipStudyFiles && isStudyFile) || text.find(name) == std::string::npos)
                continue;
            // Made here and not before the loop, so that a study without images leaves no empty
            // "Images" folder.
            CreateFolder(to);
            const std::string copy = JoinPath(to, name);
            // For a survey saved in the same folder, source and copy are one file, which must not
            // be copied over itself.
            if (NativePath(copy) != NativePath(file))
                CopyEntry(file, copy);
        }
    };
    copyNamed(sourceFolder, targetFolder, true);
    copyNamed(JoinPath(sourceFolder, "Images"), JoinPath(targetFolder, "Images"), false);
}

void CopyFolderTree(const std::string& source, const std::string& target, bool recurse)
{
    const std::string native = NativePath(source);
    DIR* dir = ::opendir(native.c_str());
    if (dir == nullptr)
        return;
    // The whole folder is read and closed before anything is written: a target newly made inside
    // the source is then not among its own entries, and deep trees do not keep a handle open per
    // level.
    std::vector<std::pair<std::string, bool>> entries;
    while (dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info{};
        if (::lstat((native + "/" + name).c_str(), &info) != 0 || S_ISLNK(info.st_mode))
            continue; // links are not followed: a link to a parent would never end
        // Pipes, sockets and devices are left out; opening one to copy it could block.
        if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))
            entries.emplace_back(FromNativePath(name.c_str()).GetText(), S_ISDIR(info.st_mode));
    }
    ::closedir(dir);
    CreateFolder(target);
    // A leading dot holds back folders but not files: ".config" as a file is copied, as a folder
    // it is not.
    for (const auto& [name, isFolder] : entries)
    {
        if (!isFolder)
            CopyEntry(JoinPath(source, name), JoinPath(target, name));
        else if (recurse && name[0] != '.')
            CopyFolderTree(JoinPath(source, name), JoinPath(target, name), true);
    }
}

} // namespace quorin
