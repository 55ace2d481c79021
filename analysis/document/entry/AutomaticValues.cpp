/*
 * Fills the answers that the program supplies itself and moves an observation between its record
 * and the entry slots. LoadObservationIntoEntry opens an observation and, for a new one, runs the
 * start fill; StoreEntrySlots runs the end fill and then packs the slots. Both fills go through
 * AutoFill, which computes each due value into the shared CurrentAnswer and copies it from there
 * into the question's first slot. Storing must therefore directly follow computing, because the
 * next question clears CurrentAnswer. The start and end times live in EntryState and have to be
 * set before the values that read them.
 */
#include "analysis/document/entry/AutomaticValues.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntryState.h"
#include "analysis/shell/util/Dates.h"

#include <cmath>
#include <cstdlib>
#include <random>

#include <unistd.h>

namespace quorin
{

// Returns the stored function by reference, so an assignment replaces the clock for every later
// caller, and reading the time takes a second pair of parentheses.
std::function<double()>& EntryClock()
{
    static std::function<double()> clock = [] { return GetCurrentDateValue(); };
    return clock;
}

std::function<std::string()>& EntryUserName()
{
    static std::function<std::string()> name = [] {
        const char* user = std::getenv("USER");
        // An unset or empty USER falls back to the login name, and when that is null too the name
        // is empty.
        if (!user || !*user)
            user = getlogin();
        std::string text = user ? user : "";
        return text.substr(0, 255);
    };
    return name;
}

// Splits off the trailing digits and carries by hand: "A099" gives prefix "A" and digits "099",
// both nines turn to 0, the leading 0 becomes 1, and the result is "A100".
std::string IncrementCounterText(const std::string& text)
{
    std::size_t start = text.size();
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9')
        start--;
    std::string digits = text.substr(start);
    std::string prefix = text.substr(0, start);
    // Add 1 on the digits themselves: no width or size limit.
    std::string counter = digits.empty() ? "0" : digits;
    int i = static_cast<int>(counter.size()) - 1;
    while (i >= 0 && counter[static_cast<std::size_t>(i)] == '9')
        counter[static_cast<std::size_t>(i--)] = '0';
    // Every digit was a 9, so the number grows by one place: "99" has become "00" and gets a 1 in
    // front, "100".
    if (i < 0)
        counter.insert(counter.begin(), '1');
    else
        counter[static_cast<std::size_t>(i)]++;
    return prefix + counter;
}

std::string MakeRandomKey(int length)
{
    static const char Allowed[] = "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
    static std::random_device source;
    // The bounds are the first and last index of the 34 characters in Allowed; changing that
    // string means changing them too.
    std::uniform_int_distribution<int> pick(0, 33);
    std::string key;
    while (static_cast<int>(key.size()) < length)
    {
        int p = static_cast<int>(key.size());
        // p is the zero-based position about to be written, so the dash falls on positions 4, 9,
        // 14 and so on, and counts towards the length.
        if ((p + 1) % 5 == 0)
        {
            key += '-';
            continue;
        }
        key += Allowed[pick(source)];
    }
    return key;
}

// Formats the answer of each observation until one matches, so a text not in use costs a pass over
// the whole survey.
int IsAnswerTextUsed(SurveyDocument& doc, int q, const std::string& text)
{
    for (int i = 0; i < doc.observationCount; i++)
        if (FormatAnswer(doc, q, i, nullptr, 255) == text)
            return 1;
    return 0;
}

namespace
{

bool AutoIsCalendarDate(const SurveyDocument& doc, int q)
{
    int kind = doc.runtime[static_cast<std::size_t>(q)].dateFormatKind;
    return doc.Question(q).Type == 8 && kind != 3 && kind != 4;
}

void AutoSetNumber(CurrentAnswerValue& a, double v)
{
    a.doubleValue = v;
    a.floatValue = static_cast<float>(v);
    a.longValue = static_cast<std::int32_t>(v);
    a.shortValue = static_cast<std::int32_t>(v);
}

// Builds the value of observation i from observation i - 1. The first observation has no
// predecessor and starts from "0", so a counter begins at "1".
void AutoFromPrevious(SurveyDocument& doc, int q, int i, int kind)
{
    CurrentAnswerValue& a = CurrentAnswer();
    std::string previous = i > 0 ? FormatAnswer(doc, q, i - 1, nullptr, 255) : std::string("0");
    if (AutoIsCalendarDate(doc, q))
    {
        // A calendar date is copied as the stored number, not through its text, and 0 stands for
        // no date when there is no earlier observation.
        const unsigned char* field = i > 0 ? GetAnswerField(doc, q, i - 1) : nullptr;
        a.dateValue = field ? answer_layout::LoadDouble(field) : 0;
        return;
    }
    if (kind == AutoCounter)
        previous = IncrementCounterText(previous);
    a.codeText = previous.substr(0, 255);
    // atoi reads leading digits only: "007" gives 7, while a text that begins with a letter gives
    // 0 and keeps its counter in codeText.
    AutoSetNumber(a, std::atoi(previous.c_str()));
    int type = doc.Question(q).Type;
    bool closed = type == 1 || type == 2 || type == 3 || type == 5;
    if (kind == AutoSame && closed)
    {
        // For closed questions the number must be the category code, not what atoi made of the
        // formatted answer, so it is read again from the stored field.
        const unsigned char* field = i > 0 ? GetAnswerField(doc, q, i - 1) : nullptr;
        AutoSetNumber(a, field ? GetCategoryCode(field) : 0);
    }
}

} // namespace

void ComputeAutomaticValue(SurveyDocument& doc, const EntryState& state, int q, int i)
{
    ClearCurrentAnswer();
    CurrentAnswerValue& a = CurrentAnswer();
    switch (doc.Runtime(q).automaticKind)
    {
    case AutoCounter:
    case AutoSame: AutoFromPrevious(doc, q, i, doc.Runtime(q).automaticKind); break;
    case AutoKey: {
        std::string key;
        // Draws again until no observation holds the key, which keeps keys unique within the
        // question.
        do
            key = MakeRandomKey(9);
        while (IsAnswerTextUsed(doc, q, key));
        a.codeText = key;
        break;
    }
    case AutoEntryDate: a.dateValue = state.startTime; break;
    case AutoStoreDate:
    case AutoModifyDate: a.dateValue = state.endTime; break;
    case AutoUser: a.codeText = EntryUserName()().substr(0, 255); break;
    // Times are in days, so the factor 24 * 3600 gives whole seconds: a difference of 0.25 is
    // stored as 21600.
    case AutoEntryTime: AutoSetNumber(a, std::trunc((state.endTime - state.startTime) * 24 * 3600)); break;
    default: break;
    }
}

void StoreAutomaticValue(SurveyDocument& doc, EntryState& state, int q, bool overwrite)
{
    const QuestionRecord& r = doc.Question(q);
    EntrySlot& slot = state.entry.slots[static_cast<std::size_t>(doc.Runtime(q).firstSlot)];
    const CurrentAnswerValue& a = CurrentAnswer();
    bool closed = r.Type == 1 || r.Type == 2 || r.Type == 3 || r.Type == 5;
    // The number that marks an unanswered slot depends on the type: 0 for closed questions,
    // NoNumber for the others. Each form below is tested on its own, so one may be filled while
    // another keeps its value.
    std::int32_t empty = closed ? 0 : NoNumber;
    if (overwrite || slot.value == empty)
        slot.value = closed ? std::max(a.shortValue == NoNumber ? 0 : a.shortValue, 0) : a.shortValue;
    if (overwrite || slot.longValue == empty)
        slot.longValue = a.longValue;
    if (overwrite || slot.floatValue == static_cast<float>(empty))
        slot.floatValue = a.floatValue;
    if (overwrite || slot.doubleValue == empty)
        slot.doubleValue = a.doubleValue;
    if (overwrite || slot.dateValue == 0)
        slot.dateValue = a.dateValue;
    if (overwrite || slot.codeText.empty())
        slot.codeText = a.codeText.substr(0, 255);
    // An open text also needs its owned copy, and its slot value is the length of that text; this
    // comes last because it replaces the value set above.
    if (r.Type == 6 && (overwrite || slot.ownedText.empty()))
    {
        slot.ownedText = a.codeText;
        slot.value = static_cast<std::int32_t>(slot.ownedText.size());
    }
}

namespace
{

void AutoFill(SurveyDocument& doc, EntryState& state, int i, bool atEnd)
{
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (!(doc.Question(q).Attributs & 256))
            continue;
        int kind = doc.Runtime(q).automaticKind;
        // The end list adds the kinds that need endTime (5, 6, 9) and repeats 2, 3, 7 and 8, which
        // then reach only slots still empty. Kind 4 belongs to the start alone, and kind 1 is not
        // filled here.
        bool due = atEnd ? (kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 7 || kind == 8 || kind == 9)
                         : (kind == 2 || kind == 3 || kind == 4 || kind == 7 || kind == 8);
        if (!due)
            continue;
        ComputeAutomaticValue(doc, state, q, i);
        // Only the modification date replaces what is there, and only at the end; any other kind
        // leaves a filled slot as it is.
        StoreAutomaticValue(doc, state, q, atEnd && kind == AutoModifyDate);
    }
}

} // namespace

