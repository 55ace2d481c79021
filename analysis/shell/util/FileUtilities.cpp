/*
 * Opens, reads, writes, copies and measures files named by the program's paths, which NativePath
 * turns into system paths for the direct system calls. The block functions work on a handle the
 * caller keeps open, while the functions taking a path open and close their own for each call,
 * mostly through OpenExistingFile, which tells the user about a failure. Whole-file rewrites go
 * through memory and WriteNativeFileDurably. Return values differ: OpenExistingFile,
 * ReadFileBlock, WriteFileBlock and CreateEmptyFile give 0 on success, whereas CanOpenFile,
 * CopyFileOver and ReadWholeFile give 1.
 */
#include "analysis/shell/util/FileUtilities.h"

#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/util/Dates.h"
#include "core/io/DurableFile.h"
#include "analysis/shell/util/TextEditing.h"

#include "core/io/FileSystem.h"
#include "core/text/String.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quorin
{

namespace
{

constexpr int TextFileNotFound = 13054;
constexpr int TextCannotRead = 9001;
constexpr const char* FileNotFoundText = "'#' introuvable";
constexpr const char* CannotReadText = "Impossible de lire le fichier '#'.%0D#";

std::string& ErrorText()
{
    // One text for the whole program, set by ReadFileBlock when it fails. A later success does not
    // clear it, so it means something only right after a failure.
    static std::string text;
    return text;
}

std::string SystemErrorText(int code)
{
    char buffer[256];
    // The GNU form of strerror_r returns the text, which need not be in buffer, so the returned
    // pointer is what counts.
    return strerror_r(code, buffer, sizeof buffer);
}

bool StatPath(const std::string& path, struct stat* info)
{
    if (path.empty())
        return false;
    return ::stat(NativePath(path).c_str(), info) == 0;
}

bool IsRegularFile(const std::string& path)
{
    struct stat info{};
    return StatPath(path, &info) && S_ISREG(info.st_mode);
}

bool OpenForAppend(const std::string& path, FileHandle& handle)
{
    return OpenExistingFile(path, handle) == 0 && handle.Seek(handle.GetSize()) >= 0;
}

} // namespace

std::string NativePath(const std::string& path) { return ToNativePath(String(path.c_str())); }

const std::string& LastErrorText() { return ErrorText(); }

// Gives 0 with the handle open, 1 when no regular file has that name, otherwise the system error
// code. An empty path fails without a message. Access is read-write and unshared even for callers
// that only read.
int OpenExistingFile(const std::string& path, FileHandle& handle)
{
    if (!FileExists(path))
    {
        if (!path.empty())
            ShowShellMessage(TextFileNotFound, FileNotFoundText, {path});
        return 1;
    }
    const String name(path.c_str());
    // Three attempts with half a second between them let a file briefly held elsewhere become
    // free; a lasting failure is reported after about one second.
    for (int attempt = 1;; attempt++)
    {
        if (handle.Open(name, FileHandle::AccessReadWrite, FileHandle::ShareNone, FileHandle::OpenExisting, 0))
            return 0;
        if (attempt == 3)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    // The code is taken before Close, and EIO replaces a missing one so that a failure cannot
    // return 0, which means success.
    const int error = handle.GetLastError() != 0 ? handle.GetLastError() : EIO;
    handle.Close();
    ShowShellMessage(TextCannotRead, CannotReadText, {path, SystemErrorText(error)});
    return error;
}

// count holds the bytes wanted on entry and the bytes read on return. Reaching the end of the file
// is no error: the result is 0 with a smaller count.
int ReadFileBlock(FileHandle& handle, int* count, void* buffer)
{
    if (!handle.IsOpen() || handle.HasFailed())
    {
        ErrorText() = SystemErrorText(EBADF);
        *count = 0;
        return EBADF;
    }
    const int read = handle.Read(buffer, *count);
    if (handle.HasFailed())
    {
        ErrorText() = SystemErrorText(EIO);
        *count = 0;
        return EIO;
    }
    *count = read;
    return 0;
}

// A short write counts as a failure and sets count to 0, even though some bytes may have reached
// the file. LastErrorText is not updated.
int WriteFileBlock(FileHandle& handle, int* count, const void* buffer)
{
    if (*count <= 0)
    {
        *count = 0;
        return 0;
    }
    const int written = handle.Write(buffer, *count);
    if (written != *count)
    {
        *count = 0;
        return 1;
    }
    return 0;
}

// Mode 0 counts from the start of the file, mode 2 backwards from its end; other modes leave the
// position alone and return 1.
int SeekFile(FileHandle& handle, int mode, int offset)
{
    if (mode != 0 && mode != 2)
        return 1;
    if (!handle.IsOpen() || handle.HasFailed())
        return 0;
    std::int64_t target = offset;
    if (mode == 2)
    {
        // The sign of offset does not matter here: in a file of 1000 bytes, 128 and -128 both lead
        // to 872. Widening before the negation keeps the lowest int from overflowing.
        const std::int64_t back = offset < 0 ? -static_cast<std::int64_t>(offset) : offset;
        target = handle.GetSize() - back;
    }
    // A refused position is reported, not made sticky on the handle.
    if (target < 0)
        return 0;
    return handle.Seek(target) >= 0 ? 1 : 0;
}

void CloseFile(FileHandle& handle) { handle.Close(); }

// Tries the open once, without the waits of OpenExistingFile, and closes the handle again. The
// answer holds only for that moment.
int CanOpenFile(const std::string& path, bool forWriting, bool report)
{
    FileHandle handle;
    const String name(path.c_str());
    bool opened = false;
    if (FileExists(path))
        opened = forWriting ? handle.Open(name, FileHandle::AccessReadWrite, FileHandle::ShareNone,
                                          FileHandle::OpenExisting, 0)
                            : handle.Open(name, FileHandle::AccessRead, FileHandle::ShareRead,
                                          FileHandle::OpenExisting, 0);
    // ENOENT covers the case where the file does not exist and no open was tried.
    const int error = opened ? 0 : (handle.GetLastError() != 0 ? handle.GetLastError() : ENOENT);
    handle.Close();
    if (opened)
        return 1;
    if (report)
        ShowShellMessage(TextCannotRead, CannotReadText, {path, SystemErrorText(error)}, MessageIcon::Warning);
    return 0;
}

// Folders and devices give 0; a link is judged by what it points to.
int FileExists(const std::string& path) { return IsRegularFile(path) ? 1 : 0; }

int GetFileLength(const std::string& path)
{
    struct stat info{};
    // Sizes from 2 GB up are refused because the result is an int; callers see the same -1 as for
    // a missing file.
    if (!StatPath(path, &info) || !S_ISREG(info.st_mode) || info.st_size >= 2147483648LL)
        return -1;
    return static_cast<int>(info.st_size);
}

int FolderHasFileOfType(const std::string& folder, const std::string& extension)
{
    const std::string native = NativePath(folder);
    DIR* dir = ::opendir(native.c_str());
    if (dir == nullptr)
        return 0;
    const String wanted(extension.c_str());
    int found = 0;
    while (dirent* entry = ::readdir(dir))
    {
        const char* dot = std::strrchr(entry->d_name, '.');
        // A name whose only dot is its first character, such as ".que", counts as having no
        // extension.
        if (dot == nullptr || dot == entry->d_name || String(dot + 1).Compare(wanted, false) != 0)
            continue;
        struct stat info{};
        const std::string full = native + "/" + entry->d_name;
        found = ::stat(full.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) ? 1 : 0;
        break; // the first entry found decides, as the search pattern did
    }
    ::closedir(dir);
    return found;
}

// text and value may each be null when the caller wants only the other. The time is local, so 5
// March 2024 at 14:07:09 gives "05/03/2024 14:07:09".
int GetFileDateText(const std::string& path, std::string* text, double* value)
{
    struct stat info{};
    if (!StatPath(path, &info) || S_ISDIR(info.st_mode))
        return 0;
    std::tm local{};
    const std::time_t when = info.st_mtim.tv_sec;
    localtime_r(&when, &local);
    if (text != nullptr)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                      local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
        *text = buffer;
    }
    if (value != nullptr)
        *value = DayNumberOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                             local.tm_sec);
    return 1;
}

