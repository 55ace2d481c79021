// One step of data entry on a question object: filling and reading its
// controls, checking its answers, typing and clicking, where its routing
// leads, and what the sheet asks of it for one observation.
#include "forms/question/InputObject.h"

#include "forms/controls/InputChecks.h"
#include "forms/controls/InputEdit.h"
#include "forms/controls/InputItem.h"
#include "objects/ObjectServices.h"
#include "objects/labels/FixedLabel.h"
#include "objects/media/Media.h"
#include "sheets/ScannerItem.h"
#include "sheets/Sheet.h"
#include "study/Study.h"

#include "platform/win/Paint.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/xml/QuestionXML.h"
#include "ui/texts/Translation.h"

#include <algorithm>

namespace
{
// Width of the strip along each side of the instruction's cell that PartAt reports as part 1
// instead of part 0.
constexpr int InstructionBand = 4;

// A null window is skipped because Windows takes InvalidateRect without a window as a request to
// repaint all windows. The false argument leaves the background unerased.
void RedrawFormWindow(platform::HWND window)
{
    if (window)
        (void)platform::InvalidateRect(window, nullptr, false);
}
} // namespace

// The form's study decides when there is one. Otherwise the question checks the text itself, and
// an empty message is what counts as acceptance.
bool InputObject::ValidateText(const Question& question, int observation, const String& text, String& message)
{
    if (Study* owner = GetFormStudy())
        return owner->ValidateAnswer(question, observation, text, -1, ChecksAnswers() ? 1 : 0, message);
    message = question.ValidateValueText(observation, text, -1, ChecksAnswers(), GetTranslation());
    return message.IsEmpty();
}

// Fills the controls from the stored answers, pairing control k with shown question k. The loop
// runs backwards so that the first control's SetFocus call is the last one made.
void InputObject::BeginEntry(int observation, platform::HWND view, int originX, int originY, bool button, bool below)
{
    const Translation* tr = GetTranslation();
    for (std::size_t k = controls.size(); k-- > 0;)
    {
        if (k >= shownQuestions.size())
            continue;
        String text = shownQuestions[k]->GetValueText(observation, -1);
        if (tr)
            tr->TranslateInPlace(text);
        controls[k]->SetText(text, nullptr);
        controls[k]->BeginEntry(observation, view, originX, originY, button, below);
        controls[k]->SetFocus(k == 0);
    }
    if (picture && view)
        picture->Play(view, originX, originY);
    typingIndex = 0;
}

// Closes the controls and stores what changed. A refused answer never reaches its question, which
// keeps its earlier value; the other controls are still processed, and the picture stops whatever
// the outcome.
bool InputObject::EndEntry(int observation, String& message)
{
    message.Clear();
    for (std::size_t k = 0; k < controls.size() && k < shownQuestions.size(); ++k)
    {
        InputItem& control = *controls[k];
        Question& q = *shownQuestions[k];
        if (!control.EndEntry())
            continue;
        const String text = control.GetAnswer();
        // An unchanged answer is neither validated nor written again, so leaving a form untouched
        // raises no refusal about older values.
        if (text == q.GetValueText(observation, -1))
            continue;
        String refusal;
        if (ValidateText(q, observation, text, refusal))
            q.SetValueText(observation, text, -1);
        else
        {
            // Only the first refusal is reported, even when several controls are refused.
            if (message.IsEmpty())
                message = refusal;
            // An open field is handed its refused text back, since the question does not hold it.
            if (auto* edit = dynamic_cast<InputEdit*>(&control); edit && IsOpenField())
                edit->SetRejectedText(text);
        }
    }
    if (picture)
        picture->Stop();
    return message.IsEmpty();
}

// Returns true without looking at any answer when the object is locked, has no input or questions,
// or is not visible. Otherwise it stops at the first message, leaving later questions unchecked
// and uncleared.
bool InputObject::CheckAnswers(int observation, String& message, bool clearInvalidClosed)
{
    message.Clear();
    if (locked != 0 || showInput == 0 || questions.empty() || !IsVisible(observation))
        return true;
    // The loop walks a copy, so it stays valid even if shownQuestions changes while answers are
    // validated or cleared.
    const std::vector<Question*> shown = shownQuestions;
    for (Question* q : shown)
    {
        if (!message.IsEmpty())
            break;
        if (q->IsMissing(observation, false))
        {
            if (ChecksAnswers() && (q->GetRecord().Attributs & QuestionMandatory) != 0)
            {
                message = q->GetAlert(GetTranslation());
                // The question's own alert comes first; the built-in sentence is used only when
                // that alert is empty.
                if (message.IsEmpty())
                {
                    message = Literal("Saisie obligatoire.");
                    (void)TranslateText(message);
                }
            }
            continue;
        }
        // An invalid open answer is always cleared, an invalid closed one only when the caller
        // asks for it through clearInvalidClosed.
        if (!ValidateText(*q, observation, q->GetValueText(observation, -1), message))
            if (!q->IsClosed() || clearInvalidClosed)
                q->ClearValue(observation);
    }
    return message.IsEmpty();
}