void FillAutomaticAtStart(SurveyDocument& doc, EntryState& state, int i)
{
    state.startTime = EntryClock()();
    AutoFill(doc, state, i, false);
}

void FillAutomaticAtEnd(SurveyDocument& doc, EntryState& state, int i)
{
    state.endTime = EntryClock()();
    AutoFill(doc, state, i, true);
}

bool LoadObservationIntoEntry(SurveyDocument& doc, EntryState& state, int i)
{
    if (state.entry.slots.size() != static_cast<std::size_t>(doc.slotCount))
        AllocEntrySlots(doc, state.entry);
    // An existing observation gets no start values. Its slots are loaded even when the read fails,
    // so the caller has to check the result.
    if (i < doc.observationCount)
    {
        bool read = ReadObservation(doc, i);
        LoadEntrySlots(doc, state.entry);
        doc.currentTextsChanged = false;
        return read;
    }
    // A new observation starts from a zeroed record and emptied slots. The start fill must come
    // after EmptyEntrySlots, since it writes only into empty slots and its values would otherwise
    // be wiped.
    doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
    doc.currentTexts.clear();
    EmptyEntrySlots(doc, state.entry);
    SetNewRecordHeader(doc.currentRecord, i);
    FillAutomaticAtStart(doc, state, i);
    return true;
}

void StoreEntrySlots(SurveyDocument& doc, EntryState& state, int i)
{
    // The end values go into the slots, so they must be there before packing or they would miss
    // the record.
    FillAutomaticAtEnd(doc, state, i);
    PackEntrySlots(doc, state.entry);
}

} // namespace quorin
