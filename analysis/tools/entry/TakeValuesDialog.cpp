// "IDD_130_REPRENDRE": the choices of the take-values command.
#include "analysis/tools/entry/TakeValues.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Words.h"
#include "analysis/tools/entry/FastEntrySession.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin::tools
{

namespace
{

using platform::HWND;

// The ids match the controls of the IDD_130_REPRENDRE template. PreviousRadio and KeyRadio must
// stay the two ends of one id range, because Init passes them as the bounds of CheckRadioButton.
enum TakeControl : int
{
    PreviousRadio = 3,
    KeyRadio = 4,
    KeyCombo = 5,
    KeyEdit = 6,
    QuestionsList = 7,
    NoneButton = 8,
    ReplaceCheck = 9,
    DirectlyCheck = 10,
    MessageLine = 11,
    CountLine = 12,
    AllButton = 13,
};

// What the dialog procedure needs from its caller. The object lives on RunTakeValuesDialog's
// stack, which is long enough because the dialog is modal.
struct TakeDialog
{
    SurveyDocument* doc = nullptr;
};

// Brings the controls in line with the radios and the list. It also hides the message line, so a
// refusal shown by Refuse disappears as soon as the user changes something.
void UpdateControls(HWND dialog)
{
    const bool key = IsDlgItemChecked(dialog, KeyRadio) != 0;
    (void)EnableDlgItemIf(dialog, KeyCombo, key);
    (void)EnableDlgItemIf(dialog, KeyEdit, key);
    (void)HideDlgItem(dialog, MessageLine);
    SetDlgItemString(dialog, CountLine, SelectionCountText(GetListSelectedCount(dialog, QuestionsList)));
}

// Fills the controls from the remembered choices, so the dialog reopens as it was last confirmed,
// and selects the rows whose questions already carry the selected flag.
void Init(HWND dialog, SurveyDocument& doc)
{
    const TakeValuesChoices& c = TheTakeValuesChoices();
    platform::CheckRadioButton(dialog, PreviousRadio, KeyRadio, c.sourceMode == 1 ? KeyRadio : PreviousRadio);
    (void)CheckDlgItem(dialog, ReplaceCheck, c.replaceExisting ? 1 : 0);
    // Combo and list are filled in question order, and Confirm reads a row number straight back as
    // a question number, so both must keep this order. A remembered key question beyond the end of
    // this questionnaire falls back to question 0.
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        AddComboString(dialog, KeyCombo, GetQuestionListLabel(doc, q));
        (void)AddListString(dialog, QuestionsList, GetQuestionListLabel(doc, q));
        (void)SelectListItems(dialog, QuestionsList, q, doc.runtime[static_cast<std::size_t>(q)].selected != 0);
    }
    (void)SetComboSelection(dialog, KeyCombo, c.keyQuestion < doc.QuestionCount() ? c.keyQuestion : 0);
    SetDlgItemString(dialog, KeyEdit, c.keyValue);
    // Must follow the radio and list settings, since it reads both to enable the key controls and
    // to count the selected rows.
    UpdateControls(dialog);
    (void)FocusDlgItem(dialog, KeyEdit);
    SelectEditText(dialog, KeyEdit, 0, -1);
}

void Refuse(HWND dialog, const char* text)
{
    SetDlgItemString(dialog, MessageLine, FrenchText(text));
    (void)ShowDlgItem(dialog, MessageLine);
}

// Moves the controls into the shared choices and the questions' selected flags, where
// ApplyTakeValues finds them. False keeps the dialog open with a message.
bool Confirm(HWND dialog, SurveyDocument& doc)
{
    TakeValuesChoices& c = TheTakeValuesChoices();
    c.useDirectly = IsDlgItemChecked(dialog, DirectlyCheck) != 0;
    int selected = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const bool on = IsListItemSelected(dialog, QuestionsList, q) != 0;
        // The flags belong to the document, not to the dialog, so the selection made here is the
        // one Init shows next time.
        doc.runtime[static_cast<std::size_t>(q)].selected = on ? 1 : 0;
        selected += on ? 1 : 0;
    }
    if (selected == 0)
    {
        Refuse(dialog, "Sélectionner les questions à reprendre.");
        return false;
    }
    if (IsDlgItemChecked(dialog, KeyRadio))
    {
        std::string value;
        (void)GetDlgItemString(dialog, KeyEdit, &value, 40);
        // A key without any word character, such as an empty or blank text, is refused here,
        // before the key settings are touched.
        if (!HasWordChar(value.c_str()))
        {
            Refuse(dialog, "Indiquer la valeur à reprendre.");
            return false;
        }
        c.sourceMode = 1;
        // A combo without a selection reports a negative index, which becomes question 0. In the
        // other mode the key question and value are left alone, so they come back when the dialog
        // is next opened.
        c.keyQuestion = std::max(0, GetComboSelection(dialog, KeyCombo));
        c.keyValue = value;
    }
    else
        c.sourceMode = 0;
    c.replaceExisting = IsDlgItemChecked(dialog, ReplaceCheck) != 0;
    return true;
}

platform::INT_PTR TakeValuesDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before Init runs, because filling the controls can send notifications back to
        // this procedure, and these need the pointer.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        Init(dialog, *reinterpret_cast<TakeDialog*>(lParam)->doc);
        // Returning 0 tells Windows to leave the focus where Init put it, on the key edit, instead
        // of moving it to the first control.
        return 0;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {MessageLine}, GetPaletteColor(-2));
    // Null until WM_INITDIALOG has stored the state. Messages that come earlier get 0 and so the
    // default handling.
    auto* s = reinterpret_cast<TakeDialog*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    switch (id)
    {
    // Both buttons share one call: the comparison gives true for select all and false for select
    // none. A selection changed by code sends no notice, so the count line has to be refreshed
    // here.
    case NoneButton:
    case AllButton:
        (void)SelectListItems(dialog, QuestionsList, -1, id == AllButton);
        UpdateControls(dialog);
        break;
    case PreviousRadio:
    case KeyRadio:
    case QuestionsList:
        UpdateControls(dialog);
        break;
    case KeyEdit:
        // Other notices of the edit, such as gaining or losing the focus, must not count as a
        // change, or they would hide the refusal message.
        if (platform::HIWORD(wParam) == platform::EN_CHANGE)
            UpdateControls(dialog);
        break;
    case platform::IDOK:
        if (Confirm(dialog, *s->doc))
            platform::EndDialog(dialog, platform::IDOK);
        break;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    default: break;
    }
    return 1;
}

} // namespace

// Runs the dialog, then applies the choices once it is closed. The result tells whether the user
// confirmed, not whether an observation matched the key.
int RunTakeValuesDialog(SurveyDocument& doc, FastEntrySession& session)
{
    TakeDialog state;
    state.doc = &doc;
    // The type filters are saved and restored around the dialog whatever its outcome, and they are
    // back in place before ApplyTakeValues runs.
    SaveQuestionTypeFilters();
    const bool ok = RunModalDialog("IDD_130_REPRENDRE", TakeValuesDialogProc, reinterpret_cast<platform::LPARAM>(&state)) ==
                    platform::IDOK;
    RestoreQuestionTypeFilters();
    TheTakeValuesChoices().confirmed = ok;
    if (!ok)
        return 0;
    (void)ApplyTakeValues(doc, session);
    return 1;
}

} // namespace quorin::tools
