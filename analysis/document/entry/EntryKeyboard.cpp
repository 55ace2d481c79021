/*
 * Decides what a key does in the data-entry window before the focused control gets it. OnEntryChar
 * and OnEntryKeyDown answer with a result that lets the key through, swallows it or names a
 * command. On closed questions digits collect in state.typedDigits until they name a category,
 * which ToggleCategory then checks or unchecks. RebuildCheckedBoxes goes the other way and sets
 * the same flags from the stored slots. Both number the boxes from 1 across the rows of a battery,
 * and that numbering must stay the same in the two.
 */
#include "analysis/document/entry/EntryKeyboard.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/entry/EntryState.h"
#include "analysis/shell/messages/Messages.h"

#include <cstdlib>
#include <cstring>

namespace quorin
{

namespace
{

// The default result: not eaten, no command, so the focused control handles the key.
EntryKeyResult EntryPass() { return {}; }
EntryKeyResult EntryEat() { return {true, 0}; }
EntryKeyResult EntryRefuse()
{
    PlayAlertSound(2);
    return {true, 0};
}

int EntryRowCount(const SurveyDocument& doc, int q)
{
    // Only a battery page has several rows. Other pages, grouped or not, count as one row.
    return IsBatteryPage(doc, q) ? static_cast<int>(PageQuestions(doc, q).size()) : 1;
}

EntryKeyResult EntryTextChar(EntryState& state, unsigned char c, bool focusInText)
{
    if (c == EntryKeyBack)
        return EntryPass();
    // These characters are kept out of text answers whether or not a text field has the focus.
    if (c == '*' || c == '|' || c == '\t')
        return EntryRefuse();
    if (focusInText)
        state.textChanged = true;
    return EntryPass();
}

EntryKeyResult EntryClosedDigit(SurveyDocument& doc, EntryState& state, unsigned char c)
{
    // In consultation the key passes before any digit is stored, so no box can change.
    if (TheEntrySettings().consultOnly)
        return EntryPass();
    if (c < '0' || c > '9')
        return EntryEat();
    int q = state.currentQuestion;
    const QuestionRecord& r = doc.Question(q);
    if (state.typedDigits.size() >= 10)
        state.typedDigits.clear();
    state.typedDigits += static_cast<char>(c);
    // From 10 categories on, or when the option asks for it, a choice takes two digits: with 12
    // categories "1" waits, "12" picks 12 and "07" picks 7.
    bool twoDigits = r.NbModalites >= 10 || (PassageOptions() & PassageTwoDigits);
    if (twoDigits && state.typedDigits.size() < 2)
        return EntryEat();
    int k = std::atoi(state.typedDigits.c_str());
    state.typedDigits.clear();
    if (IsBatteryPage(doc, q))
    {
        // Turns the digit into a box number of the page: in row 2 of a scale of 5, key 4 gives 4 +
        // 10 = 14. A number off the scale becomes 0, which ToggleCategory ignores.
        if (k >= 1 && k <= r.NbModalites)
            k += state.batteryRow * r.NbModalites;
        else
            k = 0;
        // The row moves on even after a number off the scale, and goes from the last row back to
        // the first.
        state.batteryRow = (state.batteryRow + 1) % EntryRowCount(doc, q);
    }
    ToggleCategory(doc, state, k);
    return EntryEat();
}

// strchr also finds the closing zero of the set, so a zero character is ruled out first.
bool EntryCharIn(const char* set, unsigned char c) { return c != 0 && std::strchr(set, c) != nullptr; }

} // namespace

bool IsBatteryPage(const SurveyDocument& doc, int q)
{
    // Unlike EntryGridKind, this asks neither for two questions nor for a valid q, so callers
    // check the range themselves.
    return GroupsOn(doc) && QuestionGroupCode(doc, q) / 1000 == 2;
}

EntryKeyResult OnEntryChar(SurveyDocument& doc, EntryState& state, unsigned char c, bool focusInText)
{
    int q = state.currentQuestion;
    if (q < 0 || q >= doc.QuestionCount())
        return EntryPass();
    // The focus comes before the question's type: in a text field of a closed question, digits are
    // text and choose no category.
    if (focusInText)
        return EntryTextChar(state, c, true);
    switch (doc.Question(q).Type)
    {
    case 1:
    case 2:
    case 5: return EntryClosedDigit(doc, state, c);
    case 3:
    case 4:
        return c == EntryKeyBack || (c >= '0' && c <= '9') || EntryCharIn(" n,.-", c) ? EntryPass() : EntryRefuse();
    case 6: return EntryTextChar(state, c, false);
    case 7: return c == EntryKeyBack || !EntryCharIn("*? \t", c) ? EntryPass() : EntryRefuse();
    case 8:
        return c == EntryKeyBack || (c >= '0' && c <= '9') || EntryCharIn("/mh :", c) ? EntryPass() : EntryRefuse();
    default: return EntryPass();
    }
}

EntryKeyResult OnEntryKeyDown(SurveyDocument& doc, EntryState& state, unsigned key, bool shift, bool focusInText)
{
    int q = state.currentQuestion;
    switch (key)
    {
    case EntryKeyReturn: {
        if (focusInText && q >= 0 && q < doc.QuestionCount())
        {
            // A text field on a question of another type belongs to the question after it, whose
            // line count decides what Enter does.
            int textQuestion = doc.Question(q).Type == 6 ? q : q + 1;
            bool multiLine = textQuestion < doc.QuestionCount() && doc.Question(textQuestion).NbLignes >= 2;
            auto it = state.fields.find(TextFieldId);
            bool filled = it != state.fields.end() && !it->second.empty();
            // Enter reaches the field only if it already holds text, has two lines or more and the
            // option is off. On an empty field it gives the command at once.
            if (filled && multiLine && !(PassageOptions() & PassageEnterLeavesText))
                return EntryPass();
        }
        return {true, shift ? 7 : 6};
    }
    case EntryKeyEscape:
        // Drops a half-typed number and returns to the first battery row, yet still lets Escape
        // through.
        state.typedDigits.clear();
        state.batteryRow = 0;
        return EntryPass();
    case EntryKeyPageUp:
    case EntryKeyPageDown:
        if (!state.modifyMode)
            return EntryEat();
        return {true, key == EntryKeyPageUp ? 13 : 14};
    default: return EntryPass();
    }
}

// A lone first digit is dropped, not taken as a choice.
void OnEntryDigitTimer(EntryState& state) { state.typedDigits.clear(); }

void ShowEntryError(EntryState& state)
{
    // The text must be fetched before the error number is cleared below.
    state.message = EntryErrorText(state.error);
    state.messageShown = true;
    PlayAlertSound(3);
    state.error = EntryNoError;
}

void HideEntryMessage(EntryState& state) { state.messageShown = false; }

void ToggleCategory(SurveyDocument& doc, EntryState& state, int k)
{
    int q = state.currentQuestion;
    if (q < 0 || q >= doc.QuestionCount() || k <= 0)
        return;
    int perRow = doc.Question(q).NbModalites;
    // Box 14 on a scale of 5 is row 13 / 5 = 2, so it belongs to question q + 2, with base 10 and
    // category 4. A question without categories stays in row 0, which avoids a division by zero.
    int row = IsBatteryPage(doc, q) && perRow > 0 ? (k - 1) / perRow : 0;
    int rowQuestion = q + row;
    if (row >= EntryRowCount(doc, q) || rowQuestion >= doc.QuestionCount())
        return;
    const QuestionRecord& r = doc.Question(rowQuestion);
    int base = row * perRow;
    // boxes is indexed by k itself, so it needs more than k elements.
    if (k - base > r.NbModalites || static_cast<std::size_t>(k) >= state.entry.boxes.size())
        return;
    auto& boxes = state.entry.boxes;
    boxes[static_cast<std::size_t>(k)].checked ^= 1;
    bool several = (r.Type == 2 || r.Type == 3) && r.MaxReponses > 1;
    if (several)
    {
        int count = 0;
        for (int i = base + 1; i <= base + r.NbModalites; i++)
            count += boxes[static_cast<std::size_t>(i)].checked;
        // The box that exceeds the limit stays checked; only the message and the alert follow.
        // Unchecking one brings the count back and hides the message.
        if (count > r.MaxReponses)
        {
            state.error = EntryTooManyChecked;
            ShowEntryError(state);
        }
        else
            HideEntryMessage(state);
    }
    else
        for (int i = base + 1; i <= base + r.NbModalites; i++)
            if (i != k)
                boxes[static_cast<std::size_t>(i)].checked = 0;
    state.observationChanged = true;
    if (HasSpecifyText(doc, q))
        state.specifyFieldShown = boxes[static_cast<std::size_t>(r.NbModalites)].checked != 0;
}

void RebuildCheckedBoxes(SurveyDocument& doc, EntryState& state)
{
    // All flags are cleared first, even for an invalid q, so no check marks of a former page
    // remain.
    for (auto& box : state.entry.boxes)
        box.checked = 0;
    int q = state.currentQuestion;
    if (q < 0 || q >= doc.QuestionCount())
        return;
    int rows = EntryRowCount(doc, q);
    int perRow = doc.Question(q).NbModalites;
    for (int row = 0; row < rows; row++)
    {
        const QuestionRecord& r = doc.Question(q + row);
        if (r.Type != 1 && r.Type != 2 && r.Type != 5 && r.Type != 3)
            continue;
        int first = doc.Runtime(q + row).firstSlot;
        for (int s = 0; s < r.MaxReponses; s++)
        {
            int v = state.entry.slots[static_cast<std::size_t>(first + s)].value;
            std::size_t box = static_cast<std::size_t>(row * perRow + v);
            // A value of 0 or less, or above the scale, marks nothing. Value 4 in row 2 of a scale
            // of 5 marks box 14, as in ToggleCategory.
            if (v > 0 && v <= r.NbModalites && box < state.entry.boxes.size())
                state.entry.boxes[box].checked = 1;
        }
    }
    // The last category is the one that opens the extra text field.
    if (HasSpecifyText(doc, q))
        state.specifyFieldShown = state.entry.boxes[static_cast<std::size_t>(doc.Question(q).NbModalites)].checked;
}

} // namespace quorin
