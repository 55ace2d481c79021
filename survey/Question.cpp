/*
 * Keeps a question's answers as a column with one row per observation and converts them between
 * codes, numbers, dates and texts. The type and the number of positions decide the column's
 * layout, so SetType and SetMaxAnswers discard the values and lay it out anew. Readers and writers
 * branch on the type and reach a row through ValuesAt and RowOf, because an observation may live
 * in a respondent's own record instead of the column. StoreText, InsertRecord and DeleteRecord
 * tell the text index about their changes, since FindRecordWithValue searches it. No answer is 0
 * for codes and dates, MissingNumber for numbers and an empty string for texts.
 */
#include "survey/Question.h"

#include "core/text/Variant.h"
#include "core/time/DateTime.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/RespondentRecord.h"
#include "survey/Survey.h"
#include "core/WholeNumber.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

// Exclusive upper bound of the day numbers GetNumericValue accepts; a stored date at or beyond it
// reads as 0, that is, as missing.
constexpr double LastValidDay = 6935950.0;

// A double as a closed code; values outside the int range give 0 (no answer).
int ToCode(double x)
{
    return WholeOr(x, 0);
}

// The first part of the text, cut at white space, that reads as a number.
bool FirstNumber(const String& text, double& value)
{
    StringTokens parts(text.GetText(), String(" \t\r\n"));
    for (int i = 0; i < parts.GetCount(); i++)
    {
        Variant part(*parts[i]);
        if (!parts[i]->IsEmpty() && part.IsNumeric())
        {
            value = part.ToDouble();
            return true;
        }
    }
    // The caller's value is left untouched here. SetValueText relies on this: it presets
    // MissingNumber and stores the variable whether or not a number was found.
    return false;
}

} // namespace

void Questions::DeleteAll()
{
    RemoveAll();
}

Question::Question(Survey* owner) : owner(owner)
{
    // The defaults come first because EmptyValues may read the record to choose the form of the
    // numbers.
    SetQuestionRecordDefaults(record);
    EmptyValues();
}

Question::~Question() = default;

int Question::GetRecordCount() const
{
    return owner ? owner->GetRecordCount() : 0;
}

String Question::GetName(bool numbered) const
{
    if (!numbered || !owner)
        return name;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d. ", owner->IndexOf(this) + 1);
    return String(buffer) + name;
}

void Question::SetNameText(const String& text)
{
    // The name is held twice, here and in the record, and both must change together.
    name = text;
    record.Variable.Set(text);
}

namespace
{

// The letter, then "%d" of each number given (a "." between two): the
// structure check of every post and page writes one for every question.
String TypeCodeText(char letter, int first, int second, int count)
{
    // An int takes 11 characters at most.
    char buffer[32] = {letter};
    // At most 1 + 11 + 1 + 11 = 24 of the 32 characters are used. to_chars writes no terminator,
    // so the text is built from the length.
    char* end = buffer + 1;
    if (count >= 1)
        end = std::to_chars(end, end + 11, first).ptr;
    if (count >= 2)
    {
        end[0] = '.';
        end = std::to_chars(end + 1, end + 12, second).ptr;
    }
    return String::FromBytes(buffer, static_cast<int>(end - buffer));
}

} // namespace

String Question::GetTypeCode(bool withModalities) const
{
    // A closed question with 5 categories and 3 positions gives "F5.3" with categories and "F3"
    // without; with a single position it gives "F5" and "F". The same "F3" can thus mean 3
    // categories or 3 positions, depending on the argument.
    if (IsClosed())
    {
        if (withModalities && positions >= 2)
            return TypeCodeText('F', GetModalityCount(), positions, 2);
        if (withModalities)
            return TypeCodeText('F', GetModalityCount(), 0, 1);
        if (positions >= 2)
            return TypeCodeText('F', positions, 0, 1);
        return TypeCodeText('F', 0, 0, 0);
    }
    if (type == TypeNumeric)
        return TypeCodeText('N', record.TypeNombre, 0, 1);
    if (type == TypeText)
        return TypeCodeText('T', 0, 0, 0);
    if (type == TypeCode)
        return TypeCodeText('C', record.NbCarCode, 0, 1);
    if (type == TypeDate)
        return TypeCodeText('D', 0, 0, 0);
    return String();
}