// The focused control first tries to move within itself; only when it cannot does its neighbour
// take over. With three controls and the focus on index 2, a step of 1 gives 3, so the result is
// false and the focus stays put.
bool InputObject::MoveFocus(int step)
{
    for (std::size_t k = 0; k < controls.size(); ++k)
    {
        if (!controls[k]->HasFocus())
            continue;
        if (controls[k]->MoveFocus(step))
            return true;
        const long next = static_cast<long>(k) + step;
        if (next < 0 || next >= static_cast<long>(controls.size()))
            return false;
        controls[static_cast<std::size_t>(next)]->SetFocus(step > 0);
        return true;
    }
    return false;
}

// A focused control wins over typingIndex, which is clamped to the list: with three controls, 5
// gives 2 and -1 gives 0. The list must not be empty, as size() - 1 would wrap around; MoveCursor
// and TypeKey test for that first.
std::size_t InputObject::TypingTarget() const
{
    std::size_t target = std::min(static_cast<std::size_t>(std::max(typingIndex, 0)), controls.size() - 1);
    for (std::size_t k = 0; k < controls.size(); ++k)
        if (controls[k]->HasFocus())
            return k;
    return target;
}

// Returns the first pending refusal but clears them all, so each is reported at most once.
String InputObject::TakeRefusal()
{
    String message;
    for (InputItem* control : controls)
    {
        if (message.IsEmpty())
            message = control->refusal;
        control->refusal.Clear();
    }
    return message;
}

bool InputObject::MoveCursor(int step, platform::HWND window)
{
    if (controls.empty() || !controls[TypingTarget()]->MoveCursor(step))
        return false;
    RedrawFormWindow(window);
    return true;
}

// Unlike EndEntry, this writes the answer to the question at once, without ValidateText.
// typingIndex then advances and wraps, 0, 1, 2, 0 with three controls, but matters only while no
// control has the focus.
bool InputObject::TypeKey(int observation, char c, platform::HWND window)
{
    if (controls.empty())
        return false;
    const std::size_t target = TypingTarget();
    InputItem& control = *controls[target];
    const Sheet* form = GetFormSheet();
    if (!control.TypeKey(c, form && form->twoCharacterCodes))
        return false;
    if (target < shownQuestions.size())
        shownQuestions[target]->SetValueText(observation, control.GetAnswer(), -1);
    RedrawFormWindow(window);
    typingIndex = static_cast<int>(target + 1 < controls.size() ? target + 1 : 0);
    return true;
}

// Every control is offered the click, and each one that takes it has its answer stored immediately
// without ValidateText.
bool InputObject::ClickAt(int observation, platform::Point point, platform::HWND window)
{
    bool any = false;
    for (std::size_t k = 0; k < controls.size(); ++k)
    {
        if (!controls[k]->Click(point))
            continue;
        if (k < shownQuestions.size())
            shownQuestions[k]->SetValueText(observation, controls[k]->GetAnswer(), -1);
        // The next key goes to the question the mouse answered.
        typingIndex = static_cast<int>(k);
        any = true;
    }
    if (any)
        RedrawFormWindow(window);
    return any;
}

bool InputObject::HitButtonAt(platform::Point point) const
{
    Component* child = FindChildAt(point.x, point.y);
    for (InputItem* control : controls)
        if (control == child)
            return control->HitButton(point);
    return false;
}

