/*
 * Drives the application framework on a headless display: command routing between view, document,
 * frame and application, the run loop, saving on close, modal dialogs, wait cursors and attached
 * controls. Test classes log what reaches them in shared variables, chiefly route, and the tests
 * compare that log with the expected order. Input for a modal or running loop is queued
 * beforehand, because the call that consumes it returns only when the loop has ended. The fixture
 * resets the window system around each test and registers the resources that the menus,
 * accelerators and dialogs are loaded from.
 */
#include <gtest/gtest.h>

#include "TestFrameworkResources.h"
#include "TestWindows.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/framework/Application.h"
#include "platform/framework/DialogBase.h"
#include "platform/framework/DocumentBase.h"
#include "platform/framework/DocumentTemplate.h"
#include "platform/framework/FrameWindow.h"
#include "platform/framework/ViewBase.h"
#include "platform/framework/WaitCursor.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Paint.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;

namespace {

// The test resources have to use the same numbers, since menu items are looked up by them and the
// F3 accelerator must lead to CmdStop.
constexpr UINT CmdStop = 35238, CmdNone = 35240, CmdDecimals = 35226;
constexpr int IDC_VALUE = 1001, IDC_FLAG = 1002;

// Handlers append their owner's name here, so the content shows who handled a command and in what
// order. It outlives each test, hence the clearing in SetUp.
std::vector<std::string> route;

// For CmdDecimals this has an update handler but no command handler: the document decides the
// check mark, while the command itself travels on to the frame.
class TestDocument : public DocumentBase
{
public:
    TestDocument()
    {
        MapCommand(CmdStop, [] { route.push_back("document"); });
        MapUpdate(CmdDecimals, [this](CommandState& s) { s.SetCheck(decimals ? 1 : 0); });
    }
    bool OnSaveDocument(const std::string& path) override
    {
        // Noted before the base class writes the file, so an attempt counts even if the saving
        // fails.
        saves.push_back(path);
        return DocumentBase::OnSaveDocument(path);
    }
    void OnCloseDocument() override
    {
        ++closes;
        DocumentBase::OnCloseDocument();
    }
    bool decimals = true;
    // Static because closing destroys the document, and the tests read these afterwards. A test
    // that uses them must clear them first.
    static inline std::vector<std::string> saves;
    static inline int closes = 0;
};

class TestView : public ViewBase
{
public:
    // While false, the view passes CmdStop straight to its document even though it has a handler
    // of its own, so one class serves for both routes.
    bool handleStop = false;
    TestView()
    {
        MapCommand(CmdStop, [] { route.push_back("view"); });
    }
    // A view that leaves the command to its document.
    bool RouteCommand(UINT id, CommandState* update) override
    {
        // Without a document the command counts as not handled.
        if (id == CmdStop && !handleStop)
            return GetDocument() && GetDocument()->OnCmdMsg(id, update);
        return ViewBase::RouteCommand(id, update);
    }
};

class TestFrame : public FrameWindow
{
public:
    TestFrame() { MapCommand(CmdDecimals, [] { route.push_back("frame"); }); }
};

class TestApp : public Application
{
public:
    int idleCalls = 0;
    bool OnIdle(long count) override
    {
        ++idleCalls;
        Application::OnIdle(count);
        // Returning true asks for another call: counts 0 and 1 do, count 2 ends the pass.
        return count < 2; // three idle calls per pass
    }
};

class FrameworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testwin::Reset();
        resources::RegisterTestFrameworkResources();
        route.clear();
    }
    void TearDown() override { testwin::Reset(); }
    // The cast is unchecked and relies on a HeadlessDisplay being the current display during the
    // test.
    HeadlessDisplay& Display() { return static_cast<HeadlessDisplay&>(GetDisplay()); }
};

