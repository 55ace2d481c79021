#include "analysis/document/DocumentFiles.h"

#include "analysis/document/SurveyDocument.h"
#include "core/io/DurableFile.h"
#include "core/io/FileHandle.h"
#include "core/io/FileSystem.h"
#include "core/text/String.h"

#include <cstring>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorin
{

std::string WithExtension(const std::string& path, const char* extension)
{
    std::size_t slash = path.find_last_of("/\\");
    std::size_t dot = path.rfind('.');
    std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot)
                                                                                               : path;
    return base + extension;
}

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool PathExists(const std::string& path)
{
    struct stat info{};
    return !path.empty() && stat(ToNativePath(String(path.c_str())).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

long long SizeOfFile(const std::string& path)
{
    struct stat info{};
    if (path.empty() || stat(ToNativePath(String(path.c_str())).c_str(), &info) != 0)
        return -1;
    return static_cast<long long>(info.st_size);
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    FileHandle in;
    if (!in.OpenRead(path.c_str()))
        return false;
    std::int64_t size = in.GetSize();
    if (size < 0 || size > 0x7FFFFFFF)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    int got = size > 0 ? in.Read(bytes.data(), static_cast<int>(size)) : 0;
    if (got != static_cast<int>(size) || in.HasFailed())
    {
        bytes.clear();
        return false;
    }
    return true;
}

bool ReplaceFileDurably(const std::string& path, const std::string& bytes)
{
    return WriteFileDurably(path.c_str(), bytes.data(), bytes.size());
}

bool FileReplacement::Open(const std::string& path)
{
    Discard();
    // The document names its files in the program's character set, as
    // FileHandle takes them; the system calls below want the system's form.
    target = ToNativePath(String(path.c_str()));
    temporary = target + ".tmpXXXXXX";
    descriptor = mkstemp(temporary.data());
    failed = descriptor < 0;
    if (failed)
        temporary.clear();
    return !failed;
}

bool FileReplacement::Write(const void* bytes, std::size_t size)
{
    const char* at = static_cast<const char*>(bytes);
    while (!failed && size > 0)
    {
        ssize_t n = ::write(descriptor, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            failed = true;
        else
        {
            at += n;
            size -= static_cast<std::size_t>(n);
        }
    }
    return !failed;
}

bool FileReplacement::Commit()
{
    if (descriptor < 0 || failed || fsync(descriptor) != 0)
        return false;
    struct stat old{};
    if (stat(target.c_str(), &old) == 0)
        (void)fchmod(descriptor, old.st_mode & 07777);
    if (close(descriptor) != 0)
    {
        descriptor = -1;
        return false;
    }
    descriptor = -1;
    if (rename(temporary.c_str(), target.c_str()) != 0)
        return false;
    temporary.clear();
    int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0)
    {
        (void)fsync(folder);
        close(folder);
    }
    return true;
}

void FileReplacement::Discard()
{
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
    if (!temporary.empty())
        unlink(temporary.c_str());
    temporary.clear();
    failed = false;
}

bool LoadOpenAnswers(SurveyDocument& doc, std::string& text)
{
    if (!ReadWholeFile(doc.openAnswersFileName, text))
        return false;
    doc.openAnswersUtf8 = text.size() >= 3 && std::memcmp(text.data(), answer_layout::Utf8Mark, 3) == 0;
    if (doc.openAnswersUtf8)
    {
        String decoded = String(text.c_str() + 3).FromUTF8();
        text.assign(decoded.GetText(), static_cast<std::size_t>(decoded.GetLength()));
    }
    return true;
}

std::string EncodeOpenAnswers(const SurveyDocument& doc, const std::string& text, bool wholeFile)
{
    if (!doc.openAnswersUtf8)
        return text;
    String encoded = String(text.c_str()).ToUTF8();
    std::string out = wholeFile ? std::string(answer_layout::Utf8Mark) : std::string();
    out.append(encoded.GetText(), static_cast<std::size_t>(encoded.GetLength()));
    return out;
}

} // namespace quorin
