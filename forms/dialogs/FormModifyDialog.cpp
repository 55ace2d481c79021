/*
 * Browses and edits the observations of a survey, and offers a simpler form for one given
 * observation. Buttons, clicked objects, Tab past either end of the questions and a typed number
 * all lead to a search among the selected observations, and what is found goes to SetRecord, which
 * saves the old observation and refreshes the controls. Before such a move the current question
 * must be left and a modified observation must pass its checks. A typed number waits for a timer,
 * which the refresh of the controls stops.
 */
#include "forms/dialogs/FormModifyDialog.h"

#include "forms/dialogs/FormNavigation.h"
#include "forms/dialogs/printing/FormOfficeCopy.h"
#include "forms/dialogs/printing/FormPrintDialog.h"
#include "forms/question/InputObject.h"
#include "core/BusyCursor.h"
#include "platform/controls/Static.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/app/ProgramValues.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "study/Study.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"

#include <string>

namespace {

constexpr platform::UINT_PTR ModifyNumberTimer = 1;
constexpr platform::UINT ModifyNumberDelay = 2000;

// The first, previous, next, last and delete buttons and their icons.
struct RecordIcon
{
    int control;
    unsigned icon;
};
constexpr RecordIcon RecordIcons[] = {{21, 33122}, {22, 33123}, {23, 33124}, {24, 33125}, {25, 33126}};

// The observation controls the base does not place follow the band; from
// rightFrom on they follow its right edge too.
void PlaceRecordControls(Window& window, int first, int last, int rightFrom, int toolbar, platform::Size growth)
{
    for (int id = first; id <= last; ++id)
        if (window.GetItem(id).GetHandle())
        {
            platform::Rect rect = window.GetItemRect(id);
            // With a growth of 30 by 12, toolbar 2 and rightFrom 25, control 20 moves down by 24,
            // and control 25 also moves 30 to the right. With toolbar 0 the height stays as it
            // was.
            rect.Offset(id >= rightFrom ? growth.cx : 0, toolbar * growth.cy);
            window.MoveItem(id, rect);
        }
}

} // namespace

FormModifyDialog::FormModifyDialog(Sheet& shown) : FormDialog(shown, true, 32817)
{
    MapCommand(21, [this] { MoveToRecord(0, String(), {}); });
    MapCommand(22, [this] { MoveToRecord(1, String(), {}); });
    MapCommand(23, [this] { MoveToRecord(2, String(), {}); });
    MapCommand(24, [this] { MoveToRecord(3, String(), {}); });
    MapCommand(25, [this] { DeleteRecord(); });
    MapCommand(4, [this] { PrintQuestionnaires(false); });
    MapCommand(17, [this] { PrintQuestionnaires(true); });
    MapCommand(15, [this] {
        // The checks come before the profile changes, because AfterSelectionChange may move to
        // another observation straight away.
        if (LeaveQuestion(true, true) && CanLeaveRecord())
        {
            ClearProfile();
            AfterSelectionChange();
        }
    });
    MapCommand(14, [this] {
        if (LeaveQuestion(true, true) && CanLeaveRecord() && ChooseProfile(String(), GetItemRect(14)))
            AfterSelectionChange();
    });
    MapCommand(10, [this] {
        if (LeaveQuestion(true, true) && CanLeaveRecord() && ChooseStrata())
            AfterSelectionChange();
    });
    MapControl(20, platform::EN_CHANGE, [this] {
        // The number written by UpdateRecordControls is not typed input and must not start a jump.
        if (refreshing || !Window::GetHandle())
            return;
        // Setting a timer with the same id restarts it, so the jump comes two seconds after the
        // last keystroke: typing 1, 2, 5 looks for 125 and not for 1 first.
        numberTimer = platform::SetTimer(Window::GetHandle(), ModifyNumberTimer, ModifyNumberDelay, nullptr) != 0;
    });
}

int FormModifyDialog::FindSelected(int start, int step) const
{
    const Survey* survey = GetSurvey();
    if (survey == nullptr)
        return -1;
    // A sheet outside a study has no profile: every observation is selected.
    if (GetSheet().GetStudy() == nullptr)
        return start >= 0 && start < survey->GetRecordCount() ? start : -1;
    return GetSheet().FindObservation(start, step);
}

bool FormModifyDialog::OnInitDialog()
{
    const bool result = FormDialog::OnInitDialog();
    PlaceRecordControls(*this, 20, 25, 25, toolbar, GetGrowth());
    SetItemFont(19, GetBoldFont());
    SetItemFont(20, GetBoldFont());
    for (const RecordIcon& button : RecordIcons)
        AttachIconButton(button.control, button.icon);
    // The form opens on the last selected observation: with 12 of them the search runs back from
    // 11. Nothing has been edited yet, so SetRecord need not ask.
    const Survey* survey = GetSurvey();
    (void)SetRecord(survey != nullptr ? FindSelected(survey->GetRecordCount() - 1, -1) : -1, false);
    return result;
}