long long GetFreeDiskSpace(const std::string& path)
{
    constexpr long long Cap = 2147483647LL;
    std::string native = path.empty() ? std::string(".") : NativePath(path);
    // The path may name a file still to be made: ask for the nearest folder that exists.
    struct statvfs info{};
    // "/data/new/file" is tried, then "/data/new", "/data" and "/"; a relative "a/b" falls back to
    // "a", then ".". If "/" or "." fails too, a fixed figure is returned, which also ends the
    // loop.
    while (::statvfs(native.c_str(), &info) != 0)
    {
        const std::size_t slash = native.find_last_of('/');
        if (slash == std::string::npos)
            native = ".";
        else if (slash == 0 && native.size() > 1)
            native = "/";
        else if (slash > 0)
            native.resize(slash);
        else
            return 100000000LL;
        if (native == "." && ::statvfs(native.c_str(), &info) != 0)
            return 100000000LL;
    }
    // Multiplying as doubles avoids integer overflow on large disks; the result is then capped to
    // what an int can hold.
    const double free = static_cast<double>(info.f_bavail) * static_cast<double>(info.f_frsize);
    return free > static_cast<double>(Cap) ? Cap : static_cast<long long>(free);
}

int CopyFileOver(const std::string& destination, const std::string& source)
{
    const int length = GetFileLength(source);
    if (length < 0)
        return 0;
    // The source is read completely before the destination is touched, so a failed or short read
    // leaves the destination as it was. The extra byte keeps the buffer non-empty for an empty
    // file.
    std::vector<char> data(static_cast<std::size_t>(length) + 1);
    FileHandle in;
    if (!in.OpenRead(String(source.c_str())))
        return 0;
    const int read = in.Read(data.data(), length);
    in.Close();
    if (read != length)
        return 0;
    return WriteNativeFileDurably(NativePath(destination), data.data(), static_cast<std::size_t>(length)) ? 1 : 0;
}

