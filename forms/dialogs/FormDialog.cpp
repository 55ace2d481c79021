/*
 * Runs data entry on a sheet: moving to another question or page first commits and checks the
 * answer being left. The sheet's selected question object is the current question, so focus moves
 * by selecting and deselecting objects. SetRecord makes an observation current and keeps its text
 * as a snapshot; comparing with it tells whether anything changed, and cancelling writes it back.
 * Clicks on objects that are not questions go through a click target whose callbacks lead back
 * into the dialog. Without an observation (record below 0) the checks pass and pages turn freely.
 */
#include "forms/dialogs/FormDialog.h"

#include "forms/dialogs/FormClickActions.h"
#include "forms/question/InputObject.h"
#include "objects/drawn/TextBox.h"
#include "objects/media/MediaObject.h"
#include "objects/RenderFlags.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "study/StudyServices.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"

#include <algorithm>

namespace {

bool FormDialogYes(platform::HWND owner, const char* question)
{
    String text = Literal(question);
    (void)TranslateText(text);
    return platform::MessageBox(owner, text.GetText(), "", platform::MB_YESNO | platform::MB_ICONQUESTION) ==
           platform::IDYES;
}

// What a form does of the click action of a shape, text box, outside or media object.
class FormDialogClickTarget : public FormClickTarget
{
public:
    // The callbacks stand in for members of the dialog that are protected and so out of reach from
    // here, such as OnCancel and MoveToRecord. OnSheetClick supplies them as lambdas.
    FormDialogClickTarget(FormDialog& form, std::function<void(int)> press, std::function<void(Object&)> toggle,
                          std::function<void(const String&)> switchTo,
                          std::function<void(int, const String&, Object&)> move)
        : form(form), press(std::move(press)), toggle(std::move(toggle)), switchTo(std::move(switchTo)),
          move(std::move(move))
    {
    }
    void PlayMedia(Object& object) override
    {
        SheetWindow& window = form.GetSheetWindow();
        if (auto* media = dynamic_cast<MediaObject*>(&object))
            media->PlayMedia(window.GetHandle(), window.GetScrolling().originX, window.GetScrolling().originY, true);
        window.FocusItem(0);
    }
    void Finish() override { form.Finish(); }
    void Cancel() override { press(platform::IDCANCEL); }
    void PrintRecord() override { form.PrintRecord(); }
    void MoveToRecord(int code, const String& keyQuestion, Object& object) override
    {
        move(code, keyQuestion, object);
    }
    // 6 and 7 are only agreed with the press lambda in OnSheetClick, which maps them to
    // PreviousPage and NextPage; change both places together.
    void PreviousPage() override { press(6); }
    void NextPage() override { press(7); }
    void GoToPage(int page) override
    {
        // The question is left first, so that its answer is stored before the page check reads the
        // observation.
        if (form.LeaveQuestion(true, true) && form.CheckPage(form.GetCurrentPage()))
            form.ShowPage(page, true, false);
    }
    void SwitchSheet(const String& name) override { switchTo(name); }
    void ToggleAnswer(Object& object) override { toggle(object); }
    void RunEntryLibrary(const String& library, const String& parameters) override
    {
        form.RunEntryLibrary(library, parameters);
    }

private:
    FormDialog& form;
    std::function<void(int)> press;
    std::function<void(Object&)> toggle;
    std::function<void(const String&)> switchTo;
    std::function<void(int, const String&, Object&)> move;
};

} // namespace

FormDialog::FormDialog(Sheet& shown, bool entry, int templateId) : SheetDialog(shown, templateId), entry(entry)
{
    CollectQuestions();
}

void FormDialog::CollectQuestions()
{
    questions.clear();
    ObjectList list;
    GetSheet().CollectFormFields(list);
    // The list holds plain pointers to objects the sheet owns, so it must be built again whenever
    // the sheet rereads them. QuestionAt applies the same conditions to a click; a question that
    // Tab can reach should stay one that a click can reach.
    for (Object* object : list)
        if (auto* question = dynamic_cast<InputObject*>(object);
            question != nullptr && !question->IsLocked() && question->HasEntryControl() &&
            !question->GetShownQuestions().empty())
            questions.push_back(question);
}

