/*
 * Writes survey data to a stream the caller owns, as CSV or tab-separated UTF-8 text. The function
 * templates need a writer with just AddField and EndLine, so CSV and tab exports share one logic
 * for header, rows and record cards. The header goes first and the rows follow in the same column
 * order. The template export does not use these writers: it expands a text for each record and
 * writes the resulting lines itself. Answers become text through ExportValueText.
 */
#include "web/study/exports/DataExports.h"

#include "core/io/OutputStream.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/text/NumberText.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"

namespace
{

// A tab-separated line in UTF-8 ended by CR LF.
class TabLineWriter
{
public:
    // The byte-order mark is written on construction, ahead of any line, so one output must have
    // one writer only.
    explicit TabLineWriter(OutputStream& out) : text(out) { text.Write("\xEF\xBB\xBF", 3); }
    void AddField(const String& value)
    {
        // The flag decides on the tab, not the length of the line: an empty first field followed
        // by "A" must give a tab and then "A".
        if (started)
            line.AppendChar('\t');
        line.AppendString(value);
        started = true;
    }
    void EndLine()
    {
        text.WriteStringLine(line.ToUTF8());
        line.Clear();
        started = false;
    }

private:
    TextOutputStream text;
    String line;
    bool started = false;
};

// What the CSV and the tab writers share.
template <class Writer>
void WriteExportHeader(Writer& writer, const VariablesExport& table, bool labels)
{
    // WriteExportRows makes the same test; the two must agree or the headings shift against the
    // values.
    if (table.withNumbers)
        writer.AddField(String("N\xB0"));
    for (const Question* question : table.variables)
    {
        if (!labels)
            writer.AddField(question->GetName());
        else
        {
            const String shortLabel = question->GetShortLabel(table.style.translation);
            writer.AddField(shortLabel.IsEmpty() ? question->GetLabel(table.style.translation) : shortLabel);
        }
    }
    writer.EndLine();
}

template <class Writer>
void WriteExportRows(Writer& writer, const VariablesExport& table)
{
    // Labels are read once per variable, not once per record. Questions that are not closed get an
    // empty list, which keeps labels[i] in step with variables[i].
    std::vector<Strings> labels;
    for (const Question* question : table.variables)
        labels.push_back(question->IsClosed() ? question->GetModalities() : Strings());
    for (const int record : table.records)
    {
        if (table.withNumbers)
            writer.AddField(FormatRoundedNumber(record + 1, false));
        for (std::size_t i = 0; i < table.variables.size(); ++i)
            writer.AddField(ExportValueText(*table.variables[i], record, table.style, labels[i]));
        writer.EndLine();
    }
}

// Each line has three fields. Part and group lines leave the first one empty, so their labels
// stand in the same column as the question labels.
template <class Writer>
void WriteCardLines(Writer& writer, const Survey& survey, int record, const ValueTextStyle& style)
{
    for (int place = 0; place < survey.GetQuestionCount(); ++place)
    {
        const Question* question = survey.GetQuestion(place);
        for (const titrerec* part : survey.GetPartsAt(question, true))
        {
            writer.AddField(String());
            writer.AddField(survey.GetPartLabel(*part, style.translation));
            writer.AddField(survey.GetPartInstruction(*part, style.translation));
            writer.EndLine();
        }
        if (const grouperec* group = survey.FindGroupOfQuestion(question, true))
        {
            writer.AddField(String());
            writer.AddField(survey.GetGroupLabel(*group, style.translation));
            writer.AddField(String());
            writer.EndLine();
        }
        writer.AddField(FormatRoundedNumber(place + 1, false) + ". ");
        writer.AddField(question->GetLabel(style.translation));
        writer.AddField(ExportValueText(*question, record, style));
        writer.EndLine();
    }
}

String TemplateHeading(const Question& question, int code, const Translation* translation)
{
    String heading = question.GetLabel(translation);
    heading.AppendChar(' ');
    if (code == 0)
        heading.AppendString(String("Non r\xE9ponse"));
    else
    {
        const Strings labels = question.GetModalities();
        // Codes count from 1 and labels from 0: code 2 reads label 1. A code past the last label
        // leaves the heading with the question's label and a space.
        const String label = code <= labels.GetCount() ? labels.GetAt(code - 1) : String();
        heading.AppendString(translation != nullptr ? translation->Translate(label) : label);
    }
    return heading;
}

} // namespace

char ExportSeparator(const std::string& sep, char decimalChar)
{
    if (!sep.empty())
        return sep[0];
    // The default avoids the decimal character, so a value such as 3,5 is not written with its own
    // separator inside.
    return decimalChar == '.' ? ',' : ';';
}

void WriteVariablesCSV(OutputStream& out, char separator, const VariablesExport& table)
{
    CSVOutputStream csv(out, separator);
    WriteExportHeader(csv, table, table.withLabels);
    WriteExportRows(csv, table);
}

void WriteVariablesText(OutputStream& out, const VariablesExport& table)
{
    // The text export has no number column.
    VariablesExport names = table;
    names.withNumbers = false;
    TabLineWriter text(out);
    // The header shows names whatever table.withLabels says, and the work on a copy leaves the
    // caller's table unchanged.
    WriteExportHeader(text, names, false);
    WriteExportRows(text, names);
}

void WriteRecordCardCSV(OutputStream& out, char separator, const Survey& survey, int record,
                        const ValueTextStyle& style)
{
    CSVOutputStream csv(out, separator);
    WriteCardLines(csv, survey, record, style);
}

void WriteRecordCardText(OutputStream& out, const Survey& survey, int record, const ValueTextStyle& style)
{
    TabLineWriter text(out);
    WriteCardLines(text, survey, record, style);
}

void WriteTemplateText(OutputStream& out, const TemplateExport& job)
{
    TextOutputStream text(out);
    text.Write("\xEF\xBB\xBF", 3);
    const Question* first = job.variables.empty() ? nullptr : job.variables.front();
    const bool grouped = first != nullptr && first->IsClosed();
    // Starts below 0, the code for no answer, so that a first record without an answer still gets
    // its heading.
    int previous = -1;
    for (const int record : job.records)
    {
        if (grouped)
        {
            const int code = first->GetClosedAnswer(record, 0);
            // Only the record just before is compared: answers 1, 1, 2, 1 give three headings. For
            // one heading per answer the caller must pass the records grouped.
            if (code != previous)
                text.WriteStringLine(TemplateHeading(*first, code, job.translation).ToUTF8());
            previous = code;
        }
        const String expanded = job.expand != nullptr ? job.expand(job.text, record, job.context) : job.text;
        // A record that expands to nothing writes no line, but its heading is already out.
        if (expanded.IsEmpty())
            continue;
        Strings lines;
        lines.Split(expanded.GetText(), '\n');
        // A text ended by a line end has no last line after it.
        int count = lines.GetCount();
        if (count > 0 && lines.GetAt(count - 1).IsEmpty())
            --count;
        for (int i = 0; i < count; ++i)
        {
            String line = lines.GetAt(i);
            // Splitting at '\n' leaves the '\r' of a CR LF on the line; it is removed because
            // WriteStringLine adds its own line end.
            if (line.GetLength() > 0 && line[line.GetLength() - 1] == '\r')
                line = line.Left(line.GetLength() - 1);
            text.WriteStringLine(line.ToUTF8());
        }
    }
}
