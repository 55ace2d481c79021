/*
 * Drives combo boxes of the three styles through window messages and simulated keys and clicks,
 * then checks selection, text, geometry and the notices sent to the parent. Input is queued, so a
 * test calls Pump before it looks at the result. Notices and drawn items gather in lists shared
 * with the control test support, which a test clears before the part it wants to judge. The last
 * test runs a modal dialog instead, with its whole key sequence queued before the dialog opens.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/controls/ControlTestSupport.h"
#include "platform/controls/Button.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

constexpr int Id = 40;

// Makes a focused combo box in a new parent. The notices are cleared last, after the pump, so that
// those caused by filling and focusing do not show up in the codes a test compares.
HWND MakeCombo(DWORD style, const std::vector<const char*>& items)
{
    HWND parent = MakeParent();
    HWND c = MakeControl(ComboBoxClassName, "", style | WS_VSCROLL | WS_TABSTOP, Id, {10, 10, 210, 160}, parent);
    for (const char* item : items)
        SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SetFocus(c);
    Pump();
    Notices().clear();
    return c;
}

// Unsorted on purpose of the indexes the tests rely on: Lyon 0, Lille 1, Paris 2, Nantes 3, lens
// 4. The lower-case "lens" also shows that searches ignore case.
const std::vector<const char*> Towns = {"Lyon", "Lille", "Paris", "Nantes", "lens"};

TEST(ComboBox, FindsExactlyAndByPrefix)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST, Towns);
    struct Case
    {
        UINT message;
        int start;
        const char* key;
        int expected;
    };
    // The search begins after the start index and wraps round. "l" from 1 passes Paris and Nantes
    // and finds lens at 4; from 4 it goes back to Lyon at 0. The exact search ignores case too but
    // refuses the mere prefix "Par".
    const Case cases[] = {
        {CB_FINDSTRING, -1, "li", 1},   {CB_FINDSTRING, 1, "l", 4},       {CB_FINDSTRING, 4, "l", 0},
        {CB_FINDSTRINGEXACT, -1, "PARIS", 2}, {CB_FINDSTRINGEXACT, -1, "Par", CB_ERR}, {CB_FINDSTRING, -1, "x", CB_ERR},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::string(k.key) + " from " + std::to_string(k.start));
        EXPECT_EQ(SendMessage(c, k.message, static_cast<WPARAM>(k.start), reinterpret_cast<LPARAM>(k.key)), k.expected);
    }
    EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("na")), 3);
    EXPECT_EQ(TextOf(c), "Nantes");
    EXPECT_TRUE(Notices().empty());  // a program's change does not notify
}

TEST(ComboBox, DropDownListChoosesWithKeysAndTheListPopup)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST, Towns);
    // The data is tied to Paris, so reading 75 back through the current selection shows that the
    // typed "p" chose that very item.
    SendMessage(c, CB_SETITEMDATA, 2, 75);
    // With nothing selected, the first Down lands on item 0. Both this key and the typed letter
    // change the selection while the list is closed, which gives two CBN_SELCHANGE and no other
    // code.
    HeadlessDisplay::PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    HeadlessDisplay::TypeText("p");
    Pump();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, SendMessage(c, CB_GETCURSEL, 0, 0), 0), 75);
    EXPECT_EQ(CodesOf(Id), (std::vector<unsigned>{CBN_SELCHANGE, CBN_SELCHANGE}));
    Notices().clear();

    HeadlessDisplay::ClickWindow(c, Point{100, 8});
    Pump();
    ASSERT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    Rect list;
    SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    int itemHeight = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
    // Skips the list's one-pixel border and three whole rows, then half a row more, to hit the
    // middle of item 3. The dropped rectangle is in screen coordinates, as the injected mouse
    // needs.
    Point item{list.left + 10, list.top + 1 + itemHeight * 3 + itemHeight / 2};  // "Nantes"
    InjectMouse(WM_LBUTTONDOWN, item);
    InjectMouse(WM_LBUTTONUP, item);
    Pump();
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(TextOf(c), "Nantes");
    // The order is part of the contract: the selection changes before the choice is confirmed, and
    // the closing is told last.
    EXPECT_EQ(CodesOf(Id), (std::vector<unsigned>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(GetFocus(), c);
    // The popup list must not take the activation from the parent window, nor the focus from the
    // combo box.
    EXPECT_EQ(GetActiveWindow(), GetParent(c));
}

TEST(ComboBox, EscapeAndOutsideClicksCloseWithoutChoosing)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST, Towns);
    SendMessage(c, CB_SETCURSEL, 1, 0);
    HeadlessDisplay::PressKey(VK_F4);
    Pump();
    ASSERT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    // Down moves the choice in the open list from 1 to 2; Escape must bring it back to 1.
    HeadlessDisplay::PressKey(VK_DOWN);
    HeadlessDisplay::PressKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    const auto closed = CodesOf(Id);
    ASSERT_FALSE(closed.empty());
    EXPECT_EQ(closed.back(), CBN_CLOSEUP);
    auto codes = CodesOf(Id);
    // The cancel is told exactly once, however many steps the closing takes.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELENDCANCEL), 1);
    SendMessage(c, CB_SHOWDROPDOWN, 1, 0);
    HeadlessDisplay::Click(Point{600, 400});
    Pump();
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
}

TEST(ComboBox, DropDownEditsFreelyAndFollowsTheList)
{
    HWND c = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL, Towns);
    HWND edit = GetDlgItem(c, ComboEditId);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetFocus(), edit);
    HeadlessDisplay::TypeText("Vannes");
    Pump();
    EXPECT_EQ(TextOf(c), "Vannes");
    auto codes = CodesOf(Id);
    // Six letters typed give six notices of each kind. The list is not cleared afterwards, so the
    // same counts of 6 further down show that later changes added none.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITCHANGE), 6);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITUPDATE), 6);
    // "Vannes" is no item and nothing is selected, so Down starts at item 0 and its text replaces
    // what was typed.
    HeadlessDisplay::PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(TextOf(c), "Lyon");
    const auto codes2 = CodesOf(Id);
    ASSERT_FALSE(codes2.empty());
    EXPECT_EQ(codes2.back(), CBN_SELCHANGE);
    SetWindowText(c, "free text");
    EXPECT_EQ(TextOf(edit), "free text");
    // The program's own changes of the text (and the list's arrow key above)
    // are not the user's edits: no edit change for them.
    SendMessage(c, CB_SETCURSEL, 0, 0);
    codes = CodesOf(Id);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITCHANGE), 6);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITUPDATE), 6);
}

TEST(ComboBox, DropDownListRefusesTextThatIsNoItem)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST, Towns);
    // A drop-down list can show only its items. Text that matches none fails and leaves no
    // selection, while "paris" selects item 2 and the text reads back in the item's own case.
    EXPECT_EQ(SendMessage(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Brest")), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("paris")), 1);
    EXPECT_EQ(TextOf(c), "Paris");
    // Index 9 lies past the five items, and this style has no edit field whose selection could be
    // asked for.
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_GETEDITSEL, 0, 0), CB_ERR);
}

TEST(ComboBox, HeightsAndDroppedWidth)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, {});
    // An owner-drawn box without CBS_HASSTRINGS keeps the value itself as the item, so 5 is data
    // and not a pointer. That is why the box is made with no strings.
    SendMessage(c, CB_ADDSTRING, 0, 5);
    EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, 0, 0), MeasuredHeight);
    Rect r;
    GetWindowRect(c, &r);
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDWIDTH, 0, 0), r.Width());
    EXPECT_EQ(SendMessage(c, CB_SETDROPPEDWIDTH, 400, 0), 400);
    SendMessage(c, CB_SETCURSEL, 0, 0);
    // Cleared after the selection is set, so that the items checked below come from the painting
    // that UpdateWindow forces. ODS_COMBOBOXEDIT tells the field from a row of the list.
    DrawnItems().clear();
    UpdateWindow(c);
    ASSERT_FALSE(DrawnItems().empty());
    EXPECT_EQ(DrawnItems().back().type, ODT_COMBOBOX);
    EXPECT_EQ(DrawnItems().back().id, static_cast<UINT>(Id));
    EXPECT_TRUE(DrawnItems().back().state & ODS_COMBOBOXEDIT);
    // Index -1 means the field, whose height is set apart from that of the list rows.
    EXPECT_EQ(SendMessage(c, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 30), CB_OKAY);
    EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 30);
}

// A box made small and then moved into place at its dropped height (as a
// window builds its controls before laying them out): the box keeps one
// field's height, the rest is its list's, and the edit spans the field, so a
// click in it takes the typing and the list drops right under the field.
TEST(ComboBox, DropDownMovedIntoPlaceKeepsItsFieldAndTakesTheTyping)
{
    HWND parent = MakeParent();
    HWND c = MakeControl(ComboBoxClassName, "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, Id, {0, 0, 10, 10}, parent);
    for (const char* item : Towns)
        SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    HWND edit = GetDlgItem(c, ComboEditId);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(MoveWindow(c, 40, 20, 160, 200, true));
    Pump();
    Notices().clear();
    Rect box, field;
    GetWindowRect(c, &box);
    GetWindowRect(edit, &field);
    // The box is two pixels higher than the field's item height. The edit sits two pixels inside
    // the box, hence fieldHeight - 4, and also leaves the arrow's width free on the right.
    const int fieldHeight = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 2;
    EXPECT_EQ(box.Width(), 160);
    EXPECT_EQ(box.Height(), fieldHeight);
    EXPECT_EQ(field.left, box.left + 2);
    EXPECT_EQ(field.right, box.right - 2 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(field.Height(), fieldHeight - 4);

    HeadlessDisplay::ClickWindow(c, Point{30, fieldHeight / 2});
    Pump();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    HeadlessDisplay::TypeText("Brest");
    Pump();
    EXPECT_EQ(TextOf(c), "Brest");

    // The arrow drops the list under the field, as high as the rest of the height given.
    HeadlessDisplay::ClickWindow(c, Point{160 - 6, fieldHeight / 2});
    Pump();
    ASSERT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    Rect list;
    SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    EXPECT_EQ(list.top, box.bottom);
    const int itemHeight = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
    // The list gets the smaller of the room left and its five rows, plus two pixels of border.
    // With a field of 20 and rows of 16, that is min(180, 80) + 2 = 82.
    EXPECT_EQ(list.Height(), std::min(200 - fieldHeight, 5 * itemHeight) + 2);
    const Point item{list.left + 10, list.top + 1 + itemHeight * 2 + itemHeight / 2};  // "Paris"
    InjectMouse(WM_LBUTTONDOWN, item);
    InjectMouse(WM_LBUTTONUP, item);
    Pump();
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(TextOf(c), "Paris");
    EXPECT_EQ(GetFocus(), edit);

    // A move that keeps the field's height keeps the list's height too.
    ASSERT_TRUE(MoveWindow(c, 50, 30, 120, fieldHeight, true));
    Rect moved;
    SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&moved));
    EXPECT_EQ(moved.Height(), list.Height());
    GetWindowRect(edit, &field);
    GetWindowRect(c, &box);
    EXPECT_EQ(field.right, box.right - 2 - GetSystemMetrics(SM_CXVSCROLL));
}

// A simple box's list fills what the field leaves of the box, whatever its size.
TEST(ComboBox, SimpleBoxListFollowsTheBoxSize)
{
    HWND parent = MakeParent();
    HWND c = MakeControl(ComboBoxClassName, "", CBS_SIMPLE, Id, {0, 0, 10, 10}, parent);
    HWND edit = GetDlgItem(c, ComboEditId);
    HWND list = GetDlgItem(c, ComboListId);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(MoveWindow(c, 10, 10, 150, 120, true));
    const int fieldHeight = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 2;
    Rect box, field, items;
    GetWindowRect(c, &box);
    GetWindowRect(edit, &field);
    GetWindowRect(list, &items);
    EXPECT_EQ(box.Height(), 120);
    // No arrow in this style, so the edit loses only its two-pixel margin on either side.
    EXPECT_EQ(field.Width(), 150 - 4);
    EXPECT_EQ(items.top, box.top + fieldHeight);
    EXPECT_EQ(items.bottom, box.bottom);
    EXPECT_EQ(items.Width(), 150);
}

constexpr int DialogComboId = 41;
// Set by the dialog procedure and read once the dialog is gone. The start value -2 is neither an
// index nor CB_ERR (-1), so a procedure that never reached its end shows up.
int comboAtEnd = -2;

// Fills the box and selects item 0, the starting point for the keys. Returning 1 from
// WM_INITDIALOG leaves the focus to the dialog, which gives it to the first tab stop, the combo
// box.
INT_PTR ComboDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
    {
        for (const char* town : Towns)
            SendDlgItemMessage(dialog, DialogComboId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(town));
        SendDlgItemMessage(dialog, DialogComboId, CB_SETCURSEL, 0, 0);
        return 1;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
    {
        // Read before EndDialog, as the combo box no longer exists when the modal call returns.
        comboAtEnd = static_cast<int>(SendDlgItemMessage(dialog, DialogComboId, CB_GETCURSEL, 0, 0));
        EndDialog(dialog, LOWORD(wParam));
        return 1;
    }
    return 0;
}

// In a dialog, Return in the open list takes the item and Escape leaves it:
// either closes the list and the dialog stays; with the list closed, Return
// is the default button's and Escape cancels.
TEST(ComboBox, ReturnOrEscapeInTheOpenListClosesItAndTheDialogStays)
{
    struct Case
    {
        const char* name;
        DWORD style;
        UINT key;
        int shown; // the selection once the list is closed
        UINT end;  // the key that then ends the dialog
        INT_PTR result;
    };
    // Each run opens the list and moves from 0 to 1. Return keeps 1, Escape goes back to 0. The
    // last row ends with Return after an Escape, so the cancelled choice must also survive an OK.
    const Case cases[] = {
        {"Return in a drop-down list", CBS_DROPDOWNLIST, VK_RETURN, 1, VK_RETURN, IDOK},
        {"Escape in a drop-down list", CBS_DROPDOWNLIST, VK_ESCAPE, 0, VK_ESCAPE, IDCANCEL},
        {"Return in a drop-down", CBS_DROPDOWN, VK_RETURN, 1, VK_RETURN, IDOK},
        {"Escape in a drop-down", CBS_DROPDOWN, VK_ESCAPE, 0, VK_RETURN, IDOK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HWND parent = MakeParent();
        const DialogItemTemplate items[] = {
            {ComboBoxClassName, "", DialogComboId, WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | c.style, 0, 7, 7, 100, 80},
            {ButtonClassName, "OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 50, 80, 50, 14},
            {ButtonClassName, "Annuler", IDCANCEL, WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 0, 105, 80, 50, 14},
        };
        DialogTemplate tpl;
        tpl.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
        tpl.cx = 160;
        tpl.cy = 100;
        tpl.caption = "Villes";
        tpl.items = items;
        tpl.itemCount = static_cast<int>(std::size(items));
        bool stayed = false;
        bool closed = false;
        int shown = -2;
        auto& display = static_cast<HeadlessDisplay&>(GetDisplay());
        // Queued beforehand because the modal call below returns only when the dialog ends. The
        // step must stand between the key that closes the list and the one that ends the dialog,
        // to see the state in between.
        display.QueueKey(VK_F4);
        display.QueueKey(VK_DOWN);
        display.QueueKey(c.key);
        // Captures locals by reference, which is sound as they outlive the modal call that runs
        // it. If the dialog had ended with the list, the combo box would not be found and stayed
        // would be false.
        display.QueueStep([&] {
            HWND dialog = GetActiveWindow();
            HWND combo = GetDlgItem(dialog, DialogComboId);
            stayed = combo != nullptr;
            closed = combo != nullptr && SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) == 0;
            shown = combo != nullptr ? static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)) : -2;
        });
        display.QueueKey(c.end);
        comboAtEnd = -2;
        const INT_PTR result = DialogBoxIndirectParam(nullptr, &tpl, parent, ComboDialogProc, 0);
        EXPECT_TRUE(stayed) << "the dialog ended with the list";
        EXPECT_TRUE(closed);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(comboAtEnd, c.shown);
        DestroyWindow(parent);
    }
}

} // namespace
