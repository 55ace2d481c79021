// The profile dialog's condition controls: a condition shown in them, and
// read back from them as the user changes them.
#include "dialogs/study/ProfileDialog.h"

#include "core/text/Variant.h"
#include "dialogs/study/ProfileDialogControls.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "script/builtins/BasicDates.h"
#include "script/language/BasicTokens.h"
#include "script/runtime/Basic.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "survey/controls/SurveyControls.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

using namespace profiledialog;

namespace profiledialog {

// A closed question is Closed whatever its type, because that is tested first. No question at all
// gives None, so callers can pass a null pointer.
QuestionKind KindOf(const Question* question)
{
    if (question == nullptr)
        return QuestionKind::None;
    if (question->IsClosed())
        return QuestionKind::Closed;
    if (question->GetType() == TypeNumeric)
        return QuestionKind::Numeric;
    if (question->GetType() == TypeDate)
        return QuestionKind::Date;
    if (question->GetType() == TypeText || question->GetType() == TypeCode)
        return QuestionKind::Text;
    return QuestionKind::None;
}

// The order here is the order of the operator box: FillOperators writes the entries and
// OperatorEntry turns the selected index back into a token through the same table. For a text
// question, index 2 is TokenWith.
std::vector<int> OperatorEntries(QuestionKind kind)
{
    switch (kind)
    {
    case QuestionKind::Closed: return {TokenEqual, TokenIn};
    case QuestionKind::Numeric:
    case QuestionKind::Date:
        // TokenNonResponse is a choice of the box only; a condition stores it as TokenEqual with a
        // missing value.
        return {TokenNonResponse, TokenEqual, TokenLess, TokenGreaterOrEqual, TokenIn, TokenGreater, TokenLessOrEqual};
    case QuestionKind::Text: return {TokenNonResponse, TokenEqual, TokenWith, TokenLike};
    case QuestionKind::None: break;
    }
    return {};
}

} // namespace profiledialog

namespace {

bool IsNonResponseText(const String& text)
{
    return text.Compare(Basic::GetKeywordName(TokenNonResponse), false) == 0;
}

// The list entry (0 "NonRéponse", n category n) a piece of a closed value names; -1 none.
int EntryOfPiece(const Question& question, const String& piece)
{
    // A piece that reads as an integer is taken as a list entry, never as a label. With 5
    // categories, 0 to 5 are accepted and 6 gives -1.
    const Variant number(piece);
    if (number.IsInteger())
        return number.ToInt() >= 0 && number.ToInt() <= question.GetModalityCount() ? number.ToInt() : -1;
    // Labels count from 0 and list entries from 1, because entry 0 is the missing answer: the
    // first label gives entry 1.
    const int label = question.GetModalities().IndexOf(piece, true);
    return label >= 0 ? label + 1 : -1;
}

Strings ValuePieces(const String& value)
{
    Strings pieces;
    SplitSemicolonList(value, pieces);
    return pieces;
}

} // namespace

String ProfileDialog::DisplayText(const SampleCondition& condition, bool first)
{
    String text;
    if (!first)
        text += Basic::GetKeywordName(condition.join) + " ";
    if (condition.negated)
        text += Basic::GetKeywordName(TokenNot) + " ";
    text += condition.name;
    // Rank 0 is the "*" of the rank box and is not written; rank 2 adds "(2)" after the name.
    if (condition.rank > 0)
        text += "(" + Variant(condition.rank).ToString() + ")";
    text += " " + Basic::GetKeywordName(condition.op) + " ";
    if (KindOf(condition.question) != QuestionKind::Closed)
    {
        // Interval texts of numeric questions are of type TokenString as well, so they are quoted,
        // while a plain number is written bare.
        if (condition.valueType == TokenString || condition.valueType == TokenDate)
            return text + QuoteScriptText(condition.value);
        if (condition.valueType == TokenNonResponse)
            return text + Basic::GetKeywordName(TokenNonResponse);
        return text + condition.value;
    }
    // Closed values by their labels; what the question lacks is a missing answer.
    const Strings labels = condition.question->GetModalities();
    Strings names;
    const Strings pieces = ValuePieces(condition.value);
    for (int i = 0; i < pieces.GetCount(); ++i)
    {
        const int entry = EntryOfPiece(*condition.question, pieces.GetAt(i));
        // Entry 3 is the label at index 2. Both 0 and -1 fall to the keyword, which also keeps the
        // index from going below zero.
        names.AddString(entry > 0 ? labels.GetAt(entry - 1) : Basic::GetKeywordName(TokenNonResponse));
    }
    return text + QuoteScriptText(JoinStrings(names));
}

