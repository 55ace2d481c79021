/*
 * Turns the zones of a scanned page into answers in two passes. ReadScannerPage measures the zones
 * through the engine's functions and leaves darkness, code, text and uncertainty in the items.
 * ScannerItemsToData then clears the page's questions and stores those results in one observation,
 * zone by zone, through ScannerItemToAnswer. The items carry the results from one pass to the
 * other, so a page has to be read before its answers are stored.
 */
#include "forms/scanner/ScannerReading.h"

#include "core/text/NumberText.h"
#include "script/study/ScannerLibrary.h"
#include "sheets/ScannerItem.h"
#include "survey/Question.h"
#include "survey/xml/QuestionXML.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

// The character class of a text zone by the question's type.
int ScannerReadingCharacterClass(unsigned type, int kind)
{
    // For a type not listed here the class is the recognition kind less one, the same number
    // ScannerReadText gives the engine as its second argument. Kind 0 does not get this far,
    // because ScannerReadText returns on it.
    switch (type)
    {
    case TypeOrdered:
    case TypeNumeric: return SCAN_CLASS_NUMBER;
    case TypeCode: return SCAN_CLASS_CODE;
    case TypeDate: return SCAN_CLASS_DATE;
    case TypeText: return SCAN_CLASS_TEXT;
    default: return kind - 1;
    }
}

ScanRect ScannerReadingRect(const platform::Rect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// A buffer the engine writes: one byte more than it is told, always zero,
// so that a text it leaves unterminated still ends.
struct ScannerReadingBuffer
{
    char bytes[SCAN_FIELD_TEXT_LENGTH + 1] = {};
    String Text() const
    {
        String text;
        // The length is searched within SCAN_FIELD_TEXT_LENGTH bytes, so a text that fills the
        // whole buffer is taken complete.
        text.AppendBytes(bytes, static_cast<int>(strnlen(bytes, SCAN_FIELD_TEXT_LENGTH)));
        return text;
    }
};

// Measures a mark zone with the engine function of its shape and derives the code from the number
// it gives. It writes the code only for a measure above 0, so it relies on ReadScannerItem having
// reset the item.
bool ScannerReadMarks(ScannerItem& item, const ScannerReadOptions& options, const ScannerBinding& engine)
{
    ScanScanBoxFunction measure = nullptr;
    switch (item.shape)
    {
    case ScannerBox: measure = engine.ScanScanRect; break;
    case ScannerOval: measure = engine.ScanScanOval; break;
    case ScannerLine: measure = engine.ScanScanLine; break;
    default: return false;
    }
    // The engine's functions are pointers that may be null. A null one counts as a failed reading,
    // like an unknown shape.
    if (!measure)
        return false;
    const ScanRect zone = ScannerReadingRect(item.rect);
    int32_t darkness = -1;
    if (!measure(&zone, &darkness))
        return false;
    item.darkness = darkness;
    // Nothing marked: the zone counts as read, and its code stays as the reset left it.
    if (darkness <= 0)
        return true;
    // For a scale line the measure is the position of the mark and not a darkness, so the
    // thresholds do not apply. For the other shapes both thresholds are included: with 20 and 95,
    // a darkness of 20 or 95 gives the code and 19 or 96 gives 0. Items count from 0 and codes
    // from 1, so item 2 gives code 3.
    if (item.shape == ScannerLine)
        item.code = ScannerScaleCode(darkness, item.question->GetModalityCount());
    else
        item.code = options.low <= darkness && darkness <= options.high ? item.item + 1 : 0;
    return true;
}

// Fills the item's text and uncertainty. It reports no failure, so a text zone never counts
// towards the failure limit of ReadScannerPage.
void ScannerReadText(ScannerItem& item, const ScannerBinding& engine, const ScannerFieldSource& fields)
{
    String ocr;
    const int kind = fields.GetRecognitionKind(*item.question, ocr);
    if (kind == 0 || !engine.ScanScanField)
        return;
    const Question& q = *item.question;
    const QuestionRecord& record = q.GetRecord();
    const unsigned type = q.GetType();
    // The field below only points into these strings. They are named locals so that their
    // characters are still there when the engine is called.
    const String empty;
    const String format = type == TypeDate ? String(record.Format.Get()) : String();
    const String study = fields.GetStudyPath();
    ScanField field{};
    field.variable = item.variable.GetText();
    field.realNumbers = type == TypeNumeric && (record.TypeNombre == 3 || record.TypeNombre == 4) ? 1 : 0;
    field.format = format.GetText();
    field.codeLength = type == TypeCode ? record.NbCarCode : 0;
    field.reserved = empty.GetText();
    field.ocr = ocr.GetText();
    field.border = item.border ? 1 : 0;
    field.studyPath = study.GetText();
    const ScanRect zone = ScannerReadingRect(item.rect);
    ScannerReadingBuffer text, uncertainty;
    // Its result says nothing the texts do not.
    (void)engine.ScanScanField(&zone, kind - 1, ScannerReadingCharacterClass(type, kind), &field, text.bytes,
                               SCAN_FIELD_TEXT_LENGTH, uncertainty.bytes, SCAN_FIELD_TEXT_LENGTH);
    item.text = text.Text();
    item.uncertainty = uncertainty.Text();
    // A '-' marks a doubtful character. Without one the string is emptied, so that
    // ScannerItemToAnswer can take a non-empty uncertainty as a sign that something is doubtful.
    if (item.uncertainty.FindChar('-') < 0)
        item.uncertainty = String();
}

// The text with every character marked doubtful written between parentheses.
String ScannerReadingMarkedText(const String& text, const String& uncertainty)
{
    // The two strings are matched byte by byte: "123" with a '-' at index 1 gives "1(2)3".
    // Characters past the end of the uncertainty count as certain, and neighbouring doubtful ones
    // each get their own parentheses.
    String marked;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const bool doubtful = i < uncertainty.GetLength() && uncertainty[i] == '-';
        if (doubtful)
            marked += "(";
        marked.AppendBytes(text.GetText() + i, 1);
        if (doubtful)
            marked += ")";
    }
    return marked;
}

