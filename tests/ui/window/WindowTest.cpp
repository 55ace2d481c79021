/*
 * Checks the window wrapper: translating texts and widening controls, check states, item access by
 * id, fonts, and a dialog that translates itself and answers the help key. The fixture registers
 * simple label, button and edit classes, loads a translation table and opens a visible parent, in
 * which each test creates the controls it needs. Most calls go through the parent's wrapper with a
 * control id, and the tests also ask for ids that do not exist. The font test needs the drawing
 * objects started before its first font and stopped at the end.
 */
#include "ui/window/Window.h"
#include "ui/window/DialogBases.h"

#include "TestClasses.h"

#include "core/io/FileSystem.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Resources.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/texts/Translation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{

using namespace platform;

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::RegisterTestClasses();
        const std::string table = std::string(GetRunTempFolder().GetText()) + "/window-translation.txt";
        // The translations repeat the source text, so their widths have simple ratios in whatever
        // font is used: "AbAb" is twice "Ab", "ababab" one and a half times "abab". "Rien" stays
        // the same on purpose.
        std::ofstream(table, std::ios::binary) << "Ab\tAbAb\nabab\tababab\nPage\tPagePage\nRien\tRien\n";
        LoadMainTranslation(table.c_str());
        parent = CreateWindowEx(0, "UiTestParent", "Rien", WS_POPUP | WS_VISIBLE, 10, 10, 600, 400, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override
    {
        // Windows go first, as a class should have none left when it is unregistered.
        DestroyWindow(parent);
        ResetTranslations();
        uitest::UnregisterTestClasses();
    }
    HWND Child(HWND in, const char* cls, const char* text, int id, DWORD style, int x, int y, int w, int h)
    {
        // For a child window the menu argument carries the control id.
        return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, in,
                              reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    }
    static int Width(HWND h)
    {
        Rect r;
        GetWindowRect(h, &r);
        return r.Width();
    }
    HWND parent = nullptr;
};

// A control grows by the ratio of the new text width to the old one. The label goes from 50 to 50
// * 2 = 100. A check box sets its 20 pixels aside first: (120 - 20) * 1.5 + 20 = 170. Tall labels,
// push buttons, push-like check boxes and other classes get the new text but no new width.
TEST_F(WindowTest, TranslationWidensByControlKind)
{
    struct Case
    {
        const char* cls;
        const char* text;
        DWORD style;
        int width, height, widened;
    } cases[] = {
        {"Static", "Ab", SS_LEFT, 50, 13, 100},              // one line: twice as wide
        {"Static", "Ab", SS_LEFT, 50, 40, 50},               // multi-line label keeps its width
        {"Button", "abab", BS_AUTOCHECKBOX, 120, 14, 170},   // the box's 20 pixels do not scale
        {"Button", "abab", BS_AUTORADIOBUTTON, 120, 14, 170},
        {"Button", "abab", BS_PUSHBUTTON, 120, 14, 120},     // push buttons keep their width
        {"Button", "abab", BS_AUTOCHECKBOX | BS_PUSHLIKE, 120, 14, 120},
        {"UiTestParent", "Ab", 0, 50, 13, 50},               // other classes keep their size
        {"Static", "Rien", SS_LEFT, 50, 13, 50},             // same width after translation
        {"Static", "", SS_LEFT, 50, 13, 50},
    };
    int id = 100;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.cls) + " " + c.text + " " + std::to_string(c.height));
        HWND control = Child(parent, c.cls, c.text, ++id, c.style, 5, 5, c.width, c.height);
        ASSERT_NE(control, nullptr);
        Window(control).Translate();
        EXPECT_EQ(Width(control), c.widened);
        // The left edge must not move: the control grows to the right.
        EXPECT_EQ(Window(parent).GetItemRect(id).left, 5);
        DestroyWindow(control);
    }
}

TEST_F(WindowTest, TranslationReachesEveryDescendant)
{
    HWND group = Child(parent, "UiTestParent", "Page", 1, 0, 0, 0, 300, 200);
    // Sits two levels below the window being translated, so a pass over the direct children alone
    // would miss it.
    HWND inner = Child(group, "Static", "Ab", 2, SS_LEFT, 5, 5, 40, 13);
    Window(parent).Translate();
    EXPECT_EQ(Window(group).GetText(), "PagePage");
    EXPECT_EQ(Window(inner).GetText(), "AbAb");
    EXPECT_EQ(Width(inner), 80);
}

