// The translation table a client of the study server sends back.
#include "study/Study.h"

#include "core/io/InputStream.h"
#include "study/StudySettings.h"

#include <vector>

namespace
{

void SplitTranslationLine(const String& line, Strings& cells) { cells.Split(line.GetText(), '\t'); }

} // namespace

// Saves only if something was applied: a table without rows succeeds and leaves the study file
// untouched.
bool Study::ImportTranslations(const String& file)
{
    bool applied = false;
    return ReadTranslations(file, applied) && (!applied || Save());
}

bool Study::ReadTranslations(const String& file, bool& applied)
{
    applied = false;
    String bytes;
    if (!ReadFileBytes(file, bytes))
        return false;
    // The mark selects the decoding: with it the remainder is converted from UTF-8, without it the
    // bytes are used as they are.
    if (bytes.Left(3) == "\xEF\xBB\xBF")
        bytes = bytes.MidToEnd(3).FromUTF8();
    Strings lines;
    lines.Split(bytes.GetText(), '\n');
    if (lines.GetCount() == 0)
        return true;
    const StudySettings& settings = GetStudySettings();
    const int languages = settings.GetLanguageCount();
    Strings header;
    String first = *lines[0];
    first.TrimRight();
    SplitTranslationLine(first, header);
    // The column of each language of the settings, -1 when the table has none.
    std::vector<int> columns(static_cast<size_t>(languages), -1);
    // Codes match without regard to case, and the first matching column wins if a code appears
    // twice.
    for (int l = 0; l < languages; l++)
        for (int c = 0; c < header.GetCount() && columns[static_cast<size_t>(l)] < 0; c++)
            if (header[c]->ToLowerNoAccents() == settings.GetLanguageCode(l).ToLowerNoAccents())
                columns[static_cast<size_t>(l)] = c;
    LanguageTextLists lists(static_cast<size_t>(languages));
    for (int row = 1; row < lines.GetCount(); row++)
    {
        String line = *lines[row];
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
            line = line.Left(line.GetLength() - 1);
        // A final line feed leaves one empty piece at the end, which is not a row. Empty lines
        // before it do count as rows.
        if (line.IsEmpty() && row == lines.GetCount() - 1)
            break;
        Strings cells;
        SplitTranslationLine(line, cells);
        for (int l = 0; l < languages; l++)
        {
            const int c = columns[static_cast<size_t>(l)];
            // Each row adds one text to every list, empty for a language without a column, so that
            // an index designates the same text in all languages.
            lists[static_cast<size_t>(l)].AddString(c >= 0 ? cells.GetAt(c).UnescapeCaret() : String());
        }
    }
    // No configured language or no row after the header: success, with applied still false.
    if (lists.empty() || lists[0].GetCount() == 0)
        return true;
    if (sheets)
        sheets->ApplyTranslations(lists);
    (void)MatchLanguageTextInLists(messages, lists);
    applied = true;
    return true;
}
