/*
 * Loads a dictionary file into one shared state, cuts it into a sorted line table and applies its
 * entries to a text. Loading goes through replaceable read and write functions and resets the
 * cursor but leaves the line table alone, so BuildDictionaryLines has to run after a load before
 * lines are fetched by index. The table holds offsets into the shared text and goes stale when
 * that text changes. The header reader moves the cursor instead of using the table.
 */
#include "analysis/text/dict/DictionaryText.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace quorin
{

namespace
{

constexpr std::size_t WorkLineLimit = 511;
constexpr int HeaderLineLimit = 11;

bool IsLineEndChar(char c)
{
    return c == '\r' || c == '\n';
}

DictionaryRead ReadFromDisk(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened, for whatever reason, counts as missing, so LoadDictionaryText
    // returns false without a message.
    if (!in)
        return DictionaryRead::Missing;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.bad() ? DictionaryRead::Failed : DictionaryRead::Complete;
}

void ShowFileMessage(const char* french, const std::string& path)
{
    const std::string text = FillPlaceholders(TranslateScreenText(FrenchText(french), 1024), {path});
    (void)platform::MessageBox(nullptr, text.c_str(), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// CharClass 0 is a word character; a position past the end is not one, so the end of the text
// closes a word.
bool IsWordCharAt(const std::string& text, std::size_t at)
{
    return at < text.size() && CharClass(&text[at]) == 0;
}

// Folded replacement of whole words only: an occurrence touching a word
// character on either side is kept.
int ReplaceWholeWords(std::string& text, const std::string& old, const std::string& with)
{
    int count = 0;
    std::size_t from = 0;
    // from may equal the size after a replacement at the very end; c_str() + from is then the
    // terminating zero, still valid to search.
    while (from <= text.size())
    {
        const char* found = FindTextFolded(text.c_str() + from, old.c_str());
        if (found == nullptr || old.empty())
            break;
        const auto at = static_cast<std::size_t>(found - text.c_str());
        const std::size_t end = at + old.size();
        if ((at > 0 && IsWordCharAt(text, at - 1)) || IsWordCharAt(text, end))
        {
            // Moves on by one character, not by the whole match, so that an occurrence overlapping
            // the refused one is still tried.
            from = at + 1;
            continue;
        }
        text.replace(at, old.size(), with);
        // Resuming behind the inserted text keeps it from being searched again; replacing "a" by
        // "a-a" would otherwise never end.
        from = at + with.size();
        count++;
    }
    return count;
}

int ReplaceEntry(std::string& text, const std::string& old, const std::string& with, bool wholeWords)
{
    if (old.empty())
        return 0;
    return wholeWords ? ReplaceWholeWords(text, old, with) : ReplaceText(text, old.c_str(), with.c_str(), 0, false);
}

} // namespace

DictionaryState& Dictionary()
{
    static DictionaryState state;
    return state;
}

DictionaryFileAccess& DictionaryFiles()
{
    static DictionaryFileAccess access{ReadFromDisk, ReplaceFileDurably};
    return access;
}

DictionaryRead ReadDictionaryFile(const std::string& path, std::string& bytes)
{
    if (path.empty())
        return DictionaryRead::Missing;
    const DictionaryRead read = DictionaryFiles().read(path, bytes);
    // The buffer is zero-ended for its readers: a zero byte would hide the rest.
    if (read == DictionaryRead::Complete && bytes.find('\0') != std::string::npos)
        return DictionaryRead::Failed;
    return read;
}

bool LoadDictionaryText(const std::string& path)
{
    std::string bytes;
    const DictionaryRead read = ReadDictionaryFile(path, bytes);
    if (read == DictionaryRead::Failed)
        ShowFileMessage("Impossible de lire le dictionnaire '#'.", path);
    if (read != DictionaryRead::Complete)
        return false;
    // Reached only after a complete read, so a failed load keeps the former text and cursor. After
    // a successful one the line table still describes the old text.
    DictionaryState& d = Dictionary();
    d.text = std::move(bytes);
    d.cursor = 0;
    return true;
}

bool WriteDictionaryFile(const std::string& path, const std::string& text)
{
    if (!path.empty() && DictionaryFiles().write(path, text))
        return true;
    ShowFileMessage("Impossible d'enregistrer le fichier '#'.", path);
    return false;
}

// Records the offset and length of each non-empty run, then sorts the records by their text. For
// "b\r\n\r\na" the first pass gives {0,1} and {5,1}; the blank line leaves no entry. The keys are
// copied out once so that the comparison does not cut strings anew.
void BuildDictionaryLines()
{
    DictionaryState& d = Dictionary();
    d.lines.clear();
    const std::string& t = d.text;
    for (std::size_t i = 0; i < t.size();)
    {
        if (IsLineEndChar(t[i]))
        {
            i++;
            continue;
        }
        const std::size_t start = i;
        while (i < t.size() && !IsLineEndChar(t[i]))
            i++;
        auto length = static_cast<std::int32_t>(i - start);
        // The cut shortens the table entry and not the text: with truncateLength 5, "maisons" is
        // entered as "maiso". The sort key is cut too, so lines that compare equal over that
        // length come in no fixed order.
        if (d.truncateWords && length > d.truncateLength)
            length = d.truncateLength;
        d.lines.push_back({static_cast<std::int32_t>(start), length});
    }
    std::vector<std::pair<std::string, DictionaryLine>> keyed;
    keyed.reserve(d.lines.size());
    for (const DictionaryLine& line : d.lines)
        keyed.emplace_back(t.substr(static_cast<std::size_t>(line.offset), static_cast<std::size_t>(line.length)),
                           line);
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return CompareWords(a.first.c_str(), b.first.c_str()) < 0; });
    for (std::size_t k = 0; k < keyed.size(); k++)
        d.lines[k] = keyed[k].second;
}

std::string DictionaryLineText(std::size_t index)
{
    const DictionaryState& d = Dictionary();
    if (index >= d.lines.size())
        return std::string();
    return d.text.substr(static_cast<std::size_t>(d.lines[index].offset),
                         static_cast<std::size_t>(d.lines[index].length));
}

// Takes the whole run of line ends behind the line, so blank lines between entries are skipped.
// With the cursor on a line end the result is an empty string, which is why ReadDictionaryHeader
// skips leading breaks first.
bool ReadDictionaryLine(std::string& out)
{
    DictionaryState& d = Dictionary();
    const std::string& t = d.text;
    if (d.cursor >= t.size())
        return false;
    std::size_t end = d.cursor;
    while (end < t.size() && !IsLineEndChar(t[end]))
        end++;
    out = t.substr(d.cursor, end - d.cursor);
    while (end < t.size() && IsLineEndChar(t[end]))
        end++;
    d.cursor = end;
    return true;
}

void ReadDictionaryHeader(const std::string& path, std::string& comment, std::string& survey, std::string& variable,
                          int& flags)
{
    // Reading a header replaces the shared text and cursor, so a line table built before it no
    // longer fits.
    if (!LoadDictionaryText(path))
        return;
    std::string line;
    // A leading line break is skipped by the first read, like every later one.
    DictionaryState& d = Dictionary();
    while (d.cursor < d.text.size() && IsLineEndChar(d.text[d.cursor]))
        d.cursor++;
    for (int n = 0; n < HeaderLineLimit && ReadDictionaryLine(line); n++)
    {
        if (!line.empty() && line[0] == '\'')
            comment = line;
        else if (!line.empty() && line[0] == '$')
        {
            // "$S$V$3" gives survey "S", variable "V" and flags 3; the leading '$' is dropped
            // first so that it opens no field of its own.
            const std::vector<std::string> fields = SplitText(line.substr(1), '$');
            if (!fields.empty())
                survey = fields[0];
            if (fields.size() > 1)
                variable = fields[1];
            if (fields.size() > 2)
                flags = std::atoi(fields[2].c_str());
            return;
        }
    }
}

std::int32_t CountDictionaryEntries(const char* text, int mode)
{
    DictionaryState& d = Dictionary();
    // Reset before the empty check, so that a null or empty text also clears the flag.
    d.textHasGroupings = false;
    if (text == nullptr || *text == 0)
        return 0;
    auto isSeparator = [mode](const char* c) { return mode == CountLines ? IsLineEndChar(*c) : CharClass(c) != 0; };
    std::int32_t count = 0;
    const char* c = text;
    for (; *c != 0; c++)
    {
        if (*c == '#')
            d.textHasGroupings = true;
        // An entry is counted at the first separator behind it, and one that runs to the end of
        // the text is counted after the loop. In line mode "ab\r\ncd" counts one at '\r', none at
        // '\n' and one at the end: 2.
        if (isSeparator(c) && c != text && !isSeparator(c - 1))
            count++;
    }
    if (!isSeparator(c - 1))
        count++;
    return count;
}

std::vector<std::string> DictionaryLineParts(const std::string& line)
{
    std::vector<std::string> parts;
    // "chat = chats : matou" gives "chat", "chats" and "matou". Blank pieces are dropped, so the
    // first part is the first piece with content.
    for (const std::string& piece : SplitSkippingEmpty(line.substr(0, WorkLineLimit), "=:\t"))
        if (std::string part = Trimmed(piece); !part.empty())
            parts.push_back(std::move(part));
    return parts;
}

// Entries are applied in table order, each to the result of the ones before, so a word put in by
// one line can be replaced by a later one. A join mode other than 0 or 1 replaces nothing.
bool ApplyDictionaryToText(const std::string& path, std::string& text, bool wholeWords, int* count)
{
    if (!path.empty())
    {
        if (!LoadDictionaryText(path))
            return false;
        BuildDictionaryLines();
    }
    const DictionaryState& d = Dictionary();
    int replaced = 0;
    for (std::size_t k = 0; k < d.lines.size(); k++)
    {
        const std::vector<std::string> parts = DictionaryLineParts(DictionaryLineText(k));
        if (parts.empty())
            continue;
        if (d.expressionJoinMode == 1)
        {
            std::string joined = parts[0];
            std::replace(joined.begin(), joined.end(), ' ', '_');
            // An expression without blanks has nothing to join and would only raise the count.
            if (joined != parts[0])
                replaced += ReplaceEntry(text, parts[0], joined, wholeWords);
        }
        else if (d.expressionJoinMode == 0)
        {
            // Starts at 1 because part 0 is the replacement itself.
            for (std::size_t v = 1; v < parts.size(); v++)
                replaced += ReplaceEntry(text, parts[v], parts[0], wholeWords);
        }
    }
    if (count != nullptr)
        *count = replaced;
    return true;
}

} // namespace quorin
