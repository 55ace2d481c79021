/*
 * Turns the bytes of one record into numbers, category codes or display text, according to the
 * question's type. Callers usually pass a record obtained from GetAnswerField; open texts are not
 * in the record and are fetched by observation number, so record and observation must agree.
 * GetAnswerValue is the base for classing and for testing numeric answers, while the formatting
 * functions read the fields in their own way. The non-response text, its label switch and the
 * number of decimals are shared by the whole program.
 */
#include "analysis/document/answers/AnswerValues.h"

#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/NumberFormat.h"
#include "core/io/FileHandle.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cstdio>
#include <cstring>

namespace quorin
{

namespace
{

// Marks "no answer" for closed and numeric questions. It is compared exactly, so it must never be
// rounded or scaled before the test.
constexpr double Missing = 32767.0;
const char* const NonResponseLabel = "Non r\xE9ponse";

bool Valid(const SurveyDocument& doc, int q) { return q >= 0 && q < doc.QuestionCount(); }
// These types store one category code per byte, fieldWidth bytes in all, with 0 for an empty slot.
bool IsClosedType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// A code that fills its field has no closing zero, so the width bounds the search. In a field of 5
// bytes, "AB" followed by zeros gives "AB", and "ABCDE" gives all five.
std::string CodeText(const QuestionRecord& q, const unsigned char* field)
{
    std::size_t width = q.fieldWidth > 0 ? static_cast<std::size_t>(q.fieldWidth) : 0;
    const void* zero = std::memchr(field, 0, width);
    std::size_t n = zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - field) : width;
    return std::string(reinterpret_cast<const char*>(field), n);
}

} // namespace

// Returned by reference so that it can be changed. The text is also what IsGivenTextAnswer
// compares with, so changing it changes which open answers count as given.
std::string& NonResponseText()
{
    static std::string text = "-";
    return text;
}

bool& LabelNonResponseAsText()
{
    static bool on = false;
    return on;
}

int& DisplayDecimals()
{
    static int decimals = 2;
    return decimals;
}

// Gives the category's weight when weights are switched on and the question has them, else the
// category number itself. An unknown question gives the number back unchanged.
double GetCategoryValue(const SurveyDocument& doc, int question, int category)
{
    if (!Valid(doc, question))
        return category;
    const QuestionRecord& q = doc.Question(question);
    bool values = doc.categoryValuesOn && HasCategoryWeights(q);
    // Category 0 is allowed, and both the question's count and the array size bound the index.
    if (category < 0 || category > q.NbModalites || category >= ModalityArraySize)
    {
        (void)DebugMessage(FrenchText("Erreur de modalité"));
        return values ? q.Ponderations[0] : 0;
    }
    return values ? q.Ponderations[static_cast<std::size_t>(category)] : category;
}

double GetAnswerValue(const SurveyDocument& doc, int question, const unsigned char* record)
{
    if (!Valid(doc, question) || !record)
        return 0;
    const QuestionRecord& q = doc.Question(question);
    const unsigned char* field = record + q.fieldOffset;
    if (IsClosedType(q.Type))
    {
        // Starting from the missing mark keeps "nothing ticked" apart from weights that add up to
        // 0. Codes 2 and 3 give 5, or 30 when their weights are 10 and 20; all slots empty give
        // 32767.
        double sum = Missing;
        for (int k = 0; k < q.fieldWidth; k++)
            if (field[k] != 0)
                sum = (sum == Missing ? 0 : sum) + GetCategoryValue(doc, question, field[k]);
        return sum;
    }
    switch (q.Type)
    {
    case 4: return answer_layout::LoadNumericField(field, q.TypeNombre);
    // A text has no numeric value; this constant says nothing about whether it was answered.
    case 6: return -1;
    case 7: return ParseNumberText(CodeText(q, field).c_str());
    case 8: return answer_layout::LoadDouble(field);
    default: return 0;
    }
}

// Gives the category in one slot of a closed question, or the class into which another question's
// value falls; slot plays no part in the second case. 0 means no answer.
int GetAnswerCode(const SurveyDocument& doc, int question, int slot, const unsigned char* record, bool outOfRange)
{
    if (!Valid(doc, question) || !record)
        return 0;
    const QuestionRecord& q = doc.Question(question);
    if (IsClosedType(q.Type))
    {
        if (slot < 0 || slot >= q.fieldWidth)
            return 0;
        int code = record[q.fieldOffset + slot];
        // A stored code above the number of categories reads as 0, or as -1 when the caller wants
        // to tell it from an empty slot.
        return code <= q.NbModalites ? code : (outOfRange ? -1 : 0);
    }
    double v = GetAnswerValue(doc, question, record);
    if (v == Missing)
        return 0;
    // Without at least two classes, a value that is present falls into the single class 1.
    if (q.NbModalites < 2)
        return 1;
    // Classes[k] is the excluded upper bound of class k. With three classes and bounds 10 and 20,
    // the value 9 gives 1, 10 gives 2 and 20 gives 3.
    for (int k = 1; k < q.NbModalites && k < ModalityArraySize; k++)
        if (v < q.Classes[static_cast<std::size_t>(k)])
            return k;
    return q.NbModalites;
}

