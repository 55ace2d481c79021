/*
 * Writes a page of survey records as an HTML table inside a form named "quorin", together with the
 * script that drives it. WriteObservationsHtml puts the script first, then the form with its
 * hidden inputs, the command bar, the header row and the body rows. Paging, sorting, adding,
 * deleting and saving work by filling form inputs and submitting that form. The rights in the page
 * description decide which script functions exist and which controls call them, so both sides must
 * test the same flags. ParseObservationRights, ParseObservationHeaders and ObservationRowsPerPage
 * turn request texts and sizes into values for that description.
 */
#include "web/study/tables/ObservationsTable.h"

#include "core/text/NumberText.h"
#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "ui/texts/Translation.h"
#include "html/HTMLOutputStream.h"
#include "html/JsEscape.h"
#include "web/study/StudyText.h"
#include "web/study/exports/ValueText.h"
#include "web/study/tables/AnswerHtml.h"

#include <algorithm>

namespace
{

// A question whose name ends this way holds HTML answers: its cells are written as markup and
// cannot be edited. WriteHeaderRow cuts the suffix by its length of 5, so the two must change
// together.
const char* const ObservationTextSuffix = "_html";

bool EndsWithHtml(const std::string& name)
{
    const std::size_t n = std::char_traits<char>::length(ObservationTextSuffix);
    return name.size() >= n && name.compare(name.size() - n, n, ObservationTextSuffix) == 0;
}

// Escapes text for use inside a JavaScript string literal. Where the script sits in an HTML
// attribute, the attribute escaping must come after this one, because the browser undoes it first.
std::string JsText(const std::string& text) { return ToStdString(EscapeJsString(FromStdString(text))); }

// The code becomes the type argument of OnVn in the page's script, so the numbers must agree with
// what that script expects. A closed numeric or scale question gives 0, like the other choice
// questions, and only an open one gives 1.
int ObservationTypeCode(const Question& question)
{
    switch (question.GetType())
    {
    case TypeNumeric:
    case TypeScale:
        return question.IsClosed() ? 0 : 1;
    case TypeText:
        return 2;
    case TypeCode:
        return 3;
    case TypeDate:
        return 4;
    default:
        return 0;
    }
}

// Collects the script text line by line, with tabs for indentation and CRLF line ends. Nothing is
// escaped here, so callers pass finished JavaScript.
class ScriptLines
{
public:
    void Add(int tabs, const std::string& line) { text += std::string(static_cast<std::size_t>(tabs), '\t') + line + "\r\n"; }
    std::string text;
};

// SubmitModify, else CheckRecords(false) (with delete) and submit.
void AddSubmitEnding(ScriptLines& lines, const ObservationRights& rights)
{
    // SubmitModify unticks the boxes and submits by itself, so nothing may follow it.
    if (rights.modify)
    {
        lines.Add(1, "SubmitModify();");
        return;
    }
    // Browsers post ticked boxes only, so clearing them keeps a sort or page change from also
    // sending records to delete.
    if (rights.remove)
        lines.Add(1, "CheckRecords(false);");
    lines.Add(1, "document.quorin.submit();");
}

void AddDeleteFunctions(ScriptLines& lines, const ObservationsPage& page)
{
    lines.Add(0, "function CheckRecords(checked) {");
    // A form gives a single element when one input has the name "del" and an indexable list when
    // several do, so one row needs its own statement. With no rows the loop below runs zero times.
    if (page.end - page.first == 1)
        lines.Add(1, "document.quorin.del.checked = checked;");
    else
    {
        lines.Add(1, "for (var i = 0; i < " + std::to_string(std::max(0, page.end - page.first)) + "; i++)");
        lines.Add(2, "document.quorin.del[i].checked = checked;");
    }
    lines.Add(0, "}");
    lines.Add(0, "function SubmitDelete() {");
    // The literal is split after \xE9 because the following "e" is a hexadecimal digit and would
    // be read as part of the escape. The boxes stay ticked in this function, since they are what
    // is being sent.
    lines.Add(1, "if (confirm('" + JsText("Supprimer les observations coch\xE9" "es ?") + "'))");
    lines.Add(2, "document.quorin.submit();");
    lines.Add(0, "}");
}

// Writes the saving function, the common OnVn, and one OnV function per column, for example OnV3
// for question number 3. The body cells call these by number, so both must take it from
// page.numbers.
void AddModifyFunctions(ScriptLines& lines, const ObservationsPage& page)
{
    lines.Add(0, "function SubmitModify() {");
    lines.Add(1, "var value = GetInputValue();");
    lines.Add(1, "if (value.length != 0 && !confirm('" + JsText("Enregistrer les modifications ?") + "'))");
    // Refusing the prompt drops the edits but does not stop the submission: the form still goes
    // out with an empty modified value. A sort or page change started through Request therefore
    // still happens.
    lines.Add(2, "value = '';");
    if (page.rights.remove)
        lines.Add(1, "CheckRecords(false);");
    lines.Add(1, "document.quorin.modified.value = value;");
    lines.Add(1, "document.quorin.submit();");
    lines.Add(0, "}");
    lines.Add(0, "function OnVn(id, type, items, range) {");
    // The messages are passed as arguments, in an order that OpenInput relies on.
    std::string call = "OpenInput(id, type, items, range";
    for (const char* text : {"Le nombre est incorrect.", "Le caract\xE8re * est ill\xE9gal.",
                             "Le caract\xE8re | est ill\xE9gal.", "Date / heure incorrecte.", "OK", "Annuler"})
        call += ", '" + JsText(text) + "'";
    lines.Add(1, call + ");");
    lines.Add(0, "}");
    for (std::size_t c = 0; c < page.columns.size(); ++c)
    {
        const Question& question = *page.columns[c];
        lines.Add(0, "function OnV" + std::to_string(page.numbers[c]) + "(id) {");
        // The item list is written into each column's function once, not into each cell, which
        // keeps large tables small. The last argument is the number of positions, at least 1.
        lines.Add(1, "OnVn(id, " + std::to_string(ObservationTypeCode(question)) + ", "
                         + ObservationItemList(question, page.itemMode, page.translation) + ", "
                         + std::to_string(std::max(1, question.GetPositions())) + ");");
        lines.Add(0, "}");
    }
}

void AddRequestFunctions(ScriptLines& lines, const ObservationsPage& page)
{
    if (page.rights.append)
    {
        lines.Add(0, "function SubmitAppend() {");
        lines.Add(1, "document.quorin.append.value = '*';");
        AddSubmitEnding(lines, page.rights);
        lines.Add(0, "}");
    }
    // A null argument leaves that input as the form already has it, so Request(null, null, null,
    // '40') changes the page and keeps the column and the sort. The form must hold inputs with
    // these four names, which page.hiddenInputs has to supply.
    lines.Add(0, "function Request(variable, sort, order, first) {");
    for (const char* name : {"variable", "sort", "order", "first"})
    {
        lines.Add(1, std::string("if (") + name + " != null)");
        lines.Add(2, std::string("document.quorin.") + name + ".value = " + name + ";");
    }
    AddSubmitEnding(lines, page.rights);
    lines.Add(0, "}");
}

// The extra attributes are appended directly after the closing quote of href, so they must start
// with a space, as in " id=\"btnsave\"".
void WriteBarLink(HTMLOutputStream& html, const std::string& href, const char* cssClass, const char* text,
                  const std::string& extra = std::string())
{
    html.WriteTag("td", false);
    html.WriteRaw("&nbsp;&nbsp;&nbsp;");
    html.WriteTagWithAttributes("a", FromStdString("href=\"" + EscapeLink(href) + "\"" + extra) + " class=\""
                                         + cssClass + "\"",
                                false);
    html.WriteText(text);
    html.WriteTag("/a", false);
    html.WriteRaw("&nbsp;&nbsp;&nbsp;");
    html.WriteTag("/td", true);
}

// Page positions are offsets into page.records, not page numbers. With 95 records and 20 rows
// there are 5 pages, with values 0, 20, 40, 60 and 80; a first position of 40 selects index 2,
// shown as 3. page.rows must not be zero, as it is a divisor here.
void WritePagingCells(HTMLOutputStream& html, const ObservationsPage& page)
{
    const int count = static_cast<int>(page.records.size());
    const std::string call = "Request(null, null, null, '";
    html.WriteTagWithAttributes("td", "class=\"button\"", false);
    html.WriteButton(String(), "<<<", FromStdString(call + std::to_string(page.first - page.rows) + "')"),
                     page.first < 1 ? "class=\"button_navigation\" disabled=\"disabled\"" : "class=\"button_navigation\"");
    html.WriteTag("/td", true);
    html.WriteTagWithAttributes("td", "class=\"combo\"", false);
    const int pages = count / page.rows + (count % page.rows != 0 ? 1 : 0);
    Strings values, texts;
    for (int i = 0; i < pages; ++i)
    {
        values.AddString(FromStdString(std::to_string(i * page.rows)));
        texts.AddString(FromStdString(std::to_string(i + 1)));
    }
    html.WriteSelect(String(), values, texts, 1, false, page.first / page.rows, {},
                     "onChange=\"if (this.selectedIndex != -1) Request(null, null, null, "
                     "this.options[this.selectedIndex].value)\" class=\"button_navigation\"");
    html.WriteText(FromStdString("/" + std::to_string(pages)));
    html.WriteTag("/td", true);
    html.WriteTagWithAttributes("td", "class=\"button\"", false);
    html.WriteButton(String(), ">>>", FromStdString(call + std::to_string(page.end) + "')"),
                     page.end >= count ? "class=\"button_navigation\" disabled=\"disabled\"" : "class=\"button_navigation\"");
    html.WriteTag("/td", true);
}

void WriteObservationsCommandBar(HTMLOutputStream& html, const ObservationsPage& page)
{
    html.WriteTagWithAttributes("div", "class=\"divcommandbar\"", true);
    html.WriteTagWithAttributes("table", "class=\"tablecommandbar\"", true);
    html.WriteTag("tr", true);
    if (page.rights.append)
        WriteBarLink(html, "javascript:SubmitAppend()", "button_action", "Nouveau");
    if (page.rights.remove)
    {
        html.WriteTag("td", false);
        html.WriteRaw("&nbsp;&nbsp;&nbsp;<a href=\"javascript:CheckRecords(true)\" class=\"button_selection\">Tous</a>"
                      " - <a href=\"javascript:CheckRecords(false)\" class=\"button_selection\">Aucun</a>&nbsp;&nbsp;&nbsp;");
        html.WriteTag("/td", true);
        WriteBarLink(html, "javascript:SubmitDelete()", "button_action", "Supprimer");
    }
    if (page.rights.modify)
        WriteBarLink(html, "javascript:SubmitModify()", "button_action", "Enreg. modif.", " id=\"btnsave\"");
    // As in the delete prompt, the literal is split so that the "c" is not read as part of the
    // \xE9 escape.
    if (!page.rights.noDownload && !page.downloadHref.empty())
        WriteBarLink(html, page.downloadHref, "button_action", "T\xE9l\xE9" "charger", " target=\"_blank\"");
    // Paging cells are needed only when some record lies before or after the shown range.
    if (page.first > 0 || page.end < static_cast<int>(page.records.size()))
        WritePagingCells(html, page);
    html.WriteTag("/tr", true);
    html.WriteTag("/table", true);
    html.WriteTag("/div", true);
}

// The header row, the body rows and the span of the group rows all ask this, so that their column
// counts agree.
bool FirstColumnShown(const ObservationsPage& page)
{
    return page.headers.recordNumber || page.rights.access || page.rights.remove;
}

void WriteHeaderRow(HTMLOutputStream& html, const ObservationsPage& page)
{
    // The text starts with a space, which Mid removes again below where it is the tag's only
    // attribute.
    const String nowrap = page.headers.wrap ? String() : String(" nowrap=\"nowrap\"");
    html.WriteTag("thead", true);
    html.WriteTagWithAttributes("tr", "class=\"row1\"", true);
    if (FirstColumnShown(page))
    {
        html.WriteTagWithAttributes("th", nowrap.IsEmpty() ? String() : nowrap.Mid(1, nowrap.GetLength() - 1), false);
        html.WriteText("N\xB0");
        html.WriteTag("/th", true);
    }
    for (std::size_t c = 0; c < page.columns.size(); ++c)
    {
        const Question& question = *page.columns[c];
        const std::string n = std::to_string(page.numbers[c]);
        html.WriteTagWithAttributes("th", nowrap.IsEmpty() ? String() : nowrap.Mid(1, nowrap.GetLength() - 1), false);
        // The heading link asks for this column alone, so it has no use when only one column is
        // shown.
        const bool linked = page.headers.headerLinks && page.columns.size() > 1;
        if (linked)
            html.WriteTagWithAttributes("a", FromStdString("href=\"javascript:Request('" + n + "', null, null, null)\""),
                                        false);
        String text;
        if (page.headers.shortLabels)
        {
            text = question.GetShortLabel(page.translation);
            if (text.IsEmpty())
                text = question.GetLabel(page.translation);
        }
        else
        {
            std::string name = ToStdString(question.GetName());
            if (EndsWithHtml(name))
                name.resize(name.size() - 5);
            text = FromStdString(name);
        }
        html.WriteText(text);
        if (linked)
            html.WriteTag("/a", false);
        if (page.headers.sortArrows)
        {
            // Compares addresses, so sortQuestion must point to the same object as the column
            // does.
            const bool sorted = page.sortQuestion == &question;
            const char* image = !sorted ? "tri-sans.gif" : page.descending ? "tri-desc.gif" : "tri-asc.gif";
            // The link asks for the next order: a column sorted descending sends 0, while an
            // ascending or unsorted one sends -1.
            const std::string order = sorted && page.descending ? "0" : "-1";
            html.WriteTagWithAttributes(
                "a", FromStdString("href=\"javascript:Request(null, '" + n + "', '" + order + "', null)\""), false);
            html.WriteImage(FromStdString(page.imagesURL + image), image, "border=\"0\"");
            html.WriteTag("/a", false);
        }
        html.WriteTag("/th", true);
    }
    html.WriteTag("/tr", true);
    html.WriteTag("/thead", true);
}

String CellValueText(const Question& question, int record, const ObservationsPage& page)
{
    const ValueTextStyle style{page.itemMode, page.grouping, page.translation};
    return ExportValueText(question, record, style);
}

void WriteCellContent(HTMLOutputStream& html, const ObservationsPage& page, const Question& question, int record,
                      bool linkColumn)
{
    // HTML answers go through SanitizeAnswerHtml in place of text escaping, and the early return
    // means they get neither a record link nor a shortened text.
    if (EndsWithHtml(ToStdString(question.GetName())))
    {
        html.WriteRaw(SanitizeAnswerHtml(question.GetValueText(record, -1)) + "\r\n");
        return;
    }
    const bool linked = linkColumn && page.recordLink;
    if (linked)
    {
        String attributes = FromStdString("href=\"" + EscapeLink(page.recordLink(record)) + "\"");
        if (!page.linkTarget.empty())
            attributes += " " + HtmlAttribute("target", FromStdString(page.linkTarget));
        html.WriteTagWithAttributes("a", attributes, false);
    }
    const String value = CellValueText(question, record, page);
    // The full text is shown when cells can be edited, when not all columns are shown, or when the
    // length is negative. Otherwise the value is shortened, with a length of 0 meaning 30
    // characters.
    if (page.rights.modify || !page.allColumns || page.length < 0)
    {
        if (value.IsEmpty())
            html.WriteRaw("&nbsp;");
        else
        {
            std::string text = ToStdString(value);
            std::string out;
            // Turns each line end into a break tag, counting CRLF as one, and escapes the runs
            // between them. For "ab\r\ncd" the run "ab" is copied, the loop lands on the CR, skips
            // the LF, then copies "cd", which gives two lines.
            for (std::size_t i = 0; i < text.size(); ++i)
            {
                if (text[i] == '\r' || text[i] == '\n')
                {
                    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                        ++i;
                    out += "<br>";
                }
                else
                {
                    std::size_t next = text.find_first_of("\r\n", i);
                    if (next == std::string::npos)
                        next = text.size();
                    out += EscapeText(text.substr(i, next - i));
                    // Stops one short because the loop's own increment then lands on the line end,
                    // or on the end of the text.
                    i = next - 1;
                }
            }
            html.WriteRaw(FromStdString(out));
        }
    }
    else
    {
        const String shortened = value.Abbreviate(page.length == 0 ? 30 : page.length);
        html.WriteText(shortened.IsEmpty() ? String(" ") : shortened);
    }
    if (linked)
        html.WriteTag("/a", false);
}

// The edit image needs the access right, a key question and a link function together. The checkbox
// posts the record's key and not its position, so the value does not depend on the sort or the
// page.
void WriteFirstColumn(HTMLOutputStream& html, const ObservationsPage& page, int record)
{
    html.WriteTagWithAttributes("td", page.headers.wrap ? "class=\"column1\"" : "class=\"column1\" nowrap=\"nowrap\"",
                                false);
    const std::string key = page.key ? page.key(record) : std::to_string(record + 1);
    if (page.rights.access && page.keyQuestion != nullptr && page.recordLink)
    {
        String attributes = FromStdString("href=\"" + EscapeLink(page.recordLink(record)) + "\"");
        if (!page.linkTarget.empty())
            attributes += " " + HtmlAttribute("target", FromStdString(page.linkTarget));
        html.WriteTagWithAttributes("a", attributes, false);
        html.WriteImage(FromStdString(page.imagesURL + "edit.gif"), "edit", "border=\"0\"");
        html.WriteTag("/a", false);
    }
    if (page.rights.remove)
        html.WriteRaw("<input type=\"checkbox\" name=\"del\" value=\"" + FromStdString(EscapeAttribute(key))
                      + "\" id=\"" + FromStdString(EscapeAttribute(key)) + "-del\">");
    if (page.headers.recordNumber)
        html.WriteText(FromStdString(std::to_string(record + 1)));
    html.WriteTag("/td", true);
}

// Finds the column whose cells link to the record. If the key column is wanted but not shown, the
// result is the largest size_t, which equals no column index, so no cell is linked. Without that
// wish, or without a key question, it is the first column.
std::size_t LinkColumnIndex(const ObservationsPage& page)
{
    if (page.headers.linkInKeyColumn && page.keyQuestion != nullptr)
    {
        for (std::size_t c = 0; c < page.columns.size(); ++c)
            if (page.columns[c] == page.keyQuestion)
                return c;
        return static_cast<std::size_t>(-1);
    }
    return 0;
}

// The code is 1-based while the labels are 0-based, hence the minus one. A code outside the
// labels, such as that of a missing answer, gets the "Non r\xE9ponse" heading.
void WriteGroupRow(HTMLOutputStream& html, const ObservationsPage& page, int code)
{
    const int span = static_cast<int>(page.columns.size()) + (FirstColumnShown(page) ? 1 : 0);
    html.WriteTagWithAttributes("tr", "class=\"row\"", false);
    html.WriteTagWithAttributes("td", FromStdString("colspan=\"" + std::to_string(span) + "\""), false);
    html.WriteText(page.sortQuestion->GetLabel(page.translation) + " ");
    const Strings labels = page.sortQuestion->GetModalities();
    html.WriteFormattedText(code >= 1 && code <= labels.GetCount() ? labels.GetAt(code - 1) : String("Non r\xE9ponse"),
                            HtmlBold);
    html.WriteTag("/td", false);
    html.WriteRaw("</tr>\r\n");
}

// Needs first and end to lie within page.records, which is indexed without a check. Group headings
// come from comparing neighbours, so the records must already be in the order of the sort
// question, or the same heading appears several times.
void WriteBodyRows(HTMLOutputStream& html, const ObservationsPage& page)
{
    html.WriteTag("tbody", true);
    const bool grouped = page.sortQuestion != nullptr && page.sortQuestion->IsClosed();
    const std::size_t linkColumn = LinkColumnIndex(page);
    int previousCode = -1;
    for (int position = page.first; position < page.end; ++position)
    {
        const int record = page.records[static_cast<std::size_t>(position)];
        if (grouped)
        {
            const int code = page.sortQuestion->GetClosedAnswer(record, 0);
            // The first row of a page always gets a heading, even when its group began on the page
            // before or its code equals the starting -1.
            if (position == page.first || code != previousCode)
                WriteGroupRow(html, page, code);
            previousCode = code;
        }
        html.WriteTagWithAttributes("tr",
                                    FromStdString(std::string(position % 2 == 0 ? "class=\"row\"" : "class=\"oddrow\"")
                                                  + " onMouseOver=\"HighlightOn(this);\" onMouseOut=\"HighlightOff(this, "
                                                  + std::to_string(position) + ");\""),
                                    true);
        if (FirstColumnShown(page))
            WriteFirstColumn(html, page, record);
        // The same key as in the first column. Question number 3 and record 11 without a key
        // function give the cell id "V3_12", and the row's checkbox the id "12-del".
        const std::string key = page.key ? page.key(record) : std::to_string(record + 1);
        for (std::size_t c = 0; c < page.columns.size(); ++c)
        {
            const Question& question = *page.columns[c];
            const std::string n = std::to_string(page.numbers[c]);
            const std::string id = "V" + n + "_" + key;
            std::string attributes = "class=\"cell\" " + ToStdString(HtmlAttribute("id", FromStdString(id)));
            if (page.cellAttributes)
                attributes += page.cellAttributes(record, c);
            const bool html5 = EndsWithHtml(ToStdString(question.GetName()));
            // Linked cells keep their click for the link and HTML answers are not editable as
            // text, so neither gets the handler. The id is escaped for JavaScript first and for
            // the attribute second.
            if (page.rights.modify && c != linkColumn && !html5)
                attributes += " " + ToStdString(HtmlAttribute("onClick", FromStdString("OnV" + n + "('" + JsText(id) + "')")));
            if (page.allColumns)
                attributes += " nowrap=\"nowrap\"";
            html.WriteTagWithAttributes("td", FromStdString(attributes), false);
            WriteCellContent(html, page, question, record, c == linkColumn);
            html.WriteTag("/td", true);
        }
        html.WriteTag("/tr", true);
    }
    // The extra row for a new record takes position page.end, so the alternating row classes
    // continue from the last record.
    if (page.rights.append)
    {
        html.WriteTagWithAttributes("tr", FromStdString(std::string(page.end % 2 == 0 ? "class=\"row\"" : "class=\"oddrow\"")
                                                        + " onMouseOver=\"HighlightOn(this);\" onMouseOut=\"HighlightOff(this, "
                                                        + std::to_string(page.end) + ");\""),
                                    true);
        html.WriteTagWithAttributes("td", "class=\"column1\"", false);
        html.WriteButton(String(), "*", "SubmitAppend()", "class=\"button_action\"");
        html.WriteTag("/td", true);
        html.WriteTag("/tr", true);
    }
    html.WriteTag("/tbody", true);
}

// Room for a page of this size, so that its text does not grow by copies.
std::size_t ObservationsPageBytes(const ObservationsPage& page)
{
    // An estimate only: 50 rows of 10 columns give 4096 + 50 * (160 + 1200) = 72096 bytes. A
    // negative range counts as no rows.
    const std::size_t rows = static_cast<std::size_t>(std::max(0, page.end - page.first));
    return 4096 + rows * (160 + page.columns.size() * 120);
}

} // namespace