TEST_F(WindowTest, CheckStatesAndRadioRanges)
{
    // A radio group is named by its first and last id, so the four buttons get consecutive ones.
    for (int id = 1000; id <= 1003; id++)
        Child(parent, "Button", "r", id, BS_AUTORADIOBUTTON, 0, id - 1000, 20, 10);
    Child(parent, "Button", "c", 1010, BS_AUTOCHECKBOX, 0, 50, 20, 10);
    const Window w(parent);
    EXPECT_EQ(w.GetCheckedButton(1000, 1003), -1);
    w.CheckRadio(1000, 1003, 1002);
    EXPECT_EQ(w.GetCheckedButton(1000, 1003), 1002);
    w.CheckRadio(1000, 1003, 1001);
    EXPECT_EQ(w.GetCheckedButton(1000, 1003), 1001);
    // Checking 1001 must have cleared 1002, which was checked just before.
    EXPECT_FALSE(w.IsItemChecked(1002));

    // State 2 is the undetermined one. The control was made as a two-state check box, so the
    // wrapper must also change its type to the three-state one.
    w.SetCheckState(1010, 2);
    EXPECT_EQ(w.GetCheckState(1010), 2);
    // Undetermined does not count as checked; only state 1 does.
    EXPECT_FALSE(w.IsItemChecked(1010));
    // The low four bits of a button's style hold its type; the rest are other flags.
    EXPECT_EQ(GetWindowLong(w.GetItem(1010).GetHandle(), GWL_STYLE) & 0xF, static_cast<long>(BS_AUTO3STATE));
    w.CheckItem(1010, true);
    EXPECT_TRUE(w.IsItemChecked(1010));
    // A missing control reads as unchecked and ignores writes.
    w.CheckItem(4242, true);
    EXPECT_EQ(w.GetCheckState(4242), 0);
    EXPECT_EQ(w.GetCheckedButton(4240, 4245), -1);
}

TEST_F(WindowTest, TextsAndItems)
{
    const Window w(parent);
    Child(parent, "Static", "Un", 7, SS_LEFT, 10, 20, 40, 13);
    EXPECT_EQ(w.GetItemText(7), "Un");
    const std::string longText(300, 'x');
    w.SetItemText(7, longText.c_str());
    // The text of 300 characters must come back uncut.
    EXPECT_EQ(std::string(w.GetItemText(7).GetText()), longText);
    const Rect r = w.GetItemRect(7);
    // Positions are relative to the parent. The parent itself stands at 10, 10, so screen
    // coordinates would give 20 and 30 here.
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    // The rectangle gives edges, not a size: 90 - 30 makes the width of 60 checked next.
    w.MoveItem(7, Rect{30, 40, 90, 60});
    EXPECT_EQ(w.GetItemRect(7).Width(), 60);
    w.ShowItem(7, false);
    EXPECT_FALSE(IsWindowVisible(w.GetItem(7).GetHandle()));
    w.EnableItem(7, false);
    EXPECT_FALSE(IsWindowEnabled(w.GetItem(7).GetHandle()));
    EXPECT_TRUE(w.GetItemText(999).IsEmpty());
    std::vector<HWND> children;
    w.GetChildWindows(children);
    EXPECT_EQ(children.size(), 1u);
    EXPECT_EQ(DesktopWindow().GetHandle(), GetDesktopWindow());
}

