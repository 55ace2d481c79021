/*
 * Takes paths of both Windows and Linux form apart, joins them again, and runs the file and folder
 * operations on the paths that result. The text work rests on two steps: SplitPath cuts a path
 * into root, directories and name, and Build puts such parts together with the path's own
 * separator, so GetDirectory, MakeAbsolute, MakeRelative and AbbreviatePath differ mainly in what
 * they do to the parts in between. The disk work turns the path into its native form first and
 * then makes system calls, while contents are copied through FileHandle so that its locks hold.
 * Listing goes through one sorted directory reader and calls itself for subfolders. Apart from the
 * objects themselves, the state shared here is an atomic counter for unique names.
 */
#include "core/io/File.h"

#include "core/io/FileHandle.h"
#include "core/io/FileSystem.h"
#include "core/io/IoSettings.h"
#include "core/time/Clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr char DefaultSeparator = '/';

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Atomic because threads may ask for names at once. Relaxed order is enough, since the callers
// need different values and no ordering of other memory.
std::atomic<unsigned> uniqueNameCounter{0};

// Names of one directory, sorted, without "." and "..".
struct DirectoryEntry
{
    std::string name;
    bool isDirectory;
    bool isRealDirectory; // a directory and not a link to one
};

// A folder that cannot be opened gives an empty list, so callers cannot tell it from an empty
// folder.
std::vector<DirectoryEntry> ReadDirectory(const std::string& folder)
{
    std::vector<DirectoryEntry> entries;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return entries;
    // Keeps a single '/' before the name: "/" gives "/a" and "/x" gives "/x/a". With no folder the
    // bare name is tested, relative to the current directory.
    std::string prefix = folder.empty() ? "" : (folder.back() == '/' ? folder : folder + "/");
    while (dirent* entry = readdir(dir))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        std::string full = prefix + entry->d_name;
        struct stat info;
        struct stat linkInfo;
        // stat follows links and lstat does not, so a link to a folder gets isDirectory true and
        // isRealDirectory false. A link to nothing fails stat and is therefore listed as a file.
        bool isDirectory = stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        bool isReal = isDirectory && lstat(full.c_str(), &linkInfo) == 0 && S_ISDIR(linkInfo.st_mode);
        entries.push_back({entry->d_name, isDirectory, isReal});
    }
    closedir(dir);
    // readdir promises no order. Names are compared byte by byte, so "B" comes before "a".
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

bool MatchesPattern(const std::string& pattern, const std::string& name)
{
    // "*.*" has its Windows meaning here, every name. fnmatch would demand a dot and leave out
    // "README".
    if (pattern == "*.*" || pattern == "*")
        return true;
    return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// Links are followed, and anything but a directory counts, pipes and devices included. info holds
// the stat result whenever this returns true.
bool IsNotADirectory(const std::string& native, struct stat& info)
{
    return stat(native.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Copies every byte of source into target through the locking handles.
bool CopyContents(const File& source, const String& target)
{
    FileHandle in;
    if (!in.OpenRead(source, 1))
        return false;
    // The source is opened before the target is created, so an unreadable source returns with the
    // target untouched. A later failure can leave part of a copy, which is why Move unlinks its
    // staging file.
    FileHandle out;
    if (!out.Create(target, 1))
        return false;
    int block = GetWriteBufferSize();
    std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(block)]);
    for (;;)
    {
        int n = in.Read(buffer.get(), block);
        // Tested before the end-of-file check, so that a read error is not taken for the end and a
        // cut copy reported as complete.
        if (in.HasFailed())
            return false;
        if (n == 0)
            break;
        if (out.Write(buffer.get(), n) != n)
            return false;
    }
    // The bytes must be on the disk before success is reported, because Move removes the source on
    // the strength of it.
    return !out.HasFailed() && fsync(out.GetDescriptor()) == 0;
}

String DecimalText(long long n)
{
    // The longest long long has 20 characters with its sign, so 32 bytes are enough.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", n);
    return String(buffer);
}
}

// The separator is not read from the text: "C:\a" built without one still gets '/', and joining
// its parts gives "C:/a". Copying a File takes over the separator of the other.
File::File() : separator(DefaultSeparator) {}
File::File(const char* text) : String(text), separator(DefaultSeparator) {}
File::File(const String& text) : String(text), separator(DefaultSeparator) {}
File::File(const File& other) : String(other), separator(other.separator) {}
File::File(const char* text, char separator) : String(text), separator(separator) {}
File::File(const String& text, char separator) : String(text), separator(separator) {}

