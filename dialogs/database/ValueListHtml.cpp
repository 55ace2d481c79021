/*
 * Writes the survey's values as an HTML page of tables. The observations are first filtered by the
 * samples and sorted, then each piece of the definition is expanded for each observation to fill
 * the cells of a row. Splitting the page by category relies on that sort, since a new table starts
 * whenever the category differs from the previous observation's. The caller can stop the work
 * between observations through the step callback.
 */
#include "dialogs/database/ValueListHtml.h"

#include "core/io/OutputStream.h"
#include "core/text/Strings.h"
#include "objects/StudyObjects.h"
#include "objects/fields/Expand.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlCharset.h"
#include "html/HtmlColour.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace
{

std::vector<String> ValueListPieces(const String& definition)
{
    // Splitting comes before the caret escapes are undone, so nothing that unescaping produces can
    // start a new piece.
    Strings parts;
    parts.Split(definition.GetText(), ';');
    std::vector<String> pieces;
    for (int i = 0; i < parts.GetCount(); ++i)
        pieces.push_back(parts.GetAt(i).UnescapeCaret());
    return pieces;
}

String ValueListStyle(const ValueListRequest& request)
{
    return request.fontFace.IsEmpty() ? String()
                                      : FormatCssStyleAttribute(request.fontFace, request.fontPoints, 0, -1);
}

void ValueListOpenTable(HTMLOutputStream& html, const String& style)
{
    html.WriteTagWithAttributes("table", style.IsEmpty() ? String("cellspacing=\"0\"") : "cellspacing=\"0\" " + style,
                                true);
}

void ValueListWriteCell(HTMLOutputStream& html, const String& text)
{
    html.WriteTag("td", false);
    if (text.IsEmpty())
        html.WriteRaw(" ");
    // Splitting at LF and dropping CR makes a CR LF pair count as one line break. The test for
    // empty text in the loop keeps a blank cell to the single space written above.
    Strings lines;
    lines.Split(text.GetText(), '\n');
    for (int i = 0; i < lines.GetCount() && !text.IsEmpty(); ++i)
    {
        String line = lines.GetAt(i);
        line.Replace("\r", "", true);
        html.WriteText(line);
        html.WriteTag("br", false);
    }
    html.WriteTag("/td", true);
}

String ValueListCategory(const Question& question, int code)
{
    // Codes start at 1 while the modalities start at 0, so code 3 reads entry 2. Zero and negative
    // codes count as no answer.
    return code > 0 ? question.GetModalities().GetAt(code - 1) : InterfaceText("Non réponse");
}

} // namespace

bool BuildValueListHtml(Study& study, const ValueListRequest& request, String& html,
                        const std::function<bool()>& step)
{
    html.Clear();
    const ScopedHtmlCharset charset("UTF-8");
    BufferOutputStream buffer(html);
    HTMLOutputStream out(buffer);
    const String style = ValueListStyle(request);
    out.BeginPage(InterfaceText("Liste structurée"), String(), std::optional<String>(style), String());
    Survey* survey = study.GetSurvey();
    const std::vector<String> pieces = ValueListPieces(request.definition);
    // Nothing to list is not a failure: the caller gets a complete page without a table, and true.
    if (request.definition.IsEmpty() || !survey)
    {
        out.EndPage(true);
        return true;
    }
    Array<int> records;
    for (int o = 0; o < survey->GetRecordCount(); ++o)
        if (!request.samples || request.samples->Accepts(o))
            records.Add(o);
    // Without a sort question the records are already in survey order, so descending only needs
    // them reversed.
    if (request.sortBy)
        request.sortBy->SortRecords(records, !request.descending, -1, nullptr);
    else if (request.descending)
        std::reverse(records.begin(), records.end());
    // Only a closed question has categories to split by. Any other sort, or none, uses the single
    // table opened here before the loop.
    const Question* grouping = request.sortBy && request.sortBy->IsClosed() ? request.sortBy : nullptr;
    if (!grouping)
        ValueListOpenTable(out, style);
    const auto services = std::make_unique<StudyObjectServices>(study);
    int written = 0;
    int previous = -1;
    bool stopped = false;
    for (int i = 0; i < records.GetCount() && !stopped; ++i)
    {
        if (step && step())
        {
            stopped = true;
            break;
        }
        const int record = records[i];
        // Categories 1, 1, 2 open tables at the first and third records. The test for i == 0 opens
        // the first table even if its category equals the starting value of previous.
        if (grouping && (i == 0 || grouping->GetClosedAnswer(record, 0) != previous))
        {
            previous = grouping->GetClosedAnswer(record, 0);
            if (i > 0)
            {
                out.WriteTag("/table", true);
                out.WriteTag("br", true);
            }
            out.WriteText(grouping->GetLabel() + " ");
            out.WriteFormattedText(ValueListCategory(*grouping, previous), HtmlBold);
            out.WriteRaw("\r\n");
            ValueListOpenTable(out, style);
        }
        std::vector<String> texts;
        bool any = false;
        for (const String& piece : pieces)
        {
            String text;
            // A piece that cannot be expanded is shown as it was typed.
            if (!Expand(piece).ExpandFields(services.get(), nullptr, request.samples, record, -1, text, false))
                text = piece;
            any = any || !text.IsEmpty();
            texts.push_back(text);
        }
        // Skipped before the row count moves, so observations without values do not disturb the
        // alternate shading.
        if (!any)
            continue;
        // Every other written row is shaded, from the first.
        out.WriteTagWithAttributes("tr", written % 2 == 0 ? "bgcolor=\"#EDF3FE\"" : "", false);
        // The count runs on across tables, so a new category continues the shading rather than
        // restarting it.
        ++written;
        for (const String& text : texts)
            ValueListWriteCell(out, text);
        out.WriteTag("/tr", true);
    }
    if (!grouping || records.GetCount() > 0)
        out.WriteTag("/table", true);
    out.EndPage(true);
    return !stopped;
}
