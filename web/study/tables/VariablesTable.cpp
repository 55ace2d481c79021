/*
 * Writes the variables table in one pass over the survey's questions, in survey order. One row
 * counter starts at the study row and is passed by reference through the question rows, so the
 * alternating row classes carry on across part, group and question rows. Each row fills the same
 * five columns, with blanks where a kind of row has nothing to show.
 */
#include "web/study/tables/VariablesTable.h"

#include "core/que/QuestionnaireRecords.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"
#include "html/HTMLOutputStream.h"
#include "web/study/tables/TableRows.h"

namespace
{

// A type with the multiple or ordered bit also shows its answer limit: with MaxReponses 3, " (3)"
// follows the type name.
String VariableTypeText(const Question& question)
{
    String text = QuestionTypeName(question.GetType());
    if ((question.GetType() & (TypeMultiple | TypeOrdered)) != 0)
        text += " (" + String(std::to_string(question.GetRecord().MaxReponses).c_str()) + ")";
    return text;
}

// Every label is followed by "; ", the last one too, so Oui and Non give "Oui; Non; " and a
// question without modalities gives an empty text. A null translation leaves the labels as they
// are.
String ModalitiesText(const Question& question, const Translation* translation)
{
    const Strings labels = question.GetModalities();
    String text;
    for (int i = 0; i < labels.GetCount(); ++i)
        text += (translation != nullptr ? translation->Translate(labels.GetAt(i)) : labels.GetAt(i)) + "; ";
    return text;
}

void WriteVariablesHeader(HTMLOutputStream& html)
{
    BeginHeaderRow(html);
    // The accented letters are single-byte escapes. A hex escape takes in every hex digit after
    // it, so a letter from a to f straight after one would need a split literal.
    for (const char* head : {"N\xB0", "Variable", "Type", "Libell\xE9", "Modalit\xE9s"})
        WriteTableCell(html, nullptr, false, head, true);
    EndRow(html);
}

// Advances the caller's counter once per row written: entered at 1, a question with one part and
// an opening group uses 1, 2 and 3 and leaves 4.
void WriteQuestionRows(HTMLOutputStream& html, const Survey& survey, const Question& question, int place,
                       const Translation* translation, int& counter)
{
    for (const titrerec* part : survey.GetPartsAt(&question, true))
    {
        BeginBodyRow(html, counter++);
        WriteFirstCell(html, String());
        WriteTableCell(html, "table0_title", false, String());
        WriteTableCell(html, "table0_title", false, String());
        WriteTableCell(html, "table0_title", true, survey.GetPartLabel(*part, translation));
        WriteTableCell(html, "table0_title", true, survey.GetPartInstruction(*part, translation));
        EndRow(html);
    }
    if (const grouperec* group = survey.FindGroupOfQuestion(&question, true))
    {
        BeginBodyRow(html, counter++);
        WriteFirstCell(html, String());
        WriteTableCell(html, "table0_group", false, String());
        WriteTableCell(html, "table0_group", false, String());
        WriteTableCell(html, "table0_group", true, survey.GetGroupLabel(*group, translation));
        WriteTableCell(html, "table0_group", false, String());
        EndRow(html);
    }
    BeginBodyRow(html, counter++);
    // Numbers the question by its place from 1, not by the counter, which also counts study, part
    // and group rows.
    WriteFirstCell(html, String(std::to_string(place + 1).c_str()));
    WriteTableCell(html, "table0_variable", false, question.GetName());
    WriteTableCell(html, "table0_variable", false, VariableTypeText(question));
    WriteTableCell(html, "table0_variable", true, question.GetLabel(translation));
    WriteTableCell(html, "table0_variable", false, ModalitiesText(question, translation));
    EndRow(html);
}

} // namespace

void WriteVariablesTableHtml(HTMLOutputStream& html, const Survey& survey, const String& title,
                             const Translation* translation)
{
    BeginStudyTable(html);
    WriteVariablesHeader(html);
    // The header row takes no number; the study row takes 0, so the first row after it is odd.
    int counter = 0;
    BeginBodyRow(html, counter++);
    WriteFirstCell(html, String());
    WriteTableCell(html, "table0_survey", true, String());
    WriteTableCell(html, "table0_survey", true, String());
    WriteTableCell(html, "table0_survey", true, title);
    WriteTableCell(html, "table0_survey", false, String());
    EndRow(html);
    for (int place = 0; place < survey.GetQuestionCount(); ++place)
        WriteQuestionRows(html, survey, *survey.GetQuestion(place), place, translation, counter);
    EndTable(html);
}