// Chooses the store's kind, its codes per row and the value that stands for no answer. It reads
// type, positions and the record, so these must be set before the call. The callers that need rows
// size the store afterwards.
void Question::EmptyValues()
{
    if (IsClosed())
        values.Reset(ValueStore::Kind::Codes, positions, 0);
    else if (type == TypeNumeric)
    {
        // Numbers start in the form of their field; any other value widens them.
        const ValueStore::NumberForm forms[] = {ValueStore::NumberForm::Int16, ValueStore::NumberForm::Int32,
                                                ValueStore::NumberForm::Float};
        int kind = record.TypeNombre;
        values.Reset(ValueStore::Kind::Numbers, 1, MissingNumber,
                     kind >= 1 && kind <= 3 ? forms[kind - 1] : ValueStore::NumberForm::Double);
    }
    else if (type == TypeDate)
        values.Reset(ValueStore::Kind::Numbers, 1, 0);
    else if (type == TypeText || type == TypeCode)
        values.Reset(ValueStore::Kind::Texts, 1, 0);
    else
        values.Reset(ValueStore::Kind::None, 1, 0);
}

String Question::TextAt(int o) const
{
    std::string_view bytes = ValuesAt(o).GetText(RowOf(o));
    String text;
    if (!bytes.empty())
        text.AppendBytes(bytes.data(), static_cast<int>(bytes.size()));
    return text;
}

void Question::SetType(unsigned bit)
{
    // The type has to be set first, since HasSeveralPositions depends on it, and positions before
    // EmptyValues, which lays out that many codes per row.
    type = bit;
    // Only the kinds with several positions keep more than one.
    int n = std::clamp(record.MaxReponses, 1, MaxAnswerPositions);
    positions = HasSeveralPositions() ? n : 1;
    EmptyValues();
    SizeValues(GetRecordCount());
}

void Question::SetMaxAnswers(int n)
{
    n = std::clamp(n, 1, MaxAnswerPositions);
    // The record keeps the requested number even when the present kind allows one position, so a
    // later SetType to a kind with several picks it up again.
    record.MaxReponses = n;
    positions = HasSeveralPositions() ? n : 1;
    EmptyValues();
    SizeValues(GetRecordCount());
}

void Question::SetClosedAnswer(int o, int code, int p)
{
    // SetNumericValue hands over to this method only for closed questions, and this one hands back
    // only for the others, so the two cannot call each other endlessly.
    if (!IsClosed())
    {
        SetNumericValue(o, code, p);
        return;
    }
    // A code outside 1 to the number of categories is stored as 0, no answer, so the column never
    // receives from here a code without a label.
    if (code < 0 || code > GetModalityCount())
        code = 0;
    if (positions > 1)
    {
        // A negative position means the whole answer: every position is cleared and the code goes
        // into the first.
        if (p < 0)
        {
            for (int i = 0; i < positions; i++)
                ValuesAt(o).SetCode(RowOf(o), i, 0);
            p = 0;
        }
        ValuesAt(o).SetCode(RowOf(o), p, code);
    }
    else
        ValuesAt(o).SetCode(RowOf(o), 0, code);
}

void Question::SetNumericValue(int o, double x, int p)
{
    // Each kind gets the number in its own form: a code, the number itself, or its text. A code
    // question goes through SetValueText so that the text is cut to the field's length.
    if (IsClosed())
        SetClosedAnswer(o, ToCode(x), p);
    else if (type == TypeNumeric || type == TypeDate)
        ValuesAt(o).SetNumber(RowOf(o), x);
    else if (type == TypeText)
        StoreText(o, Variant(x).ToString());
    else if (type == TypeCode)
        SetValueText(o, Variant(x).ToString(), -1);
}

double Question::GetNumericValue(int o, int p) const
{
    if (IsClosed())
    {
        // With several positions and a negative p the answered positions are added up, each with
        // its weight if there are weights. Codes 2 and 5 without weights give 7; an unanswered
        // question gives 0, which is why IsMissing looks at the codes instead.
        if (positions > 1 && p < 0)
        {
            double sum = 0;
            for (int i = 0; i < positions; i++)
            {
                double v = GetNumericValue(o, i);
                if (v != MissingNumber)
                    sum += v;
            }
            return sum;
        }
        int code = GetClosedAnswer(o, p);
        if (code == 0)
            return MissingNumber;
        if (!record.weightsPresent)
            return code;
        // A category beyond the weight array (a long list read from a file) has no weight.
        return code <= MaxModalityCount ? record.Ponderations[code] : MissingNumber;
    }
    if (type == TypeNumeric)
    {
        // SetNumericValue stores a number as given, so a fraction can sit in a whole-number field;
        // it is dropped on reading, and 3.7 reads as 3. Infinite and NaN values pass unchanged.
        double v = ValuesAt(o).GetNumber(RowOf(o));
        if ((record.TypeNombre == 1 || record.TypeNombre == 2) && std::isfinite(v))
            v = std::trunc(v);
        return v;
    }
    if (type == TypeText || type == TypeCode)
    {
        double v = 0;
        return FirstNumber(TextAt(o), v) ? v : MissingNumber;
    }
    if (type == TypeDate)
    {
        double d = ValuesAt(o).GetNumber(RowOf(o));
        // Both bounds are exclusive, and a NaN fails the comparisons too, so whatever lies outside
        // reads as 0.
        return d > answer_layout::FirstDay1900 && d < LastValidDay ? d : 0;
    }
    return MissingNumber;
}