File& File::operator=(const File& other)
{
    Assign(other);
    return *this;
}

// Replaces the text and keeps this path's separator, unlike assignment from a File, which replaces
// both.
File& File::operator=(const String& other)
{
    String::Assign(other);
    return *this;
}

File& File::operator=(const char* text)
{
    AssignText(text);
    return *this;
}

void File::Assign(const File& other)
{
    String::Assign(other);
    separator = other.separator;
}

// "C:\a\b.que" gives root "C:", directories "a" and name "b.que"; "\\server\share\x" gives
// "\\server", "share" and "x". The outs are cleared first, so an early return leaves empty parts
// and not old ones.
void File::SplitPath(String* root, Strings* directories, String* name) const
{
    if (root)
        root->Clear();
    if (directories)
        directories->RemoveAll();
    if (name)
        name->Clear();
    const char* t = GetText();
    int n = GetLength();
    int start = 0;
    if (n >= 2 && IsSeparator(t[0]) && IsSeparator(t[1]))
    {
        int next = -1;
        for (int i = 2; i < n && next < 0; i++)
        {
            if (IsSeparator(t[i]))
                next = i;
        }
        // A network root needs a separator after the server name; without one all three parts stay
        // empty.
        if (next < 0)
            return;
        if (root)
            *root = Left(next);
        start = next + 1;
    }
    else if (n >= 1 && t[0] == '/')
    {
        if (root)
            *root = "/";
        start = 1;
    }
    else
    {
        // The root ends at the first ':' and the character after it is taken as the separator,
        // hence colon + 2. Without a colon the path is relative and start stays 0.
        int colon = FindChar(':');
        if (colon >= 0)
        {
            if (root)
                *root = Left(colon + 1);
            start = colon + 2;
        }
    }
    if (start >= n)
        return;
    int componentStart = start;
    for (int i = start; i < n; i++)
    {
        if (!IsSeparator(t[i]))
            continue;
        // Two separators in a row add an empty component, so Build can give them back: "a//b"
        // splits into "a", "" and the name "b". A path ending in a separator has an empty name.
        if (directories)
            directories->AddString(Substring(componentStart, i - componentStart));
        componentStart = i + 1;
    }
    if (name)
        *name = Substring(componentStart, n - componentStart);
}

// Joins parts from index from on, without a trailing separator. Root "C:" and part "a" give "C:/a"
// with '/', while root "/" gives "/a" because needSeparator starts false.
String File::Build(const String& root, const Strings& parts, int from) const
{
    String out = root;
    // The Linux root is a separator already.
    bool needSeparator = !root.IsEmpty() && !(root.GetLength() == 1 && IsSeparator(root[0]));
    for (int i = from; i < parts.GetCount(); i++)
    {
        if (needSeparator)
            out.AppendChar(separator);
        out.AppendString(*parts[i]);
        needSeparator = true;
    }
    return out;
}

String File::GetDrive() const
{
    String root;
    SplitPath(&root, nullptr, nullptr);
    return root;
}

File File::GetDirectory() const
{
    String root;
    Strings directories;
    SplitPath(&root, &directories, nullptr);
    return File(Build(root, directories, 0), separator);
}

File File::GetName() const
{
    String name;
    SplitPath(nullptr, nullptr, &name);
    return File(name, separator);
}

// Only the name is searched, so the dot in "/a.b/c" does not count. A name such as ".profile" is
// all extension, and its name without extension is empty.
String File::GetExtension() const
{
    File name = GetName();
    int dot = name.FindLastChar('.');
    return dot < 0 ? String() : name.MidToEnd(dot + 1);
}

File File::GetNameWithoutExtension() const
{
    File name = GetName();
    int dot = name.FindLastChar('.');
    return dot < 0 ? name : File(name.Left(dot), separator);
}

File File::GetPathWithoutExtension() const
{
    File path = GetDirectory();
    path.Append(GetNameWithoutExtension(), separator);
    return path;
}

// Null counts as "", which asks whether the path has no extension.
bool File::HasExtension(const char* extension) const
{
    return GetExtension().Compare(extension ? extension : "", false) == 0;
}

// Only the end of the path is looked at: a component that itself starts with a separator gives two
// in a row.
void File::Append(const String& component, char newSeparator)
{
    int n = GetLength();
    if (n > 0 && !IsSeparator((*this)[n - 1]))
        AppendChar(newSeparator);
    AppendString(component);
    separator = newSeparator;
}