// Reads the operator box, not the condition's op, so the box must already be filled for the
// current question; otherwise the index would be looked up in the wrong table. Gives 0 when
// nothing is selected or there is no current condition.
int ProfileDialog::OperatorEntry() const
{
    const bool known = current >= 0 && current < static_cast<int>(conditions.size());
    const std::vector<int> entries =
        OperatorEntries(KindOf(known ? conditions[static_cast<std::size_t>(current)].question : nullptr));
    const int chosen = GetComboSelection(OperatorCombo);
    return chosen >= 0 && chosen < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(chosen)] : 0;
}

void ProfileDialog::FillOperators()
{
    const SampleCondition* condition = Current();
    const QuestionKind kind = KindOf(condition ? condition->question : nullptr);
    const std::vector<int> entries = OperatorEntries(kind);
    Strings texts;
    for (const int entry : entries)
        texts.AddString(Basic::GetKeywordName(entry));
    FillComboBox(GetItem(OperatorCombo).GetHandle(), texts);
    EnableItem(OperatorCombo, kind != QuestionKind::None);
    if (condition == nullptr)
        return;
    // TokenWithWords has no entry of its own: it is shown as TokenWith with the whole-word box
    // ticked.
    int wanted = condition->op == TokenWithWords ? TokenWith : condition->op;
    const bool missingNumber = (kind == QuestionKind::Numeric || kind == QuestionKind::Date) &&
                               condition->op == TokenEqual && condition->valueType == TokenNonResponse;
    const bool missingText = kind == QuestionKind::Text && condition->op == TokenEqual && condition->value.IsEmpty();
    // A missing answer is stored under TokenEqual, recognised by the value type for numbers and
    // dates and by the empty value for texts. It is turned back into its own entry here.
    if (missingNumber || missingText)
        wanted = TokenNonResponse;
    const auto found = std::find(entries.begin(), entries.end(), wanted);
    // An operator outside the table selects nothing, and OperatorEntry then returns 0.
    SetComboSelection(OperatorCombo, found == entries.end() ? -1 : static_cast<int>(found - entries.begin()));
}

void ProfileDialog::LoadCondition()
{
    SampleCondition* condition = Current();
    if (condition == nullptr)
        return;
    // Stays set until the last control is filled, so the notifications raised on the way do not
    // write half-loaded controls back into the condition.
    loading = true;
    const bool first = current == 0;
    ShowItem(AndRadio, !first);
    ShowItem(OrRadio, !first);
    CheckRadio(AndRadio, OrRadio, condition->join == TokenOr ? OrRadio : AndRadio);
    CheckRadio(IsRadio, IsNotRadio, condition->negated ? IsNotRadio : IsRadio);
    // A condition without a question keeps the question shown, which the question handler then takes.
    if (survey != nullptr && condition->question != nullptr)
        SelectQuestionInComboBox(*survey, GetItem(QuestionCombo).GetHandle(), AnyQuestionType, condition->question);
    const bool ranked = condition->question != nullptr && condition->question->HasSeveralPositions();
    ShowItem(RankLabel, ranked);
    ShowItem(RankCombo, ranked);
    Strings ranks;
    ranks.AddString(String("*"));
    // The index in the box is the rank itself: a question with 3 positions gets "*", 1, 2 and 3 at
    // indexes 0 to 3.
    for (int r = 1; ranked && r <= condition->question->GetPositions(); ++r)
        ranks.AddString(Variant(r).ToString());
    FillComboBox(GetItem(RankCombo).GetHandle(), ranks);
    SetComboSelection(RankCombo, ranked ? condition->rank : 0);
    // Has to run before ShowValueControls, which decides from the operator selected in the box.
    FillOperators();
    // The value's own controls: the lists, the boxes and the whole-word tick.
    Strings entries;
    // With the missing answer at index 0, category n sits at index n, the numbering EntryOfPiece
    // returns and ReadValue writes.
    entries.AddString(Basic::GetKeywordName(TokenNonResponse));
    if (KindOf(condition->question) == QuestionKind::Closed)
        entries.AppendCopies(condition->question->GetModalities());
    for (const int list : {SingleList, MultipleList})
        FillListBox(GetItem(list).GetHandle(), entries);
    if (KindOf(condition->question) == QuestionKind::Closed)
    {
        const Strings pieces = ValuePieces(condition->value);
        for (int i = 0; i < pieces.GetCount(); ++i)
        {
            const int entry = EntryOfPiece(*condition->question, pieces.GetAt(i));
            if (entry < 0)
                continue;
            // The single list takes only the first piece, the multiple list each piece found:
            // "2;4" selects entry 2 in one and entries 2 and 4 in the other.
            if (i == 0)
                SetListSelection(SingleList, entry);
            (void)platform::SendMessage(GetItem(MultipleList).GetHandle(), platform::LB_SETSEL, 1, entry);
        }
    }
    // A missing answer is shown as an empty box, which ReadValue turns back into a missing answer
    // under TokenEqual.
    SetItemText(ValueEdit, IsNonResponseText(condition->value) ? String() : condition->value);
    SetItemText(TextEdit, condition->value);
    CheckItem(WholeWordCheck, condition->op == TokenWithWords);
    ShowValueControls();
    loading = false;
}

