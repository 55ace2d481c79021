/*
 * Runs the entry of new observations through a form, one after another in the same dialog.
 * NewObservationEntry owns the life of the observation in the survey, while this class decides
 * when it starts, is saved, is discarded or is followed by another. The field record mirrors the
 * current observation, and -1 means there is none. StartRecord opens each round; OnOK, Finish,
 * OnCancel and the idle timer close it, by way of SaveRecord or DiscardRecord. An interview goes
 * straight on to the next observation where the ordinary mode may close the dialog.
 */
#include "forms/dialogs/FormAppendDialog.h"

#include "core/text/NumberText.h"
#include "forms/hooks/HookRecord.h"
#include "forms/question/InputObject.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "shell/app/ProgramValues.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr platform::UINT_PTR AppendIdleTimer = 1;
// Save and go on (control 20) and its icon.
constexpr int SaveAndGoOn = 20;
constexpr unsigned SaveAndGoOnIcon = 33121;

int AskAppendQuestion(platform::HWND owner, const char* question, unsigned buttons)
{
    String text = Literal(question);
    (void)TranslateText(text);
    return platform::MessageBox(owner, text.GetText(), "", buttons | platform::MB_ICONQUESTION);
}

} // namespace

FormAppendDialog::FormAppendDialog(Sheet& shown) : FormDialog(shown, true, 32814)
{
    ProgramValues& values = GetProgramValues();
    interview = values.interviewMode;
    const String name = interview ? String("Brevlo.dll") : shown.inputLibrary;
    if (!name.IsEmpty() && !hooks.Load(name))
    {
        // Without its library the telephone interview cannot merge: the mode ends for the run.
        values.interviewMode = false;
        interview = false;
    }
    MapCommand(SaveAndGoOn, [this] { Finish(); });
}

FormAppendDialog::~FormAppendDialog() = default;

bool FormAppendDialog::IsMerged() const { return entries && entries->IsMerged(); }

bool FormAppendDialog::OnInitDialog()
{
    const bool result = FormDialog::OnInitDialog();
    PlaceBand();
    AttachIconButton(SaveAndGoOn, SaveAndGoOnIcon);
    SetItemFont(19, GetBoldFont());
    // Without a survey entries stays null, which is why the other methods test it. The entry keeps
    // a pointer to hooks, which is declared before entries in the class and is therefore destroyed
    // after it.
    if (Survey* survey = GetSurvey())
        entries = std::make_unique<NewObservationEntry>(*survey, hooks.IsLoaded() ? &hooks : nullptr,
                                                        GetDatabasePath(), GetSheet().inputLibraryOptions, interview);
    // Set before StartRecord, so that the first observation already has it. The callback holds the
    // study by plain pointer.
    if (entries)
        if (Study* study = GetSheet().GetStudy())
            entries->SetAutomaticValues([study](int o) { study->UpdateSystemVariables(o, 0, 0.0, nullptr); });
    StartRecord();
    return result;
}

void FormAppendDialog::PlaceBand()
{
    const platform::Size growth = GetGrowth();
    if (GetItem(20).GetHandle())
    {
        platform::Rect rect = GetItemRect(20);
        rect.Offset(growth.cx, toolbar * growth.cy);
        MoveItem(20, rect);
    }
    // Outside the interview, after-saving mode 1 keeps the OK button, so the layout below does not
    // apply. Button 20 has already followed the window's growth by then.
    if (!interview && GetSheet().afterSaving == 1)
        return;
    ShowItem(1, false);
    platform::Rect gap{0, 0, 8, 0};
    (void)platform::MapDialogRect(Window::GetHandle(), &gap);
    // The buttons close up over the hidden OK; save-and-go-on once more in
    // the telephone interview, which hides the print button too.
    std::vector<int> shifted{2, 4, 20};
    // The second entry makes the loop read the rectangle of button 20 again after its first move,
    // so the two shifts add up. With a button 75 pixels wide and a gap of 12, it moves by 87 and
    // then to 174 in all.
    if (interview)
        shifted.push_back(20);
    for (const int id : shifted)
    {
        if (!GetItem(id).GetHandle())
            continue;
        platform::Rect rect = GetItemRect(id);
        rect.Offset(rect.Width() + gap.right, 0);
        MoveItem(id, rect);
    }
    if (interview)
        ShowItem(4, false);
}