// Whether the position p of the question's answer holds a code in the observation.
bool ScannerReadingPositionTaken(const Question& q, int observation, int p)
{
    // Code 0 stands for an empty position.
    return q.GetClosedAnswer(observation, p) != 0;
}

// The position a marked zone takes over from a lighter zone of the same
// question just before it in the list; positions when none.
int ScannerReadingTakeOver(const ScannerItems& items, int index, int observation)
{
    // Takes the stored codes in position order and walks back through the items to find the zone
    // each came from. The walk stops at the first item of another question, so the zones of a
    // question must be adjacent in the list. Only a strictly lighter zone gives way: if code 2 was
    // stored from a darkness of 30, a mark of 60 takes its position, while a mark of 30 does not.
    const ScannerItem& item = items.GetAt(index);
    const Question& q = *item.question;
    const int positions = q.GetPositions();
    for (int k = 0; k < positions; ++k)
    {
        const int stored = q.GetClosedAnswer(observation, k);
        for (int j = index - 1; j >= 0 && items.GetAt(j).question == item.question; --j)
        {
            const ScannerItem& before = items.GetAt(j);
            if (before.code == stored && before.darkness < item.darkness)
                return k;
        }
    }
    return positions;
}

bool ScannerReadingListed(const std::vector<Question*>& list, const Question* q)
{
    return std::find(list.begin(), list.end(), q) != list.end();
}

} // namespace

int ScannerScaleCode(int position, int categories)
{
    // With one category or none the code is 1, so a mark on such a scale does not yield 0, which
    // would mean no code.
    if (categories <= 1)
        return 1;
    const int n = categories - 1;
    // The limits lie halfway between evenly spaced categories, which gives the first and last one
    // half a step each. With 5 categories, n is 4 and the limits are 12, 37, 62 and 87 after
    // integer division: position 50 gives 3 and position 88 gives 5.
    for (int k = 1; k <= n; ++k)
        if (position <= (100 * (2 * k - 1)) / (2 * n))
            return k;
    return categories;
}

bool ReadScannerItem(ScannerItem& item, int page, const ScannerReadOptions& options, const ScannerBinding& engine,
                     const ScannerFieldSource& fields)
{
    // This comes before the reset, so zones of other pages keep the results of their own reading.
    if (item.page != page)
        return true;
    item.ResetResults();
    if (!item.question)
        return true;
    const unsigned type = item.question->GetType();
    // An ordered question is left out of the marks by the exact comparison, whatever bits its type
    // shares with the others. Its zones hold a written rank, which has to be recognised as text.
    if ((type & (TypeClosed | TypeMultiple | TypeScale)) != 0 && type != TypeOrdered)
        return ScannerReadMarks(item, options, engine);
    if (options.recogniseTexts)
        ScannerReadText(item, engine, fields);
    return true;
}