TEST_F(WindowTest, FontsStayValidAfterTheFontChanges)
{
    StartDrawingObjects(96);
    const Window w(parent);
    Child(parent, "Static", "Un", 7, SS_LEFT, 10, 20, 40, 13);
    // Marks the label as painted. An update area found later could then only come from setting the
    // font.
    platform::ValidateRect(w.GetItem(7).GetHandle(), nullptr);
    EXPECT_TRUE(w.GetItemFont(7).face.IsEmpty()) << "no font yet";
    {
        ::Font bold(String("Liberation Sans"), 12, FontStyleBold);
        w.SetItemFont(7, bold);
        // The window uses the font's handle without releasing it, so the count stays at 1 while
        // this object lives.
        EXPECT_EQ(bold.GetUseCount(), 1) << "the font stays acquired";
        const ::Font read = w.GetItemFont(7);
        EXPECT_EQ(read.face, "Liberation Sans");
        EXPECT_EQ(read.size, 12);
        EXPECT_EQ(read.style, FontStyleBold);
        Rect update;
        EXPECT_FALSE(platform::GetUpdateRect(w.GetItem(7).GetHandle(), &update, false)) << "set without redraw";
        bold = ::Font(String("Liberation Serif"), 9, 0); // gives the old handle back
    }
    // The window still holds the font it was given, and reads it.
    const ::Font kept = w.GetItemFont(7);
    // Both the object that set the font and its later replacement are gone by now, yet the handle
    // in the window must still describe the first font.
    EXPECT_EQ(kept.face, "Liberation Sans");
    EXPECT_EQ(kept.size, 12);
    EXPECT_EQ(kept.style, FontStyleBold);
    {
        ::Font italic(String("Liberation Mono"), 10, FontStyleItalic);
        w.SetFont(italic);
        EXPECT_EQ(w.GetFont().face, "Liberation Mono");
        EXPECT_EQ(w.GetFont().style, FontStyleItalic);
        // A missing control has no font and takes none.
        w.SetItemFont(4242, italic);
        // Still 1 from SetFont above: a control that does not exist must not acquire the font.
        EXPECT_EQ(italic.GetUseCount(), 1);
        EXPECT_TRUE(w.GetItemFont(4242).face.IsEmpty());
    }
    StopDrawingObjects();
}

// The help key goes to the writer with the dialog's window and no parent.
class RecordingHelp : public WindowHelpWriter
{
public:
    void WriteWindowHelpPage(Window& window, Window* parentWindow) override
    {
        calls++;
        written = window.GetHandle();
        // Only whether there was a parent is kept, since a dialog on its own must pass none.
        hadParent = parentWindow != nullptr;
    }
    int calls = 0;
    HWND written = nullptr;
    bool hadParent = false;
};

TEST_F(WindowTest, DialogTranslatesOnOpeningAndAnswersTheHelpKey)
{
    // The items and the template are declared before the dialog that points to them, so they
    // outlive it.
    DialogItemTemplate items[1];
    items[0].className = "Static";
    items[0].text = "Ab";
    items[0].id = 5;
    items[0].style = WS_VISIBLE | SS_LEFT;
    items[0].cx = 40;
    items[0].cy = 8;
    DialogTemplate dialogTemplate;
    dialogTemplate.style = WS_POPUP | WS_VISIBLE;
    dialogTemplate.cx = 200;
    dialogTemplate.cy = 100;
    dialogTemplate.caption = "Page";
    dialogTemplate.items = items;
    dialogTemplate.itemCount = 1;
    Dialog dialog(&dialogTemplate);
    // Create returns with the dialog open, so the checks can follow directly, without a modal
    // loop.
    ASSERT_TRUE(dialog.Create(nullptr));
    // Both base classes have a GetHandle, so each call names its own. The two must agree on one
    // window.
    EXPECT_EQ(dialog.Window::GetHandle(), dialog.platform::DialogBase::GetHandle());
    EXPECT_EQ(dialog.GetText(), "PagePage");
    EXPECT_EQ(dialog.GetItemText(5), "AbAb");
    EXPECT_FALSE(dialog.GetItemFont(5).face.IsEmpty()) << "the dialog's own font is described too";

    RecordingHelp help;
    Service<WindowHelpWriter>::Install(&help);
    MSG key;
    key.hwnd = dialog.GetItem(5).GetHandle();
    key.message = WM_KEYDOWN;
    key.wParam = VK_F12;
    EXPECT_TRUE(WindowBase::PreTranslateTree(key));
    EXPECT_EQ(help.calls, 1);
    EXPECT_EQ(help.written, dialog.Window::GetHandle());
    EXPECT_FALSE(help.hadParent);
    // Another function key must pass through unhandled and leave the count at 1.
    key.wParam = VK_F11;
    EXPECT_FALSE(WindowBase::PreTranslateTree(key));
    EXPECT_EQ(help.calls, 1);
    // The recorder is a local object, so it is uninstalled before the test returns.
    Service<WindowHelpWriter>::Install(nullptr);
    dialog.DestroyWindow();
}

} // namespace