String Question::GetValueText(int o, int p) const
{
    if (IsClosed())
    {
        if (positions > 1 && p < 0)
        {
            // Empty positions at the end are dropped, but those between answers keep their place:
            // codes 3, 0, 5, 0 give the label of 3, an empty part and the label of 5. With no
            // answer, last becomes -1 and the text is empty.
            int last = positions - 1;
            while (last >= 0 && GetClosedAnswer(o, last) == 0)
                last--;
            String text;
            for (int i = 0; i <= last; i++)
            {
                if (i > 0)
                    text += " ; ";
                text += GetValueText(o, i);
            }
            return text;
        }
        int code = GetClosedAnswer(o, p);
        if (code == 0)
            return String();
        // Only a translated category list needs the copy that GetModalities makes.
        const LanguageEntry* entry = GetCurrentEntry();
        if (!entry || !entry->texts[SlotModalities])
            return modalities.GetAt(code - 1);
        return GetModalities().GetAt(code - 1);
    }
    if (type == TypeNumeric)
    {
        double v = ValuesAt(o).GetNumber(RowOf(o));
        if (v == MissingNumber)
            return String();
        // The range test keeps the conversion to int defined; numbers outside it, and NaN, are
        // written as doubles.
        bool integerKind = record.TypeNombre == 1 || record.TypeNombre == 2;
        if (integerKind && v > -2147483648.0 && v < 2147483647.0)
            return Variant(static_cast<int>(std::trunc(v))).ToString();
        return Variant(v).ToString();
    }
    if (type == TypeText || type == TypeCode)
        return TextAt(o);
    if (type == TypeDate)
    {
        double d = ValuesAt(o).GetNumber(RowOf(o));
        if (d == 0)
            return String();
        return DateTime(d).Format(record.Format.Get());
    }
    return String();
}

int Question::FindModalityIndex(const String& text) const
{
    // The question's own labels are searched before those GetModalities returns, so a text in
    // either wording is found. The result counts from 0 and is -1 when absent; callers add 1,
    // which turns absent into code 0.
    int index = modalities.IndexOf(text, false);
    if (index < 0)
        index = GetModalities().IndexOf(text, false);
    return index;
}

void Question::SetValueText(int o, const String& text, int p)
{
    if (IsClosed())
    {
        if (positions > 1 && p < 0)
        {
            ClearValue(o);
            Strings tokens = SplitDistinctTokens(text);
            // Token i goes to position i, so an unknown label leaves its position at 0 and the
            // next ones do not move up. SetClosedAnswersText closes such gaps instead.
            for (int i = 0; i < tokens.GetCount() && i < positions; i++)
                SetValueText(o, *tokens[i], i);
            return;
        }
        int code = FindModalityIndex(text) + 1;
        ValuesAt(o).SetCode(RowOf(o), positions > 1 ? p : 0, code);
        return;
    }
    if (type == TypeText)
    {
        // Blanks are trimmed after the replacement, which may create some at the ends, and before
        // the cut, so that they take nothing from the allowed length.
        String value = text;
        value.ReplaceChar('*', ' ');
        value.ReplaceChar('|', ' ');
        value.Trim();
        StoreText(o, value.Left(MaxTextValue));
    }
    else if (type == TypeCode)
        StoreText(o, text.Left(record.NbCarCode - 1));
    else if (type == TypeDate)
    {
        // A text that does not parse as a date stores 0, the missing date.
        DateTime date;
        ValuesAt(o).SetNumber(RowOf(o), date.Parse(text.GetText()) ? date.ToDays() : 0);
    }
    else if (type == TypeNumeric)
    {
        // The first numeric part counts, so "12 kg" gives 12, and a text without a number stores
        // the missing value. A number that equals the missing marker would be indistinguishable
        // from no answer, hence the note.
        double v = MissingNumber;
        if (FirstNumber(text, v) && v == MissingNumber)
            NoteMarkerRead();
        ValuesAt(o).SetNumber(RowOf(o), v);
    }
}