int DeleteNamedFile(const std::string& path)
{
    if (path.empty())
        return 0;
    return ::unlink(NativePath(path).c_str()) == 0 ? 1 : 0;
}

unsigned MakeTempFileName(std::string* path)
{
    // Starting from the process number makes programs running together begin at different names.
    // Process 4660 (hex 1234) first tries "qvn1235.tmp" and returns 4661.
    static unsigned counter = static_cast<unsigned>(::getpid()) & 0xFFFF;
    const String folder = GetRunTempFolder();
    if (folder.IsEmpty())
        return 0;
    const std::string native = ToNativePath(folder);
    for (int attempt = 0; attempt < 65536; attempt++)
    {
        counter = (counter + 1) & 0xFFFF;
        // 0 is the failure result, so it is never used as a number.
        if (counter == 0)
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "/qvn%04X.tmp", counter);
        const std::string candidate = native + name;
        // O_EXCL tests and creates in one step, so two programs cannot obtain the same name. The
        // empty file stays on disk to reserve it.
        int fd = ::open(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            // Only a name already taken is worth another try; other errors, such as a missing
            // folder, would recur for each number.
            if (errno == EEXIST)
                continue;
            return 0;
        }
        ::close(fd);
        if (path != nullptr)
            *path = FromNativePath(candidate.c_str()).GetText();
        return counter;
    }
    return 0;
}

int CreateEmptyFile(const std::string& path)
{
    FileHandle handle;
    const bool created = handle.Create(String(path.c_str()));
    handle.Close();
    return created ? 0 : 1;
}

// Returns the bytes read, fewer than count near the end of the file; a negative offset reads
// nothing.
int ReadFileBytesAt(void* buffer, int count, const std::string& path, int offset)
{
    FileHandle handle;
    if (OpenExistingFile(path, handle) != 0)
        return 0;
    int read = 0;
    if (offset >= 0 && handle.Seek(offset) >= 0)
        read = handle.Read(buffer, count);
    handle.Close();
    return read;
}