// Each right is a plain substring search, so order and separators do not matter and unknown words
// are ignored. An empty text grants nothing.
ObservationRights ParseObservationRights(const std::string& options)
{
    ObservationRights rights;
    rights.access = options.find("access") != std::string::npos;
    rights.modify = options.find("modify") != std::string::npos;
    rights.append = options.find("new") != std::string::npos;
    rights.remove = options.find("delete") != std::string::npos;
    rights.noDownload = options.find("nodownload") != std::string::npos;
    return rights;
}

// Each flag is one character at a fixed position, and a short text leaves the remaining flags at
// their defaults. The tests differ: the first five are on for anything but '0', the sixth is on
// only for '0', and the seventh only for '1'.
ObservationHeaders ParseObservationHeaders(const std::string& headers)
{
    ObservationHeaders flags;
    auto at = [&](std::size_t i) { return i < headers.size() ? headers[i] : '\0'; };
    if (headers.size() > 0)
        flags.recordNumber = at(0) != '0';
    if (headers.size() > 1)
        flags.headerLinks = at(1) != '0';
    if (headers.size() > 2)
        flags.sortArrows = at(2) != '0';
    if (headers.size() > 3)
        flags.wrap = at(3) != '0';
    if (headers.size() > 4)
        flags.shortLabels = at(4) != '0';
    if (headers.size() > 5)
        flags.linkInKeyColumn = at(5) == '0';
    if (headers.size() > 6)
        flags.consultKeyLinks = at(6) == '1';
    return flags;
}