void ProfileDialog::ShowValueControls()
{
    const SampleCondition* condition = Current();
    const QuestionKind kind = KindOf(condition ? condition->question : nullptr);
    const int entry = OperatorEntry();
    const bool several = condition && condition->question && condition->question->HasSeveralPositions();
    const bool closed = kind == QuestionKind::Closed;
    const bool dated = kind == QuestionKind::Numeric || kind == QuestionKind::Date;
    // The single list serves TokenEqual when one position is meant; with several positions and
    // rank 0 the multiple list is used. ReadValue makes the same test, and the two must stay alike
    // or it would read the hidden list.
    const bool single = closed && entry == TokenEqual && (!several || condition->rank > 0);
    ShowItem(SingleList, single);
    ShowItem(MultipleList, closed && !single);
    const bool valueShown = dated && entry != 0 && entry != TokenNonResponse && entry != TokenIn;
    // Intervals of numbers and dates are typed in the text box, their other comparisons in the
    // value box.
    const bool textShown = (kind == QuestionKind::Text && entry != TokenNonResponse) || (dated && entry == TokenIn);
    ShowItem(ValueEdit, valueShown);
    ShowItem(TextEdit, textShown);
    ShowItem(ValuesHint, kind == QuestionKind::Numeric && entry == TokenIn);
    const bool words = kind == QuestionKind::Text && entry == TokenWith;
    ShowItem(WordsHint, words);
    ShowItem(WholeWordCheck, words);
    // The first control shown gets the focus; 0 means there is no value to give and leaves the
    // focus where it is.
    FocusValueControl(single ? SingleList : closed ? MultipleList : valueShown ? ValueEdit : textShown ? TextEdit : 0);
}

void ProfileDialog::FocusValueControl(int id)
{
    if (id == 0)
        return;
    const platform::HWND control = GetItem(id).GetHandle();
    (void)platform::SetFocus(control);
    // The range 0 to -1 selects the whole text, so typing replaces it.
    if (id == ValueEdit || id == TextEdit)
        (void)platform::SendMessage(control, platform::EM_SETSEL, 0, -1);
}

void ProfileDialog::ReadQuestion()
{
    SampleCondition* condition = Current();
    if (condition == nullptr || survey == nullptr)
        return;
    Question* question = GetSelectedQuestion(*survey, GetItem(QuestionCombo).GetHandle(), AnyQuestionType);
    condition->question = question;
    condition->name = question ? question->GetName() : String();
    // A rank from the previous question would mean nothing on a question with a single position.
    if (question == nullptr || !question->HasSeveralPositions())
        condition->rank = 0;
}

void ProfileDialog::ReadRank()
{
    SampleCondition* condition = Current();
    if (condition == nullptr)
        return;
    const bool ranked = condition->question != nullptr && condition->question->HasSeveralPositions();
    // No selection gives -1, which is stored as rank 0.
    condition->rank = ranked ? std::max(0, GetComboSelection(RankCombo)) : 0;
}

void ProfileDialog::ReadOperator()
{
    SampleCondition* condition = Current();
    if (condition == nullptr)
        return;
    const int entry = OperatorEntry();
    condition->op = entry == TokenNonResponse ? TokenEqual : entry;
}