Question* ReadScannerPage(ScannerItems& items, int page, const ScannerReadOptions& options, int failureLimit,
                          const ScannerBinding& engine, const ScannerFieldSource& fields)
{
    int failures = 0;
    for (int i = 0; i < items.GetCount(); ++i)
    {
        ScannerItem& item = items.GetAt(i);
        if (ReadScannerItem(item, page, options, engine, fields))
            continue;
        // The counter is 1 at the first failure, so a limit of 1 stops there and a limit of 0 or
        // less is never met. Zones after the stop are left unread. A zone can only fail once it is
        // known to have a question, so the question returned here is not null.
        if (++failures == failureLimit)
            return item.question;
    }
    return nullptr;
}

bool ScannerItemToAnswer(const ScannerItems& items, int index, int observation, bool entryChecks,
                         bool ignoreBadlyFilled, String& message)
{
    const ScannerItem& item = items.GetAt(index);
    Question* q = item.question;
    if (!q)
        return true;
    // A code takes precedence over a text. A zone with neither stores nothing and needs no check.
    if (item.code != 0)
    {
        const int positions = std::max(1, q->GetPositions());
        int p = 0;
        // Each marked zone takes the first free position, so the codes of a multiple question are
        // stored in the order of the items.
        while (p < positions && ScannerReadingPositionTaken(*q, observation, p))
            ++p;
        // Every position is taken, so there is one mark too many. When badly filled questions are
        // ignored, p stays at positions and the question is cleared below. Otherwise the mark may
        // replace a lighter one, or is dropped when there is none. The message is set in both
        // cases, so the question is reported even when the mark was stored.
        if (p == positions)
        {
            if (!ignoreBadlyFilled)
                p = ScannerReadingTakeOver(items, index, observation);
            message = Literal("Cocher %s cases au maximum").Format1(FormatInteger(positions, false));
        }
        if (p < positions)
            q->SetClosedAnswer(observation, item.code, p);
        else if (ignoreBadlyFilled)
            q->ClearValue(observation);
    }
    else if (!item.text.IsEmpty())
    {
        // The text is the rank written beside a category: the category's code goes to the position
        // of that rank. A "2" in the zone of item 4 stores code 5 at position 1. Text that is not
        // a number becomes 0 and is left out, as is a rank above the number of positions, without
        // a message.
        if (q->GetType() == TypeOrdered)
        {
            const int n = std::atoi(item.text.GetText());
            if (n >= 1 && n <= q->GetPositions())
                q->SetClosedAnswer(observation, item.item + 1, n - 1);
        }
        else
        {
            // The text is validated first and stored only when no message comes back. A doubtful
            // text is stored all the same, but returns a message so that somebody looks at it.
            message = q->ValidateValueText(observation, item.text, -1, entryChecks, nullptr);
            if (message.IsEmpty())
            {
                q->SetValueText(observation, item.text, -1);
                if (!item.uncertainty.IsEmpty())
                    message = Literal("Certains caractères sont peut-être mal reconnus :") + " " +
                              ScannerReadingMarkedText(item.text, item.uncertainty);
            }
        }
    }
    return message.IsEmpty();
}

bool ScannerItemsToData(const ScannerItems& items, int observation, int page, bool entryChecks,
                        bool ignoreBadlyFilled, std::vector<Question*>& toCheck, Strings& messages)
{
    // All the page's questions are cleared before the first answer is stored. Several zones can
    // share a question, and clearing it zone by zone would erase the codes just stored for it.
    for (int i = 0; i < items.GetCount(); ++i)
        if (items.GetAt(i).page == page && items.GetAt(i).question)
            items.GetAt(i).question->ClearValue(observation);
    bool clean = true;
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const ScannerItem& item = items.GetAt(i);
        if (item.page != page || !item.question)
            continue;
        String message;
        if (ScannerItemToAnswer(items, i, observation, entryChecks, ignoreBadlyFilled, message))
            continue;
        clean = false;
        // A question is listed once, with its first message. Questions already in the caller's
        // list count too, and both lists grow together so that their entries stay paired.
        if (!ScannerReadingListed(toCheck, item.question))
        {
            toCheck.push_back(item.question);
            messages.AddString(message);
        }
    }
    if (!entryChecks)
        return clean;
    // Mandatory questions are checked only after all zones are stored, because any zone of a
    // question may have answered it. A missing one makes the result false even when it is already
    // listed.
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const ScannerItem& item = items.GetAt(i);
        Question* q = item.question;
        if (item.page != page || !q || (q->GetRecord().Attributs & QuestionMandatory) == 0 ||
            !q->IsMissing(observation, false))
            continue;
        clean = false;
        if (ScannerReadingListed(toCheck, q))
            continue;
        // The question's own alert is preferred to the general message.
        String alert = q->GetAlert(nullptr);
        toCheck.push_back(q);
        messages.AddString(alert.IsEmpty() ? Literal("Saisie obligatoire.") : alert);
    }
    return clean;
}
