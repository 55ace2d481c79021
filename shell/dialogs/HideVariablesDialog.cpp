/*
 * Shows one list item for each survey question and, on OK, writes the ticks back to the questions'
 * Cachee field. An item has two separate states: its tick, which is the value being edited, and
 * its selection, which only says what the tick commands act on. Items are matched to questions by
 * index alone, so the list must keep the survey's order from OnInitDialog to OnOK.
 */
#include "shell/dialogs/HideVariablesDialog.h"

#include "core/text/NumberText.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/TickListBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "shell/settings/Setup.h"
#include "survey/Survey.h"
#include "ui/texts/StringID.h"
#include "ui/window/ControlFunctions.h"

HideVariablesDialog::HideVariablesDialog(Survey& survey, const Setup& setup)
    : Dialog(platform::MAKEINTRESOURCE(32827)), survey(survey), setup(setup)
{
    (void)platform::RegisterTickListBoxClass();
    // Commands 4 and 5 change the selection and leave the ticks alone; 8 and 9 change the ticks of
    // the selected items.
    MapControl(3, platform::LBN_SELCHANGE, [this] { UpdateCount(); });
    MapCommand(4, [this] { SelectAll(false); });
    MapCommand(5, [this] { SelectAll(true); });
    MapCommand(8, [this] { TickSelected(true); });
    MapCommand(9, [this] { TickSelected(false); });
}

bool HideVariablesDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const bool numbered = setup.GetFlagSetting("Configuration", "NumérotationVariables");
    Strings names;
    for (int i = 0; i < survey.GetQuestionCount(); ++i)
        names.AddString(survey.GetQuestion(i)->GetName(numbered));
    const platform::HWND list = GetItem(3).GetHandle();
    FillListBox(list, names);
    // The tick is the reverse of the stored flag: Cachee 0 is ticked, and OnOK turns an unticked
    // item into 1.
    for (int i = 0; i < survey.GetQuestionCount(); ++i)
        platform::SetTickListCheck(list, i, survey.GetQuestion(i)->GetRecord().Cachee == 0);
    UpdateCount();
    return true;
}

void HideVariablesDialog::UpdateCount()
{
    // Counts selected items, not ticked ones. The message returns a negative value on error, which
    // hides the text just as 0 does.
    const int count = static_cast<int>(platform::SendMessage(GetItem(3).GetHandle(), platform::LB_GETSELCOUNT, 0, 0));
    SetItemText(6, IntegerText(count) + " " + StringID(34715));
    ShowItem(6, count > 0);
}

void HideVariablesDialog::SelectAll(bool select)
{
    (void)platform::SendMessage(GetItem(3).GetHandle(), platform::LB_SETSEL, select ? 1 : 0,
                                static_cast<platform::LPARAM>(-1));
    // LB_SETSEL sends no LBN_SELCHANGE, so the count has to be refreshed here.
    UpdateCount();
}

void HideVariablesDialog::TickSelected(bool tick)
{
    const platform::HWND list = GetItem(3).GetHandle();
    const int count = static_cast<int>(platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0));
    // LB_GETSEL gives a positive value for a selected item, 0 for an unselected one and -1 on
    // error, hence the test for more than 0.
    for (int i = 0; i < count; ++i)
        if (platform::SendMessage(list, platform::LB_GETSEL, static_cast<platform::WPARAM>(i), 0) > 0)
            platform::SetTickListCheck(list, i, tick);
    UpdateCount();
}

void HideVariablesDialog::OnOK()
{
    const platform::HWND list = GetItem(3).GetHandle();
    for (int i = 0; i < survey.GetQuestionCount(); ++i)
        survey.GetQuestion(i)->GetRecord().Cachee = platform::GetTickListCheck(list, i) ? 0 : 1;
    Dialog::OnOK();
}

platform::LRESULT HideVariablesDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // A zero result means that no brush was supplied, and the message then goes on to the base
    // class.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {6, 7}, 0xFF0000))
            return brush;
    return Dialog::WindowProc(message, wParam, lParam);
}
