/*
 * Writes the structured list, in which a template is expanded for each record and becomes one
 * table row. ChooseStructuredTemplate first settles which template applies;
 * WriteStructuredListHtml then walks the records in the given order, opening a new table when the
 * group changes.
 */
#include "web/study/tables/StructuredList.h"

#include "core/text/Variant.h"
#include "survey/Question.h"
#include "ui/texts/Translation.h"
#include "html/HTMLOutputStream.h"
#include "web/study/tables/TableRows.h"

namespace
{

// Codes count from 1, so code 2 reads label 1. A code past the last label gives an empty label.
String StructuredGroupLabel(const Question& question, int code, const Translation* translation)
{
    if (code <= 0)
        return String("Non r\xE9ponse");
    const Strings labels = question.GetModalities();
    const String label = code <= labels.GetCount() ? labels.GetAt(code - 1) : String();
    return translation != nullptr ? translation->Translate(label) : label;
}

void WriteStructuredRow(HTMLOutputStream& html, const String& expanded, int position)
{
    BeginBodyRow(html, position);
    html.WriteTagWithAttributes("td", "class=\"cell\"", false);
    Strings lines;
    lines.Split(expanded.GetText(), '\n');
    for (int i = 0; i < lines.GetCount(); ++i)
    {
        String line = lines.GetAt(i);
        // Lines are split at the newline, so texts with Windows line ends leave a carriage return
        // to cut off.
        if (line.GetLength() > 0 && line[line.GetLength() - 1] == '\r')
            line = line.Left(line.GetLength() - 1);
        html.WriteText(line);
        html.WriteTag("br/", false);
    }
    html.WriteTag("/td", true);
    EndRow(html);
}

} // namespace

// With three lists, "2" gives list 2, "5" gives nothing and number 0, "-1" gives an empty text and
// number -1, and any text that is not an integer is itself the template, with number -1.
String ChooseStructuredTemplate(const String& text, const Strings& lists, int& listNumber)
{
    listNumber = 0;
    if (text.IsEmpty())
        return String();
    const Variant number(text);
    if (!number.IsInteger())
    {
        listNumber = -1;
        return text;
    }
    const int n = number.ToInt();
    if (n == -1)
    {
        listNumber = -1;
        return String();
    }
    if (n >= 1 && n <= lists.GetCount())
    {
        listNumber = n;
        return lists.GetAt(n - 1);
    }
    return String();
}

void WriteStructuredListHtml(HTMLOutputStream& html, const StructuredListRows& rows)
{
    // Sorting by a question that is not closed gives one table without group headings.
    const bool grouped = rows.groupBy != nullptr && rows.groupBy->IsClosed();
    bool open = false;
    int previous = -1;
    for (std::size_t i = 0; i < rows.records.size(); ++i)
    {
        const int record = rows.records[i];
        if (grouped)
        {
            const int code = rows.groupBy->GetClosedAnswer(record, 0);
            // Compares with the previous record alone: codes 1, 1, 2, 1 make three tables. Testing
            // open first gives the first record its heading whatever its code.
            if (!open || code != previous)
            {
                if (open)
                    EndTable(html);
                html.WriteText(rows.groupBy->GetLabel(rows.translation));
                html.WriteRaw(" ");
                html.WriteFormattedText(StructuredGroupLabel(*rows.groupBy, code, rows.translation), HtmlBold);
                html.WriteRaw("\r\n");
                BeginStudyTable(html);
                open = true;
            }
            previous = code;
        }
        else if (!open)
        {
            BeginStudyTable(html);
            open = true;
        }
        const String expanded = rows.expand ? rows.expand(record) : String();
        // A record whose template expands to nothing gets no row, though its group heading is
        // already written.
        if (!expanded.IsEmpty())
            WriteStructuredRow(html, expanded, static_cast<int>(i));
    }
    // Without records an empty table is opened, so the closing call below has one to end.
    if (!open)
        BeginStudyTable(html);
    EndTable(html);
}
