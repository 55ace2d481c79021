/*
 * Computes the answers that a questionnaire fills in by itself, such as counters, random keys,
 * dates, durations and copies. A question's record holds its kind as a name, which GetSystemKind
 * turns into an index of KindNames at each call. Survey::FillSystemValues passes over the
 * questions and FillSystemValue acts by kind, on entry and again on saving. Counters and copies
 * read the observation just before, so observations have to be filled in increasing order. Keys
 * are drawn until the question holds no equal one, either for one observation or, through
 * GenerateKeys, for the whole survey.
 */
#include "survey/SystemVariables.h"

#include "core/io/RandomBytes.h"
#include "core/time/DateTime.h"
#include "survey/Survey.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>

namespace
{

// In UTF-8; converted to the code page where compared or stored.
const char* const KindNames[] = {"Basic",     "Compteur",    "Clé",       "DateSaisie", "DateEnreg",
                                 "DateModif", "TempsSaisie", "Identique", "Identité"};
// Must match the length of KindNames, whose order is that of SystemKind.
constexpr int KindCount = 9;

// The 34 key symbols: base 36 without the digit zero and the letter O.
const char KeySymbols[] = "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
constexpr unsigned SymbolCount = 34;

// One byte from the system's random source, unbiased over the symbols: bytes
// of the last partial run of 34 are drawn again.
char RandomSymbol()
{
    for (;;)
    {
        unsigned char byte = 0;
        if (!FillRandomBytes(&byte, 1))
            continue;
        // 256 % 34 is 18, so bytes 0 to 237 are kept and 238 to 255 drawn again. Without this the
        // first 18 symbols would come up 8 times in 256 instead of 7.
        if (byte < 256 - 256 % SymbolCount)
            return KeySymbols[byte % SymbolCount];
    }
}

// The time as a count of days, so a difference times 86400 gives seconds.
double Now()
{
    DateTime now;
    now.SetNow();
    return now.ToDays();
}

String ComputerName()
{
    char name[256] = {};
    // The last byte is held back and stays zero, because a name cut short may come without its
    // terminator.
    if (gethostname(name, sizeof name - 1) != 0)
        return String();
    return String(name);
}

} // namespace

const char* GetSystemKindName(int kind)
{
    return kind >= 0 && kind < KindCount ? KindNames[kind] : nullptr;
}

String NextCounterText(const String& previous)
{
    int end = previous.GetLength();
    int start = end;
    while (start > 0 && previous[start - 1] >= '0' && previous[start - 1] <= '9')
        start--;
    if (start == end)
        return previous + "1";
    // Carry through the digits, widening by one when they were all nines.
    String digits = previous.MidToEnd(start);
    // The sum is done on the characters, so leading zeros stay and no length overflows. "B199"
    // turns its two nines into zeros and the 1 into 2, giving "B200"; "999" becomes "000" with i
    // at -1, and the added "1" makes "1000".
    char* d = digits.GetBuffer(digits.GetLength());
    int i = digits.GetLength() - 1;
    while (i >= 0 && d[i] == '9')
        d[i--] = '0';
    String result = previous.Left(start);
    if (i < 0)
        result += "1";
    else
        d[i]++;
    return result + String(d);
}

// An unknown name counts as no kind, just as an empty one does.
int Question::GetSystemKind() const
{
    String name(record.VariableAutomatique.Get());
    if (name.IsEmpty())
        return SystemKindNone;
    for (int k = 0; k < KindCount; k++)
        if (name.Compare(String(Literal(KindNames[k])), false) == 0)
            return k;
    return SystemKindNone;
}

// An index outside the names, SystemKindNone included, removes the kind from the record.
void Question::SetSystemKind(int index)
{
    const char* kindName = GetSystemKindName(index);
    if (!kindName)
        record.VariableAutomatique.Clear();
    else
        record.VariableAutomatique.Set(Literal(kindName));
}

namespace
{

// The next usable base-36 digit of the number, least significant first;
// 0 once the number has none left.
char NextDigit(unsigned& number)
{
    while (number != 0)
    {
        // Digit 24 would be 'O', as 'A' + 14. For 900, which is 25 * 36 + 0, the 0 is dropped and
        // the next digit, 25, gives 'P'.
        unsigned digit = number % 36;
        number /= 36;
        // The digits that would give '0' or 'O' are dropped.
        if (digit != 0 && digit != 24)
            return digit < 10 ? static_cast<char>('0' + digit) : static_cast<char>('A' + digit - 10);
    }
    return 0;
}

// Fills places 0 to 3 and 5 to 8 around the dash; the tenth byte stays zero as terminator. The
// number is taken by value, so each new draw starts from the same digits and changes only the
// random symbols.
String DrawKey(unsigned number)
{
    char key[10] = {};
    for (int n = 0; n < 8; n++)
    {
        // Random symbols and digits of the number alternate; once the number
        // has no digit left, its turns are random too.
        char symbol = n % 2 == 1 ? NextDigit(number) : 0;
        key[n < 4 ? n : n + 1] = symbol ? symbol : RandomSymbol();
    }
    key[4] = '-';
    return String(key);
}

} // namespace

