// The checks of an answer against its question before it is stored.
#include "survey/Question.h"
#include "survey/answers/AnswerRecordLayout.h"

#include "core/text/TextPatterns.h"
#include "core/text/Variant.h"
#include "core/time/DateTime.h"
#include "survey/Survey.h"
#include "survey/SystemVariables.h"
#include "ui/texts/StringID.h"
#include "ui/texts/Translation.h"

namespace
{

// Checks the text of one answer against its question and gives back an empty string when it is
// accepted, or else the message to show. ValidateValueText lets empty text through, then
// CheckByType picks one check from the kind of question, and only text that passes it is compared
// with the answers of other records for keys and unique values. The checks build their messages
// untranslated; a refusal goes last through GetMessage, which may replace it with the question's
// own alert and translates it. Nothing is stored here.
constexpr double UnsetBound = 32767.0;
constexpr int UniqueValueAttribute = 0x40000;

String Message(int id)
{
    return String(StringID(id));
}

String NumberText(double v)
{
    return Variant(v).ToString();
}

// Date limits are held as days counted from FirstDay1900, so the offset is added back before
// formatting.
String DateText(double day, const char* format)
{
    return DateTime(day + answer_layout::FirstDay1900).Format(format);
}

} // namespace

bool IsValidMailAddress(const String& text)
{
    int n = text.GetLength();
    int at = -1;
    int lastPoint = -1;
    for (int i = 0; i < n; i++)
    {
        char c = text[i];
        char next = i + 1 < n ? text[i + 1] : '\0';
        if (c == '@')
        {
            if (at >= 0 || i == 0 || i >= n - 4 || next == '.')
                return false;
            at = i;
        }
        else if (c == '.')
        {
            if (i == 0 || i >= n - 2 || next == '.' || next == '@')
                return false;
            lastPoint = i;
        }
        else if (c == '<' || c == '>' || c == '#' || c == '%')
            return false;
    }
    return at >= 0 && lastPoint > at;
}

String Question::GetAlert(const Translation* tr) const
{
    const LanguageEntry* entry = GetCurrentEntry();
    String alert = entry && HasText(entry->texts[SlotAlert]) ? *entry->texts[SlotAlert] : String(record.Alerte.Get());
    return tr ? tr->Translate(alert) : alert;
}

// A filled record.Alerte replaces any built-in refusal, so the limits named in the built-in text
// are then not shown.
String Question::GetMessage(const String& builtIn, const Translation* tr) const
{
    if (!record.Alerte.IsEmpty())
        return GetAlert(tr);
    return tr ? tr->Translate(builtIn) : builtIn;
}