void FormModifyDialog::UpdateRecordControls()
{
    // The navigation helper gets the same search that MoveToRecord uses, so buttons and moves
    // agree on which observations are selected.
    const RecordControls controls = GetRecordControls(
        record, entry, GetProgramValues().dataLockMode, [this](int start, int step) { return FindSelected(start, step); });
    EnableItem(21, controls.first);
    EnableItem(22, controls.previous);
    EnableItem(23, controls.next);
    EnableItem(24, controls.last);
    EnableItem(25, controls.remove);
    EnableItem(17, controls.office);
    // Setting the text raises EN_CHANGE before SetItemText returns, so the flag has to be up
    // around the call.
    refreshing = true;
    SetItemText(20, controls.number);
    refreshing = false;
    // SetRecord ends up here, so a jump that succeeds also stops the timer that started it.
    StopNumberTimer();
}

void FormModifyDialog::StopNumberTimer()
{
    if (numberTimer && Window::GetHandle())
        (void)platform::KillTimer(Window::GetHandle(), ModifyNumberTimer);
    numberTimer = false;
}

void FormModifyDialog::MoveToRecord(int code, const String& keyQuestion, const platform::Rect& at)
{
    if (!LeaveQuestion(true, true) || !CanLeaveRecord())
        return;
    const Survey* survey = GetSurvey();
    const int count = survey != nullptr ? survey->GetRecordCount() : 0;
    int start = -1;
    int step = 1;
    // From observation 5, code 1 searches back from 4 and code 2 forward from 6; observations
    // outside the selection are passed over in that direction.
    switch (code)
    {
    case 0: start = 0; break;
    case 1: start = record - 1, step = -1; break;
    case 2: start = record + 1; break;
    case 3: start = count - 1, step = -1; break;
    case 4:
        // The first observation of a new profile on the key question.
        if (ChooseProfile(keyQuestion, at))
        {
            start = 0;
            break;
        }
        // With no new profile chosen the form stays on its observation, which is saved if it was
        // modified.
        [[fallthrough]];
    default:
        // The observation's changes are settled.
        (void)SetRecord(record, true);
        return;
    }
    ScopedBusyCursor wait;
    // When the search finds nothing, the form stays where it is and its changes remain unsaved.
    const int found = FindSelected(start, step);
    if (found >= 0)
        (void)SetRecord(found, true);
}

InputObject* FormModifyDialog::ObjectAfterLast(InputObject* question, int direction)
{
    ScopedBusyCursor wait;
    const bool back = direction < 0;
    // Looked up before moving, so that Tab at the end of the last selected observation stays on
    // the question without running its checks.
    if (direction == 0 || FindSelected(back ? record - 1 : record + 1, back ? -1 : 1) < 0)
        return question;
    const int before = record;
    MoveToRecord(back ? 1 : 2, String(), {});
    // An unchanged observation means that the move was refused by a check or a failed save.
    if (record == before)
        return question;
    const int size = static_cast<int>(GetQuestions().size());
    // Going forward, entry resumes at the first visible question of the new observation; going
    // back, at the last one.
    InputObject* found = back ? FindVisibleQuestion(size - 1, -1) : FindVisibleQuestion(0, 1);
    return found != nullptr ? found : question;
}

// The current observation may no longer be selected, so the search begins again at 0. If none is
// selected, SetRecord gets -1 and the form has no current observation.
void FormModifyDialog::AfterSelectionChange()
{
    (void)SetRecord(FindSelected(0, 1), true);
}

void FormModifyDialog::DeleteRecord()
{
    Survey* survey = GetSurvey();
    if (record < 0 || survey == nullptr || !survey->IsValidRecord(record))
        return;
    String question = Literal("Supprimer cette observation ?");
    (void)TranslateText(question);
    // Cancel is the default button, so a stray Enter deletes nothing.
    if (platform::MessageBox(Window::GetHandle(), question.GetText(), "",
                             platform::MB_OKCANCEL | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2) !=
        platform::IDOK)
        return;
    ScopedBusyCursor wait;
    (void)LeaveQuestion(false, false);
    // Kept because record is reset before the neighbouring observation is looked for.
    const int removed = record;
    survey->DeleteRecord(removed);
    // No observation is current while the study saves and the sheet recalculates, so there is no
    // snapshot that could be compared or written back over another observation.
    snapshot = String();
    record = -1;
    if (Study* study = GetSheet().GetStudy())
    {
        (void)study->SaveAndRefresh();
        study->SetCurrentProfile(study->currentProfile);
    }
    (void)GetSheet().Recalculate(true);
    (void)SetRecord(FindRecordAfterDeletion(removed, [this](int start, int step) { return FindSelected(start, step); }),
                    false);
}

