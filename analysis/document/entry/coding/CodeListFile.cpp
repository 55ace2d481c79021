/*
 * Reads a text file of codes and offers its lines in a dialog, filtered by level. ReadCodeList
 * finds, checks and decodes the file, has Dictionary split it into entries, and joins the fields
 * of each entry with single tabs; values from the third field on become the levels.
 * LoadCodeListFile puts the lines in both a full list and a shown list. FilterCodeListByLevel then
 * rebuilds the shown list from the full one, so it depends on an earlier load but does not read
 * the file again.
 */
#include "analysis/document/entry/coding/CodeListFile.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/system/Companions.h"
#include "core/text/String.h"
#include "survey/files/Dictionary.h"

#include <algorithm>
#include <cstring>

namespace quorin
{

namespace
{

constexpr char CodeListUtf8Mark[] = "\xEF\xBB\xBF";

std::string CodeListText(const String& text) { return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength())); }

// The first line names the columns when it begins with "CODE" (any case).
bool CodeListHasHeader(const std::string& text)
{
    const std::string word = EntryPaperText(944);
    return text.size() >= word.size() && String(text.substr(0, word.size()).c_str()).Compare(word.c_str(), false) == 0;
}

// The fields of an entry, empty ones (runs of separators) left out.
std::vector<std::string> CodeListFields(const DictionaryEntry& entry)
{
    std::vector<std::string> fields;
    std::string key = CodeListText(entry.GetKey());
    // The key stays one element of the fields even when the tab makes it two columns in the joined
    // line.
    std::replace(key.begin(), key.end(), '=', '\t'); // the "null=label" entry
    fields.push_back(key);
    for (const String* token : entry.GetTokens())
        if (token->GetLength() > 0)
            fields.push_back(CodeListText(*token));
    return fields;
}

std::string JoinCodeListFields(const std::vector<std::string>& fields)
{
    std::string line;
    // A tab is added only once the line has content, so an empty first field leaves no leading
    // tab.
    for (const std::string& field : fields)
        line += (line.empty() ? "" : "\t") + field;
    return line;
}

// Levels: the fields from the last down to the third, each value once.
std::vector<std::string> CodeListLevels(const std::vector<std::vector<std::string>>& rows, std::size_t fieldCount)
{
    std::vector<std::string> levels;
    // With a fieldCount of 5 this visits the indexes 4, 3 and 2; with 2 or fewer it visits none.
    // The test comes before the decrement takes effect, so the unsigned index is never used after
    // wrapping.
    for (std::size_t f = fieldCount; f-- > 2;)
        for (const std::vector<std::string>& row : rows)
            if (f < row.size() && std::find(levels.begin(), levels.end(), row[f]) == levels.end())
                levels.push_back(row[f]);
    return levels;
}

// Takes the list by value and changes only the status, so the caller still gets the path that was
// found.
CodeListLines CodeListRefused(CodeListLines list)
{
    list.status = CodeListStatus::Refused;
    return list;
}

} // namespace

CodeListLines ReadCodeList(const std::string& name)
{
    CodeListLines list;
    // An empty name or a file that isn't found leaves the initial status. Refused is kept for a
    // file that was found but can't be used.
    if (name.empty() || FindFileInKnownFolders(name, &list.path) == 0)
        return list;
    const long long size = SizeOfFile(list.path);
    std::string text;
    // The size is tested before reading, so a file known to be too large is not loaded into
    // memory.
    if (size < 0 || size > MaxCodeListBytes || !ReadWholeFile(list.path, text))
        return CodeListRefused(list);
    // The conversions below go through c_str() and would stop at the first zero byte.
    if (text.find('\0') != std::string::npos)
        return CodeListRefused(list); // not a text
    // The three mark bytes have to go before the header test, which compares the very start of the
    // text. Without the mark the bytes are taken as they are.
    if (text.compare(0, 3, CodeListUtf8Mark) == 0)
    {
        const String decoded = String(text.c_str() + 3).FromUTF8();
        text = CodeListText(decoded);
    }
    const bool header = CodeListHasHeader(text);
    const Dictionary dictionary(String(text.c_str()), header);
    ArrayList<DictionaryEntry> entries;
    dictionary.GetEntriesByValue(entries);
    std::vector<std::vector<std::string>> rows;
    std::size_t fieldCount = 0;
    for (const DictionaryEntry* entry : entries)
    {
        rows.push_back(CodeListFields(*entry));
        fieldCount = std::max(fieldCount, rows.back().size());
    }
    // A header overrides the widest row: with three named columns, a row of five fields gives a
    // level from its third field only.
    if (const DictionaryEntry* names = dictionary.GetHeaderEntry())
        fieldCount = CodeListFields(*names).size();
    for (const std::vector<std::string>& row : rows)
        list.lines.push_back(JoinCodeListFields(row));
    list.levels = CodeListLevels(rows, fieldCount);
    list.status = CodeListStatus::Loaded;
    return list;
}

// An empty level selects every line, in the same order.
std::vector<std::string> CodeLinesOfLevel(const std::vector<std::string>& lines, const std::string& level)
{
    if (level.empty())
        return lines;
    // The tabs on both sides make only whole fields match: "North" does not find "Northeast". The
    // tab added to each line lets its last field match; the first field has none before it and
    // can't match.
    const std::string framed = "\t" + level + "\t";
    std::vector<std::string> shown;
    for (const std::string& line : lines)
        if ((line + "\t").find(framed) != std::string::npos)
            shown.push_back(line);
    return shown;
}

CodeListStatus LoadCodeListFile(const std::string& name, platform::HWND dialog, int fullList, int shownList,
                                int levelCombo)
{
    (void)ClearList(dialog, fullList);
    (void)ClearList(dialog, shownList);
    // All three controls are emptied before reading, so a failed load leaves no lines of an
    // earlier file.
    ClearCombo(dialog, levelCombo);
    const CodeListLines list = ReadCodeList(name);
    if (list.status != CodeListStatus::Loaded)
        return list.status;
    for (const std::string& line : list.lines)
    {
        (void)AddListString(dialog, fullList, line);
        (void)AddListString(dialog, shownList, line);
    }
    // Goes in first to hold index 0, which FilterCodeListByLevel takes as no filter.
    AddComboString(dialog, levelCombo, EntryScreenText(13346));
    for (const std::string& level : list.levels)
        AddComboString(dialog, levelCombo, level);
    (void)SetComboSelection(dialog, levelCombo, 0);
    return list.status;
}

void FilterCodeListByLevel(platform::HWND dialog, int levelCombo, int fullList, int shownList)
{
    std::string level;
    // Index 0 or a negative result leaves level empty, and all lines are shown.
    if (const int chosen = GetComboSelection(dialog, levelCombo); chosen > 0)
        GetComboItemText(dialog, levelCombo, chosen, &level);
    std::vector<std::string> lines;
    // Starting from the full list keeps filters from adding up: changing level brings back lines
    // the previous one had hidden.
    for (int i = 0; i < GetListCount(dialog, fullList); i++)
    {
        std::string line;
        GetListItemText(dialog, fullList, i, &line);
        lines.push_back(line);
    }
    (void)ClearList(dialog, shownList);
    for (const std::string& line : CodeLinesOfLevel(lines, level))
        (void)AddListString(dialog, shownList, line);
}

} // namespace quorin
