/*
 * Reads and edits INI files as lists of lines, so that an edit touches only the lines it concerns
 * and the others are written back as they were. Readers fetch the content through ReadAll, split
 * it and look up section and key; writers hand Modify an edit, which runs under a folder lock and
 * ends in a rename over the old file. While a batch is open on a thread, reads and edits of its
 * path work on a copy in memory, and Commit replays the recorded edits over the file as it then
 * stands on disk.
 */
#include "platform/sys/IniFile.h"

#include "core/text/StdString.h"
#include "core/text/String.h"

#include <cerrno>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

// The types PendingEdits holds: a type with linkage (PendingEdits) may not
// hold types of an anonymous namespace when this file compiles in a batch.
namespace inifile
{

// One line of the file with its own line ending, so that it is written back
// byte for byte.
struct Line
{
    std::string text;   // without the line ending
    std::string ending; // "\r\n", "\n" or "" (last line)
};

using Edit = std::function<bool(std::vector<Line>&)>;

} // namespace inifile

namespace
{

using inifile::Edit;
using inifile::Line;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Cuts spaces and tabs from both ends, carriage returns from the end only. The result points into
// the caller's text, which must outlive it.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Plain ASCII gives false, as it needs no conversion. The bytes C3 A9 give true: C3 asks for one
// follower and A9 starts with the bits 10.
bool IsUtf8Text(std::string_view text)
{
    bool wide = false;
    for (std::size_t i = 0; i < text.size();)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int follow = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // C0 and C1 could only spell ASCII in two bytes, so they are refused. A sequence cut off
        // by the end of the text fails too: a two-byte lead at the last index makes i + 1 equal to
        // the size.
        if (follow < 0 || (follow == 1 && c < 0xC2) || (follow > 0 && i + static_cast<std::size_t>(follow) >= text.size()))
            return false;
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        wide = wide || follow > 0;
        i += static_cast<std::size_t>(follow) + 1;
    }
    return wide;
}

// The comparison key of a section or key name: UTF-8 spellings first become
// code-page bytes, then everything is folded.
std::string NameKey(std::string_view name)
{
    std::string bytes(Trim(name));
    // Text that fails the test is taken to be in the code page already and is only folded.
    if (IsUtf8Text(bytes))
    {
        String converted = FromStdString(bytes).FromUTF8();
        bytes.assign(converted.GetText(), static_cast<std::size_t>(converted.GetLength()));
    }
    for (char& c : bytes)
        c = static_cast<char>(FoldChar(static_cast<unsigned char>(c)));
    return bytes;
}

// "a\r\nb" gives "a" with ending "\r\n" and "b" with an empty ending. A final line break adds no
// empty line, and empty content gives no lines, so Join restores the same bytes.
std::vector<Line> SplitLines(const std::string& content)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < content.size())
    {
        const std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
        {
            lines.push_back({content.substr(start), ""});
            break;
        }
        const bool cr = end > start && content[end - 1] == '\r';
        lines.push_back({content.substr(start, end - start - (cr ? 1 : 0)), cr ? "\r\n" : "\n"});
        start = end + 1;
    }
    return lines;
}

// The section name of a "[name]" line, or false.
bool SectionOf(const std::string& text, std::string& name)
{
    std::string_view line = Trim(text);
    if (line.empty() || line.front() != '[')
        return false;
    line.remove_prefix(1);
    const std::size_t close = line.find(']');
    // Without a closing bracket the rest of the line is the name; whatever follows the first
    // closing bracket is ignored.
    name = std::string(Trim(close == std::string_view::npos ? line : line.substr(0, close)));
    return true;
}

// The key and value of a "key=value" line, or false.
bool KeyOf(const std::string& text, std::string& key, std::string& value)
{
    // The first equals sign divides the line, so "a=b=c" gives key "a" and value "b=c".
    const std::size_t equal = text.find('=');
    if (equal == std::string::npos)
        return false;
    key = std::string(Trim(std::string_view(text).substr(0, equal)));
    if (key.empty())
        return false;
    std::string_view v = Trim(std::string_view(text).substr(equal + 1));
    // One matching pair of quotes is removed after trimming, which lets a quoted value keep its
    // outer spaces. A single quote character stays, since the size must be at least 2.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    value = std::string(v);
    return true;
}

} // namespace