void FormModifyDialog::JumpToTypedRecord()
{
    if (!LeaveQuestion(true, true) || !CanLeaveRecord())
    {
        // Otherwise the timer would come back every two seconds and show the same refusal again.
        StopNumberTimer();
        return;
    }
    const String text = GetItemText(20);
    // Clearing the number field leaves the form without a current observation, after saving the
    // one being left.
    if (text.IsEmpty())
    {
        (void)SetRecord(-1, true);
        return;
    }
    ScopedBusyCursor wait;
    const Survey* survey = GetSurvey();
    const int found = FindTypedRecord(text, survey != nullptr ? survey->GetRecordCount() : 0,
                                      [this](int start, int step) { return FindSelected(start, step); });
    // Nothing found: the timer keeps running until the controls are next refreshed.
    if (found >= 0)
        (void)SetRecord(found, true);
}

bool FormModifyDialog::OnTimer(platform::UINT_PTR id)
{
    if (id != ModifyNumberTimer)
        return false;
    JumpToTypedRecord();
    return true;
}

bool FormModifyDialog::PreTranslateMessage(platform::MSG& msg)
{
    // Enter in the number field is an immediate tick.
    if (msg.message == platform::WM_KEYDOWN && msg.wParam == platform::VK_RETURN &&
        msg.hwnd == GetItem(20).GetHandle())
    {
        // The key is reported as handled, so it does not go on to the dialog's own treatment of
        // Enter.
        JumpToTypedRecord();
        return true;
    }
    return FormDialog::PreTranslateMessage(msg);
}

void FormModifyDialog::Finish()
{
    if (!LeaveQuestion(true, true) || !CanLeaveRecord())
        return;
    // Passing the same observation again saves it if modified; when the save fails, the dialog
    // stays open with the answers.
    if (SetRecord(record, true))
        EndDialog(platform::IDOK);
}

void FormModifyDialog::PrintQuestionnaires(bool copy)
{
    if (!LeaveQuestion(true, true))
        return;
    // The dialog and the printing work on the sheet itself, so its profile is kept and put back
    // whether the user prints or cancels.
    const Profile own = GetSheet().profile;
    FormPrintDialog choice(GetSheet(), record, GetCurrentPage());
    if (choice.DoModal(Window::GetHandle()) == platform::IDOK)
    {
        // The sheet prints as it was taken over; its question objects are
        // read again, so the question list is built again on them.
        ReadSheetBack();
        // Must stay between ReadSheetBack and TakeSheetOver, since the sheet is in its own state
        // only between those two calls.
        PrintChosen(choice.GetObservationRanges(), choice.GetPageRanges(), copy);
        TakeSheetOver();
    }
    GetSheet().profile = own;
}

void FormModifyDialog::PrintChosen(const PrintRanges& observations, const PrintRanges& pages, bool copy)
{
    if (copy)
    {
        (void)CopyFormToOffice(GetSheet(), observations, pages);
        return;
    }
    // The ranges become flat pairs of bounds: {1, 3} and {7, 7} give 1, 3, 7, 7. The numbers in
    // between are not filled in.
    std::vector<int> records;
    std::vector<int> pageList;
    for (const auto& [first, last] : observations)
        records.insert(records.end(), {first, last});
    for (const auto& [first, last] : pages)
        pageList.insert(pageList.end(), {first, last});
    // A sheet without a view prints nothing.
    if (View* view = FindSheetView(&GetSheet()))
        view->PrintForms(GetSheet(), records, pageList);
}

// Edits the one observation it is given: the number is shown as plain text, and this form adds no
// moves of its own to others.
FormRecordDialog::FormRecordDialog(Sheet& shown, int observation) : FormDialog(shown, true, 32819), given(observation)
{
    MapCommand(4, [this] { PrintRecord(); });
}

bool FormRecordDialog::OnInitDialog()
{
    const bool result = FormDialog::OnInitDialog();
    SetItemFont(19, GetBoldFont());
    (void)SetRecord(given, false);
    return result;
}

void FormRecordDialog::UpdateRecordControls() { SetItemText(19, RecordNumberText(record)); }

void FormRecordDialog::Finish()
{
    if (!LeaveQuestion(true, true) || !CanLeaveRecord())
        return;
    // Closes only when the save succeeded; otherwise the answers remain on screen.
    if (SetRecord(record, true))
        EndDialog(platform::IDOK);
}

// The observation number typed in control 20 is drawn in blue, as the band's statics are.
platform::LRESULT FormModifyDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // A Windows colour value holds blue in its highest byte, so 0xFF0000 is blue and not red.
    if (message == platform::WM_CTLCOLOREDIT)
        return platform::ColourStaticsText(wParam, lParam, {20}, 0xFF0000);
    return FormDialog::WindowProc(message, wParam, lParam);
}
