/*
 * Writes the marked questions and selected observations of a survey to an SPSS file.
 * ExportSpssFile checks that there is something to write, lets SpssWriteFile build a temporary
 * file, and renames it to the target on success. SpssWriteFile first defines all variables, then
 * closes the dictionary with the case count, then writes the cases. Definition and writing are
 * tied together by a flat list of handles: both must go through the questions and their slots in
 * the same order and number. The missing value and text limit come from TheSpssExchange.
 */
#include "analysis/document/exchange/spss/SpssExport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/PassWait.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/spss/SpssExchange.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/util/Dates.h"
#include "platform/data/SpssFile.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace quorin
{

namespace
{

// Marks a missing answer in the values read from the survey; it is swapped for the user's missing
// value before writing.
constexpr double SpssExportMissing = 32767.0;

std::string SpssCut(const std::string& text, std::size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}

// Number of variables a question takes: types 2 and 3 have one per possible answer and at least
// one, even if MaxReponses is 0. Defining and writing both rely on this count.
int SpssSlotCount(const QuestionRecord& q)
{
    return q.Type == 2 || q.Type == 3 ? std::max(1, q.MaxReponses) : 1;
}

// The widest text variable: 255 with the limit, else room for the longest
// observation's texts in UTF-8.
int SpssTextWidth(const SurveyDocument& doc)
{
    if (TheSpssExchange().textLimit)
        return 255;
    long long longest = 0;
    for (int length : doc.textLengths)
        longest = std::max<long long>(longest, length);
    // A Windows-1252 character needs up to three bytes in UTF-8. A longest text of 100 gives 300,
    // one of 50 gives 150 and is raised to 255.
    return static_cast<int>(std::clamp<long long>(longest * 3, 255, platform::SpssLongestString));
}

// Defines one numeric variable with its category labels, missing value, format and measure, and
// appends its handle. Any refusal by the writer returns false, which ends the export.
bool SpssDefineNumeric(platform::SpssWriter& writer, const SurveyDocument& doc, int qi, const std::string& name,
                       const std::string& label, std::vector<int>& handles)
{
    const QuestionRecord& q = doc.Question(qi);
    int h = writer.DefineVariable(name, 0);
    if (h < 0 || !writer.SetVariableLabel(h, label))
        return false;
    // Only types with categories get value labels; categories are numbered from 1.
    if (q.Type == 1 || q.Type == 2 || q.Type == 3 || q.Type == 5)
        for (int c = 1; c <= q.NbModalites; c++)
            if (!writer.AddValueLabel(h, GetCategoryValue(doc, qi, c), SpssCut(GetCategoryLabel(doc, qi, c), 60)))
                return false;
    // Two decimals only for a type 4 question that holds decimals; category values are shown
    // whole.
    int decimals = q.Type == 4 && IsDecimalNumericQuestion(doc, qi) ? 2 : 0;
    // Declares one single missing value; the two zeros fill unused places.
    platform::SpssMissing missing{1, {TheSpssExchange().missingValue, 0, 0}};
    handles.push_back(h);
    // Numbers are measured on a scale, a scale question's categories are
    // ordered, other categories are names.
    platform::SpssMeasure measure = q.Type == 4   ? platform::SpssMeasure::Scale
                                    : q.Type == 5 ? platform::SpssMeasure::Ordinal
                                                  : platform::SpssMeasure::Nominal;
    return writer.SetDisplayFormat(h, platform::SpssFormatNumber, decimals, 8) && writer.SetMissing(h, missing) &&
           writer.SetMeasure(h, measure);
}

// Defines the variables of one question and appends their handles in the order in which
// SpssWriteAnswers will use them. A new type must add as many handles here as it consumes there.
bool SpssDefineQuestion(platform::SpssWriter& writer, const SurveyDocument& doc, int qi, const std::string& name,
                        int textWidth, std::vector<int>& handles)
{
    const QuestionRecord& q = doc.Question(qi);
    const std::string label = q.Libelle.Get();
    switch (q.Type)
    {
    case 2:
    case 3:
        // A question named "COLOR" with three slots becomes COLOR_1, COLOR_2 and COLOR_3.
        for (int s = 1; s <= SpssSlotCount(q); s++)
            if (!SpssDefineNumeric(writer, doc, qi, name + "_" + std::to_string(s),
                                   SpssCut(label + "_" + std::to_string(s), 254), handles))
                return false;
        return true;
    case 6:
    case 7:
    {
        // Type 6 takes the width computed for the whole survey, type 7 a fixed 254.
        int h = writer.DefineVariable(name, q.Type == 6 ? textWidth : 254);
        handles.push_back(h);
        return h >= 0 && writer.SetVariableLabel(h, SpssCut(label, 256)) &&
               writer.SetMeasure(h, platform::SpssMeasure::Nominal);
    }
    case 8:
    {
        int h = writer.DefineVariable(name, 0);
        handles.push_back(h);
        bool time = IsTimeQuestion(doc, qi) != 0;
        // A date is shown with its four-digit year (day.month.year, 10 wide).
        // A missing date is system-missing: any number would read as a day
        // (the missing value itself as one of 1582).
        return h >= 0 &&
               writer.SetDisplayFormat(h, time ? platform::SpssFormatTime : platform::SpssFormatEuropeanDate, 0,
                                       time ? 5 : 10) &&
               writer.SetVariableLabel(h, SpssCut(label, 256)) && writer.SetMeasure(h, platform::SpssMeasure::Scale);
    }
    default: return SpssDefineNumeric(writer, doc, qi, name, SpssCut(label, 256), handles);
    }
}

bool SpssSetNumber(platform::SpssWriter& writer, int handle, double value)
{
    return writer.SetNumber(handle, value == SpssExportMissing ? TheSpssExchange().missingValue : value);
}

// Converts a stored date to the file's time or date value, depending on the question; a missing
// one is written as system-missing.
bool SpssWriteDate(platform::SpssWriter& writer, const SurveyDocument& doc, int qi, int handle, double value)
{
    // An empty date field holds 0; one that holds no day (a damaged file) is no date either.
    if (value == SpssExportMissing || value == 0 || !IsDateValue(value))
        return writer.SetMissingNumber(handle);
    DateParts parts;
    SplitDateValue(value, parts);
    if (IsTimeQuestion(doc, qi))
        return writer.SetNumber(handle, platform::SpssTimeValue(parts.dayNumber, parts.hours, parts.minutes,
                                                                parts.seconds));
    return writer.SetNumber(handle, platform::SpssDateValue(parts.day, parts.month, parts.year));
}

// Writes one question's answers for one observation and moves handle past the variables it filled.
// The caller passes the same pointer on to the next question, so each branch must advance it by
// exactly the number of handles defined.
bool SpssWriteAnswers(platform::SpssWriter& writer, SurveyDocument& doc, int qi, int observation,
                      const unsigned char* record, const int*& handle)
{
    const QuestionRecord& q = doc.Question(qi);
    switch (q.Type)
    {
    case 2:
    case 3:
        for (int s = 0; s < SpssSlotCount(q); s++)
        {
            // Code 0 is a slot without an answer and goes out as the missing value.
            int code = GetAnswerCode(doc, qi, s, record, false);
            double value = GetCategoryValue(doc, qi, code);
            if (!writer.SetNumber(*handle++, code == 0 || value == 0 || value == SpssExportMissing
                                                  ? TheSpssExchange().missingValue
                                                  : value))
                return false;
        }
        return true;
    case 6:
    case 7:
    {
        std::string text;
        // Without the limit a type 6 text is fetched in full by observation, and GetOpenAnswerText
        // leaves it in doc.openAnswers.current; otherwise the formatted text is cut at 255.
        if (q.Type == 6 && !TheSpssExchange().textLimit)
        {
            GetOpenAnswerText(doc, qi, observation);
            text = doc.openAnswers.current;
        }
        else
            text = FormatAnswer(doc, qi, observation, record, 255);
        // A text that does not count as given is written empty, so the variable still gets a value
        // in this case.
        return writer.SetText(*handle++, IsGivenTextAnswer(text) ? text : std::string());
    }
    case 8: return SpssWriteDate(writer, doc, qi, *handle++, answer_layout::LoadDouble(record + q.fieldOffset));
    default: return SpssSetNumber(writer, *handle++, GetAnswerValue(doc, qi, record));
    }
}

// Returns false at the first step that fails and leaves the unfinished file to the caller, which
// closes and removes it.
bool SpssWriteFile(platform::SpssWriter& writer, SurveyDocument& doc, const std::string& path)
{
    if (!writer.Open(path))
        return false;
    const bool shortNames = NeedsShortSpssNames(doc);
    const int textWidth = SpssTextWidth(doc);
    SpssNameList used;
    std::vector<int> handles;
    // Questions that received a name, in definition order; the case loop follows this list so that
    // it matches handles.
    std::vector<int> transferred;
    for (int qi = 0; qi < doc.QuestionCount(); qi++)
    {
        std::string name;
        if (!MakeSpssVariableName(doc, qi, name, shortNames, used))
            continue;
        transferred.push_back(qi);
        if (!SpssDefineQuestion(writer, doc, qi, name, textWidth, handles))
            return false;
    }
    // The file format wants the case count before the first case.
    long selected = 0;
    // Uses the same test as the writing loop below, so the announced count equals the number of
    // cases written.
    for (int i = 0; i < doc.observationCount; i++)
        selected += IsObservationSelected(doc, i) ? 1 : 0;
    if (!writer.SetFileLabel(doc.questionnaire.Titre.Get()) || !writer.EndDictionary(selected))
        return false;
    std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize), 0);
    // The wait dialog of the data pass, closed however the pass ends.
    PassWait progress("Exportation des donn\xE9" "es pour SPSS...");
    long written = 0;
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (!IsObservationSelected(doc, i))
            continue;
        // The page's record stays valid only until the next read through it.
        const unsigned char* found = GetAnswerField(doc, -1, i);
        // The record is copied because reading an open answer may go through the page again. An
        // observation without a record is written from zeros, not from the previous one's answers.
        if (found)
            std::copy(found, found + doc.recordSize, record.begin());
        else
            std::fill(record.begin(), record.end(), 0);
        // Each case starts again at the first variable.
        const int* handle = handles.data();
        for (int qi : transferred)
            if (!SpssWriteAnswers(writer, doc, qi, i, record.data(), handle))
                return false;
        if (!writer.WriteCase())
            return false;
        // The cases written so far out of those selected.
        progress.Step(static_cast<int>(++written), static_cast<int>(selected));
    }
    return writer.Close();
}

} // namespace