bool IsGivenTextAnswer(const std::string& text)
{
    if (text.empty() || text == NonResponseText())
        return false;
    // Longer texts count as given without looking at their words.
    if (text.size() > 255)
        return true;
    std::size_t start = text.find_first_not_of(" \r\n");
    if (start == std::string::npos)
        return false;
    std::size_t end = text.find_first_of(" \r\n", start);
    // Only the first word is compared, so the non-response text surrounded by blanks or line ends
    // still counts as no answer.
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start) != NonResponseText();
}

int IsQuestionAnswered(SurveyDocument& doc, int question, int observation, const unsigned char* record)
{
    if (!Valid(doc, question))
        return 0;
    // Fetching the record may move the page, which ends the validity of a pointer obtained earlier
    // from GetAnswerField.
    if (!record)
        record = GetAnswerField(doc, -1, observation);
    if (!record)
        return 0;
    const QuestionRecord& q = doc.Question(question);
    const unsigned char* field = record + q.fieldOffset;
    // The first slot alone decides; later slots are not looked at.
    if (IsClosedType(q.Type))
        return q.fieldWidth > 0 && field[0] > 0;
    switch (q.Type)
    {
    case 4: return GetAnswerValue(doc, question, record) != Missing;
    case 6:
        GetOpenAnswerText(doc, question, observation);
        return IsGivenTextAnswer(doc.openAnswers.current);
    case 7: return q.fieldWidth > 0 && field[0] != 0;
    case 8: return answer_layout::LoadDouble(field) != 0;
    default: return 0;
    }
}

std::string GetListItemLabel(const char* list, int n)
{
    if (n <= 0 || !list || !*list)
        return "???";
    const char* at = list;
    for (int i = 1; i < n; i++)
    {
        at = std::strchr(at, ';');
        if (!at)
            return "???";
        at++;
    }
    if (*at == ' ')
        at++;
    const char* end = std::strchr(at, ';');
    std::string label(at, end ? static_cast<std::size_t>(end - at) : std::strlen(at));
    if (!label.empty() && label.back() == ' ')
        label.pop_back();
    return label;
}

std::string GetCategoryLabel(const SurveyDocument& doc, int question, int category)
{
    if (!Valid(doc, question))
        return "???";
    // Tested before the range check, because 32767 is the missing mark of GetAnswerValue turned
    // into a whole number and would otherwise be out of range.
    if (category == 0 || category == 32767)
        return LabelNonResponseAsText() ? NonResponseText() : NonResponseLabel;
    const QuestionRecord& q = doc.Question(question);
    if (category < 0 || category > q.NbModalites || q.Modalites.IsEmpty())
        return "???";
    return GetListItemLabel(q.Modalites.Get(), category);
}

// When the result is false, text is left as it was. A missing number still counts as formatted and
// gives the non-response text.
bool FormatNumericAnswer(const SurveyDocument& doc, int question, const unsigned char* record, std::string& text)
{
    if (!Valid(doc, question) || !record)
        return false;
    const QuestionRecord& q = doc.Question(question);
    if (q.Type != 4 || q.TypeNombre < 1 || q.TypeNombre > 4)
        return false;
    double v = answer_layout::LoadNumericField(record + q.fieldOffset, q.TypeNombre);
    if (v == Missing)
    {
        text = NonResponseText();
        return true;
    }
    // Storage kinds 1 and 2 print as whole numbers, 3 and 4 with the shared number of decimals.
    if (q.TypeNombre <= 2)
        text = std::to_string(static_cast<long long>(v));
    else
        text = FormatDecimalText(true, DisplayDecimals(), v);
    return true;
}

std::string FormatCodedAnswer(const SurveyDocument& doc, int question, const unsigned char* record)
{
    if (!Valid(doc, question) || !record)
        return std::string();
    std::string code = CodeText(doc.Question(question), record + doc.Question(question).fieldOffset);
    return code.empty() ? NonResponseText() : code;
}

