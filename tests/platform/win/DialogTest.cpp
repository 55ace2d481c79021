/*
 * Runs dialogs on a headless display with simulated keys and clicks, and checks focus, commands,
 * end codes, activation and layout. All of them share one dialog procedure, which records what it
 * hears in globals that the tests read afterwards. Modeless dialogs are driven step by step
 * through a message loop in the test. Modal ones block their caller, so their input and checks are
 * queued before the call and carried out inside the dialog's own loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TestWinResources.h"
#include "TestWindows.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;

namespace {

constexpr int IDC_NAME = 1001, IDC_OPTION = 1002, IDC_ONE = 1003, IDC_TWO = 1004, IDC_THREE = 1005, IDC_NESTED = 1006;

struct Command
{
    int id;
    int code;
};
// Holds every WM_COMMAND from the outer and the inner dialog alike; tests clear it again just
// before the input they want to measure.
std::vector<Command> commands;
std::string enteredName;
// -99 is no end code of these dialogs, so finding it afterwards means the nested call never
// returned.
INT_PTR nestedResult = -99;
bool ownerDisabledDuringNested = false;

// Serves both IDD_TEST and IDD_INNER. OK and Cancel end the dialog with their own id as the
// result. IDC_NESTED opens the inner dialog with this same procedure, which is therefore entered
// again before the outer call has returned.
INT_PTR TestDialogProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        return 1; // the first tab stop gets the focus
    case WM_COMMAND:
        commands.push_back({LOWORD(wParam), HIWORD(wParam)});
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
        {
            char text[64];
            // Copied out now because a modal dialog's window no longer exists when DialogBoxParam
            // returns to the test.
            GetDlgItemText(dlg, IDC_NAME, text, sizeof text);
            enteredName = text;
            EndDialog(dlg, LOWORD(wParam));
            return 1;
        }
        if (LOWORD(wParam) == IDC_NESTED)
        {
            // Runs a message loop of its own, so the result is stored only after the inner dialog
            // has closed. Passing dlg as the owner is what disables the outer dialog meanwhile.
            nestedResult = DialogBoxParam(nullptr, "IDD_INNER", dlg, TestDialogProc, 0);
            return 1;
        }
        return 0;
    case WM_NOTIFY:
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == static_cast<UINT>(NM_DBLCLK))
        {
            // The return value of a dialog procedure only says whether the message was handled;
            // the answer for the sender goes through DWL_MSGRESULT.
            SetWindowLongPtr(dlg, DWL_MSGRESULT, 42);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// Resets the window state on both sides of a test, so windows or input left by a failed one do not
// reach the next.
class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testwin::Reset();
        resources::RegisterTestWinResources();
        commands.clear();
        enteredName.clear();
        nestedResult = -99;
    }
    void TearDown() override { testwin::Reset(); }

    HeadlessDisplay& Display() { return static_cast<HeadlessDisplay&>(GetDisplay()); }

    HWND Modeless()
    {
        // Made without a loop of its own: the test must pump messages itself and destroy the
        // window at the end.
        HWND dlg = CreateDialogParam(nullptr, "IDD_TEST", nullptr, TestDialogProc, 0);
        EXPECT_NE(dlg, nullptr);
        ShowWindow(dlg, SW_SHOW);
        // Deals with the messages from creating and showing the dialog first, so that they do not
        // mix with the test's own input.
        testwin::PumpPending();
        return dlg;
    }

    // Sends a key through the dialog manager as a program's loop does.
    static void Key(HWND dlg, UINT vk, unsigned modifiers = 0)
    {
        // The key is only queued here. The loop runs until the queue is empty, including messages
        // posted while handling the key, so its effects can be checked on return.
        HeadlessDisplay::PressKey(vk, modifiers);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(dlg, &msg))
            {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
    }
};

TEST_F(DialogTest, TabAndShiftTabFollowTheTabStops)
{
    HWND dlg = Modeless();
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_NAME)); // the label has no tab stop
    // The radio group is one stop; a disabled control is skipped.
    EnableWindow(GetDlgItem(dlg, IDC_NESTED), false);
    std::vector<int> forward;
    for (int i = 0; i < 5; ++i)
    {
        Key(dlg, VK_TAB);
        forward.push_back(GetDlgCtrlID(GetFocus()));
    }
    // From the name, Tab goes to the option, to the first radio button for its whole group, past
    // the disabled IDC_NESTED to OK and Cancel, and then wraps round to the name.
    EXPECT_EQ(forward, (std::vector<int>{IDC_OPTION, IDC_ONE, IDOK, IDCANCEL, IDC_NAME}));
    Key(dlg, VK_TAB, KeyShift);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
    Key(dlg, VK_TAB, KeyShift);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, ArrowsMoveInsideTheGroupAndCheckRadioButtons)
{
    HWND dlg = Modeless();
    GotoDlgCtrl(dlg, GetDlgItem(dlg, IDC_ONE));
    struct Case
    {
        UINT key;
        int focus;
    };
    // Down from the last button wraps to the first and Up from the first wraps to the last; Left
    // moves back like Up. The cases build on each other, each starting where the one before ended.
    const Case cases[] = {{VK_DOWN, IDC_TWO}, {VK_DOWN, IDC_THREE}, {VK_DOWN, IDC_ONE}, {VK_UP, IDC_THREE}, {VK_LEFT, IDC_TWO}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.focus);
        Key(dlg, c.key);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus);
        EXPECT_EQ(IsDlgButtonChecked(dlg, c.focus), BST_CHECKED);
    }
    // Arrows never leave the group.
    EXPECT_NE(GetDlgCtrlID(GetFocus()), IDC_NESTED);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels)
{
    struct Case
    {
        int focus;
        UINT key;
        int command;
    };
    const Case cases[] = {
        {IDC_NAME, VK_RETURN, IDOK},        // not a push button: the default button
        {IDCANCEL, VK_RETURN, IDCANCEL},    // a push button with the focus is the default
        {IDC_OPTION, VK_RETURN, IDOK},
        {IDC_NAME, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        commands.clear();
        // A new dialog for each case, because the command that the key causes ends the dialog.
        HWND dlg = Modeless();
        GotoDlgCtrl(dlg, GetDlgItem(dlg, c.focus));
        Key(dlg, c.key);
        // Exactly one: the key's other messages must not press the button a second time.
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].id, c.command);
        EXPECT_EQ(commands[0].code, static_cast<int>(BN_CLICKED));
        INT_PTR result = 0;
        // EndDialog on a modeless dialog only records the result, so it is asked for here and the
        // window is destroyed separately.
        EXPECT_TRUE(IsDialogEnded(dlg, &result));
        EXPECT_EQ(result, c.command);
        DestroyWindow(dlg);
    }
}

TEST_F(DialogTest, TheDefaultLookFollowsThePushButtonWithTheFocus)
{
    HWND dlg = Modeless();
    // Keeps only the bits that give the kind of button, as the style also holds flags such as
    // WS_TABSTOP.
    auto type = [&](int id) { return GetWindowLongPtr(GetDlgItem(dlg, id), GWL_STYLE) & BS_TYPEMASK; };
    // The id is in the low word only; the high word tells whether there is a default button.
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(SendMessage(dlg, DM_GETDEFID, 0, 0))), IDOK);
    GotoDlgCtrl(dlg, GetDlgItem(dlg, IDCANCEL));
    EXPECT_EQ(type(IDCANCEL), static_cast<LONG_PTR>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(type(IDOK), static_cast<LONG_PTR>(BS_PUSHBUTTON));
    // An edit box cannot be the default, so the look returns to OK, which is still the dialog's
    // default id.
    GotoDlgCtrl(dlg, GetDlgItem(dlg, IDC_NAME));
    EXPECT_EQ(type(IDOK), static_cast<LONG_PTR>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(type(IDCANCEL), static_cast<LONG_PTR>(BS_PUSHBUTTON));
    DestroyWindow(dlg);
}

TEST_F(DialogTest, AnOwnerDrawnDefaultButtonKeepsItsType)
{
    constexpr int IDC_DRAWN = 1007;
    HWND dlg = Modeless();
    // For a child window the menu parameter carries the control's id. BS_OWNERDRAW lies in the
    // same type bits as BS_DEFPUSHBUTTON, so writing the default look into them would end the
    // owner drawing.
    HWND drawn = CreateWindow("Button", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 10, 10, 30, 30, dlg,
                              reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(IDC_DRAWN)), nullptr, nullptr);
    ASSERT_NE(drawn, nullptr);
    auto type = [&](int id) { return GetWindowLongPtr(GetDlgItem(dlg, id), GWL_STYLE) & BS_TYPEMASK; };
    // Makes the drawn button the default: OK must lose the look although the new default cannot
    // show it in its type.
    SendMessage(dlg, DM_SETDEFID, IDC_DRAWN, 0);
    EXPECT_EQ(type(IDC_DRAWN), static_cast<LONG_PTR>(BS_OWNERDRAW));
    EXPECT_EQ(type(IDOK), static_cast<LONG_PTR>(BS_PUSHBUTTON));
    // Moves the default look to Cancel and back again; neither taking it from the drawn button nor
    // returning it may touch that button's type.
    GotoDlgCtrl(dlg, GetDlgItem(dlg, IDCANCEL));
    GotoDlgCtrl(dlg, GetDlgItem(dlg, IDC_NAME));
    EXPECT_EQ(type(IDC_DRAWN), static_cast<LONG_PTR>(BS_OWNERDRAW));
    EXPECT_EQ(type(IDCANCEL), static_cast<LONG_PTR>(BS_PUSHBUTTON));
    // Still the default for Enter.
    commands.clear();
    Key(dlg, VK_RETURN);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, IDC_DRAWN);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, CommandsAndNotificationsReachTheDialog)
{
    HWND dlg = Modeless();
    HeadlessDisplay::TypeText("ab");
    MSG msg;
    // IsDialogMessage also dispatches what it does not use for navigation, so the letters reach
    // the edit box without a DispatchMessage here. Each letter gives one EN_CHANGE.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        IsDialogMessage(dlg, &msg);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].id, IDC_NAME);
    EXPECT_EQ(commands[0].code, static_cast<int>(EN_CHANGE));
    char text[16];
    GetDlgItemText(dlg, IDC_NAME, text, sizeof text);
    EXPECT_STREQ(text, "ab");

    NMHDR header;
    header.hwndFrom = GetDlgItem(dlg, IDC_NAME);
    header.idFrom = IDC_NAME;
    header.code = static_cast<UINT>(NM_DBLCLK);
    EXPECT_EQ(SendMessage(dlg, WM_NOTIFY, IDC_NAME, reinterpret_cast<LPARAM>(&header)), 42);
    // The procedure leaves this code unhandled, so the answer must be 0 and not the 42 stored for
    // the message before.
    header.code = static_cast<UINT>(NM_CLICK);
    EXPECT_EQ(SendMessage(dlg, WM_NOTIFY, IDC_NAME, reinterpret_cast<LPARAM>(&header)), 0);

    // A click on a button goes through capture and comes back as BN_CLICKED.
    commands.clear();
    HeadlessDisplay::ClickWindow(GetDlgItem(dlg, IDC_OPTION), Point{3, 3});
    testwin::PumpPending();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, IDC_OPTION);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_OPTION), BST_CHECKED);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_OPTION));
    DestroyWindow(dlg);
}

TEST_F(DialogTest, MnemonicsGoToTheirControl)
{
    HWND dlg = Modeless();
    GotoDlgCtrl(dlg, GetDlgItem(dlg, IDOK));
    Key(dlg, 'N', KeyAlt); // the label's mnemonic: the edit box after it
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_NAME));
    // Back to a button first: in the edit box the letter would be typed as text instead of serving
    // as a mnemonic.
    GotoDlgCtrl(dlg, GetDlgItem(dlg, IDOK));
    Key(dlg, 'O'); // a plain letter works where the focus takes no characters
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_OPTION));
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_OPTION), BST_CHECKED);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, ModalDialogReturnsItsEndCode)
{
    // Queued beforehand because DialogBoxParam does not return until the dialog has ended; its
    // loop then takes the text and the key in this order.
    Display().QueueText("Dupont");
    Display().QueueKey(VK_RETURN);
    INT_PTR r = DialogBoxParam(nullptr, "IDD_TEST", nullptr, TestDialogProc, 0);
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(enteredName, "Dupont");
    EXPECT_EQ(GetTopWindow(nullptr), nullptr); // destroyed at the end

    Display().QueueKey(VK_ESCAPE);
    // The template is named by number here instead of by string.
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(100), nullptr, TestDialogProc, 0), IDCANCEL);
    // A template that cannot be found gives -1, which differs from the ids returned by the
    // buttons.
    EXPECT_EQ(DialogBoxParam(nullptr, "IDD_MISSING", nullptr, TestDialogProc, 0), -1);
}

TEST_F(DialogTest, NestedModalDialogDisablesItsOwnerAndReturnsFirst)
{
    HWND owner = CreateWindowEx(0, "Recorder", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                nullptr, nullptr, nullptr);
    Display().QueueKey('D', KeyAlt); // opens the inner dialog
    // Runs in the inner dialog's loop, the one moment when the outer dialog can be seen disabled.
    // Its Escape ends the inner dialog with IDCANCEL, and the Return queued next then ends the
    // outer one with IDOK.
    Display().QueueStep([] {
        HWND inner = GetActiveWindow();
        HWND outer = GetWindow(inner, GW_OWNER);
        ownerDisabledDuringNested = !IsWindowEnabled(outer);
        HeadlessDisplay::PressKey(VK_ESCAPE);
    });
    Display().QueueKey(VK_RETURN); // back in the outer dialog
    INT_PTR r = DialogBoxParam(nullptr, "IDD_TEST", owner, TestDialogProc, 0);
    EXPECT_EQ(nestedResult, IDCANCEL);
    EXPECT_TRUE(ownerDisabledDuringNested);
    EXPECT_EQ(r, IDOK);
    // The owner must be enabled again by the time the call returns; otherwise the main window
    // would take no more input.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(owner);
}

// Keys typed in one go, before the program takes the first, each go to the
// focus of the moment it is taken: the letters after a Shift+Tab reach the
// name the Shift+Tab went back to, not the box it left.
TEST_F(DialogTest, KeysTypedInOneGoFollowTheFocusTheTabMoves)
{
    HWND dlg = Modeless();
    GotoDlgCtrl(dlg, GetDlgItem(dlg, IDC_OPTION));
    ASSERT_EQ(GetFocus(), GetDlgItem(dlg, IDC_OPTION));
    // Key() would empty the queue after the Shift+Tab; here that key and both letters wait in the
    // queue together.
    HeadlessDisplay::PressKey(VK_TAB, KeyShift);
    HeadlessDisplay::TypeText("xy");
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(dlg, &msg))
        {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_NAME));
    char name[16] = {};
    GetDlgItemText(dlg, IDC_NAME, name, sizeof name);
    EXPECT_STREQ(name, "xy");
    DestroyWindow(dlg);
}

// Keys typed while the owner still has the focus, before a modal dialog is
// made and takes it, reach the dialog's first control: the user types as
// soon as the dialog is asked for.
TEST_F(DialogTest, KeysTypedBeforeAModalDialogTakesTheFocusReachIt)
{
    HWND owner = CreateWindowEx(0, "Recorder", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                nullptr, nullptr, nullptr);
    SetFocus(owner);
    testwin::PumpPending();
    ASSERT_EQ(GetFocus(), owner);
    // Cleared so that the count below covers only what the owner hears from the typing on.
    testwin::Log().clear();
    HeadlessDisplay::TypeText("Dupont");
    HeadlessDisplay::PressKey(VK_RETURN);
    // Were they lost, Escape would end the dialog rather than leave it open.
    Display().QueueKey(VK_ESCAPE);
    EXPECT_EQ(DialogBoxParam(nullptr, "IDD_TEST", owner, TestDialogProc, 0), IDOK);
    EXPECT_EQ(enteredName, "Dupont");
    // Both kinds are counted, because a key taken by the owner could show up as a key press or as
    // a character.
    const auto heardByOwner = std::count_if(testwin::Log().begin(), testwin::Log().end(), [owner](const testwin::Seen& seen) {
        return seen.hwnd == owner && (seen.message == WM_KEYDOWN || seen.message == WM_CHAR);
    });
    EXPECT_EQ(heardByOwner, 0);
    DestroyWindow(owner);
}

// How the inner dialog goes: its end code, or its window destroyed.
bool destroyInner = false;
// The queued steps capture nothing, so they leave their findings here for the checks after
// DialogBoxParam. The test resets them at the start of each round, so a step that never ran cannot
// pass on the previous round's values.
HWND outerDialog = nullptr;
HWND focusBeforeInner = nullptr;
HWND activeAfterInner = nullptr;
HWND focusAfterInner = nullptr;
bool focusInsideOuter = false;

TEST_F(DialogTest, ClosingANestedModalDialogGivesActivationAndFocusBackToTheOuterOne)
{
    HWND owner = CreateWindowEx(0, "Recorder", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                nullptr, nullptr, nullptr);
    // The second round destroys the inner window without EndDialog; its modal loop must still
    // finish and hand activation back in the same way.
    for (bool destroy : {false, true})
    {
        SCOPED_TRACE(destroy ? "inner window destroyed" : "inner dialog ended");
        destroyInner = destroy;
        outerDialog = focusBeforeInner = activeAfterInner = focusAfterInner = nullptr;
        focusInsideOuter = false;
        // Three steps, each run in the loop active at that moment: the outer dialog's, the inner
        // one's, then the outer one's again. Keys pressed in a step are handled after it, so the
        // focus is noted before the dialog changes.
        Display().QueueStep([] {
            focusBeforeInner = GetFocus();
            HeadlessDisplay::PressKey('D', KeyAlt); // opens the inner dialog
        });
        Display().QueueStep([] {
            HWND inner = GetActiveWindow();
            outerDialog = GetWindow(inner, GW_OWNER);
            if (destroyInner)
                DestroyWindow(inner);
            else
                HeadlessDisplay::PressKey(VK_ESCAPE);
        });
        Display().QueueStep([] { // back in the outer dialog's loop
            activeAfterInner = GetActiveWindow();
            focusAfterInner = GetFocus();
            focusInsideOuter = focusAfterInner && IsChild(outerDialog, focusAfterInner);
            HeadlessDisplay::PressKey(VK_ESCAPE);
        });
        EXPECT_EQ(DialogBoxParam(nullptr, "IDD_TEST", owner, TestDialogProc, 0), IDCANCEL);
        ASSERT_NE(outerDialog, nullptr);
        EXPECT_NE(outerDialog, owner);
        EXPECT_EQ(activeAfterInner, outerDialog);
        EXPECT_TRUE(focusInsideOuter);
        EXPECT_EQ(focusAfterInner, focusBeforeInner);
        // With the outer dialog closed as well, activation must have moved one level further, to
        // the main window.
        EXPECT_EQ(GetActiveWindow(), owner);
    }
    DestroyWindow(owner);
}

TEST_F(DialogTest, QuitInsideAModalLoopCancelsAndIsPassedOn)
{
    // The modal loop takes the quit message, ends the dialog as cancelled and posts the message
    // again with its code, so that the program's main loop also learns of it.
    Display().QueueStep([] { PostQuitMessage(5); });
    EXPECT_EQ(DialogBoxParam(nullptr, "IDD_TEST", nullptr, TestDialogProc, 0), IDCANCEL);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(DialogTest, LayoutFollowsTheDialogUnitsAndRendersToPng)
{
    HWND dlg = Modeless();
    long units = GetDialogBaseUnits();
    // The width is in the low word and the height in the high word.
    int bx = LOWORD(static_cast<std::uintptr_t>(units)), by = HIWORD(static_cast<std::uintptr_t>(units));
    EXPECT_GT(bx, 3);
    EXPECT_GT(by, 8);
    // Dialog units are quarters of the base width and eighths of the base height. With a base of 8
    // by 16 this rectangle would become {100, 10, 300, 34}.
    Rect r{50, 5, 150, 17};
    ASSERT_TRUE(MapDialogRect(dlg, &r));
    Rect client;
    GetClientRect(dlg, &client);
    // The template's 200 by 100 units measure the client area; caption and frame are added outside
    // it.
    Rect expectedClient{0, 0, 200, 100};
    MapDialogRect(dlg, &expectedClient);
    EXPECT_EQ(client, expectedClient);
    // Each control sits at its template rectangle in dialog units.
    struct Case
    {
        int id;
        Rect units;
    };
    const Case cases[] = {{IDC_NAME, {50, 5, 150, 17}}, {IDOK, {90, 80, 140, 94}}, {IDCANCEL, {145, 80, 195, 94}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        Rect expected = c.units;
        MapDialogRect(dlg, &expected);
        Rect actual;
        // This gives screen coordinates, so the client area's origin is subtracted before
        // comparing with the mapped template rectangle.
        GetWindowRect(GetDlgItem(dlg, c.id), &actual);
        Point origin{0, 0};
        ClientToScreen(dlg, &origin);
        actual.Offset(-origin.x, -origin.y);
        EXPECT_EQ(actual, expected);
    }
    auto image = RenderWindowImage(dlg);
    ASSERT_NE(image, nullptr);
    Rect window;
    GetWindowRect(dlg, &window);
    EXPECT_EQ(image->Width(), window.Width());
    // The dialog's face, and the edit box's white inside it.
    Point face{2, 2};
    ClientToScreen(dlg, &face);
    // The image begins at the window's outer corner, not at the client area, so the window's
    // position is subtracted. The mask drops the top byte, which is no part of the colour.
    auto colorAt = [&](Point screen) { return image->GetPixel(screen.x - window.left, screen.y - window.top) & 0xFFFFFF; };
    ColorRef faceColor = GetSysColor(COLOR_3DFACE);
    // The pixel has red in bits 16 to 23, green in 8 to 15 and blue lowest, so the system colour
    // is put together in that order.
    EXPECT_EQ(colorAt(face), (static_cast<std::uint32_t>(RedOf(faceColor)) << 16) | (GreenOf(faceColor) << 8) | BlueOf(faceColor));
    // A point just inside the lower right corner of the edit box, whose mapped rectangle is still
    // in r.
    Point inEdit{r.right - 3, r.bottom - 2};
    ClientToScreen(dlg, &inEdit);
    EXPECT_EQ(colorAt(inEdit), 0xFFFFFFu);
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    EXPECT_TRUE(HeadlessDisplay::SaveWindowPng(dlg, std::string(SUITE_OUTPUT_DIR) + "/dialog.png"));
    DestroyWindow(dlg);
}

TEST_F(DialogTest, ADialogWithAnUnknownControlClassIsNotMade)
{
    // A single control that cannot be made must fail the whole dialog, and the window begun for it
    // must not stay behind.
    DialogItemTemplate items[] = {{"NoSuchControl", "", 5, WS_CHILD | WS_VISIBLE, 0, 0, 0, 10, 10}};
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION;
    t.cx = 50;
    t.cy = 50;
    t.items = items;
    t.itemCount = 1;
    EXPECT_EQ(CreateDialogIndirectParam(nullptr, &t, nullptr, TestDialogProc, 0), nullptr);
    EXPECT_EQ(GetTopWindow(nullptr), nullptr);
}

TEST_F(DialogTest, ItemHelpers)
{
    HWND dlg = Modeless();
    bool ok = false;
    ASSERT_TRUE(SetDlgItemInt(dlg, IDC_NAME, -42, true));
    EXPECT_EQ(GetDlgItemInt(dlg, IDC_NAME, &ok, true), -42);
    EXPECT_TRUE(ok);
    SetDlgItemText(dlg, IDC_NAME, "12x");
    // 0 is also a valid number, so only the flag tells that "12x" could not be read as a whole.
    EXPECT_EQ(GetDlgItemInt(dlg, IDC_NAME, &ok, true), 0);
    EXPECT_FALSE(ok);
    SetDlgItemText(dlg, IDC_NAME, "-1");
    // With the signed argument false, a minus sign makes the text unreadable as a number.
    GetDlgItemInt(dlg, IDC_NAME, &ok, false);
    EXPECT_FALSE(ok);
    // Checks the third id given and unchecks the others from the first to the second.
    EXPECT_TRUE(CheckRadioButton(dlg, IDC_ONE, IDC_THREE, IDC_TWO));
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_ONE), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_TWO), BST_CHECKED);
    EXPECT_EQ(GetDlgItem(dlg, 9999), nullptr);
    EXPECT_FALSE(SetDlgItemText(dlg, 9999, "x"));
    DestroyWindow(dlg);
}

} // namespace

// A dialog whose template gives it no place opens centred over its owner's
// window (over the screen without one), moved inside the screen when the
// owner lies near an edge; a template's own place stays relative to the
// owner's client area.
TEST_F(DialogTest, ADialogWithoutAPlaceOpensCentredOverItsOwnerInsideTheScreen)
{
    struct Case
    {
        const char* name;
        Rect owner; // left, top, width, height; empty for no owner
        bool placed;
    };
    // In turn: centred over an owner, centred over the screen without one, an owner far to the
    // lower right where centring may need moving back, and a template with its own place.
    const Case cases[] = {
        {"IDD_TEST", {300, 200, 600, 400}, false},
        {"IDD_TEST", {0, 0, 0, 0}, false},
        {"IDD_TEST", {1100, 900, 300, 200}, false},
        {"IDD_INNER", {300, 200, 600, 400}, true},
    };
    const Size screen = GetDisplay().GetScreenSize();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " over " << c.owner.left << "," << c.owner.top);
        // The right and bottom fields hold a width and a height in this table, so a zero width
        // stands for no owner.
        HWND owner = c.owner.right == 0 ? nullptr
                                        : CreateWindowEx(0, "Recorder", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                                         c.owner.left, c.owner.top, c.owner.right, c.owner.bottom,
                                                         nullptr, nullptr, nullptr, nullptr);
        HWND dlg = CreateDialogParam(nullptr, c.name, owner, TestDialogProc, 0);
        ASSERT_NE(dlg, nullptr);
        // Starts as the whole screen and is replaced by the owner's window when there is one, so
        // both centred cases share one formula.
        Rect frame{}, over{0, 0, screen.cx, screen.cy};
        GetWindowRect(dlg, &frame);
        if (owner)
            GetWindowRect(owner, &over);
        if (c.placed)
        {
            Point origin{0, 0};
            ClientToScreen(owner, &origin);
            // The inner template's place in dialog units; once mapped, it is added to the origin
            // of the owner's client area, not of its frame.
            Rect units{10, 10, 0, 0};
            MapDialogRect(dlg, &units);
            EXPECT_EQ(frame.left, origin.x + units.left);
            EXPECT_EQ(frame.top, origin.y + units.top);
        }
        else
        {
            const int width = frame.Width(), height = frame.Height();
            // An owner from 300 to 900 and a dialog 400 wide give (300 + 900 - 400) / 2 = 400. The
            // clamp then keeps the frame on the screen; it needs a dialog no larger than the
            // screen, or its upper limit would fall below 0.
            EXPECT_EQ(frame.left, std::clamp((over.left + over.right - width) / 2, 0, screen.cx - width));
            EXPECT_EQ(frame.top, std::clamp((over.top + over.bottom - height) / 2, 0, screen.cy - height));
            EXPECT_GE(frame.left, 0);
            EXPECT_GE(frame.top, 0);
            EXPECT_LE(frame.right, screen.cx);
            EXPECT_LE(frame.bottom, screen.cy);
        }
        DestroyWindow(dlg);
        if (owner)
            DestroyWindow(owner);
    }
}