void Question::GenerateKey(int o, unsigned number)
{
    // 34^8 keys: a repeat is rare, and drawn again.
    String key = DrawKey(number);
    while (FindRecordWithValue(key, o) >= 0)
        key = DrawKey(number);
    SetValueText(o, key, -1);
}

namespace
{

// The first observation and one that follows a missing answer both give MissingNumber, so a
// counter starts again after a gap.
double PreviousNumber(const Question& q, int o)
{
    if (o < 1 || q.IsMissing(o - 1, false))
        return MissingNumber;
    return q.IsClosed() ? q.GetClosedAnswer(o - 1, -1) : q.GetNumericValue(o - 1, -1);
}

void FillCounter(Question& q, int o)
{
    unsigned type = q.GetType();
    double previous = PreviousNumber(q, o);
    bool first = previous == MissingNumber;
    if (q.IsClosed())
    {
        // Codes run from 1 to the count of modalities and then start over: with 3 modalities, 3 is
        // followed by 1.
        int code = first ? 1 : static_cast<int>(previous) + 1;
        q.SetClosedAnswer(o, code > q.GetModalityCount() ? 1 : code, -1);
    }
    else if (type == TypeNumeric)
        q.SetNumericValue(o, first ? 1 : previous + 1, -1);
    else if (type == TypeDate)
        q.SetNumericValue(o, first ? Now() : previous + 1, -1);
    else if (type == TypeText || type == TypeCode)
    {
        bool none = o < 1 || q.IsMissing(o - 1, false);
        q.SetValueText(o, none ? String("1") : NextCounterText(q.GetValueText(o - 1, -1)), -1);
    }
}

} // namespace

void Question::FillSystemValue(int o, bool saving, double start, const String& identity)
{
    int kind = GetSystemKind();
    if (kind <= SystemKindBasic)
        return;
    // An answer already there is kept, so filling twice changes nothing; only the modification
    // date is written again at each save. This is also what keeps the save date at the first save.
    if (kind != SystemKindModifyDate && !IsMissing(o, false))
        return;
    switch (kind)
    {
    case SystemKindCounter: FillCounter(*this, o); break;
    case SystemKindKey:
        if (type == TypeText || type == TypeCode)
            GenerateKey(o, 0);
        break;
    case SystemKindEntryDate: SetNumericValue(o, Now(), -1); break;
    case SystemKindSaveDate:
    case SystemKindModifyDate:
        if (saving)
            SetNumericValue(o, Now(), -1);
        break;
    // A start of 0 means that no start time is known. Part seconds are cut off: 0.001 day is 86.4
    // seconds and gives 86.
    case SystemKindEntryTime:
        if (saving && start != 0)
            SetNumericValue(o, std::trunc((Now() - start) * 86400), -1);
        break;
    case SystemKindSame:
        if (o >= 1)
            SetValueText(o, GetValueText(o - 1, -1), -1);
        break;
    case SystemKindIdentity: SetValueText(o, identity.IsEmpty() ? ComputerName() : identity, -1); break;
    default: break;
    }
}

Question* Survey::FindQuestionBySystemKind(int kind) const
{
    for (Question* q : *this)
        if (q->GetSystemKind() == kind)
            return q;
    return nullptr;
}

int Survey::FindRecordByKey(const String& key) const
{
    Question* q = FindQuestionBySystemKind(SystemKindKey);
    return q ? q->FindRecordWithValue(key, -1) : -1;
}

// Without a key question, or for an invalid record, the observation number itself is returned.
int Survey::GetKeySum(int o) const
{
    Question* q = FindQuestionBySystemKind(SystemKindKey);
    if (!q || !IsValidRecord(o))
        return o;
    String text = q->GetValueText(o, -1);
    int sum = 0;
    // The cast makes bytes above 127 count as negative whatever the sign of char on the platform,
    // so the sum is the same everywhere. "A1" gives 65 + 49 = 114.
    for (int i = 0; i < text.GetLength(); i++)
        sum += static_cast<signed char>(text[i]);
    return sum;
}

bool Survey::GenerateKeys(bool all)
{
    Question* q = FindQuestionBySystemKind(SystemKindKey);
    if (!q || (q->GetType() != TypeText && q->GetType() != TypeCode))
        return false;
    if (all)
    {
        unsigned seconds = static_cast<unsigned>(std::time(nullptr));
        // The old keys are all cleared first, so that a new key is compared only with those of
        // this run.
        for (int o = 0; o < recordCount; o++)
            q->ClearValue(o);
        // Keys of one run share the symbols taken from the time and differ in the random ones. 0
        // is avoided because it would make DrawKey use random symbols alone.
        for (int o = 0; o < recordCount; o++)
            q->GenerateKey(o, seconds ? seconds : 1);
        return true;
    }
    bool gave = false;
    // Only missing keys are given; the result tells whether there were some.
    for (int o = 0; o < recordCount; o++)
        if (q->IsMissing(o, false))
        {
            q->GenerateKey(o, 0);
            gave = true;
        }
    return gave;
}

void Survey::FillSystemValues(int o, bool saving, double start, const String& identity)
{
    for (Question* q : *this)
        if (q->GetSystemKind() > SystemKindBasic)
            q->FillSystemValue(o, saving, start, identity);
}
