/*
 * Turns the text of the language list and of the culture list into LangParams rows and finds rows
 * by code. The rows of the file and the built-in ones pass through the same ParseLanguageRow and
 * AddRow. ApplyCultures only changes rows that exist already, so it has to run after
 * ReadLanguageList has filled them. The rows belong to the caller; nothing is kept between calls.
 */
#include "shell/datafiles/Languages.h"

#include "core/text/Strings.h"

#include <cstdlib>

namespace
{

// The first literal is split after \xE7 because a hex escape takes in all hex digits that follow,
// and the "a" of "ais" is one.
const char* const BuiltInRows[] = {
    "FR=000=windows-1252=FR=Fran\xE7" "ais=French=Fanzosich=Frances=Frances",
    "EN=000=windows-1252=EN=Anglais=English=English=Ingl\xE8s=Ingl\xE8s",
    "DE=000=windows-1252=DE=Allemand=German=Deutsch=German=German",
    "PO=000=windows-1252=PO=Portugais=Portuguese=Portugiesisch=Portuguese=Portuguese",
    "ES=000=windows-1252=ES=Espagnol=Spanish=Spanisch=Espanhol=Espa\xF1ol",
};

void AddRow(std::vector<LangParams>& rows, const LangParams& row)
{
    // The first row of a code wins, so a built-in row added after the file's rows cannot replace
    // one of them.
    if (row.code.GetLength() == 2 && FindLanguageRow(rows, row.code) < 0)
        rows.push_back(row);
}

template <class Visit>
void ForEachLine(const String& text, Visit visit)
{
    Strings lines;
    lines.Split(text.GetText(), '\n');
    for (int i = 0; i < lines.GetCount(); ++i)
    {
        String line = *lines[i];
        // Splitting at '\n' leaves the '\r' of a "\r\n" line end, which would otherwise stay in
        // the last field.
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
            line = line.Left(line.GetLength() - 1);
        visit(line);
    }
}

} // namespace

bool SameLanguageCode(const String& a, const String& b)
{
    return a.ToLowerNoAccents() == b.ToLowerNoAccents();
}

LangParams ParseLanguageRow(const String& line)
{
    Strings fields;
    fields.Split(line.GetText(), '=');
    auto field = [&fields](int i) { return i < fields.GetCount() ? *fields[i] : String(); };
    LangParams row;
    row.code = field(0);
    row.charset = std::atoi(field(1).GetText());
    row.codePage = field(2);
    row.resourceCode = field(3);
    // Fields 4 to 8 are the names and field 9 the culture; the built-in rows stop at field 8, so
    // their culture is empty.
    for (int i = 0; i < 5; ++i)
        row.names[static_cast<std::size_t>(i)] = field(4 + i);
    row.culture = field(9);
    const bool english = row.resourceCode.Compare("EN", false) == 0 || row.resourceCode.Compare("US", false) == 0;
    row.decimalChar = english ? '.' : ',';
    return row;
}

std::vector<LangParams> ReadLanguageList(const String& fileText)
{
    std::vector<LangParams> rows;
    ForEachLine(fileText, [&rows](const String& line) {
        if (!line.IsEmpty())
            AddRow(rows, ParseLanguageRow(line));
    });
    AddBuiltInLanguages(rows);
    return rows;
}

void AddBuiltInLanguages(std::vector<LangParams>& rows)
{
    for (const char* row : BuiltInRows)
        AddRow(rows, ParseLanguageRow(row));
}

void ApplyCultures(const String& fileText, std::vector<LangParams>& rows, String& title)
{
    title.Clear();
    const String text = fileText.GetLength() > 3 ? fileText.MidToEnd(3) : String();
    ForEachLine(text, [&](const String& line) {
        // Only the first "=" separates: "FR=a=b" gives the code "FR" and the value "a=b". A line
        // without one is skipped.
        const int equals = line.FindChar('=');
        if (equals < 0)
            return;
        const String code = line.Left(equals);
        const String value = line.MidToEnd(equals + 1);
        if (SameLanguageCode(code, "Titre"))
            title = value;
        else if (int index = FindLanguageRow(rows, code); index >= 0)
            rows[static_cast<std::size_t>(index)].culture = value;
    });
}

int FindLanguageRow(const std::vector<LangParams>& rows, const String& code)
{
    // An empty code finds nothing, even if a row with an empty code is in the list.
    if (code.IsEmpty())
        return -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (SameLanguageCode(rows[i].code, code))
            return static_cast<int>(i);
    return -1;
}

String RightToLeftAttributes(const String& code)
{
    if (code.Compare("AR", true) == 0 || code.Compare("HE", true) == 0)
        return "dir=\"RTL\" lang=\"" + code + "\"";
    return String();
}
