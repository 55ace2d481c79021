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