namespace
{

String CheckSeveral(const Question& q, int o, const String& text, int p)
{
    Strings labels = SplitDistinctTokens(text);
    int n = labels.GetCount();
    if (n > q.GetPositions())
        return Message(IDS_CHECK_MAX).Format1(NumberText(q.GetPositions()));
    // An empty list is not held to the minimum.
    if (n != 0 && n < q.GetRecord().MinReponses)
        return Message(IDS_CHECK_MIN).Format1(NumberText(q.GetRecord().MinReponses));
    Strings categories = q.GetModalities();
    for (int i = 0; i < n; i++)
        if (!labels[i]->IsEmpty() && categories.IndexOf(*labels[i], false) < 0)
            return Message(IDS_BAD_MODALITY);
    // With a negative p the text is the whole list and the check ends here; otherwise it is the
    // entry for position p alone, compared below with the other positions.
    if (p < 0 || n == 0)
        return String();
    // Positions are filled in order: with p = 2, a 0 in position 0 or 1 refuses the entry.
    for (int i = 0; i < p && i < q.GetPositions(); i++)
        if (q.GetClosedAnswer(o, i) == 0)
            return Message(IDS_BAD_RANK);
    // Codes are the category index plus one, so the label at index 3 is code 4, and a label not
    // found gives 0, which the duplicate test skips.
    int code = categories.IndexOf(*labels[0], false) + 1;
    for (int i = 0; i < q.GetPositions(); i++)
        if (i != p && code != 0 && q.GetClosedAnswer(o, i) == code)
            return Message(IDS_BAD_MODALITY);
    return String();
}

String CheckNumber(const QuestionRecord& r, const String& text, bool checkBounds)
{
    Variant value(text);
    if (!value.IsNumeric())
        return Message(IDS_BAD_NUMBER);
    // Kinds 1 and 2 are stored as 16-bit and 32-bit integers.
    if ((r.TypeNombre == 1 || r.TypeNombre == 2) && !value.IsInteger())
        return Message(IDS_NUMBER_NOT_INTEGER);
    if (!checkBounds)
        return String();
    double v = value.ToDouble();
    // 32767 means no limit, so 0 is a real bound here, unlike in CheckDate. Limits are inclusive:
    // with 1 and 10, 10 passes and 10.5 is refused.
    bool hasMin = r.MinNombre != UnsetBound;
    bool hasMax = r.MaxNombre != UnsetBound;
    if (!hasMin && hasMax && v > r.MaxNombre)
        return Message(IDS_NUMBER_BELOW).Format1(NumberText(r.MaxNombre));
    if (hasMin && !hasMax && v < r.MinNombre)
        return Message(IDS_NUMBER_ABOVE).Format1(NumberText(r.MinNombre));
    if (hasMin && hasMax && (v < r.MinNombre || v > r.MaxNombre))
        return Message(IDS_NUMBER_BETWEEN).Format2(NumberText(r.MinNombre), NumberText(r.MaxNombre));
    return String();
}

String CheckDate(const QuestionRecord& r, const String& text, bool checkBounds)
{
    DateTime date;
    if (!date.Parse(text.GetText()))
        return Message(IDS_BAD_DATE);
    if (!checkBounds)
        return String();
    // Brings the date to the same day count as the limits, where 0 stands for no limit.
    double d = date.ToDays() - answer_layout::FirstDay1900;
    const char* format = r.Format.Get();
    bool hasMin = r.MinDate != 0;
    bool hasMax = r.MaxDate != 0;
    if (hasMin && hasMax && (d < r.MinDate || d > r.MaxDate))
        return Message(IDS_DATE_BETWEEN).Format2(DateText(r.MinDate, format), DateText(r.MaxDate, format));
    if (!hasMin && hasMax && d > r.MaxDate)
        return Message(IDS_DATE_BEFORE).Format1(DateText(r.MaxDate, format));
    if (hasMin && !hasMax && d < r.MinDate)
        return Message(IDS_DATE_AFTER).Format1(DateText(r.MinDate, format));
    return String();
}

String CheckCode(const Question& q, const String& text)
{
    int width = q.GetEntryWidth(true);
    // A fixed width settles the check by length alone; the format is then not looked at.
    if (width != 0)
    {
        if (width != text.GetLength())
            return Message(IDS_CODE_LENGTH) + " " + NumberText(width) + ".";
        return String();
    }
    const QuestionRecord& r = q.GetRecord();
    int version = q.GetOwner() ? q.GetOwner()->GetDataVersion() : 0;
    // Formats count only from data version 3000; a question without an owner gets version 0 and so
    // accepts the text.
    if (version < 3000 || r.Format.IsEmpty())
        return String();
    String format(r.Format.Get());
    if (format.Compare("mail", false) == 0)
        return IsValidMailAddress(text) ? String() : Message(IDS_BAD_MAIL);
    if (MatchLikePattern(text, format, false))
        return String();
    return Message(IDS_BAD_FORMAT).Format1(format);
}

String CheckByType(const Question& q, int o, const String& text, int p, bool checkBounds)
{
    unsigned type = q.GetType();
    // Must come before the closed test, since a list of labels would not be found as one category.
    if (q.HasSeveralPositions())
        return CheckSeveral(q, o, text, p);
    if (q.IsClosed())
    {
        if (q.GetOwnModalities().IndexOf(text, false) < 0 && q.GetModalities().IndexOf(text, false) < 0)
            return Message(IDS_BAD_MODALITY);
        return String();
    }
    if (type == TypeNumeric)
        return CheckNumber(q.GetRecord(), text, checkBounds);
    if (type == TypeText)
    {
        if (text.FindChar('*') >= 0)
            return Message(IDS_ILLEGAL_STAR);
        if (text.FindChar('|') >= 0)
            return Message(IDS_ILLEGAL_BAR);
        return String();
    }
    if (type == TypeDate)
        return CheckDate(q.GetRecord(), text, checkBounds);
    // Without checkBounds a code is accepted whatever its length or format.
    if (type == TypeCode && checkBounds)
        return CheckCode(q, text);
    return String();
}

} // namespace

String Question::ValidateValueText(int o, const String& text, int p, bool checkBounds, const Translation* tr) const
{
    if (text.IsEmpty())
        return String();
    String refusal = CheckByType(*this, o, text, p, checkBounds);
    if (refusal.IsEmpty())
    {
        if (GetSystemKind() == SystemKindKey && FindRecordWithValue(text, o) >= 0)
            refusal = Message(IDS_KEY_USED);
        else if ((record.Attributs & UniqueValueAttribute) && FindRecordWithValue(text, o) >= 0)
            refusal = Message(IDS_VALUE_USED).Format1(text);
    }
    return refusal.IsEmpty() ? refusal : GetMessage(refusal, tr);
}