void Question::SetClosedAnswersText(int o, const String& text, bool replace)
{
    if (!IsClosed())
        return;
    // When adding, next ends up after the last answered position, not in the first gap: codes 3,
    // 0, 5, 0 give 3, so only the fourth position is still free.
    int next = 0;
    if (replace)
        ClearValue(o);
    else
    {
        // Filling goes on after the positions already answered.
        for (int i = 0; i < positions; i++)
            if (CodeAt(o, i) != 0)
                next = i + 1;
    }
    Strings tokens = SplitDistinctTokens(text);
    for (int i = 0; i < tokens.GetCount() && next < positions; i++)
    {
        Variant token(*tokens[i]);
        // A whole number is taken as a code, even if some category has that number as its label;
        // other tokens are looked up as labels. Tokens that give no valid code are skipped without
        // using up a position.
        int code = token.IsInteger() ? token.ToInt() : FindModalityIndex(*tokens[i]) + 1;
        if (code >= 1 && code <= GetModalityCount())
            ValuesAt(o).SetCode(RowOf(o), next++, code);
    }
}

// Writes the no-answer value of the kind, the same one that IsMissing tests for; the two must stay
// in step.
void Question::ClearValue(int o)
{
    if (IsClosed())
        for (int i = 0; i < positions; i++)
            ValuesAt(o).SetCode(RowOf(o), i, 0);
    else if (type == TypeNumeric)
        ValuesAt(o).SetNumber(RowOf(o), MissingNumber);
    else if (type == TypeText || type == TypeCode)
        StoreText(o, String());
    else if (type == TypeDate)
        ValuesAt(o).SetNumber(RowOf(o), 0);
}

bool Question::IsMissing(int o, bool closedAsNumeric) const
{
    // An unanswered question with several positions sums to 0, not to the
    // missing number: it is judged by its codes whichever way it is read.
    if (positions > 1 && IsClosed())
    {
        for (int i = 0; i < positions; i++)
            if (GetClosedAnswer(o, i) != 0)
                return false;
        return true;
    }
    // Read as a number, a closed answer is also missing when its category's weight is the missing
    // number or when its code lies beyond the weights; read as a code, only 0 is missing.
    if (type == TypeNumeric || (IsClosed() && closedAsNumeric))
        return GetNumericValue(o, -1) == MissingNumber;
    if (IsClosed())
        return GetClosedAnswer(o, -1) == 0;
    if (type == TypeText || type == TypeCode)
        return ValuesAt(o).GetText(RowOf(o)).empty();
    // Goes through GetNumericValue, so a date outside the valid range counts as missing as well.
    if (type == TypeDate)
        return GetNumericValue(o, -1) == 0;
    return true;
}

Array<int> Question::GetAnswerCodes(int o) const
{
    Array<int> list;
    for (int code : GetAnswerCodeList(o))
        list.Add(code);
    return list;
}

AnswerCodes Question::GetAnswerCodeList(int o) const
{
    // Codes 3, 0, 5 give the list 3, 5. An unanswered closed question gives a single 0, so callers
    // see at least one entry, while other kinds give an empty list.
    AnswerCodes list;
    if (!IsClosed())
        return list;
    for (int i = 0; i < positions; i++)
    {
        int code = CodeAt(o, i);
        if (code != 0)
            list.Add(code);
    }
    if (list.IsEmpty())
        list.Add(0);
    return list;
}

void Question::SetText(int o, const String& text)
{
    if (type != TypeText && type != TypeCode)
        return;
    // Only trims: unlike SetValueText, it replaces no characters and cuts nothing.
    String value = text;
    value.Trim();
    StoreText(o, value);
}

// Picks the store for an observation: the respondent's own one when a respondent record holds it,
// otherwise the shared column. Both overloads must choose alike, or a written value would not be
// read back.
const ValueStore& Question::RespondentValues(int o) const
{
    RespondentRecord* respondent = RespondentRecord::Holding(owner, o);
    return respondent != nullptr ? respondent->ValuesOf(*this, values) : values;
}

ValueStore& Question::RespondentValues(int o)
{
    RespondentRecord* respondent = RespondentRecord::Holding(owner, o);
    return respondent != nullptr ? respondent->ValuesOf(*this, values) : values;
}

