/*
 * Checks the answer held in CurrentAnswer against a question and moves it between that buffer and
 * the stored answer records. LoadCodedValue fills the buffer from one observation, CheckCodedValue
 * returns an entry error number for it, and ApplyCoding writes it into the observations of the
 * scope. ApplyCoding does not check the value itself, so a caller runs the check first. The
 * target, scope and merge mode come from the single CodingState shared with the panel.
 * BuildNewCodingQuestion stands apart and only fills a new question record.
 */
#include "analysis/document/entry/coding/Coding.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntrySlots.h"
#include "analysis/document/entry/EntryState.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace quorin
{

CodingState& TheCodingState()
{
    static CodingState state;
    return state;
}

// Out-of-range counts are clamped rather than refused: categories to 1..MaxModalityCount, then
// answers to 1..categories. So answers 3 with categories 2 gives a = 2, hence Type 2 with
// MaxReponses 2. The numeric and code kinds return early and keep the defaults for the rest.
void BuildNewCodingQuestion(int kind, int answers, int categories, QuestionRecord& record)
{
    SetQuestionDefaults(record);
    if (kind == CodingNumeric)
    {
        record.Type = 4;
        return;
    }
    if (kind == CodingCode)
    {
        record.Type = 7;
        return;
    }
    int n = std::clamp(categories, 1, MaxModalityCount);
    int a = std::min(std::max(answers, 1), n);
    record.Type = a > 1 ? 2 : 1;
    record.MaxReponses = a > 1 ? a : 1;
    record.NbModalites = n;
    std::string labels;
    for (int k = 1; k <= n; k++)
    {
        // The text is fetched anew for each category because its '#' is replaced in place. With a
        // text "Cat #" and n = 2 the labels become "Cat 1 ; Cat 2 ;".
        std::string label = EntryPaperText(170);
        std::size_t at = label.find('#');
        if (at != std::string::npos)
            label.replace(at, 1, std::to_string(k));
        labels += (k > 1 ? " ; " : "") + label;
    }
    labels += " ;";
    record.Modalites.Set(labels.c_str());
}

namespace
{

// Types 1 and 5 hold one category, so slot 0 alone tells whether there is an answer. The other
// types rely on categoryCount, which must be set before the call.
int CheckCodedCategories(const SurveyDocument& doc, int q)
{
    const QuestionRecord& r = doc.Question(q);
    const CurrentAnswerValue& a = CurrentAnswer();
    bool one = r.Type == 1 || r.Type == 5;
    int c = one ? 1 : a.categoryCount;
    bool none = one ? a.categories[0] == 0 : c == 0;
    if (none && IsQuestionMandatory(doc, q))
        return EntryMandatory;
    if (c > r.MaxReponses)
        return EntryTooManyChecked;
    // Each slot is compared with those after it. A zero is an empty rank: two zeros are no
    // repetition, but a zero before a category is a gap, so {3, 0, 5} gives EntryGapInRanks and
    // {3, 3} gives EntryRepeatedCategory.
    for (int i = 0; i < c; i++)
        for (int j = i + 1; j < c; j++)
        {
            int u = a.categories[static_cast<std::size_t>(i)];
            int v = a.categories[static_cast<std::size_t>(j)];
            if (u != 0 && u == v)
                return EntryRepeatedCategory;
            if (u == 0 && v != 0)
                return EntryGapInRanks;
        }
    return EntryNoError;
}

// TypeNombre picks which of the number's forms is checked, so all of them must have been filled
// together. The value 32767 stands for no answer: it skips the bounds and matters only if the
// question is mandatory. The bounds themselves are accepted values.
int CheckCodedNumber(const SurveyDocument& doc, int q)
{
    const QuestionRecord& r = doc.Question(q);
    const CurrentAnswerValue& a = CurrentAnswer();
    double v = r.TypeNombre == 1 ? a.shortValue : r.TypeNombre == 2 ? a.longValue : a.doubleValue;
    if (v != 32767.0)
    {
        if (IsBoundSet(r.MaxNombre) && v > r.MaxNombre)
            return EntryTooLarge;
        if (IsBoundSet(r.MinNombre) && v < r.MinNombre)
            return EntryTooSmall;
        return EntryNoError;
    }
    return IsQuestionMandatory(doc, q) ? EntryMandatory : EntryNoError;
}

int CheckCodedCode(const SurveyDocument& doc, int q)
{
    const std::string& code = CurrentAnswer().codeText;
    if (code.empty() && IsQuestionMandatory(doc, q))
        return EntryMandatory;
    // The length is compared only when FixedCodeLength gives a positive number; with 5, the code
    // "1234" is EntryBadCode.
    int fixed = FixedCodeLength(doc, q);
    if (fixed > 0 && static_cast<int>(code.size()) != fixed)
        return EntryBadCode;
    return EntryNoError;
}

} // namespace

// Types without a case below, and an index outside the questions, pass as valid.
int CheckCodedValue(const SurveyDocument& doc, int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return EntryNoError;
    switch (doc.Question(q).Type)
    {
    case 1:
    case 2:
    case 3:
    case 5: return CheckCodedCategories(doc, q);
    case 4: return CheckCodedNumber(doc, q);
    case 7: return CheckCodedCode(doc, q);
    default: return EntryNoError;
    }
}

std::string LoadCodingMessage(int number) { return EntryErrorText(number); }

// The buffer is cleared before anything else, so each early return leaves an empty answer instead
// of that of the previous observation.
void LoadCodedValue(SurveyDocument& doc, int observation)
{
    ClearCurrentAnswer();
    int q = TheCodingState().target;
    if (q < 0 || q >= doc.QuestionCount())
        return;
    const QuestionRecord& r = doc.Question(q);
    const unsigned char* field = GetAnswerField(doc, q, observation);
    if (!field)
        return;
    CurrentAnswerValue& a = CurrentAnswer();
    switch (r.Type)
    {
    case 1:
    case 2:
    case 3:
    case 5:
        for (int k = 0; k < r.MaxReponses && k < 256; k++)
            a.categories[static_cast<std::size_t>(k)] = field[k];
        // The count stops at the first empty slot: a field {3, 5, 0, 0} gives 2.
        a.categoryCount = 0;
        while (a.categoryCount < r.MaxReponses && a.categories[static_cast<std::size_t>(a.categoryCount)] != 0)
            a.categoryCount++;
        break;
    case 4: {
        // All forms of the number are set, since the check, the panel and the writing each read
        // different ones. The integer forms are cut toward zero: -2.7 becomes -2.
        double v = answer_layout::LoadNumericField(field, r.TypeNombre);
        a.doubleValue = v;
        a.floatValue = static_cast<float>(v);
        a.longValue = a.shortValue = static_cast<std::int32_t>(std::trunc(v));
        break;
    }
    case 7: {
        // The stored code ends at its first zero byte, or at the field width when it has none.
        int n = 0;
        while (n < r.fieldWidth && n < 255 && field[n])
            n++;
        a.codeText.assign(reinterpret_cast<const char*>(field), static_cast<std::size_t>(n));
        break;
    }
    default: break;
    }
}

// The record pointer must be the start of an answer record, as the field is reached through its
// offset. The value is taken as already checked.
void WriteCodedField(const SurveyDocument& doc, unsigned char* record, int q, bool complete)
{
    const QuestionRecord& r = doc.Question(q);
    unsigned char* field = record + r.fieldOffset;
    const CurrentAnswerValue& a = CurrentAnswer();
    int slots = std::min(r.MaxReponses, 255);
    switch (r.Type)
    {
    case 1:
    case 5: field[0] = a.categories[0]; break;
    case 2:
    case 3:
        if (!complete)
        {
            // Every slot is copied, zeros included, so categories left from a longer former answer
            // are erased.
            for (int k = 0; k < slots; k++)
                field[k] = a.categories[static_cast<std::size_t>(k)];
            break;
        }
        {
            // The categories already stored keep their ranks and new ones are appended behind
            // them. {2, 5, 0, 0} completed with {5, 7} gives {2, 5, 7, 0}; once the slots are
            // full, further categories are dropped.
            int k = 0;
            while (k < slots && field[k] != 0)
                k++;
            for (int i = 0; i < 256 && k < slots && a.categories[static_cast<std::size_t>(i)] != 0; i++)
            {
                unsigned char v = a.categories[static_cast<std::size_t>(i)];
                if (std::memchr(field, v, static_cast<std::size_t>(k)) == nullptr)
                    field[k++] = v;
            }
        }
        break;
    case 4: {
        // Number types 1 and 2 are written from doubleValue cut to a whole number, not from the
        // integer forms that CheckCodedNumber reads.
        double v = r.TypeNombre == 1   ? std::trunc(a.doubleValue == 32767.0 ? 32767.0 : a.doubleValue)
                   : r.TypeNombre == 2 ? std::trunc(a.doubleValue)
                   : r.TypeNombre == 3 ? static_cast<double>(a.floatValue)
                                       : a.doubleValue;
        answer_layout::StoreNumericField(field, r.TypeNombre, v);
        break;
    }
    case 7: {
        // One byte is kept for the closing zero. With NbCarCode 9 and a width of 6, room is 5 and
        // "ABCDEFG" is stored as "ABCDE". Clearing the whole field first removes the tail of a
        // longer former code.
        std::size_t room = static_cast<std::size_t>(std::max(std::min(r.NbCarCode, r.fieldWidth) - 1, 0));
        std::memset(field, 0, static_cast<std::size_t>(r.fieldWidth));
        std::memcpy(field, a.codeText.data(), std::min(room, a.codeText.size()));
        break;
    }
    default: break; // dates (and texts) are never changed by a coding
    }
}

namespace
{

// Binary mode keeps the bytes exactly as on disk, which the record offsets computed in ApplyCoding
// depend on.
bool CodingReadWhole(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    bytes = out.str();
    return !in.bad();
}

// The new content beside the file, synced, then renamed over it: a failed
// write leaves the answers as they were, and what the coding says it wrote
// is on disk.
bool CodingReplaceWhole(const std::string& path, const std::string& bytes)
{
    FileReplacement out;
    return out.Open(path) && out.Write(bytes.data(), bytes.size()) && out.Commit();
}

} // namespace

// All changes are made in a copy of the file in memory and written back once, so a failure part
// way leaves no half-coded file. Types 6 and 8 return 0 with nothing touched.
int ApplyCoding(SurveyDocument& doc)
{
    CodingState& s = TheCodingState();
    int q = s.target;
    if (q < 0 || q >= doc.QuestionCount())
        return -1;
    if (doc.Question(q).Type == 8 || doc.Question(q).Type == 6)
        return 0;
    std::string bytes;
    // The product is computed in 64 bits: 50000 observations of 50000 bytes already exceed a
    // 32-bit int. A file shorter than this is refused, since the loop below would reach past its
    // end.
    std::int64_t expected = answer_layout::HeaderSize + static_cast<std::int64_t>(doc.observationCount) * doc.recordSize;
    if (doc.answersFileName.empty() || !CodingReadWhole(doc.answersFileName, bytes) ||
        static_cast<std::int64_t>(bytes.size()) < expected)
        return -1;
    // Merging applies to types 2 and 3 with the panel open; every other coding replaces the
    // answer.
    bool complete = s.panelOpen && s.mergeMode == 1 && (doc.Question(q).Type == 2 || doc.Question(q).Type == 3);
    int written = 0;
    for (int i = 0; i < doc.observationCount; i++)
    {
        // The selection filters every scope, so the current observation is skipped too when it
        // lies outside the selection.
        if (!IsObservationSelected(doc, i))
            continue;
        if (s.scope == 1 && i != s.currentObservation)
            continue;
        if (s.scope == 3 && GetEntryMark(doc, i) == 0)
            continue;
        auto* record = reinterpret_cast<unsigned char*>(bytes.data()) + answer_layout::HeaderSize +
                       static_cast<std::int64_t>(i) * doc.recordSize;
        WriteCodedField(doc, record, q, complete);
        written++;
    }
    // This failure returns before the buffer and the changed flag are reset, so the value stays
    // pending and can be written again.
    if (written > 0 && !CodingReplaceWhole(doc.answersFileName, bytes))
        return -1;
    // The page in memory and the selection counts were made from the former answers and must not
    // be used after the writing.
    DropAnswerPage(doc);
    doc.selection.countsValid = false;
    doc.lastWriteTime = static_cast<double>(std::time(nullptr));
    WriteAnswersHeader(doc);
    // The value does not outlive a successful call. With changed false, the panel's next Refresh
    // reads the stored answer back.
    ClearCurrentAnswer();
    s.changed = false;
    return written;
}

} // namespace quorin
