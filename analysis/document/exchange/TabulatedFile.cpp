/*
 * Turns a delimited text file into a survey in two stages. AnalyseTabulatedFile reads the records
 * and makes one question per column. From the values it gathers evidence flags in the runtime
 * marks and distinct values in Modalites, from which DecideDetectedTypes picks the types and
 * GroupNumberedColumns merges numbered neighbours. CreateSurveyFromTabulatedFile then works on the
 * questions already in the document: it names the survey, writes the questionnaire and imports the
 * answers. The questions and runtime lists are parallel, so both are extended and cut together.
 */
#include "analysis/document/exchange/TabulatedFile.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/PassWait.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/exchange/DelimitedImport.h"
#include "analysis/document/exchange/delimited/DelimitedRecords.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Words.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quorin
{

namespace
{

constexpr std::size_t TabulatedLineLimit = 128000;
// The Not bits each rule out a type for the whole column, and one value is enough to set them;
// Decimals and Repeated are positive evidence. Bits are only added while values are noted, so the
// order of the records does not change what a bit means.
constexpr int NotNumeric = 1, NotCode = 2, NotClosed = 4, NotDate = 8, Decimals = 16, Repeated = 64;

// The evidence of a column, kept in the question's transfer mark.
int& TabulatedFlags(SurveyDocument& doc, int q) { return doc.Runtime(q).marks[1]; }

// Splits Modalites at each ';' and trims blanks. Blank pieces are dropped, so the separator ending
// the list adds no empty label: "A ; B ; " gives A and B.
std::vector<std::string> TabulatedLabels(const QuestionRecord& q)
{
    std::vector<std::string> labels;
    std::string text = q.Modalites.Get();
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find(';', start);
        std::string label = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::size_t a = label.find_first_not_of(' ');
        if (a != std::string::npos)
            labels.push_back(label.substr(a, label.find_last_not_of(' ') - a + 1));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return labels;
}

// Writes the list in the form TabulatedLabels reads back, {A, B} becoming "A ; B ;", and keeps
// NbModalites equal to the number of labels.
void TabulatedSetLabels(QuestionRecord& q, const std::vector<std::string>& labels)
{
    std::string text;
    for (const std::string& label : labels)
        text += (text.empty() ? "" : " ") + label + " ;";
    q.Modalites.Set(text.c_str());
    q.NbModalites = static_cast<int>(labels.size());
}

// Type 4 is provisional until DecideDetectedTypes runs. The name counts from 1 and index from 0:
// with two questions present, the new one is VARIABLE_3 with index 2.
void TabulatedAppendQuestion(SurveyDocument& doc)
{
    auto q = InitQuestion();
    std::string name = "VARIABLE_" + std::to_string(doc.QuestionCount() + 1);
    q->Variable.Set(name.c_str());
    q->Libelle.Set(name.c_str());
    q->Type = 4;
    q->index = doc.QuestionCount();
    doc.questions.push_back(std::move(q));
    doc.runtime.emplace_back();
}

// True for an empty value too. "--" is insignificant, while "-5" counts as a value because of its
// digit.
bool IsTabulatedInsignificant(const std::string& value, char missingChar)
{
    for (char c : value)
        if (c != ' ' && c != '-' && c != missingChar)
            return false;
    return true;
}

// Drops leading and trailing blanks and reduces inner runs to one, so "  a   b " becomes "a b" and
// spacing alone does not make a new category.
std::string TabulatedCollapse(const std::string& value)
{
    std::string out;
    for (char c : value)
        if (!(c == ' ' && (out.empty() || out.back() == ' ')))
            out += c;
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

void NoteColumnValue(SurveyDocument& doc, int column, const std::string& raw, char missingChar)
{
    // A record may have more fields than the first one; the missing questions are added here.
    while (column >= doc.QuestionCount())
        TabulatedAppendQuestion(doc);
    // Missing values leave no evidence, so they neither exclude a type nor become a category.
    if (IsTabulatedInsignificant(raw, missingChar))
        return;
    int& flags = TabulatedFlags(doc, column);
    // With all four Not bits set, DecideDetectedTypes can only end at type 6, so the remaining
    // tests are pointless.
    if (raw.size() > 255 || raw.find('\r') != std::string::npos)
    {
        flags |= NotNumeric | NotCode | NotClosed | NotDate;
        return;
    }
    // "%3B" is the percent form of ';', the character that separates the categories in Modalites.
    if (raw.find("%3B") != std::string::npos)
        flags |= NotClosed;
    QuestionRecord& q = doc.Question(column);
    if (!(flags & NotClosed))
    {
        std::string value = TabulatedCollapse(raw);
        int found = FindCategoryByLabel(doc, column, value, true);
        std::string text = q.Modalites.Get();
        // A negative result means the value is not yet listed and is added as a category; a
        // positive one means it was seen before. Zero ends the closed list for this column.
        if (found == 0)
            flags |= NotClosed;
        else if (found < 0)
        {
            // The 3 stands for the " ; " added after the value, so the list stays within 10000
            // characters. The 101st distinct value sets NotClosed, but the labels gathered so far
            // remain and still count in DecideDetectedTypes.
            if (text.size() + value.size() + 3 < 10001 && value.size() < 512 && q.NbModalites < 100)
            {
                text += value + " ; ";
                q.Modalites.Set(text.c_str());
                q.NbModalites++;
            }
            else
                flags |= NotClosed;
        }
        else
            flags |= Repeated;
    }
    if (!(flags & NotNumeric))
    {
        int kind = ClassifyNumberText(raw.c_str());
        if (kind == 0)
            flags |= NotNumeric;
        else if (kind == 3)
            flags |= Decimals;
    }
    // The raw length counts, blanks included; 10 is also the code width DecideDetectedTypes gives
    // by default.
    if (!(flags & NotCode) && raw.size() > 10)
        flags |= NotCode;
    double date = 0;
    if (!(flags & NotDate) && ParseDateText(raw.c_str(), 0, &date) != 0)
        flags |= NotDate;
}

// Removes the digits at the end only: "Q12" gives "Q", "Q1a2" gives "Q1a", and "12" gives an empty
// stem.
std::string TabulatedStem(const std::string& name)
{
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9')
        end--;
    return name.substr(0, end);
}

} // namespace

// One instance shared by all callers and built at the first call. The functions below take their
// options as a parameter and do not read it.
TabulatedOptions& TheTabulatedOptions()
{
    static TabulatedOptions options;
    return options;
}

namespace
{

// The record's length as a line of the file: its fields and their separators.
std::size_t TabulatedRecordLength(const std::vector<std::string>& fields)
{
    // Fields "ab", "c" and "" give 2 separators plus 3 characters, 5 in all. Without the test for
    // no fields, the unsigned subtraction would wrap around.
    std::size_t length = fields.empty() ? 0 : fields.size() - 1;
    for (const std::string& field : fields)
        length += field.size();
    return length;
}

// The names of the first line, or the evidence of one line of values.
void NoteTabulatedRecord(SurveyDocument& doc, const std::vector<std::string>& fields, bool names, char missingChar)
{
    for (std::size_t column = 0; column < fields.size(); column++)
    {
        // A ';' left in a value would split its label in two when Modalites is read back; "a;b" is
        // therefore noted as "ab".
        std::string value;
        for (char c : fields[column])
            if (c != '*' && c != '|' && c != ';')
                value += c;
        const int at = static_cast<int>(column);
        if (!names)
        {
            NoteColumnValue(doc, at, value, missingChar);
            continue;
        }
        while (at >= doc.QuestionCount())
            TabulatedAppendQuestion(doc);
        std::string name = TabulatedCollapse(value);
        if (name.empty())
            name = FillPlaceholders(PaperText("VARIABLE_#"), {std::to_string(column + 1)});
        doc.Question(at).Variable.Set(name.substr(0, 40).c_str());
        doc.Question(at).Libelle.Set(name.substr(0, 511).c_str());
    }
}

} // namespace

// Returns 1 once at least one record was read, 0 when the file does not open, holds no record or
// has too long a record. All records are read before any question is added, so these failures
// leave the questions untouched. Columns are noted from question 0 while new questions go to the
// end, so the document must come in without questions.
int AnalyseTabulatedFile(SurveyDocument& doc, const std::string& path, const ExchangeSettings& settings,
                         const TabulatedOptions& options)
{
    DelimitedRecordReader reader(path, settings.fieldSeparator, settings.recordSeparator);
    if (!reader.IsOpen())
        return 0;
    // startLine counts from 1: 3 skips two lines, 0 or 1 skips none.
    reader.SkipLines(std::max(0, options.startLine - 1));
    std::vector<std::vector<std::string>> records;
    // Where each record ends in the file, for the wait dialog of the second pass.
    std::vector<std::size_t> ends;
    std::vector<std::string> fields;
    while (reader.Next(fields))
    {
        const std::size_t length = TabulatedRecordLength(fields);
        if (length > TabulatedLineLimit)
        {
            ShowShellMessage(0, "La ligne # est trop longue (# caract\xE8res) : le fichier ne peut pas \xEAtre ouvert.",
                             {std::to_string(records.size() + 1), std::to_string(length)});
            doc.modified = false;
            return 0;
        }
        records.push_back(fields);
        ends.push_back(reader.BytesRead());
    }
    if (records.empty())
        return 0;
    for (std::size_t c = 0; c < records[0].size(); c++)
        TabulatedAppendQuestion(doc);
    {
        std::error_code failed;
        const std::uintmax_t bytes = std::filesystem::file_size(path, failed);
        const int kilobytes = failed ? 0 : static_cast<int>(bytes / 1024);
        PassWait wait("Analyse du fichier...");
        for (std::size_t l = 0; l < records.size(); l++)
        {
            NoteTabulatedRecord(doc, records[l], l == 0 && options.namesLine, settings.missingChar);
            wait.Step(static_cast<int>(ends[l] / 1024), kilobytes);
        }
    }
    // Types are decided before grouping because this step sets Type and MaxReponses on every
    // question and would undo what a group was given.
    DecideDetectedTypes(doc);
    // Without a names line the questions are called VARIABLE_1, VARIABLE_2 and so on; they share
    // one stem and would all merge into a single question.
    if (options.grouping && options.namesLine)
        GroupNumberedColumns(doc);
    return 1;
}

void DecideDetectedTypes(SurveyDocument& doc)
{
    for (int qi = 0; qi < doc.QuestionCount(); qi++)
    {
        QuestionRecord& q = doc.Question(qi);
        int& flags = TabulatedFlags(doc, qi);
        std::vector<std::string> labels = TabulatedLabels(q);
        // Numbers are sorted by value so that 2 comes before 10; the test for type 5 below relies
        // on the first and last label being the smallest and largest.
        if (!(flags & NotNumeric))
            std::sort(labels.begin(), labels.end(),
                      [](const std::string& a, const std::string& b) { return std::atol(a.c_str()) < std::atol(b.c_str()); });
        else
            std::sort(labels.begin(), labels.end(),
                      [](const std::string& a, const std::string& b) { return CompareWords(a.c_str(), b.c_str()) < 0; });
        TabulatedSetLabels(q, labels);
        // Fewer than five distinct values are treated as categories, even if they are numbers or
        // dates: a column of 1 and 2 only, with repeats, becomes type 1. This must precede the
        // reading of the flags below.
        if (labels.size() < 5)
            flags |= NotDate | NotNumeric;
        bool closed = !(flags & NotClosed);
        bool numeric = !(flags & NotNumeric);
        // The date is tested first, so it wins over the other types. Closed whole numbers become
        // type 5 when they run from 1 to their count: 1,2,3,4,5 qualifies, while 1,2,3,4,7 ends at
        // 7 for five labels and stays type 4.
        if (!(flags & NotDate))
        {
            q.Type = 8;
            q.Format.Set("jj/mm/aaaa hh:nn:ss");
            doc.Runtime(qi).dateFormatKind = 5;
        }
        else if (closed && numeric)
            q.Type = !labels.empty() && std::atol(labels.front().c_str()) == 1 &&
                             std::atol(labels.back().c_str()) == static_cast<long>(labels.size())
                         ? 5
                         : 4;
        else if (closed)
            q.Type = (flags & Repeated) ? 1 : 6;
        else if (numeric)
            q.Type = 4;
        else if (!(flags & NotCode) && (flags & Repeated))
            q.Type = 7;
        else
            q.Type = 6;
        q.MaxReponses = 1;
        if (q.Type == 4)
            q.TypeNombre = (flags & Decimals) ? GetDefaultNumericFormat() : 2;
        if (q.Type == 7 && q.NbCarCode <= 0)
            q.NbCarCode = 10;
    }
}

// Merges neighbouring columns whose names differ only in their final number. With Q1, Q2, Q3, AGE,
// the scan from Q1 stops at AGE; Q1 keeps its name, takes up to 3 answers, and Q2 and Q3 are
// removed. A Q4 after AGE would stay separate.
void GroupNumberedColumns(SurveyDocument& doc)
{
    for (int i = 0; i < doc.QuestionCount(); i++)
    {
        std::string stem = TabulatedStem(doc.Question(i).Variable.Get());
        // Names made only of digits, or not ending in one, cannot start a group.
        if (stem.empty() || stem == doc.Question(i).Variable.Get())
            continue;
        int j = i + 1;
        while (j < doc.QuestionCount() && TabulatedStem(doc.Question(j).Variable.Get()) == stem &&
               std::string(doc.Question(j).Variable.Get()) != stem)
            j++;
        if (j - i < 2)
            continue;
        QuestionRecord& first = doc.Question(i);
        // The group's categories are the union of its columns' labels, in order of first
        // appearance.
        std::vector<std::string> labels = TabulatedLabels(first);
        for (int k = i + 1; k < j; k++)
            for (const std::string& label : TabulatedLabels(doc.Question(k)))
                if (std::find(labels.begin(), labels.end(), label) == labels.end())
                    labels.push_back(label);
        first.Type = 2;
        first.MaxReponses = j - i;
        TabulatedSetLabels(first, labels);
        doc.questions.erase(doc.questions.begin() + i + 1, doc.questions.begin() + j);
        doc.runtime.erase(doc.runtime.begin() + i + 1, doc.runtime.begin() + j);
    }
    // The removals shifted the later questions, so each index is set to its position again.
    for (int i = 0; i < doc.QuestionCount(); i++)
        doc.Question(i).index = i;
}

int CreateSurveyFromTabulatedFile(SurveyDocument& doc, const std::string& path, const std::string& target,
                                  const ExchangeSettings& settings, const TabulatedOptions& options)
{
    ClearExchangeMarks(doc);
    std::string name = std::filesystem::path(path).filename().string();
    doc.questionnaire.Titre.Set(FillPlaceholders(PaperText("Données provenant du fichier '#'"), {name}).substr(0, 511).c_str());
    // Refuses a target that already has one of these files. This check must come before any
    // writing, since the cleanup after a failure deletes all three.
    for (const char* extension : {".que", ".rep", ".ouv"})
        if (PathExists(WithExtension(target, extension)))
            return 0;
    NameImportedSurvey(doc, target);
    ExchangeSettings importSettings = settings;
    importSettings.namesLine = options.namesLine;
    MarkEveryQuestion(doc, true);
    // The lines before the start line are not imported; the import's
    // questions (a line of another field count) are the user's to answer.
    DelimitedImportRun run;
    // The same count as in AnalyseTabulatedFile, so that the import starts at the record the
    // questions were drawn from.
    run.skipLines = std::max(0, options.startLine - 1);
    bool ok = WriteNewSurveyQuestionnaire(doc) &&
              ImportAnswersFromText(doc, path, importSettings, run) == ImportOutcome::Imported;
    ClearExchangeMarks(doc);
    std::error_code ignored;
    if (!ok)
    {
        // The failure may have come before some of these files were created; the error code form
        // of remove keeps going without throwing.
        for (const char* extension : {".que", ".rep", ".ouv"})
            std::filesystem::remove(WithExtension(target, extension), ignored);
        return 0;
    }
    return 1;
}

} // namespace quorin