TEST_F(FrameworkTest, CommandsGoViewDocumentFrameApplication)
{
    TestApp app;
    // The fields are separated by newlines and may be empty. Here the fourth is empty, the fifth
    // is the extension ".hyp" and the seventh is the registered type name "Etude Talvek!".
    DocumentTemplate docs("Talvek!\nTalvek!\nTalvek!\n\n.hyp\nTalvek\nEtude Talvek!",
                          [] { return std::make_unique<TestDocument>(); }, [] { return std::make_unique<TestFrame>(); },
                          [] { return std::make_unique<TestView>(); });
    EXPECT_EQ(docs.GetDocString(DocumentTemplate::FilterExt), ".hyp");
    EXPECT_EQ(docs.GetDocString(DocumentTemplate::RegFileTypeName), "Etude Talvek!");
    // The extension matches whatever its case.
    EXPECT_TRUE(docs.MatchesPath("/data/ETUDE.HYP"));
    // An empty path makes a new, untitled document together with its frame and view.
    auto* doc = static_cast<TestDocument*>(docs.OpenDocumentFile(""));
    ASSERT_NE(doc, nullptr);
    FrameWindow* frame = docs.GetFrame(doc);
    ASSERT_NE(frame, nullptr);
    auto* view = static_cast<TestView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), doc);

    EXPECT_TRUE(frame->RouteCommand(CmdStop, nullptr)); // the view passes it to its document
    EXPECT_TRUE(frame->RouteCommand(CmdDecimals, nullptr)); // nobody before the frame
    // No object maps this one, so the result is false and nothing is added to route.
    EXPECT_FALSE(frame->RouteCommand(CmdNone, nullptr));
    EXPECT_EQ(route, (std::vector<std::string>{"document", "frame"}));
    // Now the view's own handler takes the command, and the document must not see it as well.
    view->handleStop = true;
    route.clear();
    SendMessage(frame->GetHandle(), WM_COMMAND, CmdStop, 0); // a menu command
    EXPECT_EQ(route, (std::vector<std::string>{"view"}));

    // Update handlers at idle time: the document checks its item, an item without handler is grayed.
    frame->SetMenuBar(LoadMenu(nullptr, "IDM_MAIN"));
    // OnIdle updates the menu through the main frame, so the frame has to be set first.
    app.SetMainFrame(frame);
    app.OnIdle(0);
    HMENU bar = GetMenu(frame->GetHandle());
    EXPECT_EQ(GetMenuState(bar, CmdDecimals, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuState(bar, CmdNone, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(GetMenuState(bar, CmdStop, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(bar, ID_APP_EXIT, MF_BYCOMMAND) & MF_GRAYED, 0u); // the application's
    doc->decimals = false;
    // Opening a popup refreshes its items too, without waiting for idle time; the second submenu
    // is the one that holds CmdDecimals.
    SendMessage(frame->GetHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(bar, 1)), 1);
    EXPECT_EQ(GetMenuState(bar, CmdDecimals, MF_BYCOMMAND) & MF_CHECKED, 0u);
    // Locals are destroyed in reverse order, so docs and its frame go before app, which must not
    // keep a pointer to them.
    app.SetMainFrame(nullptr);
}

TEST_F(FrameworkTest, RunLoopIdlesAcceleratesAndExits)
{
    TestApp app;
    // The application takes ownership below; the plain pointer is kept for the checks and is valid
    // as long as app lives.
    DocumentTemplate* docs = new DocumentTemplate("T\nT\nT\n\n.hyp\nT\nT", [] { return std::make_unique<TestDocument>(); },
                                                  [] { return std::make_unique<TestFrame>(); },
                                                  [] { return std::make_unique<TestView>(); });
    app.AddDocumentTemplate(std::unique_ptr<DocumentTemplate>(docs));
    auto* doc = static_cast<TestDocument*>(docs->OpenDocumentFile(""));
    ASSERT_NE(doc, nullptr);
    FrameWindow* frame = docs->GetFrame(doc);
    HWND frameWindow = frame->GetHandle();
    frame->SetAccelerators(LoadAccelerators(nullptr, "IDA_MAIN"));
    app.SetMainFrame(frame);
    // The key goes to the focused window, here the view, and has to be turned into a command by
    // the frame's accelerators.
    SetFocus(frame->GetActiveView()->GetHandle());
    Display().QueueKey(VK_F3); // the accelerator: a command for the document
    // Posted rather than sent, so that the exit is handled by the loop itself after this step has
    // returned.
    Display().QueueStep([=] { (void)PostMessage(frameWindow, WM_COMMAND, ID_APP_EXIT, 0); });
    int code = app.Run();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(route, (std::vector<std::string>{"document"}));
    // One full idle pass makes three calls, for counts 0, 1 and 2; further passes may add more.
    EXPECT_GE(app.idleCalls, 3);
    EXPECT_FALSE(IsWindow(frameWindow));
    EXPECT_TRUE(docs->GetDocuments().empty()); // exit closed the document with its frame
}

TEST_F(FrameworkTest, ClosingAModifiedDocumentAsksToSave)
{
    struct Case
    {
        int answer;
        bool closed;
        size_t saves;
    };
    // Yes saves once and closes, No closes without saving, and Cancel keeps the frame and the
    // document open.
    const Case cases[] = {{IDYES, true, 1}, {IDNO, true, 0}, {IDCANCEL, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        ClearMessageBoxLog();
        TestDocument::saves.clear();
        TestDocument::closes = 0;
        DocumentTemplate docs("T\nT\nT\n\n.hyp\nT\nT", [] { return std::make_unique<TestDocument>(); },
                              [] { return std::make_unique<TestFrame>(); }, [] { return std::make_unique<TestView>(); });
        auto* doc = static_cast<TestDocument*>(docs.OpenDocumentFile(""));
        // With a path already set, Yes can save directly, and the question stays the only message
        // box in the log.
        doc->SetPathName("/tmp/essai.hyp");
        doc->SetModifiedFlag();
        HWND frame = docs.GetFrame(doc)->GetHandle();
        // Has to be queued first: SendMessage returns only after the question has been asked and
        // answered.
        QueueMessageBoxAnswer(c.answer);
        SendMessage(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(IsWindow(frame), !c.closed);
        EXPECT_EQ(TestDocument::saves.size(), c.saves);
        // A closed frame closes its document; a kept one keeps it.
        EXPECT_EQ(TestDocument::closes, c.closed ? 1 : 0);
        EXPECT_EQ(docs.GetDocuments().size(), c.closed ? 0u : 1u);
        ASSERT_EQ(GetMessageBoxLog().size(), 1u);
        EXPECT_EQ(GetMessageBoxLog()[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    }
}

// Counts the notifications from its controls and keeps the edit box's text, since the controls are
// gone once DoModal has returned.
class AskDialog : public DialogBase
{
public:
    AskDialog() : DialogBase("IDD_ASK")
    {
        MapCommand(IDC_FLAG, [this] { ++flagClicks; });
        MapControl(IDC_VALUE, EN_CHANGE, [this] { ++changes; });
    }
    int changes = 0;
    std::string value;
    int flagClicks = 0;
    bool initialised = false;

protected:
    bool OnInitDialog() override
    {
        initialised = true;
        // This first filling is not counted in changes: the test below expects 2, one for each of
        // its two edits.
        SetDlgItemText(hwnd, IDC_VALUE, "12");
        return true;
    }
    void OnOK() override
    {
        // The text is read before the base class ends the dialog, while the control still exists.
        char text[32];
        GetDlgItemText(hwnd, IDC_VALUE, text, sizeof text);
        value = text;
        DialogBase::OnOK();
    }
};

TEST_F(FrameworkTest, DialogObjectRunsModalWithItsMessageMap)
{
    AskDialog dialog;
    // The caret starts behind the initial "12": Backspace leaves "1" and the typed "3" makes "13".
    // Return then presses the default button, OK.
    Display().QueueKey(VK_BACK);
    Display().QueueText("3");
    Display().QueueKey('M', KeyAlt); // the check box, by its mnemonic
    Display().QueueKey(VK_RETURN);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.initialised);
    EXPECT_EQ(dialog.value, "13");
    EXPECT_EQ(dialog.flagClicks, 1);
    EXPECT_EQ(dialog.changes, 2); // the erased and the typed character
    EXPECT_EQ(dialog.GetHandle(), nullptr);

    // Escape ends the dialog without passing through OnOK, so value stays empty although the box
    // held "12".
    AskDialog second;
    Display().QueueKey(VK_ESCAPE);
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_EQ(second.value, "");
    // A template that is not registered gives -1 at once, without a modal loop.
    DialogBase missing("IDD_MISSING");
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(FrameworkTest, WaitCursorRestoresTheCursor)
{
    HCURSOR arrow = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    SetCursor(arrow);
    {
        WaitCursor wait;
        EXPECT_EQ(GetCursorId(GetCursor()), IDC_WAIT);
        EXPECT_TRUE(WaitCursor::IsWaiting());
        {
            WaitCursor nested;
            EXPECT_EQ(GetCursorId(GetCursor()), IDC_WAIT);
        }
        // The end of the inner object must not bring the arrow back while the outer one is still
        // alive.
        EXPECT_EQ(GetCursorId(GetCursor()), IDC_WAIT);
    }
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_FALSE(WaitCursor::IsWaiting());
}

TEST_F(FrameworkTest, WaitCursorOfTheLibrariesShowsFromFirstBeginToLastEnd)
{
    HCURSOR arrow = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    SetCursor(arrow);
    // The depth goes 0, still 0 after the unmatched End, then 1, 2, 1 and 0. Had it fallen to -1
    // first, two Begins would only reach 1 and the first End would already restore the arrow.
    WaitCursorIndicator indicator;
    indicator.End(); // an unmatched end changes nothing
    EXPECT_EQ(GetCursor(), arrow);
    indicator.Begin();
    indicator.Begin();
    EXPECT_EQ(GetCursorId(GetCursor()), IDC_WAIT);
    EXPECT_TRUE(WaitCursor::IsWaiting());
    indicator.End();
    EXPECT_EQ(GetCursorId(GetCursor()), IDC_WAIT);
    indicator.End();
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_FALSE(WaitCursor::IsWaiting());
    EXPECT_EQ(indicator.GetDepth(), 0);
    {
        // Installs the indicator as the BusyCursor service for this block, so ScopedBusyCursor
        // finds it without being given it. busy is destroyed before use, so its end still reaches
        // the indicator.
        ScopedService<BusyCursor> use(&indicator);
        ScopedBusyCursor busy;
        EXPECT_EQ(GetCursorId(GetCursor()), IDC_WAIT);
    }
    EXPECT_EQ(GetCursor(), arrow);
}

} // namespace

namespace {

// A control of its own class that paints itself, counting what it was asked to paint.
int controlPaints = 0;
// The area given to the latest paint, which shows whether the invalid rectangle arrived unchanged.
Rect controlPaintArea;

// Paints only the area that BeginPaint reports. EndPaint is called even when no device context was
// given, so each BeginPaint has its partner.
LRESULT SelfPaintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    if (HDC dc = BeginPaint(hwnd, &ps))
    {
        dc->FillRect(ps.rcPaint, MakeColorRef(255, 0, 0));
        controlPaintArea = ps.rcPaint;
        ++controlPaints;
    }
    EndPaint(hwnd, &ps);
    return 0;
}

// Adds no handlers, so a paint message can reach the control only if the base class passes it on
// to the control's own procedure.
class PlainObject : public WindowBase
{
};

TEST_F(FrameworkTest, AnAttachedControlStillPaintsItself)
{
    WNDCLASS wc;
    wc.lpfnWndProc = SelfPaintingProc;
    wc.lpszClassName = "SelfPainting";
    // Registering fails if the class already exists, as when the test is repeated in one process;
    // finding it then is good enough.
    ASSERT_TRUE(RegisterClass(wc) || GetClassInfo("SelfPainting", &wc));
    HWND control = CreateWindowEx(0, "SelfPainting", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 80, 40, nullptr, nullptr,
                                  nullptr, nullptr);
    // Finishes the first paint now, so that it cannot be mistaken for the one counted below.
    UpdateWindow(control);
    PlainObject object;
    ASSERT_TRUE(object.Attach(control));
    controlPaints = 0;
    Rect area{5, 5, 30, 20};
    InvalidateRect(control, &area, true);
    UpdateWindow(control);
    EXPECT_EQ(controlPaints, 1);
    EXPECT_EQ(controlPaintArea, area);
    // The object has to let go before the window is destroyed, as it did not create it.
    object.Detach();
    DestroyWindow(control);
}

} // namespace
