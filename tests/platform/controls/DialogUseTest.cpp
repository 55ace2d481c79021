/*
 * Runs the dialog manager against real edit, radio, check box and push button controls built from
 * in-memory templates. One test opens a modal dialog and fills it from queued keys, and its dialog
 * procedure copies the result into file-level variables before closing, because the controls are
 * gone afterwards. The other keeps a modeless dialog open and moves the focus and the default id
 * by hand, reading button styles after each move. A recording procedure notes the last command id
 * it receives.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "platform/controls/Button.h"
#include "platform/controls/edit/Edit.h"
#include "platform/controls/Static.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

constexpr int IdName = 101, IdOne = 102, IdTwo = 103, IdThree = 104, IdAgree = 105;

std::string typedName;
UINT agreed = 0;
int choice = 0;

INT_PTR Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // Returning nonzero lets the dialog manager choose the first focus. That is the edit field,
    // since the label before it has no WS_TABSTOP, so the queued typing lands there.
    if (message == WM_INITDIALOG)
        return 1;
    // OK and Cancel take the same path, so the fields are recorded either way and only the
    // dialog's result tells them apart.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
    {
        char text[64];
        GetDlgItemText(dialog, IdName, text, sizeof text);
        typedName = text;
        agreed = IsDlgButtonChecked(dialog, IdAgree);
        // With none checked, choice keeps its former value. The radio buttons are automatic and
        // form one group, so at most one of the three is expected to match.
        for (int id : {IdOne, IdTwo, IdThree})
            if (IsDlgButtonChecked(dialog, id))
                choice = id;
        EndDialog(dialog, LOWORD(wParam));
        return 1;
    }
    return 0;
}

// The dialog manager drives the real controls: tab order, arrows in a radio
// group, Space on a check box, Enter on the default button.
TEST(DialogUse, KeyboardFillsADialogOfStandardControls)
{
    HWND parent = MakeParent();
    // WS_GROUP starts a group that runs until the next item with that style. "Un" opens the radio
    // group and "D'accord" ends it, so the arrows stay among the three radio buttons. Only "Un"
    // has WS_TABSTOP, which makes the group a single stop for Tab.
    const DialogItemTemplate items[] = {
        {StaticClassName, "&Nom :", IDC_STATIC, SS_LEFT | WS_VISIBLE, 0, 7, 9, 40, 8},
        {EditClassName, "", IdName, WS_VISIBLE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0, 50, 7, 100, 12},
        {ButtonClassName, "Un", IdOne, WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 7, 25, 60, 10},
        {ButtonClassName, "Deux", IdTwo, WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 7, 37, 60, 10},
        {ButtonClassName, "Trois", IdThree, WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 7, 49, 60, 10},
        {ButtonClassName, "D'accord", IdAgree, WS_VISIBLE | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 0, 7, 63, 80, 10},
        {ButtonClassName, "OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 50, 80, 50, 14},
        {ButtonClassName, "Annuler", IDCANCEL, WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 0, 105, 80, 50, 14},
    };
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    dialog.cx = 160;
    dialog.cy = 100;
    dialog.caption = "Saisie";
    dialog.items = items;
    dialog.itemCount = static_cast<int>(std::size(items));
    auto& display = static_cast<HeadlessDisplay&>(GetDisplay());
    // The input is queued first because DialogBoxIndirectParam returns only once the dialog has
    // ended. Without the final Enter nothing would end it.
    display.QueueText("Ana");
    display.QueueKey(VK_TAB);    // to the checked-or-first radio button
    display.QueueKey(VK_DOWN);   // moves and checks "Deux"
    display.QueueKey(VK_DOWN);   // "Trois"
    display.QueueKey(VK_TAB);    // the check box
    display.QueueKey(VK_SPACE);
    display.QueueKey(VK_RETURN);  // the default button
    INT_PTR result = DialogBoxIndirectParam(nullptr, &dialog, parent, Proc, 0);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(typedName, "Ana");
    EXPECT_EQ(choice, IdThree);
    EXPECT_EQ(agreed, BST_CHECKED);
}

constexpr int IdDrawn = 106;
int lastCommand = 0;

INT_PTR RecordingProc(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND)
        lastCommand = LOWORD(wParam);
    // Only WM_INITDIALOG counts as handled. WM_COMMAND is noted but still reported as unhandled.
    return message == WM_INITDIALOG ? 1 : 0;
}

// Only real push buttons take and lose the default look: an owner-drawn
// button keeps its type wherever the default goes, and as the default id it
// still answers Enter.
TEST(DialogUse, AnOwnerDrawnButtonKeepsItsTypeWhileTheDefaultMoves)
{
    HWND parent = MakeParent();
    const DialogItemTemplate items[] = {
        {EditClassName, "", IdName, WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0, 7, 7, 100, 12},
        {ButtonClassName, "", IdDrawn, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 0, 7, 25, 20, 20},
        {ButtonClassName, "OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 50, 80, 50, 14},
        {ButtonClassName, "Annuler", IDCANCEL, WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 0, 105, 80, 50, 14},
    };
    DialogTemplate tpl;
    tpl.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    tpl.cx = 160;
    tpl.cy = 100;
    tpl.items = items;
    tpl.itemCount = static_cast<int>(std::size(items));
    HWND dialog = CreateDialogIndirectParam(nullptr, &tpl, parent, RecordingProc, 0);
    ASSERT_NE(dialog, nullptr);
    // The button type sits in the low bits of the style, so the mask drops WS_VISIBLE, WS_TABSTOP
    // and the rest before comparing.
    auto type = [&](int id) { return static_cast<DWORD>(GetWindowLongPtr(GetDlgItem(dialog, id), GWL_STYLE)) & BS_TYPEMASK; };
    auto focus = [&](int id) { GotoDlgCtrl(dialog, GetDlgItem(dialog, id)); };
    struct Case
    {
        const char* step;
        int focusId;
        int defId; // 0: left as it is
        DWORD ok, cancel;
    };
    // The rows build on each other and must stay in order. A focused push button takes the default
    // look, and the look returns to the default id's button when the focus goes to the edit. In
    // row three that is OK. After row four sets the default id to the drawn button, going back to
    // the edit leaves both OK and Annuler plain.
    const Case cases[] = {
        {"focus on the drawn button", IdDrawn, 0, BS_PUSHBUTTON, BS_PUSHBUTTON},
        {"focus on Annuler", IDCANCEL, 0, BS_PUSHBUTTON, BS_DEFPUSHBUTTON},
        {"back to the edit", IdName, 0, BS_DEFPUSHBUTTON, BS_PUSHBUTTON},
        {"the drawn button made the default", IdName, IdDrawn, BS_PUSHBUTTON, BS_PUSHBUTTON},
        {"focus on Annuler again", IDCANCEL, 0, BS_PUSHBUTTON, BS_DEFPUSHBUTTON},
        {"back to the edit again", IdName, 0, BS_PUSHBUTTON, BS_PUSHBUTTON},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.step);
        // The id is set before the focus moves, so the styles checked below reflect both changes.
        if (c.defId)
            SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(c.defId), 0);
        focus(c.focusId);
        EXPECT_EQ(type(IdDrawn), static_cast<DWORD>(BS_OWNERDRAW));
        EXPECT_EQ(type(IDOK), c.ok);
        EXPECT_EQ(type(IDCANCEL), c.cancel);
    }
    // Enter is aimed at the edit, which isn't a button, so the dialog manager has to answer with
    // the default id left by the table above.
    MSG enter;
    enter.hwnd = GetDlgItem(dialog, IdName);
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    // Cleared so that a command recorded during the focus moves can't satisfy the check below.
    lastCommand = 0;
    EXPECT_TRUE(IsDialogMessage(dialog, &enter));
    EXPECT_EQ(lastCommand, IdDrawn);
    DestroyWindow(dialog);
}

} // namespace
