/*
 * Writes one record as a table whose rows have three cells: number, label and value.
 * WriteRecordCardHtml opens and closes the table and walks the questions in survey order,
 * WriteCardQuestion writes the rows that belong to one question, and WriteCardValueCell fills the
 * last cell of its own row. A single row counter lives in the outer function and is passed by
 * reference, so BeginBodyRow gets consecutive numbers however many part and group rows come in
 * between.
 */
#include "web/study/tables/RecordCard.h"

#include "core/que/QuestionnaireRecords.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/SystemVariables.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlEscape.h"
#include "web/study/exports/ValueText.h"
#include "web/study/tables/AnswerHtml.h"
#include "web/study/tables/TableRows.h"

namespace
{

void WriteCardValueCell(HTMLOutputStream& html, const Question& question, int record, const RecordCardStyle& style,
                        bool key)
{
    html.WriteTagWithAttributes("td", "class=\"table2_variable\"", false);
    // This branch returns before the style is read: item mode, grouping, translation and the key
    // link have no effect on such a question, even when it is the key.
    if (question.GetName().Right(5).Equals(String("_html"), true))
    {
        // Respondents type these answers: only the allowed markup is kept.
        html.WriteRaw(SanitizeAnswerHtml(question.GetValueText(record, -1)) + "\r\n");
        html.WriteTag("/td", true);
        return;
    }
    const ValueTextStyle valueStyle{style.itemMode, style.grouping, style.translation};
    const String value = ExportValueText(question, record, valueStyle);
    // The callback is tested before the call because calling an empty std::function throws. An
    // empty key value gets no link and is written as a blank, like any other empty value.
    if (key && !value.IsEmpty() && style.keyLink)
    {
        String attributes = "href=\"" + EscapeHtmlLink(style.keyLink(value)) + "\"";
        if (!style.linkTarget.IsEmpty())
            attributes += " " + HtmlAttribute("target", style.linkTarget);
        html.WriteTagWithAttributes("a", attributes, false);
        html.WriteFormattedText(value, HtmlBold);
        html.WriteTag("/a", false);
    }
    else
        html.WriteFormattedText(value.IsEmpty() ? String(" ") : value, HtmlBold);
    html.WriteTag("/td", true);
}

void WriteCardQuestion(HTMLOutputStream& html, const Survey& survey, int place, int record,
                       const RecordCardStyle& style, int& counter)
{
    const Question& question = *survey.GetQuestion(place);
    // One row for each part returned, so several parts starting at the same question all appear,
    // above the group row.
    for (const titrerec* part : survey.GetPartsAt(&question, true))
    {
        BeginBodyRow(html, counter++);
        WriteFirstCell(html, String());
        WriteTableCell(html, "table2_title", true, survey.GetPartLabel(*part, style.translation));
        WriteTableCell(html, "table2_title", true, survey.GetPartInstruction(*part, style.translation));
        EndRow(html);
    }
    if (const grouperec* group = survey.FindGroupOfQuestion(&question, true))
    {
        BeginBodyRow(html, counter++);
        WriteFirstCell(html, String());
        WriteTableCell(html, "table2_group", true, survey.GetGroupLabel(*group, style.translation));
        WriteTableCell(html, "table2_group", false, String());
        EndRow(html);
    }
    BeginBodyRow(html, counter++);
    // Places count from 0, so place 0 is shown as "1. ".
    WriteFirstCell(html, String(std::to_string(place + 1).c_str()) + ". ");
    WriteTableCell(html, "table2_variable", true, question.GetLabel(style.translation));
    WriteCardValueCell(html, question, record, style, question.GetSystemKind() == SystemKindKey);
    EndRow(html);
}

} // namespace

void WriteRecordCardHtml(HTMLOutputStream& html, const Survey& survey, const String& title, int record,
                         const RecordCardStyle& style)
{
    BeginStudyTable(html);
    int counter = 0;
    BeginBodyRow(html, counter++);
    WriteFirstCell(html, String());
    WriteTableCell(html, "table2_survey", true, title);
    WriteTableCell(html, "table2_survey", false, String());
    EndRow(html);
    // An invalid record leaves a card with the study row alone; the table is still closed.
    if (survey.IsValidRecord(record))
        for (int place = 0; place < survey.GetQuestionCount(); ++place)
            WriteCardQuestion(html, survey, place, record, style, counter);
    EndTable(html);
}