int WriteFileBytesAt(const void* buffer, int count, const std::string& path, int offset)
{
    if (count <= 0)
        return 0;
    FileHandle handle;
    if (OpenExistingFile(path, handle) != 0)
        return 0;
    int written = 0;
    // -1 means the end of the file; other negative offsets write nothing. The file must already
    // exist.
    const std::int64_t at = offset == -1 ? handle.GetSize() : offset;
    if (at >= 0 && handle.Seek(at) >= 0)
        written = handle.Write(buffer, count);
    handle.Close();
    return written;
}

void AppendTextToFile(const char* text, const std::string& path)
{
    if (text == nullptr || *text == 0)
        return;
    WriteFileBytesAt(text, static_cast<int>(std::strlen(text)), path, -1);
}

// buffer must have room for GetFileLength(path) bytes, and no closing zero is added. An empty file
// succeeds with buffer untouched.
int ReadWholeFile(const std::string& path, char* buffer)
{
    if (buffer == nullptr || !FileExists(path) || !CanOpenFile(path, false, true))
        return 0;
    const int length = GetFileLength(path);
    FileHandle handle;
    if (length < 0 || !handle.OpenRead(String(path.c_str())))
        return 0;
    const int read = length > 0 ? handle.Read(buffer, length) : 0;
    handle.Close();
    return read == length ? 1 : 0;
}

void AppendFileRange(const std::string& destination, const std::string& source, int start, int end)
{
    if (String(destination.c_str()).Compare(source.c_str(), false) == 0)
        return;
    if (!FileExists(destination) || !FileExists(source))
        return;
    // The range runs from start up to, but not including, end. With 1000 bytes, start 200 and end
    // -1, 800 bytes are copied. An unusable length of -1 makes end -1 too, so the check below
    // returns.
    const int length = GetFileLength(source);
    if (end == -1 || end > length)
        end = length;
    if (start < 0 || start >= end)
        return; // nothing to copy (an inverted range copies nothing)
    FileHandle in;
    FileHandle out;
    if (OpenExistingFile(source, in) != 0)
        return;
    if (!OpenForAppend(destination, out))
        return;
    char piece[8192];
    in.Seek(start);
    for (int position = start; position < end;)
    {
        const int want = end - position < 8192 ? end - position : 8192;
        const int read = in.Read(piece, want);
        // Stops at the first failure; the pieces already appended stay in the destination.
        if (read <= 0 || out.Write(piece, read) != read)
            break;
        position += read;
    }
}

void AppendFileToFile(const std::string& destination, const std::string& source)
{
    constexpr int Piece = 16000;
    std::vector<char> piece(Piece);
    // Both files are reopened for each piece, and a piece shorter than 16000 ends the loop: 40000
    // bytes go as 16000, 16000 and 8000, while 32000 need a third read that returns 0.
    for (int offset = 0;; offset += Piece)
    {
        const int read = ReadFileBytesAt(piece.data(), Piece, source, offset);
        if (read > 0)
            WriteFileBytesAt(piece.data(), read, destination, -1);
        if (read < Piece)
            break;
    }
}

// Returns the number of replacements, or -1 when the file cannot be read or written.
int ReplaceInFile(const std::string& path, const char* find, const char* replacement, bool exact)
{
    const int length = GetFileLength(path);
    if (length < 0)
        return -1;
    std::vector<char> block(static_cast<std::size_t>(length) + 1, 0);
    if (length > 0 && !ReadWholeFile(path, block.data()))
        return -1;
    // Passing the length keeps zero bytes inside the file from cutting the text short.
    std::string text(block.data(), static_cast<std::size_t>(length));
    const int count = ReplaceText(text, find, replacement, 0, exact);
    // Without a match the file is not rewritten, so its date stays the same.
    if (count == 0)
        return 0;
    if (!WriteNativeFileDurably(NativePath(path), text.data(), text.size()))
        return -1;
    return count;
}

} // namespace quorin