// Divides a budget of cells by the columns, treating zero columns as one, and returns at least one
// row. When all records fit, the number is returned unrounded, since there will be a single page.
int ObservationRowsPerPage(int budget, int columns, int recordCount)
{
    int rows = budget / std::max(1, columns);
    if (rows >= recordCount)
        return std::max(1, rows);
    rows = std::max(1, rows);
    // Rounds up to one leading digit. For 428 rows the power grows to 100 and the result is 500;
    // for 42 it is 10 and gives 50; below 10 it stays 1 and changes nothing.
    int power = 1;
    while (power <= rows / 10)
        power *= 10;
    return (rows + power - 1) / power * power;
}

// Gives the JavaScript array of a question's choices, or the word null when it has none, for the
// items argument of OnVn. The list always has one entry per modality, so that an index in the
// browser matches the modality's place.
std::string ObservationItemList(const Question& question, int itemMode, const Translation* translation)
{
    const int count = question.GetModalityCount();
    if (count == 0)
        return "null";
    const Strings labels = question.GetModalities();
    const QuestionRecord& header = question.GetRecord();
    std::string list = "new Array(";
    for (int i = 0; i < count; ++i)
    {
        String item;
        if (itemMode == ItemLabels)
        {
            // A modality without a label still gets an empty entry, which keeps the later ones in
            // place.
            item = i < labels.GetCount() ? labels.GetAt(i) : String();
            if (translation != nullptr)
                item = translation->Translate(item);
        }
        else if (itemMode == ItemValues && header.weightsPresent && i + 1 <= MaxModalityCount)
            item = FormatNumber(header.Ponderations[i + 1], header.NbDecimales, true, false);
        else
            item = FormatRoundedNumber(i + 1, false);
        list += (i > 0 ? ", '" : "'") + JsText(ToStdString(item)) + "'";
    }
    return list + ")";
}