// Leading ".." components each take one folder off the base, stopping at its root. With base
// "/x/y", "../a/b.que" loses "y" and becomes "/x/a/b.que". An empty path or one with a root comes
// back unchanged, and the result uses this path's separator, not the base's.
File File::MakeAbsolute(const File& base) const
{
    if (IsEmpty() || !GetDrive().IsEmpty())
        return *this;
    Strings directories;
    String name;
    SplitPath(nullptr, &directories, &name);
    String baseRoot;
    Strings baseDirectories;
    String baseName;
    base.SplitPath(&baseRoot, &baseDirectories, &baseName);
    // The base is taken as a folder, so its last component is one more directory. This makes
    // "/x/y" and "/x/y/" act alike.
    if (!baseName.IsEmpty())
        baseDirectories.AddString(baseName);
    int i = 0;
    for (; i < directories.GetCount(); i++)
    {
        const String& part = *directories[i];
        if (part == "..")
        {
            if (baseDirectories.GetCount() > 0)
            {
                // The string is deleted first because its pointer is read from the slot that
                // RemoveAt takes away.
                delete baseDirectories[baseDirectories.GetCount() - 1];
                baseDirectories.RemoveAt(baseDirectories.GetCount() - 1);
            }
        }
        else if (part != ".")
            break;
    }
    Strings parts;
    parts.AppendCopies(baseDirectories);
    for (; i < directories.GetCount(); i++)
    {
        if (*directories[i] != "." && *directories[i] != "..")
            parts.AddString(*directories[i]);
    }
    parts.AddString(name);
    return File(Build(baseRoot, parts, 0), separator);
}

// Drops the leading directories both share, then goes up once for each base directory left.
// "/a/b/c.que" against "/a/d" shares "a", so the result is "../b/c.que". Paths with different
// roots have no relative form and come back unchanged.
File File::MakeRelative(const File& base) const
{
    String root;
    Strings directories;
    String name;
    SplitPath(&root, &directories, &name);
    String baseRoot;
    Strings baseDirectories;
    String baseName;
    base.SplitPath(&baseRoot, &baseDirectories, &baseName);
    if (IsEmpty() || root.Compare(baseRoot, false) != 0)
        return *this;
    if (!baseName.IsEmpty())
        baseDirectories.AddString(baseName);
    int common = 0;
    while (common < directories.GetCount() && common < baseDirectories.GetCount() &&
           directories[common]->Compare(*baseDirectories[common], false) == 0)
        common++;
    Strings parts;
    for (int i = common; i < baseDirectories.GetCount(); i++)
        parts.Add("..");
    for (int i = common; i < directories.GetCount(); i++)
        parts.AddString(*directories[i]);
    parts.AddString(name);
    return File(Build(String(), parts, 0), separator);
}

// Tries shorter forms in turn, each only while the text is still too long. "/a/b/c/d/x.que"
// becomes "/a/b/.../d/x.que", then "/a/b/.../x.que", then "/a/.../x.que". The plain text
// shortening at the end handles what is still over maximum, such as a long name.
String File::AbbreviatePath(int maximum) const
{
    String path = *this;
    if (path.GetLength() > maximum)
    {
        String root;
        Strings directories;
        String name;
        SplitPath(&root, &directories, &name);
        int n = directories.GetCount();
        // Each form leaves out at least one directory, or it is not tried.
        auto form = [&](int first, bool withLast) {
            Strings parts;
            for (int i = 0; i < first; i++)
                parts.AddString(*directories[i]);
            parts.Add("...");
            if (withLast)
                parts.AddString(*directories[n - 1]);
            parts.AddString(name);
            return Build(root, parts, 0);
        };
        if (n >= 4)
            path = form(2, true);
        if (path.GetLength() > maximum && n >= 3)
            path = form(2, false);
        if (path.GetLength() > maximum && n >= 2)
            path = form(1, false);
    }
    return path.String::Abbreviate(maximum);
}

File File::GetCurrentDirectory()
{
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer))
        return File();
    return File(FromNativePath(buffer));
}

// The current directory belongs to the whole process, so this changes what relative paths mean in
// every thread.
bool File::SetCurrentDirectory() const
{
    return !IsEmpty() && chdir(ToNativePath(*this).c_str()) == 0;
}

bool File::Exists() const
{
    struct stat info;
    return !IsEmpty() && IsNotADirectory(ToNativePath(*this), info);
}

// An empty file also gives 0; Exists tells the two apart.
std::int64_t File::GetSize() const
{
    struct stat info;
    if (IsEmpty() || !IsNotADirectory(ToNativePath(*this), info))
        return 0;
    return info.st_size;
}