// The changes of an IniFileBatch: the file as this thread sees it, and the
// edits to replay over the file at the commit.
struct PendingEdits
{
    std::string path;
    // Updated by each effective edit, so later reads on this thread see the change before it is
    // committed.
    std::string content;
    bool exists = false;
    // Taken from the latest effective edit and given to the file at the commit.
    unsigned mode = 0600;
    std::vector<Edit> edits;
};

namespace
{

// Borrowed from the open batch that owns the object, null when there is none. It is per thread, so
// other threads keep working on the disk.
thread_local PendingEdits* pending = nullptr;

bool ReadFile(const std::string& path, std::string& content);

bool ReadAll(const std::string& path, std::string& content)
{
    if (pending && pending->path == path)
    {
        content = pending->content;
        // False when the file could not be read at the start of the batch and no edit has changed
        // the copy since.
        return pending->exists;
    }
    return ReadFile(path, content);
}

bool ReadFile(const std::string& path, std::string& content)
{
    content.clear();
    // After a failed open, errno lets Modify tell a missing file from one it cannot read.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            close(fd);
            return false;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

// Index range of a section's lines: the header line and the end (exclusive).
struct SectionRange
{
    // npos means the section is absent, which makes FindKey find nothing.
    std::size_t header = std::string::npos;
    std::size_t end = 0;
};

// The first matching header wins and the next header of whatever name ends the section, so a
// repeat of the section further down is not searched. With headers at indexes 0 and 4, the first
// section is header 0, end 4, and its keys lie at 1 to 3.
SectionRange FindSection(const std::vector<Line>& lines, std::string_view section)
{
    const std::string wanted = NameKey(section);
    SectionRange range;
    std::string name;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        if (!SectionOf(lines[i].text, name))
            continue;
        if (range.header != std::string::npos)
        {
            range.end = i;
            return range;
        }
        if (NameKey(name) == wanted)
            range.header = i;
    }
    range.end = lines.size();
    return range;
}

// When a key is repeated in the section, the first one counts for reading, writing and deleting
// alike.
std::size_t FindKey(const std::vector<Line>& lines, const SectionRange& range, std::string_view key)
{
    if (range.header == std::string::npos)
        return std::string::npos;
    const std::string wanted = NameKey(key);
    std::string name, value;
    for (std::size_t i = range.header + 1; i < range.end; ++i)
        if (KeyOf(lines[i].text, name, value) && NameKey(name) == wanted)
            return i;
    return std::string::npos;
}

std::string Join(const std::vector<Line>& lines)
{
    std::string content;
    for (const Line& line : lines)
        content += line.text + line.ending;
    return content;
}

// "/x/a.ini" gives "/x", "/a.ini" gives "/" and "a.ini" gives ".".
std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Holds an exclusive advisory lock on the file's folder: writers of the same
// file (both programs, the tools) take turns.
class FolderLock
{
public:
    explicit FolderLock(const std::string& path)
    {
        // The folder is locked and not the file, because Replace puts a new file under the name; a
        // lock on the old one would not hold back a writer that opens the new one.
        fd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
            while (flock(fd, LOCK_EX) != 0 && errno == EINTR)
            {
            }
    }
    ~FolderLock()
    {
        if (fd >= 0)
        {
            flock(fd, LOCK_UN);
            close(fd);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd = -1;
};

// Writes the content to a temporary file and renames it over the target, so a reader opens either
// the old file or the complete new one. The temporary lies in the same folder because rename
// cannot cross file systems.
bool Replace(const std::string& path, const std::string& content, unsigned mode)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp opens the file to its owner only, so the wanted mode is set explicitly, before the
    // content goes in.
    bool ok = fchmod(fd, static_cast<mode_t>(mode)) == 0;
    const char* bytes = content.data();
    std::size_t left = content.size();
    while (ok && left > 0)
    {
        const ssize_t n = write(fd, bytes, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ok = false;
            break;
        }
        // write may accept fewer bytes than asked; the loop goes on with the remainder.
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data is flushed before the rename, so that the name does not come to stand for content
    // still unwritten after a crash. The calls come before "&& ok" so that the descriptor is
    // closed even after a failure.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok)
        ok = rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

// The edit returns whether it changed the lines; if not, nothing is written and the result is
// still true. False means that reading or replacing the file failed. Inside a batch on the same
// path the disk is not touched.
bool Modify(const std::string& path, unsigned mode, const Edit& edit)
{
    if (pending && pending->path == path)
    {
        std::vector<Line> lines = SplitLines(pending->content);
        if (edit(lines))
        {
            pending->content = Join(lines);
            pending->exists = true;
            pending->mode = mode;
            pending->edits.push_back(edit);
        }
        return true;
    }
    // Held from the read to the rename: otherwise two writers could start from the same content
    // and the later one would drop the other's change.
    FolderLock lock(path);
    std::string content;
    // A missing file counts as empty, so the first write creates it, while a deletion changes
    // nothing and creates nothing.
    if (!ReadAll(path, content) && errno != ENOENT)
        return false;
    std::vector<Line> lines = SplitLines(content);
    if (!edit(lines))
        return true; // nothing to change
    return Replace(path, Join(lines), mode);
}

bool HoldsLineBreak(std::string_view text)
{
    // The explicit length 3 keeps the zero byte in the set; a plain literal would end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

} // namespace

// The default stands in for an unreadable file, a missing section or a missing key. A key with
// nothing after its equals sign gives an empty string instead.
std::string IniFile::ReadString(const std::string& path, std::string_view section, std::string_view key,
                                std::string_view defaultValue)
{
    std::string content;
    if (!ReadAll(path, content))
        return std::string(defaultValue);
    const std::vector<Line> lines = SplitLines(content);
    const std::size_t index = FindKey(lines, FindSection(lines, section), key);
    if (index == std::string::npos)
        return std::string(defaultValue);
    std::string name, value;
    KeyOf(lines[index].text, name, value);
    return value;
}

bool IniFile::HasKey(const std::string& path, std::string_view section, std::string_view key)
{
    std::string content;
    if (!ReadAll(path, content))
        return false;
    const std::vector<Line> lines = SplitLines(content);
    return FindKey(lines, FindSection(lines, section), key) != std::string::npos;
}

bool IniFile::WriteString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view value, unsigned mode)
{
    // Names that would not read back are refused: an equals sign would end the key early, a
    // closing bracket the section name, and a line break would start a new line.
    if (Trim(section).empty() || Trim(key).empty() || HoldsLineBreak(section) || HoldsLineBreak(key) ||
        HoldsLineBreak(value) || key.find('=') != std::string_view::npos || section.find(']') != std::string_view::npos)
        return false;
    // Owned copies: a batch replays the edit later.
    return Modify(path, mode, [section = std::string(section), key = std::string(key),
                               value = std::string(value)](std::vector<Line>& lines) {
        const SectionRange range = FindSection(lines, section);
        const std::size_t index = FindKey(lines, range, key);
        if (index != std::string::npos)
        {
            // The stored spelling of the key stays.
            const std::string& text = lines[index].text;
            // What stands up to and including the equals sign is kept, so "Key = 1" set to 2
            // becomes "Key =2".
            const std::string newText = text.substr(0, text.find('=') + 1) + std::string(value);
            if (newText == text)
                return false;
            lines[index].text = newText;
            return true;
        }
        // An added line ends in "\r\n" whatever the other lines use.
        const Line entry{std::string(Trim(key)) + "=" + std::string(value), "\r\n"};
        if (range.header == std::string::npos)
        {
            // A last line without an ending would otherwise run together with the new header.
            if (!lines.empty() && lines.back().ending.empty())
                lines.back().ending = "\r\n";
            lines.push_back({"[" + std::string(Trim(section)) + "]", "\r\n"});
            lines.push_back(entry);
            return true;
        }
        // After the last key line of the section, before the blank lines that end it.
        std::size_t at = range.end;
        // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, at goes
        // from 3 to 2 and the entry lands before the blank line. It stops right after the header
        // in an empty section.
        while (at > range.header + 1 && Trim(lines[at - 1].text).empty())
            --at;
        if (at > 0 && lines[at - 1].ending.empty())
            lines[at - 1].ending = "\r\n";
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
        return true;
    });
}

// Removes the first matching key line only; a key that is not there counts as success.
bool IniFile::DeleteKey(const std::string& path, std::string_view section, std::string_view key, unsigned mode)
{
    return Modify(path, mode, [section = std::string(section), key = std::string(key)](std::vector<Line>& lines) {
        const std::size_t index = FindKey(lines, FindSection(lines, section), key);
        if (index == std::string::npos)
            return false;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    });
}

// The range runs up to the next header, so the section's blank and comment lines go with it.
bool IniFile::DeleteSection(const std::string& path, std::string_view section, unsigned mode)
{
    return Modify(path, mode, [section = std::string(section)](std::vector<Line>& lines) {
        const SectionRange range = FindSection(lines, section);
        if (range.header == std::string::npos)
            return false;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range.header),
                    lines.begin() + static_cast<std::ptrdiff_t>(range.end));
        return true;
    });
}

IniFileBatch::IniFileBatch(const std::string& path)
{
    if (pending)
        return; // the outer batch gathers these changes too
    edits = std::make_unique<PendingEdits>();
    edits->path = path;
    edits->exists = ReadFile(path, edits->content);
    pending = edits.get();
}

// Without a Commit the gathered edits are dropped. An inner batch holds no edits object, so it
// leaves the outer one's pointer in place.
IniFileBatch::~IniFileBatch()
{
    if (pending == edits.get())
        pending = nullptr;
}

bool IniFileBatch::Commit()
{
    // An inner batch answers true although its changes still wait for the outer Commit; a second
    // Commit also does nothing.
    if (!edits || pending != edits.get())
        return true;
    // Cleared first, or the Modify below would record into this batch instead of writing to the
    // disk.
    pending = nullptr;
    if (edits->edits.empty())
        return true;
    const PendingEdits& done = *edits;
    // The edits run on content read afresh under the lock, so changes other writers made to other
    // keys since the batch began are kept.
    return Modify(done.path, done.mode, [&done](std::vector<Line>& lines) {
        bool changed = false;
        // The edit stands before the "||" so that it runs even when an earlier one has already
        // reported a change.
        for (const Edit& edit : done.edits)
            changed = edit(lines) || changed;
        return changed;
    });
}

// Names come in file order as spelled there, repeats included; an unreadable file gives an empty
// list.
std::vector<std::string> IniFile::ReadSectionNames(const std::string& path)
{
    std::vector<std::string> names;
    std::string content;
    if (!ReadAll(path, content))
        return names;
    std::string name;
    for (const Line& line : SplitLines(content))
        if (SectionOf(line.text, name))
            names.push_back(name);
    return names;
}

std::vector<std::string> IniFile::ReadKeyNames(const std::string& path, std::string_view section)
{
    std::vector<std::string> names;
    std::string content;
    if (!ReadAll(path, content))
        return names;
    const std::vector<Line> lines = SplitLines(content);
    const SectionRange range = FindSection(lines, section);
    if (range.header == std::string::npos)
        return names;
    std::string key, value;
    // A repeated key is listed each time, although ReadString uses only its first line.
    for (std::size_t i = range.header + 1; i < range.end; ++i)
        if (KeyOf(lines[i].text, key, value))
            names.push_back(key);
    return names;
}

} // namespace platform
