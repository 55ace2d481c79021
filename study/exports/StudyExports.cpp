/*
 * Holds the study's helpers for exports: it adds reports, writes the texts of the languages as a
 * tab-separated table, and offers the filter and list functions that sheet exports share.
 * IsExportKindWanted decides whether an output is made, from the kind asked for or, when that is
 * -1, from one character of the Office setting. PadList then keeps the labels level with the
 * written names, so that JoinExportEntries can read its three lists with one index.
 */
#include "study/Study.h"

#include "core/Service.h"
#include "core/io/DurableFile.h"
#include "core/text/Variant.h"
#include "study/StudySettings.h"
#include "study/StudyShellValues.h"

namespace
{

String ExportCell(const String& text, bool utf8)
{
    const String escaped = text.EscapeCaret();
    return utf8 ? escaped.ToUTF8() : escaped;
}

// The place of an export kind in the "Office" setting; -1 when the kind has none.
int ExportKindPlace(int kind, const bool flags[3])
{
    switch (kind)
    {
    case 6:
        return 0;
    case 5:
        return 1;
    case 7:
        return 6;
    case 1:
        // The first flag wins over the second, and the third moves the place by one: {true, false,
        // true} gives 3. With neither of the first two, the page is written only when asked for by
        // kind.
        if (flags[0])
            return flags[2] ? 3 : 2;
        if (flags[1])
            return flags[2] ? 5 : 4;
        return -1;
    default:
        return -1;
    }
}

} // namespace

Report* Study::AddReport()
{
    auto report = std::make_unique<Report>(this);
    report->name = Literal("Rapport n°") + Variant(reports.GetCount() + 1).ToString();
    // Only the study's first report is filled here, with the sheets that are not forms.
    if (reports.GetCount() == 0 && sheets)
    {
        for (int i = 0; i < sheets->GetCount(); i++)
            if (!sheets->IsForm(sheets->GetAt(i)))
                report->views.Add(sheets->GetAt(i));
        report->samplesMode = 1;
    }
    return reports.Add(report.release());
}

bool Study::ExportTranslations(const String& file, bool utf8)
{
    const StudySettings& settings = GetStudySettings();
    const int count = settings.GetLanguageCount();
    if (count == 0)
        return false;
    LanguageTextLists lists(static_cast<size_t>(count));
    if (sheets)
        sheets->AddTranslatableTexts(lists);
    AddLanguageTextToLists(messages, lists);
    String text;
    for (int i = 0; i < count; i++)
    {
        if (i > 0)
            text.AppendChar('\t');
        text += settings.GetLanguageCode(i);
    }
    text += "\r\n";
    // The first language sets the number of rows: a shorter list gets empty cells, and texts
    // beyond that number are not written.
    for (int row = 0; row < lists[0].GetCount(); row++)
    {
        for (int i = 0; i < count; i++)
        {
            if (i > 0)
                text.AppendChar('\t');
            const Strings& list = lists[static_cast<size_t>(i)];
            text += ExportCell(row < list.GetCount() ? list.GetAt(row) : String(), utf8);
        }
        text += "\r\n";
    }
    return WriteFileDurably(file, text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

String Study::JoinExportEntries(const Strings& names, const Strings& values, const Strings& extras)
{
    String text;
    // The other two lists must be at least as long as names. The entry "html", "a.htm", "T"
    // becomes "html=a.htm;T"; an empty name drops the "html=".
    for (int i = 0; i < names.GetCount(); i++)
    {
        const String name = names.GetAt(i);
        if (!name.IsEmpty())
            text += name + "=";
        text += values.GetAt(i) + ";" + extras.GetAt(i) + "\r\n";
    }
    return text;
}

void Study::PadList(const String& text, Strings& list, const Strings& other)
{
    while (list.GetCount() < other.GetCount())
        list.AddString(text);
}

bool Study::IsExportKindWanted(int kind, int askedKind, const bool flags[3], const bool askedFlags[3])
{
    // The switches count only for HTML pages, kind 1.
    if (askedKind == kind)
        return kind != 1 || (flags[0] == askedFlags[0] && flags[1] == askedFlags[1] && flags[2] == askedFlags[2]);
    if (askedKind != -1)
        return false;
    const int place = ExportKindPlace(kind, flags);
    if (place < 0)
        return false;
    const String office = Service<StudyShellValues>::Get().GetOfficeSetting();
    // A setting too short for the place means not wanted: "01" asks for kind 5 at place 1, but not
    // for kind 7 at place 6.
    return office.GetLength() > place && office[place] != '0';
}