// Create takes the exclusive lock, so a file that another user holds open is refused.
bool File::CreateEmpty() const
{
    FileHandle handle;
    return handle.Create(*this, 1);
}

bool File::CopyTo(const File& target) const
{
    struct stat sourceInfo;
    struct stat targetInfo;
    std::string source = ToNativePath(*this);
    std::string destination = ToNativePath(target);
    if (stat(source.c_str(), &sourceInfo) != 0 || S_ISDIR(sourceInfo.st_mode))
        return false;
    // Copying a file onto itself would empty it.
    if (stat(destination.c_str(), &targetInfo) == 0 && sourceInfo.st_dev == targetInfo.st_dev &&
        sourceInfo.st_ino == targetInfo.st_ino)
        return false;
    return CopyContents(*this, target);
}

bool File::Move(const File& target, bool replaceTarget)
{
    if (IsEmpty() || target.IsEmpty())
        return false;
    std::string source = ToNativePath(*this);
    std::string destination = ToNativePath(target);
    // The no-replace rename tests for the target and renames in one step, so a file that appears
    // in between is not overwritten.
    int result = replaceTarget ? rename(source.c_str(), destination.c_str())
                               : renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(),
                                           RENAME_NOREPLACE);
    if (result != 0 && !replaceTarget && (errno == EINVAL || errno == ENOSYS))
    {
        // A file system without the no-replace rename: test, then rename.
        struct stat info;
        // lstat makes a link to nothing count as an existing target, as the no-replace rename
        // does.
        if (lstat(destination.c_str(), &info) == 0)
            return false;
        result = rename(source.c_str(), destination.c_str());
    }
    if (result != 0 && errno == EXDEV)
    {
        // Another file system: copy beside the target, put the copy in place,
        // and only then remove the source, so that a failure loses nothing.
        struct stat info;
        if (!replaceTarget && lstat(destination.c_str(), &info) == 0)
            return false;
        // The staging file lies in the target's folder so that the last rename stays within one
        // file system and swaps the complete copy in at once.
        File staging(target.GetText(), target.separator);
        staging.AppendText(".~");
        staging.AppendString(MakeUniqueName("mv"));
        if (!CopyContents(*this, staging))
        {
            unlink(ToNativePath(staging).c_str());
            return false;
        }
        if (rename(ToNativePath(staging).c_str(), destination.c_str()) != 0)
        {
            unlink(ToNativePath(staging).c_str());
            return false;
        }
        // The target is complete by now, so the move counts as done even if the source cannot be
        // removed.
        unlink(source.c_str());
        result = 0;
    }
    if (result != 0)
        return false;
    // The path changes only after every failing return is behind, and takes the target's separator
    // with its text.
    Assign(target);
    return true;
}

// Removes the name itself: for a link the link goes and its target stays. A directory is refused.
bool File::Delete() const
{
    return !IsEmpty() && unlink(ToNativePath(*this).c_str()) == 0;
}