void FormDialog::OnSheetObjectsRead()
{
    // The former objects are gone: none of them stays in the list.
    CollectQuestions();
    GetSheet().DeselectAll();
    (void)platform::InvalidateRect(GetSheetWindow().GetHandle(), nullptr, false);
}

bool FormDialog::OnInitDialog()
{
    const bool result = SheetDialog::OnInitDialog();
    GetSheetWindow().FocusItem(0);
    return result;
}

InputObject* FormDialog::GetCurrentQuestion() const
{
    // Null when nothing is selected or the selected object is not a question.
    return dynamic_cast<InputObject*>(GetSheet().FindSelectedInput());
}

void FormDialog::ShowStop(const String& message)
{
    (void)platform::MessageBox(Window::GetHandle(), message.GetText(), "", platform::MB_OK | platform::MB_ICONSTOP);
}

void FormDialog::ShowRefusal(InputObject& question)
{
    if (const String refusal = question.TakeRefusal(); !refusal.IsEmpty())
        ShowStop(refusal);
}

void FormDialog::RefreshRecord()
{
    if (Study* study = GetSheet().GetStudy(); study != nullptr && record >= 0)
        study->UpdateSystemVariables(record, 0, 0.0, nullptr);
}

bool FormDialog::LeaveQuestion(bool check, bool show)
{
    if (record < 0)
        return true;
    InputObject* question = GetCurrentQuestion();
    if (question == nullptr)
        return true;
    // Deselected before the checks: FocusObject returns at once for the question that is already
    // current, so the call after a failure would otherwise not reopen the entry.
    question->selected = 0;
    if (entry)
    {
        String message;
        // CheckAnswers runs only once EndEntry has accepted the typed text, so the message comes
        // from whichever step failed first.
        const bool ok = question->EndEntry(record, message) && question->CheckAnswers(record, message, false);
        // Without check a failure is passed over and the question is left all the same.
        // Cancelling, printing and switching sheets rely on this to commit what they can without
        // being held up.
        if (!ok && check)
        {
            if (show)
                ShowStop(message);
            FocusObject(question, false, false);
            return false;
        }
        RefreshRecord();
    }
    (void)platform::InvalidateRect(GetSheetWindow().GetHandle(), nullptr, false);
    (void)platform::SetFocus(GetSheetWindow().GetHandle());
    return true;
}

bool FormDialog::CheckPage(int page)
{
    if (record < 0)
        return true;
    Object* focus = nullptr;
    String message;
    if (GetSheet().CheckPage(record, page, focus, message))
        return true;
    // The offending question gets the focus before the message appears, and its page is shown if
    // need be. When the sheet names no question, only the message is shown.
    if (auto* question = dynamic_cast<InputObject*>(focus))
        FocusObject(question, false, false);
    ShowStop(message);
    return false;
}

bool FormDialog::IsRecordModified() const
{
    const Survey* survey = GetSurvey();
    // Without entry, or with no valid observation, nothing counts as modified, so callers go on
    // without asking or saving.
    if (!entry || record < 0 || survey == nullptr || !survey->IsValidRecord(record))
        return false;
    // Byte for byte: an answer typed and typed back is no change.
    return survey->GetRecordText(record) != snapshot;
}

void FormDialog::RestoreRecord()
{
    Survey* survey = GetSurvey();
    // An empty snapshot, as left by SetRecord(-1, ...), means there is nothing to put back.
    if (!snapshot.IsEmpty() && survey != nullptr && survey->IsValidRecord(record))
        survey->SetRecordFromText(record, snapshot);
}

