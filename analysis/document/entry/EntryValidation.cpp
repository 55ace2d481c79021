// Checking the fields of the page shown before it is left.
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/entry/EntryState.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/NumberFormat.h"

#include <cmath>

namespace quorin
{

namespace
{

std::string EntryFieldText(const EntryState& state, int id)
{
    auto it = state.fields.find(id);
    std::string text = it == state.fields.end() ? std::string() : it->second;
    return text.size() > 255 ? text.substr(0, 255) : text;
}

std::string EntryTrimmed(const std::string& text)
{
    std::size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    // For " 12 " a is 1 and the last non-blank is 2, so the length is 2 - 1 + 1 = 2.
    return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

EntrySlot& EntrySlotOf(SurveyDocument& doc, EntryState& state, int q, int k = 0)
{
    return state.entry.slots[static_cast<std::size_t>(doc.Runtime(q).firstSlot + k)];
}

// firstBox is the number of boxes before this question's own. In a battery with 5 categories a
// row, the row of index 2 gets 10 and reads boxes 11 to 15.
int ValidateClosed(SurveyDocument& doc, EntryState& state, int q, int firstBox)
{
    const QuestionRecord& r = doc.Question(q);
    int slots = (r.Type == 2 || r.Type == 3) ? r.MaxReponses : 1;
    std::vector<int> checked;
    for (int k = 1; k <= r.NbModalites; k++)
    {
        std::size_t box = static_cast<std::size_t>(firstBox + k);
        if (box < state.entry.boxes.size() && state.entry.boxes[box].checked)
            checked.push_back(k);
    }
    // Leaving before the loop below keeps the slots' earlier answers when too many boxes are
    // checked.
    if (static_cast<int>(checked.size()) > slots)
        return EntryTooManyChecked;
    // Answers are packed in category order and the rest zeroed: boxes 5 and 2 with 3 slots give 2,
    // 5, 0.
    for (int k = 0; k < slots; k++)
        EntrySlotOf(doc, state, q, k).value = k < static_cast<int>(checked.size()) ? checked[static_cast<std::size_t>(k)] : 0;
    if (checked.empty() && IsQuestionMandatory(doc, q))
        return EntryMandatory;
    return EntryNoError;
}

int ValidateRanks(SurveyDocument& doc, EntryState& state, int q)
{
    const QuestionRecord& r = doc.Question(q);
    int n = std::min(r.MaxReponses, 15);
    std::vector<int> values(static_cast<std::size_t>(std::max(n, 0)), 0);
    for (int i = 0; i < n; i++)
    {
        std::string text = EntryTrimmed(EntryFieldText(state, RankFieldId + i));
        // atoi gives 0 for text that doesn't start with a number, so such text counts as no
        // answer.
        values[static_cast<std::size_t>(i)] = text.empty() ? 0 : std::atoi(text.c_str());
        // Slots are written before the checks, so they hold the typed ranks even when an error is
        // returned.
        EntrySlotOf(doc, state, q, i).value = values[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < n; i++)
    {
        int v = values[static_cast<std::size_t>(i)];
        if (v > r.NbModalites || v < 0)
            return EntryBadCategory;
        for (int j = i + 1; j < n; j++)
        {
            int w = values[static_cast<std::size_t>(j)];
            // Later fields are compared with this one: 3, 1, 3 is a repeat, and 3, 0, 1 is a gap
            // because an empty rank precedes a filled one. Trailing zeros are fine.
            if (v != 0 && v == w)
                return EntryRepeatedCategory;
            if (v == 0 && w != 0)
                return EntryGapInRanks;
        }
    }
    // Gaps are already ruled out, so an empty first rank means that all are empty.
    if (n > 0 && values[0] == 0 && IsQuestionMandatory(doc, q))
        return EntryMandatory;
    return EntryNoError;
}

int StoreTypedNumber(const QuestionRecord& r, EntrySlot& slot, double v)
{
    // 32767 is the missing value: a typed 32767 would silently become no answer.
    if (v == 32767.0)
        return EntryBadNumber;
    switch (r.TypeNombre)
    {
    case 1:
        if (v < -32767.0 || v > 32767.0)
            return EntryBadNumber;
        // Decimals are cut, not rounded: 12.9 is kept as 12 and -12.9 as -12.
        slot.value = static_cast<std::int32_t>(std::trunc(v));
        return slot.value == 32767 ? EntryBadNumber : EntryNoError;
    case 2:
        // The range test comes before the cast, as converting a double that doesn't fit an integer
        // is undefined.
        if (v < -2147483647.0 || v > 2147483647.0)
            return EntryBadNumber;
        slot.longValue = static_cast<std::int32_t>(std::trunc(v));
        return EntryNoError;
    case 3: slot.floatValue = static_cast<float>(v); return EntryNoError;
    default: slot.doubleValue = v; return EntryNoError;
    }
}

// Must select the same member as StoreTypedNumber for each TypeNombre, or the bounds would be
// tested on a stale value.
double StoredNumber(const QuestionRecord& r, const EntrySlot& slot)
{
    switch (r.TypeNombre)
    {
    case 1: return slot.value;
    case 2: return slot.longValue;
    case 3: return slot.floatValue;
    default: return slot.doubleValue;
    }
}

int ValidateNumber(SurveyDocument& doc, EntryState& state, int q, int field)
{
    const QuestionRecord& r = doc.Question(q);
    EntrySlot& slot = EntrySlotOf(doc, state, q);
    std::string text;
    // Grouping blanks go and a comma becomes a point: "1 234,5" is parsed as "1234.5".
    for (char c : EntryFieldText(state, field))
        if (c != ' ')
            text += c == ',' ? '.' : c;
    if (text.empty())
    {
        slot.value = slot.longValue = NoNumber;
        slot.floatValue = static_cast<float>(NoNumber);
        slot.doubleValue = NoNumber;
        return IsQuestionMandatory(doc, q) ? EntryMandatory : EntryNoError;
    }
    double v = ParseNumberText(text.c_str());
    if (int error = StoreTypedNumber(r, slot, v))
        return error;
    // Bounds apply to the number as kept, not as typed: 12.9 in an integer question is checked as
    // 12.
    double stored = StoredNumber(r, slot);
    if (stored != 32767.0 && EntryControlsOn(doc))
        return CheckNumericBound(doc, stored, q);
    return EntryNoError;
}

int ValidateText(SurveyDocument& doc, EntryState& state, int q, bool firstOfPage)
{
    EntrySlot& slot = EntrySlotOf(doc, state, q);
    std::string text = state.fields.count(TextFieldId) ? state.fields[TextFieldId] : slot.ownedText;
    // Without an edit the slot keeps its text as it was, and the field is ignored.
    if (state.textChanged)
        slot.ownedText = CleanOpenText(text);
    slot.value = static_cast<std::int32_t>(slot.ownedText.size());
    // Just the first question of a page demands a text, so one that follows a closed question can
    // stay empty.
    if (firstOfPage && slot.ownedText.empty() && IsQuestionMandatory(doc, q))
        return EntryMandatory;
    return EntryNoError;
}

int ValidateCode(SurveyDocument& doc, EntryState& state, int q)
{
    const QuestionRecord& r = doc.Question(q);
    EntrySlot& slot = EntrySlotOf(doc, state, q);
    std::string text = EntryFieldText(state, NumberFieldId);
    std::size_t room = static_cast<std::size_t>(std::max(r.NbCarCode - 1, 0));
    slot.codeText = text.substr(0, std::min(text.size(), room));
    if (slot.codeText.empty() && IsQuestionMandatory(doc, q))
        return EntryMandatory;
    if (EntryControlsOn(doc))
    {
        slot.codeText = EntryTrimmed(slot.codeText);
        int fixed = FixedCodeLength(doc, q);
        if (fixed > 0 && static_cast<int>(slot.codeText.size()) != fixed)
            return EntryBadCode;
    }
    return EntryNoError;
}

int ValidateDate(SurveyDocument& doc, EntryState& state, int q)
{
    const QuestionRecord& r = doc.Question(q);
    EntrySlot& slot = EntrySlotOf(doc, state, q);
    std::string text = EntryTrimmed(EntryFieldText(state, NumberFieldId));
    if (text.empty())
    {
        slot.dateValue = 0;
        return IsQuestionMandatory(doc, q) ? EntryMandatory : EntryNoError;
    }
    double value = 0;
    int kind = doc.Runtime(q).dateFormatKind;
    // Kind 0 is parsed as kind 1. A value of 0 or less is refused because 0 stands for no date in
    // the slot.
    if (ParseDateText(text.c_str(), kind == 0 ? 1 : kind, &value) != 0 || value <= 0)
        return EntryBadDate;
    slot.dateValue = value;
    if (EntryControlsOn(doc))
    {
        if (IsBoundSet(r.MaxDate, true) && value > r.MaxDate)
            return EntryDateTooRecent;
        if (IsBoundSet(r.MinDate, true) && value < r.MinDate)
            return EntryDateTooOld;
    }
    return EntryNoError;
}

// index means the row for a battery, the offset from field 5050 for a number (index 2 reads 5052)
// and, for a text, whether it comes first.
int ValidateQuestion(SurveyDocument& doc, EntryState& state, int q, int index, bool battery)
{
    const QuestionRecord& r = doc.Question(q);
    switch (r.Type)
    {
    case 1:
    case 2:
    case 5: {
        int perRow = battery ? doc.Question(state.currentQuestion).NbModalites : 0;
        return ValidateClosed(doc, state, q, battery ? index * perRow : 0);
    }
    case 3: return ValidateRanks(doc, state, q);
    case 4: return ValidateNumber(doc, state, q, NumberFieldId + index);
    case 6: return ValidateText(doc, state, q, index == 0);
    case 7: return ValidateCode(doc, state, q);
    case 8: return ValidateDate(doc, state, q);
    default: return EntryNoError;
    }
}

} // namespace

int ValidateCurrentEntry(SurveyDocument& doc, EntryState& state)
{
    if (state.passNextValidation)
    {
        // The flag is used up here, so one deletion skips one validation.
        state.passNextValidation = false;
        return 1;
    }
    int q = state.currentQuestion;
    if (q < 0 || q >= doc.QuestionCount())
        return 1;
    std::vector<int> page = PageQuestions(doc, q);
    // The division drops the group index: 2003 / 1000 is 2, the family treated as a battery.
    bool battery = GroupsOn(doc) && QuestionGroupCode(doc, q) / 1000 == 2 && page.size() > 1;
    // A table of numbers has one field per question; a closed question with
    // its text has the categories then field 5500.
    bool numberTable = GroupsOn(doc) && page.size() > 1 && !battery;
    for (std::size_t i = 0; i < page.size(); i++)
    {
        int index = static_cast<int>(i);
        if (!battery && !numberTable && doc.Question(page[i]).Type == 6)
            index = i == 0 ? 0 : 1;
        // The first error stops the page, with the slots of the questions before it already
        // updated. On success state.error isn't reset, so callers must go by the return value.
        int error = ValidateQuestion(doc, state, page[i], index, battery);
        if (error != EntryNoError)
        {
            state.error = error;
            return 0;
        }
    }
    return 1;
}

} // namespace quorin