bool File::CreateDirectory() const
{
    if (IsEmpty())
        return false;
    std::string native = ToNativePath(*this);
    // Creating first and asking afterwards lets two processes make the same folder at once and
    // both succeed. EEXIST alone is not enough, as a file may have the name, so stat must confirm
    // a directory.
    if (mkdir(native.c_str(), 0777) == 0)
        return true;
    struct stat info;
    return errno == EEXIST && stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Works from the top down by calling itself for the parent: "/a/b/c" makes "/a", then "/a/b", then
// itself. The recursion ends at the root or at an empty parent, which are not created.
bool File::CreateDirectories() const
{
    File parent = GetDirectory();
    if (!parent.IsEmpty() && parent != GetDrive() && !parent.CreateDirectories())
        return false;
    return CreateDirectory();
}

Strings File::ListFiles(bool recursive) const
{
    Strings files;
    File base = *this;
    std::string pattern = "*.*";
    int n = GetLength();
    if (n > 0 && (*this)[n - 1] == '*')
    {
        base = GetDirectory();
        // Entry names are compared as the raw bytes from the disk, so the pattern must be UTF-8 as
        // well.
        String name = GetName().ToUTF8();
        pattern.assign(name.GetText(), static_cast<size_t>(name.GetLength()));
    }
    for (const DirectoryEntry& entry : ReadDirectory(base.IsEmpty() ? std::string() : ToNativePath(base)))
    {
        // The pattern applies to folders too. A recursive "/x/report*" enters "/x/reports" and
        // lists all files there, but does not enter "/x/old".
        if (!MatchesPattern(pattern, entry.name))
            continue;
        File full = File(FromNativePath(entry.name.c_str()), separator).MakeAbsolute(base);
        if (entry.isDirectory)
        {
            // Links to folders are not entered, since one pointing to a parent would make the
            // recursion endless.
            if (recursive && entry.isRealDirectory)
                files.AppendCopies(full.ListFiles(true));
            continue;
        }
        files.AddString(full);
    }
    return files;
}

Strings File::ListDirectories(bool recursive) const
{
    Strings directories;
    for (const DirectoryEntry& entry : ReadDirectory(IsEmpty() ? std::string() : ToNativePath(*this)))
    {
        if (entry.isDirectory)
            directories.AddString(File(FromNativePath(entry.name.c_str()), separator).MakeAbsolute(*this));
    }
    if (!recursive)
        return directories;
    // A separate list grows while directories is walked. The folders of this level come first,
    // then what lies below each: "a", "b", then "a/c".
    Strings all = directories;
    for (int i = 0; i < directories.GetCount(); i++)
    {
        File sub(*directories[i], separator);
        // A link to a directory is listed but not entered, so no loop is followed.
        struct stat info;
        if (lstat(ToNativePath(sub).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            all.AppendCopies(sub.ListDirectories(true));
    }
    return all;
}

// Counts on from the digits that end the name: if "report7.que" exists, "report8.que" is tried
// next, and "report.que" leads to "report1.que". Leading zeros are lost, so "a007" goes on with
// "a8". The name is found free but not reserved, so another process can still take it first.
File File::MakeUnique() const
{
    if (!Exists())
        return *this;
    String extension = GetExtension();
    File stem = GetPathWithoutExtension();
    int digits = stem.GetLength();
    while (digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9')
        digits--;
    long long number = 0;
    // Stopping once number reaches INT_MAX keeps a long run of digits from overflowing; one more
    // digit still fits a long long.
    for (int i = digits; i < stem.GetLength() && number < INT_MAX; i++)
        number = number * 10 + (stem[i] - '0');
    String prefix = stem.Left(digits);
    for (number++; number < LLONG_MAX; number++)
    {
        File candidate(prefix + DecimalText(number), separator);
        if (!extension.IsEmpty())
        {
            candidate.AppendChar('.');
            candidate.AppendString(extension);
        }
        if (!candidate.Exists())
            return candidate;
    }
    return *this;
}

// Tick 0x12ab34 and counter 5 with prefix "mv" give "mv12ab345". Names can repeat, as the counter
// part wraps after 256 calls and the tick part too, so a caller that needs a new file must create
// it exclusively, as MakeTempFile does.
String File::MakeUniqueName(const char* prefix)
{
    unsigned counter = uniqueNameCounter.fetch_add(1, std::memory_order_relaxed);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%x%x", static_cast<unsigned>(GetTickMilliseconds() & 0xFFFFFFu), counter & 0xFFu);
    String name(prefix ? prefix : "");
    name.AppendText(buffer);
    return name;
}

File File::MakeTempFile()
{
    String folder = GetRunTempFolder();
    if (folder.IsEmpty())
        return File();
    for (int attempt = 0; attempt < 1000; attempt++)
    {
        File path(folder, '/');
        path.Append(MakeUniqueName("~"), '/');
        // O_EXCL makes the call fail when the name exists, even as a link, so success means this
        // call made the file.
        int fd = open(ToNativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            close(fd);
            return path;
        }
        // A taken name is worth another try with the next one; other errors, such as a full disk,
        // end the search.
        if (errno != EEXIST)
            return File();
    }
    return File();
}

void NormalizePathCase(String& path)
{
    if (path.IsEmpty() || path[0] == '/')
        return;
    char* t = path.GetBuffer(path.GetLength());
    int n = path.GetLength();
    for (int i = 0; i < n; i++)
    {
        char c = t[i];
        bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!ascii)
            continue;
        // "c:\DATA\my file.QUE" becomes "C:\Data\My file.que". Only '\' starts a capital, so
        // "c:/DATA" becomes "C:/data". Changing the text in place is fine because the '\' looked
        // back at is never altered.
        bool capital = (i == 0 && n > 1 && t[1] == ':') || (i > 0 && t[i - 1] == '\\');
        if (capital && c >= 'a' && c <= 'z')
            t[i] = static_cast<char>(c - 'a' + 'A');
        else if (!capital && c >= 'A' && c <= 'Z')
            t[i] = static_cast<char>(c - 'A' + 'a');
    }
    path.ReleaseBuffer(n);
}