bool FormDialog::SetRecord(int n, bool ask)
{
    // "No" to the question restores the snapshot and goes on; "yes", or a sheet that asks no
    // confirmation, saves. A failed save returns before record and snapshot change, so the user
    // stays on the observation with its answers.
    if (ask && IsRecordModified())
    {
        if (GetSheet().confirmChanges && !FormDialogYes(Window::GetHandle(), "Enregistrer les modifications ?"))
            RestoreRecord();
        else if (!SaveToStudy(false))
            return false;
    }
    // Passing the current observation again, as in SetRecord(record, true), therefore saves it and
    // takes a fresh snapshot, after which IsRecordModified is false.
    record = n;
    snapshot = String();
    if (const Survey* survey = GetSurvey(); survey != nullptr && survey->IsValidRecord(n))
        snapshot = survey->GetRecordText(n);
    UpdateRecordControls();
    (void)platform::InvalidateRect(GetSheetWindow().GetHandle(), nullptr, false);
    (void)platform::SetFocus(GetSheetWindow().GetHandle());
    return true;
}

void FormDialog::FocusObject(InputObject* question, bool button, bool below)
{
    // Nothing happens for the question already current. A caller that wants its entry started
    // again must clear selected first.
    if (question == nullptr || question == GetCurrentQuestion())
        return;
    // A question with mask set takes the focus without a change of page.
    if (question->pageIndex != GetCurrentPage() && !question->mask)
        ShowPage(question->pageIndex, true, false);
    // Exactly one object may stay selected, since GetCurrentQuestion reads the selection to find
    // the current question.
    GetSheet().DeselectAll();
    question->selected = 1;
    SheetWindow& window = GetSheetWindow();
    window.EnsureVisible(question->rect);
    (void)platform::InvalidateRect(window.GetHandle(), nullptr, false);
    // The keys go to the page (Tab, Space, arrows, digits on a closed
    // question); an entry box the question opens takes them next.
    (void)platform::SetFocus(window.GetHandle());
    if (entry && record >= 0)
    {
        const platform::Point origin = window.GetSheetOrigin();
        question->BeginEntry(record, window.GetHandle(), origin.x, origin.y, button, below);
    }
}

InputObject* FormDialog::FindVisibleQuestion(int index, int direction) const
{
    // Conditions are tested as on a shown form.
    ScopedOutputRendering formPage;
    // The direction must be -1 or 1, as 0 would never get past a hidden question. An index already
    // outside the list gives null, which is how callers learn they have run off either end.
    for (int i = index; i >= 0 && i < static_cast<int>(questions.size()); i += direction)
        if (questions[static_cast<std::size_t>(i)]->IsVisible(record))
            return questions[static_cast<std::size_t>(i)];
    return nullptr;
}

int FormDialog::PageStart(int direction) const
{
    // With no question focused, Tab starts on the page shown, not on the
    // form's first page.
    const int page = GetCurrentPage();
    const int count = static_cast<int>(questions.size());
    for (int k = 0; k < count; ++k)
    {
        // Going backwards the list is read from its end: with 5 questions, k = 0, 1, 2 looks at 4,
        // 3, 2, so the first match is the page's last question.
        const int i = direction < 0 ? count - 1 - k : k;
        if (questions[static_cast<std::size_t>(i)]->pageIndex == page)
            return i;
    }
    // A page without questions falls back to the first question of the whole list, or to the last
    // one going backwards.
    return direction < 0 ? count - 1 : 0;
}

InputObject* FormDialog::QuestionAt(platform::Point point) const
{
    // Where questions overlap, the first in the sheet's object order takes the click.
    for (const auto& object : GetSheet().GetObjects())
        if (auto* question = dynamic_cast<InputObject*>(object.get());
            question != nullptr && !question->IsLocked() && question->HasEntryControl() &&
            !question->GetShownQuestions().empty() && question->ReactsToClick(point.x, point.y, record, GetCurrentPage()))
            return question;
    return nullptr;
}

Object* FormDialog::HitObject(platform::Point point)
{
    // During entry a question wins over a shape, text box or media object under the same point.
    if (record >= 0 && entry)
        if (InputObject* question = QuestionAt(point))
            return question;
    return GetSheet().FindActionObjectAt(point.x, point.y, KindShape | KindTextBox | KindExternal | KindMedia, record,
                                         GetCurrentPage());
}