void Question::SizeValues(int n)
{
    values.Resize(n);
}

void Question::InsertRecord(int o)
{
    // The index is asked before the insertion, while it can still be compared with the old column.
    // Only an append keeps observation numbers unchanged, so for an insertion further up current
    // is false.
    const bool appended = o == values.GetCount();
    const bool current = appended && textIndex.BeforeAppend(values);
    values.Insert(o);
    textIndex.AfterAppend(values, current);
}

void Question::DeleteRecord(int o)
{
    // Only the last observation goes without renumbering those after it.
    const bool last = o == values.GetCount() - 1 && values.GetKind() == ValueStore::Kind::Texts;
    // The mark is taken while the text is still there, since Remove discards it; in the other
    // cases an empty mark is passed on.
    TextValueIndex::Mark mark = last ? textIndex.BeforeRemoveLast(values, o) : TextValueIndex::Mark();
    values.Remove(o);
    textIndex.AfterRemoveLast(values, o, std::move(mark));
}

void Question::StoreText(int o, const String& text)
{
    // A respondent's own observation is in no column, nor in its index.
    if (o >= values.GetCount())
    {
        ValuesAt(o).SetText(RowOf(o), text.GetText(), static_cast<std::size_t>(text.GetLength()));
        return;
    }
    // The old text must be seen by the index before SetText overwrites it, and the new one after,
    // so these three calls belong together in this order.
    TextValueIndex::Mark mark = textIndex.BeforeStore(values, o);
    values.SetText(o, text.GetText(), static_cast<std::size_t>(text.GetLength()));
    textIndex.AfterStore(values, o, std::move(mark));
}

void Question::SetRecordCount(int n)
{
    SizeValues(n);
}

Array<int> Question::GetScoredModalities() const
{
    Array<int> list;
    if (!IsClosed() || !record.weightsPresent)
        return list;
    // The weights are indexed by code and end at MaxModalityCount, so a longer category list is
    // cut there. Weights 1, 0, 5 give the categories 1 and 3.
    int n = std::min(GetModalityCount(), MaxModalityCount);
    for (int i = 1; i <= n; i++)
        if (record.Ponderations[i] != 0 && record.Ponderations[i] != MissingNumber)
            list.Add(i);
    return list;
}

int Question::GetValueSize() const
{
    if (IsClosed())
        return positions;
    switch (type)
    {
    case TypeNumeric: return answer_layout::NumericFieldWidth(record.TypeNombre);
    case TypeText: return 10;
    case TypeCode: return record.NbCarCode;
    case TypeDate: return 8;
    default: return 0;
    }
}

int Question::GetIndexedValueSize() const
{
    // Two per position, where GetValueSize counts one: 3 positions give 6 here and 3 there.
    if (IsClosed())
        return 2 * positions;
    if (type == TypeNumeric || type == TypeDate)
        return 9;
    if (type == TypeText || type == TypeCode)
        return 8;
    return 0;
}

namespace
{

int BoundDigits(double bound)
{
    // The sign is not counted. Zero is handled first because its logarithm is infinite. A bound of
    // 250 gives log10 = 2.39, cut to 2, plus 1, so 3 digits.
    double x = std::fabs(bound);
    if (x == 0)
        return 1;
    if (bound == MissingNumber)
        return 5;
    return static_cast<int>(std::trunc(std::log10(x))) + 1;
}

} // namespace

int Question::GetEntryWidth(bool digits) const
{
    // Without an owner the version is 0, which selects the branches for versions below 3000.
    int dataVersion = owner ? owner->GetDataVersion() : 0;
    if (IsClosed())
    {
        int n = GetModalityCount();
        // Width of the largest code: 9 categories need 1 digit, 10 need 2 and 100 or more get 3.
        // Otherwise the longest label decides.
        if (digits)
            return n < 10 ? 1 : n < 100 ? 2 : 3;
        int width = 0;
        for (int i = 0; i < n; i++)
            width = std::max(width, modalities[i]->GetLength());
        return width;
    }
    switch (type)
    {
    case TypeNumeric:
        if (dataVersion >= 3000 && !record.Format.IsEmpty())
            return record.Format.GetLength();
        if (record.TypeNombre == 3 || record.TypeNombre == 4)
            return 12;
        // The wider bound decides, so 5 and 250 give 3.
        return std::max(BoundDigits(record.MinNombre), BoundDigits(record.MaxNombre));
    case TypeText:
        return record.NbCarLigne > 0 ? record.NbCarLigne : 1;
    case TypeCode:
    {
        if (dataVersion < 3000)
            return record.NbCarCode - 1;
        const char* format = record.Format.Get();
        // Only a format made of nothing but # signs sets a width: "####" gives 4, while an empty
        // or mixed one gives 0.
        bool hashes = *format != 0 && std::strspn(format, "#") == std::strlen(format);
        return hashes ? static_cast<int>(std::strlen(format)) : 0;
    }
    case TypeDate:
        // The width is measured by formatting a default date with the question's own format.
        return DateTime().Format(record.Format.Get()).GetLength();
    default:
        return 0;
    }
}