// Returns 1 only when the finished file stands under its final name; otherwise it tells the user
// and returns 0.
int ExportSpssFile(SurveyDocument& doc, const std::string& path, const SpssExportRun& run)
{
    // A file without a variable is one no reader opens: none is written.
    bool any = false;
    for (int qi = 0; qi < doc.QuestionCount() && !any; qi++)
        any = IsTransferMarked(doc, qi);
    if (!any)
    {
        ShowShellMessage(0, "Aucune question n'est marqu\xE9" "e pour l'exportation : le fichier SPSS '#' n'est pas "
                            "\xE9" "crit.",
                         {path}, MessageIcon::Warning);
        return 0;
    }
    platform::SpssWriter writer;
    // A negative count leaves the writer's forced failure off.
    if (run.failAfterWrites >= 0)
        writer.FailWriteAfter(run.failAfterWrites);
    // Written beside the target and renamed once whole: a failure leaves no
    // partial file, and a file of that name stays as it was.
    const std::string partial = path + ".tmp";
    std::error_code ignored;
    if (SpssWriteFile(writer, doc, partial))
    {
        // A failed rename is handled like a failed write: it falls through to the cleanup and the
        // message.
        std::error_code renamed;
        std::filesystem::rename(partial, path, renamed);
        if (!renamed)
            return 1;
    }
    (void)writer.Close();
    // The writer is closed first because Windows does not normally delete a file that is still
    // open. An error here is ignored, as there may be no partial file at all.
    std::filesystem::remove(partial, ignored);
    ShowShellMessage(0, "Le fichier SPSS '#' n'a pas pu \xEAtre \xE9" "crit (#).", {path, writer.LastError()},
                     MessageIcon::Warning);
    return 0;
}

// Stores the dialog's choices in the shared state, where the definition and writing steps read
// them; it must therefore run before the export.
void ApplySpssExportOptions(const std::string& missingEdit, bool textLimit)
{
    // strtol stops at the first character that is not part of a number: "99x" gives 99, an empty
    // or wordy field 0. Negative input also becomes 0.
    long value = std::strtol(missingEdit.c_str(), nullptr, 10);
    TheSpssExchange().missingValue = value < 0 ? 0 : static_cast<double>(value);
    TheSpssExchange().textLimit = textLimit;
}

} // namespace quorin