bool FormDialog::OnSheetKey(unsigned key)
{
    InputObject* current = record >= 0 && entry ? GetCurrentQuestion() : nullptr;
    if (current == nullptr)
        return false;
    int step = 0;
    if (key == platform::VK_UP || key == platform::VK_LEFT)
        step = -1;
    else if (key == platform::VK_DOWN || key == platform::VK_RIGHT)
        step = 1;
    // False both for other keys and when the question's cursor does not move, so the caller can
    // tell that the key was not used.
    return step != 0 && current->MoveCursor(step, GetSheetWindow().GetHandle());
}

void FormDialog::OnSheetChar(unsigned character)
{
    if (record < 0)
        return;
    InputObject* current = GetCurrentQuestion();
    InputObject* next = current;
    // Enter moves on only from a current question. With none it counts as an ordinary character
    // and ends below without effect, whereas Tab then goes to the first question of the page.
    const bool moves = character == '\t' || (character == '\r' && current != nullptr);
    // GetKeyState sets the high bit while a key is down, which makes the value negative: Shift+Tab
    // goes backwards.
    const int direction = platform::GetKeyState(platform::VK_SHIFT) < 0 ? -1 : 1;
    // Tab first moves inside the question; it is left only when MoveFocus finds no further place
    // there.
    if (moves && character == '\t' && current != nullptr && current->MoveFocus(direction))
        return;
    // A key the current question takes (a digit, Space) answers it in place:
    // leaving and entering it again would lose its category cursor.
    if (!moves && current != nullptr && entry &&
        current->TypeKey(record, static_cast<char>(character), GetSheetWindow().GetHandle()))
    {
        RefreshRecord();
        ShowRefusal(*current);
        return;
    }
    if (!LeaveQuestion(true, true))
        return;
    if (moves)
    {
        next = nullptr;
        if (current != nullptr)
        {
            bool routedToEnd = false;
            // Looked up after LeaveQuestion, so the routing follows the answer just committed and
            // not the one before it.
            next = dynamic_cast<InputObject*>(GetSheet().GetRoutingTarget(record, *current, routedToEnd));
            if (routedToEnd)
            {
                Finish();
                return;
            }
        }
        if (next == nullptr)
        {
            const auto place = std::find(questions.begin(), questions.end(), current);
            // From question 4 the search starts at 5, or at 3 with Shift. With no current
            // question, std::find gives end() and the page shown decides the start.
            const int start = place == questions.end() ? PageStart(direction)
                                                       : static_cast<int>(place - questions.begin()) + direction;
            next = FindVisibleQuestion(start, direction);
            // Past either end this form stays on the question; a derived form can move to a
            // neighbouring observation here and return one of its questions.
            if (next == nullptr)
                next = ObjectAfterLast(current, direction);
        }
    }
    if (next == nullptr)
        return;
    if (next == current)
        current->selected = 0; // focused again below
    FocusObject(next, false, false);
    // The current question did not take the key in place, but its entry has now been started
    // afresh, so the key is offered once more.
    if (!moves && entry && next->TypeKey(record, static_cast<char>(character), GetSheetWindow().GetHandle()))
    {
        RefreshRecord();
        ShowRefusal(*next);
    }
}

void FormDialog::PreviousPage()
{
    if (LeaveQuestion(true, true))
        SheetDialog::PreviousPage();
}

void FormDialog::NextPage()
{
    const int page = GetCurrentPage();
    // On the last page nothing is committed or checked; the question simply stays current.
    // Otherwise the answer is committed before CheckPage reads the page.
    if (page + 1 >= GetSheet().pageCount || !LeaveQuestion(true, true) || !CheckPage(page))
        return;
    if (record < 0)
    {
        ShowPage(page + 1, true, false);
        return;
    }
    int target = page;
    bool routedToEnd = false;
    // The sheet chooses where to go from the answers, so pages can be skipped. If it names a
    // question, FocusObject shows that question's page; if not, the page left in target is shown.
    Object* question = GetSheet().FindNextEntryPage(record, target, routedToEnd);
    if (routedToEnd)
        Finish();
    else if (auto* input = dynamic_cast<InputObject*>(question))
        FocusObject(input, false, false);
    else
        ShowPage(target, true, false);
}