// Returns 0 for the inside of the instruction, 1 for its edge, 2 for the caption, 3 for the
// picture, 4 for an answer control and -1 for anything else, row labels and headers included.
int InputObject::PartAt(int x, int y) const
{
    Component* child = FindChildAt(x, y);
    // This test must come first: picture may be null too, and a null child would then match it.
    if (!child)
        return -1;
    if (child == captionLabel)
        return 2;
    if (child == picture)
        return 3;
    for (InputItem* control : controls)
        if (control == child)
            return 4;
    if (child == label)
    {
        // For a cell from 10 to 50, x from 14 to 45 is inside, while 10 to 13 and 46 to 49 belong
        // to the edge.
        const platform::Rect& cell = label->cell;
        const bool inside = x >= cell.left + InstructionBand && x < cell.right - InstructionBand &&
                            y >= cell.top + InstructionBand && y < cell.bottom - InstructionBand;
        return inside ? 0 : 1;
    }
    return -1;
}

bool InputObject::ReactsToClick(int x, int y, int observation, int page)
{
    return (page == -1 || page == pageIndex) && IsVisible(observation) && PartAt(x, y) != -1;
}

// The first question with a matching jump decides. Among that question's own jumps the last match
// wins, since each one overwrites target; a jump whose Arrivee is out of range changes nothing.
QuestionRouting InputObject::FindRoutingTarget(int observation) const
{
    QuestionRouting target;
    if (!survey)
        return target;
    for (const Question* q : questions)
    {
        std::vector<const JumpRecord*> jumps;
        survey->GetJumpsFrom(q, jumps);
        for (const JumpRecord* jump : jumps)
        {
            const bool always = (jump->Type & JumpWithoutCondition) != 0;
            if (!always && !survey->RecordMatchesSample(jump->condition, observation))
                continue;
            if (jump->Type & JumpWithoutTarget)
                target = {true, true, nullptr};
            else if (jump->Arrivee >= 0 && jump->Arrivee < survey->GetQuestionCount())
                target = {true, false, survey->GetQuestion(jump->Arrivee)};
        }
        if (target.found)
            break;
    }
    return target;
}

RoutingTarget InputObject::GetRoutingTarget(int observation) const
{
    const QuestionRouting found = FindRoutingTarget(observation);
    RoutingTarget target;
    if (found.toEnd)
        target.kind = RoutingTarget::EndOfForm;
    else if (found.question)
    {
        target.kind = RoutingTarget::ToQuestion;
        target.question = found.question;
    }
    return target;
}

// A hidden object counts as unanswered whatever its questions hold, and so does one without shown
// questions.
bool InputObject::IsUnanswered(int observation)
{
    if (!IsVisible(observation))
        return true;
    for (const Question* q : shownQuestions)
        if (!q->IsMissing(observation, false))
            return false;
    return true;
}

// Several objects can share one marks array: 1 means shown somewhere, -1 met but not shown, 0 not
// met. A shown question overrides -1 and is never lowered again, so the order of the objects does
// not matter.
void InputObject::MarkShownQuestions(int observation, std::vector<int>& marks)
{
    if (!survey)
        return;
    const bool visible = IsVisible(observation);
    for (const Question* q : questions)
    {
        const int place = survey->IndexOf(q);
        if (place < 0 || place >= static_cast<int>(marks.size()))
            continue;
        int& mark = marks[static_cast<std::size_t>(place)];
        const bool shown = visible && std::find(shownQuestions.begin(), shownQuestions.end(), q) != shownQuestions.end();
        if (shown)
            mark = 1;
        else if (mark == 0)
            mark = -1;
    }
}

void InputObject::AddScannerZones(ScannerItems& items, int originX, int originY) const
{
    for (InputItem* control : controls)
        control->AddScannerZones(items, pageIndex, originX, originY);
}

// Questions absent from the list get -1, so calling this with an empty list removes an earlier
// highlight.
void InputObject::HighlightQuestions(const std::vector<const Question*>& list, int colour)
{
    if (!IsChecks())
        return;
    for (std::size_t k = 0; k < controls.size() && k < shownQuestions.size(); ++k)
        if (auto* checks = dynamic_cast<InputChecks*>(controls[k]))
        {
            const bool listed = std::find(list.begin(), list.end(), shownQuestions[k]) != list.end();
            checks->SetOverrideColour(listed ? colour : -1);
        }
}

std::vector<Question*> InputObject::GetVisibleQuestions(int observation) const
{
    if (!IsVisibleFor(observation))
        return {};
    return shownQuestions;
}

Visibility InputObject::GetVisibility(int observation) const
{
    return IsVisibleFor(observation) ? Visibility::Accepted : Visibility::Refused;
}