void FormAppendDialog::StartRecord()
{
    if (!entries)
        return;
    GetSheet().DeselectAll();
    // A refusal at the start, for instance by the hook, ends the dialog; record is cleared first
    // so that nothing later works on an observation that was not begun.
    if (entries->Start() == NewObservationEntry::Outcome::Cancelled)
    {
        record = -1;
        EndDialog(platform::IDCANCEL);
        return;
    }
    record = entries->GetCurrent();
    (void)SetRecord(record, false);
    ShowPage(0, false, true);
    // The focus is set only if the question found lies on page 0, the page just shown. The timer
    // is restarted separately below, because without such a question FocusObject does not run.
    if (InputObject* first = FindVisibleQuestion(0, 1); first != nullptr && first->pageIndex == 0)
        FocusObject(first, false, false);
    RestartIdleTimer();
}

bool FormAppendDialog::IsRecordEmpty()
{
    if (record < 0)
        return true;
    // A form without questions counts as empty too, since all_of is true for an empty range.
    return std::all_of(GetQuestions().begin(), GetQuestions().end(),
                       [this](InputObject* question) { return question->IsUnanswered(record); });
}

void FormAppendDialog::DiscardRecord()
{
    if (entries)
        entries->Discard();
    GetSheet().DeselectAll();
    record = -1;
    snapshot = String();
}

// Callers must return at once on false: the dialog has ended and record is -1.
bool FormAppendDialog::CallHook(HookLibrary::EntryPoint which)
{
    if (!entries || entries->CallHook(which) == NewObservationEntry::Outcome::Go)
        return true;
    // The entry discarded the observation (or put a merged one back).
    record = -1;
    snapshot = String();
    StopIdleTimer();
    EndDialog(platform::IDCANCEL);
    return false;
}

void FormAppendDialog::OnOK()
{
    if (!LeaveQuestion(true, true))
        return;
    // An untouched observation leaves without CheckRecord, so its checks cannot keep the user in
    // the dialog. The interview skips this shortcut, because there SaveRecord has to go on to the
    // next observation.
    if (!interview && IsRecordUntouched())
    {
        DiscardRecord();
        StopIdleTimer();
        EndDialog(platform::IDOK);
        return;
    }
    if (CheckRecord())
        SaveRecord(0);
}

void FormAppendDialog::Finish()
{
    // Unlike OnOK, which passes 0 to close, this follows the sheet's own after-saving mode. An
    // untouched observation skips the checks here as well, and SaveRecord discards it.
    if (LeaveQuestion(true, true) && ((!interview && IsRecordUntouched()) || CheckRecord()))
        SaveRecord(GetSheet().afterSaving);
}

bool FormAppendDialog::IsRecordUntouched()
{
    // What the entry's start filled in is no answer of the user's; in the
    // telephone interview a merged observation counts as answered.
    return IsRecordEmpty() || (!interview && !IsRecordModified());
}

void FormAppendDialog::SaveRecord(int afterSaving)
{
    bool keep = true;
    // An untouched observation has nothing to save and nothing to ask.
    const bool untouched = IsRecordUntouched();
    if (!interview && GetSheet().confirmChanges && !untouched)
    {
        const int answer = AskAppendQuestion(
            Window::GetHandle(),
            "Enregistrer la saisie en cours ?\n\nOui : crée l'observation et termine la saisie.\nNon : termine la  "
            "saisie sans créer d'observation.\nAnnuler : reste dans le questionnaire en cours de saisie.",
            platform::MB_YESNOCANCEL);
        if (answer == platform::IDCANCEL)
            return;
        keep = answer == platform::IDYES;
    }
    if (!keep || untouched)
        DiscardRecord();
    else
    {
        // Answers to hidden questions are cleared before the AfterEntry hook runs, so the hook
        // sees the observation without them. The refresh then comes between the hook and the
        // saving. A merged observation is passed to SaveToStudy as not new.
        GetSheet().ClearHiddenQuestions(record);
        if (!CallHook(HookLibrary::AfterEntry))
            return;
        RefreshRecord();
        if (!SaveToStudy(!IsMerged()))
            return; // the answers stay on screen
        entries->Saved();
        snapshot = String();
    }
    // The interview ignores afterSaving and starts the next observation whether this one was saved
    // or discarded.
    if (interview)
    {
        StartRecord();
        return;
    }
    const bool again =
        afterSaving == 1 ||
        (afterSaving == 2 && AskAppendQuestion(Window::GetHandle(), "Voulez-vous saisir un autre questionnaire ?",
                                               platform::MB_YESNO) == platform::IDYES);
    if (!again)
    {
        record = -1;
        StopIdleTimer();
        EndDialog(platform::IDOK);
        return;
    }
    StartRecord();
}