// The current answer is committed without checks first, so that the comparison with the snapshot
// also sees text still in the entry box. Answering "no" keeps the dialog open with those answers.
void FormDialog::OnCancel()
{
    (void)LeaveQuestion(false, false);
    if (IsRecordModified() && GetSheet().confirmChanges &&
        !FormDialogYes(Window::GetHandle(), "Annuler les modifications ?"))
        return;
    RestoreRecord();
    // With any other toolbar value the dialog stays open and goes back to the first page, on the
    // restored observation.
    if (toolbar == 2)
    {
        EndDialog(platform::IDCANCEL);
        return;
    }
    ShowPage(0, false, true);
}

void FormDialog::OnSheetClick(platform::Point point)
{
    Object* object = HitObject(point);
    auto* question = dynamic_cast<InputObject*>(object);
    if (object != nullptr && question == nullptr)
    {
        // A text box's calculation runs before its click action, so the action works on the
        // updated values.
        if (auto* box = dynamic_cast<LegendObject*>(object);
            box != nullptr && record >= 0 && object->GetKind() == KindTextBox)
        {
            String result;
            if (box->RunCalculation(record, result))
            {
                RefreshRecord();
                (void)GetSheet().Recalculate(true);
            }
        }
        FormDialogClickTarget target(
            *this,
            [this](int id) {
                if (id == platform::IDCANCEL)
                    OnCancel();
                else if (id == 6)
                    PreviousPage();
                else if (id == 7)
                    NextPage();
            },
            [this](Object& clicked) {
                // The current question is left before the item is toggled; if its answer is
                // refused, the click changes nothing.
                if (record >= 0 && LeaveQuestion(true, true))
                    if (auto* box = dynamic_cast<LegendObject*>(&clicked))
                        box->ToggleItem(record);
            },
            [this](const String& name) {
                Study* study = GetSheet().GetStudy();
                // An unknown sheet name, or the name of the sheet already shown, is ignored.
                if (study != nullptr && study->sheets)
                    if (Sheet* other = study->sheets->FindByName(name); other != nullptr && other != &GetSheet())
                    {
                        // The typed answers go to the survey before the question objects are read again.
                        (void)LeaveQuestion(false, false);
                        SwitchSheet(*other);
                    }
            },
            [this](int code, const String& keyQuestion, Object& clicked) {
                // The object's rectangle on the screen, as the window shows it.
                SheetWindow& window = GetSheetWindow();
                platform::Rect rect = clicked.rect;
                // From sheet to window coordinates: with the object's top at 1300, a page starting
                // at 1000 and a scroll of 50, it lies at 250 in the window. ClientToScreen then
                // adds the window's place on the screen.
                rect.Offset(-window.GetScrolling().originX,
                            -window.GetScrolling().originY - GetSheet().GetFullPageRect(GetCurrentPage()).top);
                platform::Point corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
                for (platform::Point& corner : corners)
                    (void)platform::ClientToScreen(window.GetHandle(), &corner);
                MoveToRecord(code, keyQuestion, {corners[0].x, corners[0].y, corners[1].x, corners[1].y});
            });
        // The action can switch to another sheet or close the dialog, so the clicked object is not
        // used after this call.
        RunFormClickAction(*object, GetSheet().pageCount, target);
        return;
    }
    InputObject* current = GetCurrentQuestion();
    const bool onButton = question != nullptr && question->HitButtonAt(point);
    // A click inside the current question but off its button leaves the entry open and goes
    // straight to ClickAt. A click on an empty part of the page does leave the question, and the
    // function then ends with none current.
    if ((question != current || (question != nullptr && onButton)) && !LeaveQuestion(true, true))
        return;
    if (question == nullptr)
        return;
    if (question == current && onButton)
        question->selected = 0; // its entry starts again with the drop-button flag
    FocusObject(question, onButton, false);
    // Comes after FocusObject, so the same click that opens a question can also answer it. A
    // refused choice is told only after the automatic values are refreshed.
    if (entry && record >= 0 && question->ClickAt(record, point, GetSheetWindow().GetHandle()))
    {
        RefreshRecord();
        ShowRefusal(*question);
    }
}
