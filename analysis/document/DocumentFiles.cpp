/*
 * Gives the survey document its path and file helpers: path pieces, sizes, whole reads and durable
 * writes. LoadOpenAnswers and EncodeOpenAnswers form a pair around the document's openAnswersUtf8
 * flag, which the load sets and the encoding obeys, so a load must come first.
 */
#include "analysis/document/DocumentFiles.h"

#include "analysis/document/SurveyDocument.h"
#include "core/io/DurableFile.h"
#include "core/io/FileHandle.h"
#include "core/io/FileSystem.h"
#include "core/text/String.h"

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorin
{

std::string WithExtension(const std::string& path, const char* extension)
{
    std::size_t slash = path.find_last_of("/\\");
    std::size_t dot = path.rfind('.');
    // A dot counts only after the last separator: "v1.2/enquete" has no extension and gets the new
    // one appended, while "v1.2/enquete.txt" loses ".txt". The extension passed in brings its own
    // dot.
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
    // Only a regular file counts; a folder of that name gives false.
    return !path.empty() && stat(ToNativePath(String(path.c_str())).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

long long SizeOfFile(const std::string& path)
{
    struct stat info{};
    if (path.empty() || stat(ToNativePath(String(path.c_str())).c_str(), &info) != 0)
        return -1;
    return static_cast<long long>(info.st_size);
}

void ReserveLargeText(std::string& bytes, std::size_t size)
{
    bytes.reserve(size);
    constexpr std::size_t Large = 4u << 20;
    if (bytes.capacity() < Large)
        return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
    // madvise needs a page boundary, so the start is rounded up and the end down to stay inside
    // the buffer. With pages of 4096, a start at 5000 becomes 8192. The mask relies on the page
    // size being a power of two.
    const std::uintptr_t from = (start + page - 1) & ~(page - 1);
    const std::uintptr_t to = (start + bytes.capacity()) & ~(page - 1);
    // Only advice: without large pages the room is the same, only slower to fill.
    if (to > from)
        (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    FileHandle in;
    if (!in.OpenRead(path.c_str()))
        return false;
    std::int64_t size = in.GetSize();
    // Sizes above 2 GiB - 1 are refused.
    if (size < 0 || size > 0x7FFFFFFF)
        return false;
    // Read through a small buffer rather than into a string first filled
    // with zeros: on large texts that fill is a whole extra pass over memory.
    ReserveLargeText(bytes, static_cast<std::size_t>(size));
    // Pieces of at most 1 MiB: 2.5 MiB takes reads of 1, 1 and 0.5. An empty file skips the loop
    // and succeeds.
    std::vector<char> chunk(static_cast<std::size_t>(std::min<std::int64_t>(size, 1 << 20)));
    while (static_cast<std::int64_t>(bytes.size()) < size)
    {
        const int want = static_cast<int>(std::min<std::int64_t>(size - static_cast<std::int64_t>(bytes.size()),
                                                                 static_cast<std::int64_t>(chunk.size())));
        const int got = in.Read(chunk.data(), want);
        // A short read, as when the file shrinks meanwhile, is a failure; the text is emptied so
        // that no caller takes a part for the whole.
        if (got != want || in.HasFailed())
        {
            bytes.clear();
            return false;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return true;
}

bool ReplaceFileDurably(const std::string& path, const std::string& bytes)
{
    return WriteFileDurably(path.c_str(), bytes.data(), bytes.size());
}

bool AppendToFileDurably(const std::string& path, const std::string& bytes)
{
    return AppendFileDurably(path.c_str(), bytes.data(), bytes.size());
}


bool LoadOpenAnswers(SurveyDocument& doc, std::string& text)
{
    if (!ReadWholeFile(doc.openAnswersFileName, text))
        return false;
    // Set on every successful read, so a file without the mark also clears what an earlier one
    // left.
    doc.openAnswersUtf8 = text.size() >= 3 && std::memcmp(text.data(), answer_layout::Utf8Mark, 3) == 0;
    if (doc.openAnswersUtf8)
    {
        // The mark's three bytes are skipped. An accented letter takes two bytes in UTF-8 but one
        // here, so positions in the text are not positions in the file.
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
    // The mark belongs at the start of the file only; a piece to be appended must go without it.
    std::string out = wholeFile ? std::string(answer_layout::Utf8Mark) : std::string();
    out.append(encoded.GetText(), static_cast<std::size_t>(encoded.GetLength()));
    return out;
}

} // namespace quorin