int Question::FindRecordWithValue(const String& text, int except) const
{
    // An empty text matches nothing, so unanswered observations are not reported as holding the
    // same value.
    if (text.IsEmpty())
        return -1;
    // A text is looked up in its index: a key is found at once in any count of observations.
    if ((type == TypeText || type == TypeCode) && values.GetKind() == ValueStore::Kind::Texts)
        return textIndex.Find(values, text, except);
    // Values read from UTF-8 answer files may hold UTF-8 bytes: compare both decoded.
    String wanted = text.FromUTF8();
    // Returns the lowest matching observation other than except, which lets a caller look for
    // duplicates of a value without finding its own observation.
    int count = GetRecordCount();
    for (int o = 0; o < count; o++)
        if (o != except && GetValueText(o, -1).FromUTF8().Compare(wanted, false) == 0)
            return o;
    return -1;
}

bool Question::IsBefore(int x, int y, bool ascending, int p, const Questions* keys, int depth) const
{
    // Missing values are settled before the direction is looked at, so they come last in ascending
    // and descending order alike.
    if (IsMissing(x, false))
        return IsMissing(y, false);
    if (IsMissing(y, false))
        return true;
    int order = 0;
    if (IsClosed())
    {
        int a = GetClosedAnswer(x, p), b = GetClosedAnswer(y, p);
        order = a < b ? -1 : a > b ? 1 : 0;
    }
    else if (type == TypeNumeric || type == TypeDate)
    {
        double a = GetNumericValue(x, -1), b = GetNumericValue(y, -1);
        order = a < b ? -1 : a > b ? 1 : 0;
    }
    else if (type == TypeText || type == TypeCode)
    {
        int c = GetValueText(x, -1).Compare(GetValueText(y, -1), false);
        order = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (order != 0)
        return ascending ? order < 0 : order > 0;
    // Ties pass to the next key, and depth is the index of that key. A full tie, or a null key,
    // returns true, so this is "before or equal", which SortRecords counts on.
    if (keys && depth < keys->GetCount() && (*keys)[depth])
        return (*keys)[depth]->IsBefore(x, y, ascending, p, keys, depth + 1);
    return true;
}

void Question::SortRecords(Array<int>& list, bool ascending, int p, const Questions* keys) const
{
    int* a = list.GetData();
    // Starts at depth 1, so this question acts as the first key and entry 0 of keys is not
    // consulted.
    auto before = [&](int x, int y) { return IsBefore(x, y, ascending, p, keys, 1); };
    // Quicksort on the middle element; the inner loops are bounded as well, so
    // that an inconsistent order (NaN values) cannot run off the list.
    struct Range
    {
        int first, last;
    };
    // Ranges still to be sorted wait here instead of on the call stack: the left part is pushed
    // and the loop goes on with the right.
    std::vector<Range> pending;
    if (list.GetCount() > 1)
        pending.push_back({0, list.GetCount() - 1});
    while (!pending.empty())
    {
        Range r = pending.back();
        pending.pop_back();
        int first = r.first, last = r.last;
        while (first < last)
        {
            int pivot = a[(first + last) / 2];
            int i = first, j = last;
            while (i <= j)
            {
                // Since a tie counts as before, both scans stop at elements equal to the pivot,
                // including the pivot itself. Equal elements are therefore swapped too, and tied
                // observations may change their order.
                while (i < last && !before(pivot, a[i]))
                    i++;
                while (j > first && !before(a[j], pivot))
                    j--;
                if (i <= j)
                {
                    std::swap(a[i], a[j]);
                    i++;
                    j--;
                }
            }
            // After the scans i is past j, and the parts first to j and i to last are independent.
            // For the values 3, 1, 2 the pivot is 1; one swap gives 1, 3, 2, the left part has one
            // element, and the loop goes on with 3, 2.
            if (first < j)
                pending.push_back({first, j});
            first = i;
        }
    }
}