void FormAppendDialog::OnCancel()
{
    // The timer stops before anything is asked: a message box goes on dispatching timer messages,
    // and one arriving then would enter OnCancel a second time. Declining the cancellation starts
    // the countdown afresh.
    StopIdleTimer();
    (void)LeaveQuestion(false, false);
    if (record >= 0 && !IsRecordEmpty() && GetSheet().confirmChanges &&
        AskAppendQuestion(Window::GetHandle(), "Annuler le questionnaire en cours de saisie ?", platform::MB_YESNO) !=
            platform::IDYES)
    {
        RestartIdleTimer();
        return;
    }
    (void)LeaveQuestion(false, false);
    if (record >= 0 && !CallHook(HookLibrary::CancelEntry))
        return;
    if (interview)
    {
        DiscardRecord();
        StartRecord();
        return;
    }
    // Here Cancel resets the form instead of closing it: the same observation stays current, goes
    // back to its starting state and is shown from page 0.
    if (GetSheet().afterSaving == 1 && toolbar != 2 && record >= 0)
    {
        RestoreRecord();
        if (entries)
            entries->RestoreSnapshot();
        ShowPage(0, false, true);
        RestartIdleTimer();
        return;
    }
    DiscardRecord();
    EndDialog(platform::IDCANCEL);
}

bool FormAppendDialog::OnTimer(platform::UINT_PTR id)
{
    if (id != AppendIdleTimer)
        return false;
    OnCancel();
    return true;
}

void FormAppendDialog::RestartIdleTimer()
{
    StopIdleTimer();
    const int delay = GetSheet().autoCancelSeconds;
    // A dialog that has already ended gets no new timer, which matters because EndDialog may have
    // been called earlier in the same chain of calls.
    if (delay <= 0 || !Window::GetHandle() || platform::IsDialogEnded(Window::GetHandle()))
        return;
    // The delay is in seconds and SetTimer wants milliseconds, so 90 becomes 90000. idleTimer
    // stays false if Windows refuses the timer.
    idleTimer = platform::SetTimer(Window::GetHandle(), AppendIdleTimer, static_cast<platform::UINT>(delay) * 1000u,
                                   nullptr) != 0;
}

void FormAppendDialog::StopIdleTimer()
{
    if (idleTimer && Window::GetHandle())
        (void)platform::KillTimer(Window::GetHandle(), AppendIdleTimer);
    idleTimer = false;
}

void FormAppendDialog::FocusObject(InputObject* question, bool button, bool below)
{
    FormDialog::FocusObject(question, button, below);
    // Moving to a question counts as activity and restarts the full delay.
    RestartIdleTimer();
}

void FormAppendDialog::UpdateNavigation()
{
    FormDialog::UpdateNavigation();
    // Hidden after the base class has run, so that its own update cannot bring the button back.
    if (GetSheet().noGoingBack)
        ShowItem(6, false);
}

void FormAppendDialog::UpdateRecordControls() { SetItemText(19, RecordNumberText(record)); }

InputObject* FormAppendDialog::ObjectAfterLast(InputObject* question, int direction)
{
    // Going back from the first question stays on it. Going forward past the last one finishes the
    // observation, and null is returned because the dialog may by then have closed or moved on to
    // another record.
    if (direction < 0)
        return question;
    if (direction > 0)
        Finish();
    return nullptr;
}

void FormAppendDialog::ApplyHookRecord(HookRecord& hook, bool cancel, std::vector<int>* changed)
{
    if (!cancel)
    {
        FormDialog::ApplyHookRecord(hook, false, changed);
        return;
    }
    // The cancellation comes from the hook itself, so the observation is dropped without calling
    // CancelEntry or asking the user.
    DiscardRecord();
    StopIdleTimer();
    EndDialog(platform::IDCANCEL);
}
