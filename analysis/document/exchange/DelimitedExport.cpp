/*
 * Writes the answers of the marked questions to a delimited text file, one record per observation,
 * with an optional first line of names. ExportAnswersToFile works out the category texts once,
 * gathers records in memory block by block, and commits the replacement file only when every write
 * has succeeded. The names line and the records walk the same marked questions with the same slot
 * counts, and that is what keeps columns under their names. Question marks are read throughout the
 * export and cleared at its end.
 */
#include "analysis/document/exchange/DelimitedExport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/PassWait.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace quorin
{

namespace
{

// Stands for "no answer" in numeric answers and category values alike; it is replaced by the
// missing character before any formatting.
constexpr double DelimitedMissing = 32767.0;

// Mode 1 gives the category's number, mode 2 its value, any other mode its label. Category 0 means
// no answer and gives the missing character whatever the mode.
std::string DelimitedCategoryText(const SurveyDocument& doc, const ExchangeSettings& settings, int mode, int question,
                                  int category)
{
    if (category == 0)
        return std::string(1, settings.missingChar);
    if (mode == 1)
        return std::to_string(category);
    if (mode == 2)
    {
        double value = GetCategoryValue(doc, question, category);
        if (value == DelimitedMissing)
            return std::string(1, settings.missingChar);
        char text[64];
        // %g drops trailing zeros and keeps six significant digits: 2.0 is written "2" and 2.50
        // "2.5".
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    return GetCategoryLabel(doc, question, category);
}

// The characters a text answer may not carry in a field.
std::string DelimitedCleanText(const std::string& text, const ExchangeSettings& settings)
{
    std::string out;
    out.reserve(text.size());
    // Keeps an answer from breaking the record it sits in. With ';' between fields, the text a;"b"
    // followed by a line break and c comes out as "a -b-c". The line break is tested first, so it
    // vanishes even when it is also the record separator.
    for (char c : text)
    {
        if (c == '\n')
            continue;
        if (c == '"')
            c = '-';
        else if (c == settings.recordSeparator || c == settings.fieldSeparator)
            c = ' ';
        out += c;
    }
    return out;
}

// Shared by the names line and the records, which must agree on the number of columns. A multiple
// question with MaxReponses 0 still takes one.
int DelimitedSlotCount(const QuestionRecord& q)
{
    return (q.Type == 2 || q.Type == 3) ? std::max(1, q.MaxReponses) : 1;
}

// The mask kind FormatDateValue takes for a question's date kind.
int DelimitedDateKind(const SurveyDocument& doc, int question)
{
    int kind = doc.runtime[static_cast<std::size_t>(question)].dateFormatKind;
    return kind >= 1 && kind <= 6 ? kind : 1;
}

// The last field separator becomes the record separator, so no empty column trails: "a;b;" with a
// carriage return becomes "a;b" and CR LF. An empty line still receives its ending.
void DelimitedEndLine(std::string& line, const ExchangeSettings& settings)
{
    if (!line.empty() && line.back() == settings.fieldSeparator)
        line.back() = settings.recordSeparator;
    else
        line += settings.recordSeparator;
    if (settings.recordSeparator == '\r')
        line += '\n';
}

// The texts of each category of each marked closed question, worked out
// once per export rather than once per answer.
struct DelimitedCategoryTexts
{
    // By question, then by category. Questions that are not marked or not closed keep an empty
    // inner list, so Of may be called only for those the constructor filled.
    std::vector<std::vector<std::string>> byQuestion;

    DelimitedCategoryTexts(const SurveyDocument& doc, const ExchangeSettings& settings)
        : byQuestion(static_cast<std::size_t>(doc.QuestionCount()))
    {
        for (int qi = 0; qi < doc.QuestionCount(); qi++)
        {
            const QuestionRecord& q = doc.Question(qi);
            if (!IsExportMarked(doc, qi) || !(q.Type == 1 || q.Type == 2 || q.Type == 3 || q.Type == 5))
                continue;
            auto& texts = byQuestion[static_cast<std::size_t>(qi)];
            // One entry for each value a byte can hold, which lets Of take the stored byte as an
            // index without a check, even for a category the question does not have.
            texts.resize(256);
            int mode = q.Type == 5 ? settings.scaleMode : settings.closedMode;
            for (int c = 0; c < 256; c++)
                texts[static_cast<std::size_t>(c)] = DelimitedCategoryText(doc, settings, mode, qi, c);
        }
    }
    const std::string& Of(int question, unsigned char category) const
    {
        return byQuestion[static_cast<std::size_t>(question)][category];
    }
};

// Adds one record to the end of out, which may already hold others. Each marked question adds its
// value and a field separator; the last separator is then turned into the record's ending.
void DelimitedAppendRecord(SurveyDocument& doc, const ExchangeSettings& settings, const DelimitedCategoryTexts& labels,
                           int observation, const unsigned char* record, std::string& out)
{
    // Marks where this record begins, so that the ending below looks only at characters the record
    // itself added.
    const std::size_t start = out.size();
    for (int qi = 0; qi < doc.QuestionCount(); qi++)
    {
        if (!IsExportMarked(doc, qi))
            continue;
        const QuestionRecord& q = doc.Question(qi);
        const unsigned char* field = record + q.fieldOffset;
        switch (q.Type)
        {
        case 1:
        case 5: out += labels.Of(qi, field[0]); break;
        case 2:
        case 3:
            for (int s = 0; s < DelimitedSlotCount(q); s++)
            {
                out += labels.Of(qi, field[s]);
                // Between slots only; the separator after the last slot is the one common to all
                // types, after the switch. Empty slots hold 0 and print the missing character, so
                // the number of columns does not vary with the answers given.
                if (s + 1 < DelimitedSlotCount(q))
                    out += settings.fieldSeparator;
            }
            break;
        case 4:
            if (q.TypeNombre == 1)
                out += FormatShortForExport(settings, answer_layout::LoadInt16(field));
            else if (q.TypeNombre == 2)
                out += FormatLongForExport(settings, answer_layout::LoadInt32(field));
            else
                out += FormatDecimalForExport(settings, answer_layout::LoadNumericField(field, q.TypeNombre));
            break;
        case 6:
            // The text is left in doc.openAnswers.current, shared by all questions, so it is used
            // before the next call can replace it.
            GetOpenAnswerText(doc, qi, observation);
            out += DelimitedCleanText(doc.openAnswers.current, settings);
            break;
        case 7:
        {
            // The code ends at its first zero byte, or at the smaller of the two widths when it
            // fills the field. A negative width counts as 0 and gives an empty field.
            int limit = std::min(q.NbCarCode, q.fieldWidth);
            const unsigned char* end = std::find(field, field + std::max(0, limit), 0);
            out.append(reinterpret_cast<const char*>(field), static_cast<std::size_t>(end - field));
            break;
        }
        case 8:
        {
            double d = answer_layout::LoadDouble(field);
            out += d == 0 ? std::string(1, settings.missingChar) : FormatDateValue(d, DelimitedDateKind(doc, qi));
            break;
        }
        // A type without a case here still gets its separator below, and so keeps the column that
        // the names line gives it.
        default: break;
        }
        out += settings.fieldSeparator;
    }
    if (out.size() > start && out.back() == settings.fieldSeparator)
        out.back() = settings.recordSeparator;
    else
        out += settings.recordSeparator;
    if (settings.recordSeparator == '\r')
        out += '\n';
}

} // namespace

std::string FormatClosedForExport(const SurveyDocument& doc, const ExchangeSettings& settings, int question,
                                  int category)
{
    return DelimitedCategoryText(doc, settings, settings.closedMode, question, category);
}

std::string FormatScaleForExport(const SurveyDocument& doc, const ExchangeSettings& settings, int question,
                                 int category)
{
    return DelimitedCategoryText(doc, settings, settings.scaleMode, question, category);
}

std::string FormatShortForExport(const ExchangeSettings& settings, int value)
{
    return value == 32767 ? std::string(1, settings.missingChar) : std::to_string(value);
}

// The wider numbers use the same 32767 mark as the short ones.
std::string FormatLongForExport(const ExchangeSettings& settings, long value)
{
    return value == 32767 ? std::string(1, settings.missingChar) : std::to_string(value);
}

std::string FormatDecimalForExport(const ExchangeSettings& settings, double value)
{
    if (value == DelimitedMissing)
        return std::string(1, settings.missingChar);
    // No digit grouping: spreadsheets read grouped numbers as text.
    char text[NumberTextCapacity];
    // Grouping must stay off for the loop below, which turns every comma and point into the chosen
    // decimal sign: a grouped "1,234.5" would become "1,234,5".
    FormatDecimal(false, Display().numberDecimals, text, sizeof text, value);
    std::string out = text;
    for (char& c : out)
        if (c == ',' || c == '.')
            c = settings.exportDecimalComma ? ',' : '.';
    return out;
}

// The line keeps its trailing field separator for DelimitedEndLine to replace. A variable Q with
// two slots gives "Q1;Q2;" when slots are numbered, "Q;Q;" when not.
std::string BuildExportNamesLine(const SurveyDocument& doc, const ExchangeSettings& settings)
{
    std::string line;
    for (int qi = 0; qi < doc.QuestionCount(); qi++)
    {
        if (!IsExportMarked(doc, qi))
            continue;
        const QuestionRecord& q = doc.Question(qi);
        int slots = DelimitedSlotCount(q);
        for (int s = 1; s <= slots; s++)
        {
            line += q.Variable.Get();
            if (slots >= 2 && settings.numberSlotNames)
                line += std::to_string(s);
            line += settings.fieldSeparator;
        }
    }
    return line;
}

ExportOutcome ExportAnswersToFile(SurveyDocument& doc, const std::string& path, const ExchangeSettings& settings,
                                  const DelimitedExportRun& run)
{
    bool anyMarked = false;
    for (int qi = 0; qi < doc.QuestionCount(); qi++)
        anyMarked = anyMarked || IsExportMarked(doc, qi);
    // Decided before the file is opened, so an export with nothing marked does not touch an
    // existing file.
    if (!anyMarked)
        return ExportOutcome::NothingMarked;
    // Asking for the stratum alone has no effect when no stratum is current; every observation is
    // then exported.
    const bool restrict = run.stratumOnly && doc.selection.currentStratum > 0;
    // Observations per block: bounded by the answer buffer, whatever the survey's size.
    const int recordBytes = std::max(1, doc.recordSize);
    // A record larger than the buffer would give 0 and a loop that never advances, hence the
    // minimum of one. The minimum on recordBytes prevents a division by zero.
    const int block = std::max(1, SurveyDocument::AnswerBufferBytes / recordBytes);
    const DelimitedCategoryTexts labels(doc, settings);
    FileReplacement file;
    bool ok = file.Open(path);
    std::string text;
    if (ok && settings.namesLine)
    {
        // Not written yet: it stays in text and goes out with the first block.
        text = BuildExportNamesLine(doc, settings);
        DelimitedEndLine(text, settings);
    }
    {
        // The wait dialog over the observations; the export offers no stop.
        PassWait progress(LoadScreenString(799));
        for (int first = 0; ok && first < doc.observationCount; first += block)
        {
            int end = std::min(doc.observationCount, first + block);
            for (int i = first; i < end; i++)
            {
                progress.Step(i, doc.observationCount);
                if (restrict && !IsObservationSelected(doc, i))
                    continue;
                // Field -1 gives the start of the record, to which DelimitedAppendRecord adds each
                // question's offset.
                const unsigned char* record = GetAnswerField(doc, -1, i);
                if (record)
                    DelimitedAppendRecord(doc, settings, labels, i, record, text);
            }
            // The optional check comes before each block's write, and its refusal counts as a
            // failed write: the loop ends and nothing is committed.
            ok = (!run.blockWriteCheck || run.blockWriteCheck()) && file.Write(text.data(), text.size());
            text.clear();
        }
        // Without observations the loop has not run, and the names line is still waiting here.
        if (ok && !text.empty())
            ok = file.Write(text.data(), text.size());
        ok = ok && file.Commit();
    }
    // Must come after the category texts, the names line and the records, which all read the
    // marks. It is done on failure too, so a new attempt needs the questions marked again.
    ClearExchangeMarks(doc);
    if (!ok)
    {
        file.Discard();
        ShowShellMessage(866, "Impossible d'\xE9" "crire sur le disque.", {}, MessageIcon::Warning);
        return ExportOutcome::WriteFailed;
    }
    return ExportOutcome::Written;
}

} // namespace quorin