namespace
{

std::string ClosedAnswerText(const SurveyDocument& doc, int question, const unsigned char* record, int limit)
{
    const QuestionRecord& q = doc.Question(question);
    std::string text;
    for (int k = 0; k < q.fieldWidth; k++)
    {
        int code = GetAnswerCode(doc, question, k, record, false);
        std::string label = code >= 1 ? GetCategoryLabel(doc, question, code) : (k == 0 ? NonResponseText() : "");
        // Cutting starts 10 characters before the limit. With a limit of 40, 25 characters written
        // and a label of 20, the room is 12: 25 + 12 + 3 dots make exactly 40.
        if (static_cast<int>(text.size() + label.size()) >= limit - 10)
        {
            int room = limit - 3 - static_cast<int>(text.size());
            if (room > 0)
                text.append(label, 0, static_cast<std::size_t>(room) < label.size() ? static_cast<std::size_t>(room)
                                                                                    : label.size());
            return text + "...";
        }
        text += label;
        if (k != q.fieldWidth - 1)
            text += " ; ";
    }
    return text;
}

} // namespace

std::string FormatAnswer(SurveyDocument& doc, int question, int observation, const unsigned char* record, int limit)
{
    if (!Valid(doc, question))
        return std::string();
    // Declared outside the block because record points into it until the function returns.
    std::vector<unsigned char> own;
    if (!record)
    {
        // Straight from the file; a missing file leaves the record zeroed.
        own.assign(static_cast<std::size_t>(doc.recordSize > 20 ? doc.recordSize : 20), 0);
        FileHandle in;
        std::int64_t offset = answer_layout::HeaderSize + static_cast<std::int64_t>(observation) * doc.recordSize;
        if (in.OpenRead(doc.answersFileName.c_str()) && in.Seek(offset) == offset)
            (void)in.Read(own.data(), doc.recordSize);
        record = own.data();
    }
    const QuestionRecord& q = doc.Question(question);
    if (IsClosedType(q.Type))
        return ClosedAnswerText(doc, question, record, limit);
    std::string text;
    switch (q.Type)
    {
    case 4: FormatNumericAnswer(doc, question, record, text); return text;
    case 6:
        GetOpenAnswerText(doc, question, observation);
        text = doc.openAnswers.current;
        // A negative limit leaves an open answer uncut.
        if (limit >= 0 && static_cast<int>(text.size()) > limit)
            text.resize(static_cast<std::size_t>(limit));
        return text;
    case 7: return FormatCodedAnswer(doc, question, record);
    case 8:
    {
        // By the question's own date mask, as the entry shows it.
        const double d = answer_layout::LoadDouble(record + q.fieldOffset);
        return d == 0 ? NonResponseText() : FormatDateValue(d, doc.Runtime(question).dateFormatKind);
    }
    default: return text;
    }
}

// Shows a rounded 100 as just below it by changing each 1 to ">" and each 0 to "9": "100" becomes
// ">99" and "100,0" becomes ">99,9". The test is on the first three characters, so the text should
// be a percentage no higher than 100.
std::string CapHundredPercent(const std::string& text)
{
    if (text.rfind("100", 0) != 0)
        return text;
    std::string out = text;
    for (char& c : out)
    {
        if (c == '1')
            c = '>';
        else if (c == '0')
            c = '9';
    }
    return out;
}

std::string ShowZeroAsBelowUnit(const std::string& text)
{
    if (text.empty() || ParseNumberText(text.c_str()) != 0)
        return text;
    std::string out = "<" + text;
    // Replacing the last digit gives the smallest unit shown: "0,00" becomes "<0,01" and "0"
    // becomes "<1". The text must therefore end in a digit.
    out.back() = '1';
    return out;
}

int HasRoomForNewField(SurveyDocument& doc, long long bytesPerObservation, bool withOpenAnswers, bool report)
{
    long long size = SizeOfFile(doc.answersFileName);
    // Counts the present file, the added bytes and a margin of 50000. A file of 1000000 bytes with
    // 2000 observations and 8 new bytes each needs 1066000; a file without a size counts as 0.
    long long needed = (size < 0 ? 0 : size) + static_cast<long long>(doc.observationCount) * bytesPerObservation + 50000;
    if (withOpenAnswers)
    {
        long long text = SizeOfFile(doc.openAnswersFileName);
        needed += text < 0 ? 0 : text;
    }
    // Without a function to ask for the free space, none is assumed and the operation is refused.
    long long free = doc.freeSpace ? doc.freeSpace(FolderOf(doc.answersFileName)) : 0;
    if (needed <= free)
        return 1;
    if (report)
        ShowShellMessage(8305, "Il n'y a pas assez de place sur le disque pour effectuer l'op\xE9ration.", {});
    return 0;
}

} // namespace quorin