// The delete and modify functions are written only with their rights. AddSubmitEnding tests the
// same rights, so the script does not call a function it lacks.
std::string WriteObservationsScript(const ObservationsPage& page)
{
    ScriptLines lines;
    if (page.rights.remove)
        AddDeleteFunctions(lines, page);
    if (page.rights.modify)
        AddModifyFunctions(lines, page);
    AddRequestFunctions(lines, page);
    return "<script type=\"text/javascript\">\r\n" + lines.text + "</script>\r\n";
}

std::string WriteObservationsHtml(const ObservationsPage& page)
{
    return WriteHtml([&](HTMLOutputStream& html) {
        html.WriteRaw(FromStdString(WriteObservationsScript(page)));
        std::string formAttributes = "method=\"post\" name=\"quorin\" " + ToStdString(HtmlAttribute("action", FromStdString(page.address)));
        if (!page.formTarget.empty())
            formAttributes += " " + ToStdString(HtmlAttribute("target", FromStdString(page.formTarget)));
        html.WriteTagWithAttributes("form", FromStdString(formAttributes), true);
        // Written as it stands, inside the form, because the script reaches these inputs through
        // document.quorin.
        html.WriteRaw(FromStdString(page.hiddenInputs));
        WriteObservationsCommandBar(html, page);
        html.WriteTagWithAttributes("table", "class=\"tablecontent\" border=\"1\" cellspacing=\"0\"", true);
        WriteHeaderRow(html, page);
        WriteBodyRows(html, page);
        html.WriteTag("/table", true);
        // The hidden popup table is needed only with the modify right, as only then do cells have
        // click handlers that open an input.
        if (page.rights.modify)
        {
            html.WriteRaw("<br/><br/><br/>\r\n");
            html.WriteRaw("<table cellpadding=\"0\" cellspacing=\"0\" style=\"border: 1px solid #000000; position: "
                          "absolute; z-index: 32767; display: none\" id=\"InputPopupID\"><tr><td id=\"InputTableID\">"
                          "</td></tr></table>\r\n");
        }
        html.WriteTag("/form", true);
    }, ObservationsPageBytes(page));
}