void ProfileDialog::ReadValue()
{
    SampleCondition* condition = Current();
    if (condition == nullptr)
        return;
    const QuestionKind kind = KindOf(condition->question);
    const int entry = OperatorEntry();
    // Kept aside because the multiple list uses the earlier value to preserve the order and form
    // of its pieces.
    const String previous = condition->value;
    condition->value = String();
    condition->valueType = 0;
    // Without a question or an operator the condition keeps an empty value of type 0, and its op
    // is not touched.
    if (kind == QuestionKind::None || entry == 0)
        return;
    condition->op = entry == TokenNonResponse ? TokenEqual : entry;
    if (kind == QuestionKind::Closed)
    {
        const bool several = condition->question->HasSeveralPositions();
        if (entry == TokenEqual && (!several || condition->rank > 0))
        {
            condition->valueType = TokenNumber;
            // Nothing selected is read as entry 0, the missing answer.
            condition->value = Variant(std::max(0, GetListSelection(SingleList))).ToString();
            return;
        }
        // The earlier pieces still chosen, in their order and form, then the new choices.
        const platform::HWND list = GetItem(MultipleList).GetHandle();
        // LB_GETSEL returns a negative value on error, so only a positive one counts as chosen.
        const auto chosen = [list](int entry) { return platform::SendMessage(list, platform::LB_GETSEL, entry, 0) > 0; };
        const int count = static_cast<int>(platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0));
        std::vector<bool> used(static_cast<std::size_t>(std::max(count, 0)), false);
        Strings kept;
        const Strings pieces = ValuePieces(previous);
        for (int i = 0; i < pieces.GetCount(); ++i)
        {
            const int at = EntryOfPiece(*condition->question, pieces.GetAt(i));
            // The used flags stop an entry from being kept twice, once by number and once by
            // label. If "3;Blue" was the value, Blue is category 1 and entries 1, 2 and 3 are
            // chosen, the pieces "3" and "Blue" stay and "2" is added after them.
            if (at >= 0 && at < count && chosen(at) && !used[static_cast<std::size_t>(at)])
            {
                used[static_cast<std::size_t>(at)] = true;
                kept.AddString(pieces.GetAt(i));
            }
        }
        for (int at = 0; at < count; ++at)
            if (chosen(at) && !used[static_cast<std::size_t>(at)])
                kept.AddString(Variant(at).ToString());
        condition->valueType = TokenString;
        condition->value = JoinStrings(kept);
        return;
    }
    const bool dated = kind == QuestionKind::Numeric || kind == QuestionKind::Date;
    if (kind == QuestionKind::Text || entry == TokenIn)
    {
        condition->valueType = TokenString;
        // A missing text answer is an empty value under TokenEqual, the form FillOperators
        // recognises and CheckConditions lets pass.
        condition->value = entry == TokenNonResponse ? String() : GetItemText(TextEdit);
        if (kind == QuestionKind::Text && entry == TokenWith && IsItemChecked(WholeWordCheck))
            condition->op = TokenWithWords;
        return;
    }
    if (dated)
    {
        const String typed = GetItemText(ValueEdit);
        // Only TokenEqual reads an empty box as a missing answer. With an operator such as
        // TokenLess the empty value is kept, and CheckConditions refuses it as incomplete.
        if (entry == TokenNonResponse || (entry == TokenEqual && (typed.IsEmpty() || IsNonResponseText(typed))))
        {
            condition->valueType = TokenNonResponse;
            condition->value = Basic::GetKeywordName(TokenNonResponse);
            return;
        }
        condition->valueType = kind == QuestionKind::Numeric ? TokenNumber : TokenDate;
        condition->value = typed;
    }
}

void ProfileDialog::OnQuestion()
{
    SampleCondition* condition = Current();
    if (loading || condition == nullptr)
        return;
    ReadQuestion();
    SetDefaultOperator(*condition);
    // Must come before UpdateCondition: it refills the operator box for the new question, and
    // ReadValue takes the operator from that box.
    LoadCondition();
    UpdateCondition();
}

// A question's first operator, and no value yet.
void ProfileDialog::SetDefaultOperator(SampleCondition& condition) const
{
    // Changes the condition alone and no control, so StartWithQuestion can use it before the
    // window exists.
    switch (KindOf(condition.question))
    {
    case QuestionKind::Closed:
    case QuestionKind::Numeric: condition.op = TokenIn; break;
    case QuestionKind::Date: condition.op = TokenGreaterOrEqual; break;
    case QuestionKind::Text: condition.op = TokenWith; break;
    case QuestionKind::None: condition.op = 0; break;
    }
    condition.value = String();
    condition.valueType = 0;
}

void ProfileDialog::OnRank()
{
    SampleCondition* condition = Current();
    if (loading || condition == nullptr)
        return;
    ReadRank();
    // Emptied before loading so that the lists open with nothing chosen; the new rank may also
    // swap the single list for the multiple one.
    condition->value = String();
    LoadCondition();
    UpdateCondition();
}

void ProfileDialog::OnOperator()
{
    SampleCondition* condition = Current();
    if (loading || condition == nullptr)
        return;
    ReadOperator();
    // Emptying the boxes raises EN_CHANGE, and without the flag UpdateCondition would run in the
    // middle of the clearing.
    loading = true;
    // Index -1 clears all rows of a multiple-selection list box. The single list is cleared
    // through its own selection just below.
    for (const int list : {SingleList, MultipleList})
        (void)platform::SendMessage(GetItem(list).GetHandle(), platform::LB_SETSEL, 0, -1);
    SetListSelection(SingleList, -1);
    SetItemText(ValueEdit, String());
    SetItemText(TextEdit, String());
    loading = false;
    ShowValueControls();
    // Reads the emptied controls, so the earlier value does not pass to the new operator. For a
    // number under TokenEqual, the empty box comes back as a missing answer.
    UpdateCondition();
}
