/*
 * Drives the management panel as a user would, on a headless display, and checks its list, look,
 * clicks and the commands it starts. ShowManagementPanel does not return until the dialog closes,
 * so each test first queues steps that act on the active window and close it, and makes its checks
 * on the recorded values afterwards. The rows come from a text file written by the test. Handlers,
 * tools, preferences and look colours are global and are reset around the tests.
 */
#include "analysis/shell/panels/ManagementPanelDialog.h"

#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ListView.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/shell/ShellTestSupport.h"

#include <filesystem>
#include <fstream>
#include <functional>

using namespace quorin;
using platform::HWND;

class ManagementPanelDialogTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        Display().SetStallLimit(3000);
        Handlers() = ShellHandlers{};
        ManagementTools().clear();
        Prefs().isvelturne = 0;
        // Entry command 45 is the only one with a handler by default, so the list of runs shows
        // both that a choice arrived and that nothing else did.
        Handlers().entry.commands[45] = [this](int command) {
            ran.push_back(command);
            return 1;
        };
    }
    void TearDown() override
    {
        // The handler captures the fixture, so it has to be removed before the fixture goes away.
        Handlers() = ShellHandlers{};
        ManagementTools().clear();
        HeadlessShellFixture::TearDown();
    }
    void List(const std::string& text)
    {
        // Binary mode keeps line ends and single-byte characters exactly as the test spells them.
        std::ofstream(programFolder + "/m_gestion.txt", std::ios::binary) << text;
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Must be called before the panel is shown. Steps run in the order queued, each on the window
    // active at that moment, which is how one test reaches first the panel and then the editor
    // above it.
    void OnDialog(std::function<void(HWND)> act)
    {
        Display().QueueStep([act] { act(platform::GetActiveWindow()); });
    }
    static int Rows(HWND dialog)
    {
        return static_cast<int>(platform::SendDlgItemMessage(dialog, 3, platform::LVM_GETITEMCOUNT, 0, 0));
    }
    // A click on the list at x in that row, as the list reports it.
    static void ClickAt(HWND dialog, int row, int x)
    {
        platform::NMITEMACTIVATE click;
        click.hdr.hwndFrom = platform::GetDlgItem(dialog, 3);
        click.hdr.idFrom = 3;
        click.hdr.code = static_cast<platform::UINT>(platform::NM_CLICK);
        click.iItem = row;
        // Only x varies, as it decides the column; the row is taken from iItem, so the constant y
        // does not matter.
        click.ptAction = {x, 10};
        (void)platform::SendMessage(dialog, platform::WM_NOTIFY, 3, reinterpret_cast<platform::LPARAM>(&click));
    }
    // The bands of rows of column 1 that hold the text's colour, as the dialog draws row r.
    static int TextLines(HWND dialog, int row)
    {
        // The bitmap has the size of the item rectangle given below: 400 wide and 46 high, with
        // column 1 in its left half.
        auto bitmap = platform::Bitmap::Create(400, 46);
        auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
        platform::DRAWITEMSTRUCT item;
        item.CtlType = platform::ODT_LISTVIEW;
        item.CtlID = 3;
        item.itemID = static_cast<platform::UINT>(row);
        item.hDC = dc.get();
        item.rcItem = {0, 0, 400, 46};
        item.itemData = static_cast<std::uintptr_t>(row);
        (void)platform::SendMessage(dialog, platform::WM_DRAWITEM, 3, reinterpret_cast<platform::LPARAM>(&item));
        // Drawing may still be pending in the device context, so it is flushed before pixels are
        // read.
        dc->Flush();
        int bands = 0;
        bool inside = false;
        // The scan keeps clear of the outer pixels and of column 2, so that borders or the
        // explanation text are not taken for ink.
        for (int y = 2; y < 44; y++)
        {
            bool ink = false;
            for (int x = 2; x < 198 && !ink; x++)
            {
                const std::uint32_t p = bitmap->GetPixel(x, y) & 0xFFFFFF;
                // A pixel counts as text when its red, green and blue parts are all below 128.
                ink = ((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128;
            }
            // A band is counted where ink begins after a clear line. Ink at heights 5 to 14 and 22
            // to 31, for instance, gives 2, however many pixels each line of text holds.
            bands += ink && !inside ? 1 : 0;
            inside = ink;
        }
        return bands;
    }

    std::vector<int> ran;
};

TEST_F(ManagementPanelDialogTest, ARowWithALineBreakIsDrawnOnTwoLines)
{
    // The fields are number, title and explanation, separated by tabs; the byte \xA7 inside a
    // title stands for a line break.
    List("1001\tSupprimer des\xA7observations\tLes observations choisies\r\n1002\tFusionner\tDeux fichiers\r\n");
    // The starting values are ones the checks below refuse, so a step that never ran makes the
    // test fail.
    int rows = -1, twoLines = -1, oneLine = -1;
    bool editShown = true;
    OnDialog([&](HWND dialog) {
        rows = Rows(dialog);
        twoLines = TextLines(dialog, 0);
        oneLine = TextLines(dialog, 1);
        editShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 5));
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    ShowManagementPanel();
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(twoLines, 2);
    EXPECT_EQ(oneLine, 1);
    EXPECT_FALSE(editShown) << "\"Editer\" only with the list-editing preference";
    EXPECT_TRUE(ran.empty()) << "closed without a choice: nothing runs";
}

// The dialog is drawn in the panel look: "Fermer" an owner-drawn button lit
// under the mouse, the explanation in the look's colour and font, and the
// hand over column 1 of a list of functions.
TEST_F(ManagementPanelDialogTest, TheDialogTakesThePanelLook)
{
    CreateLookResources(false);
    const LookColor before = LookColors().staticText;
    // An unusual colour, so that finding it later proves the dialog took it from the look and not
    // from a default.
    LookColors().staticText = 0x00123456;
    List("1002\tRassembler\tPlusieurs fichiers\r\n");
    unsigned long closeType = 0;
    bool lit = false;
    platform::ColorRef explanation = 0;
    platform::HFONT explanationFont = nullptr;
    std::vector<unsigned> cursors;
    OnDialog([&](HWND dialog) {
        const HWND close = platform::GetDlgItem(dialog, platform::IDCANCEL);
        // The button type is only the low part of the style, hence the mask before the comparison.
        closeType = static_cast<unsigned long>(platform::GetWindowLong(close, platform::GWL_STYLE)) & platform::BS_TYPEMASK;
        (void)platform::SendMessage(close, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(5, 5));
        lit = HoveredButton() == close;
        (void)platform::SendMessage(dialog, platform::WM_MOUSEMOVE, 0, 0);
        // Both halves must hold: the button was lit by the move over it and went plain after a
        // move over the dialog itself.
        lit = lit && HoveredButton() == nullptr;
        const HWND text = platform::GetDlgItem(dialog, 4);
        auto dc = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(2, 2));
        // Set to a known other colour first, so the value read back must have been put there by
        // the dialog's answer.
        dc->SetTextColor(0);
        if (platform::SendMessage(dialog, platform::WM_CTLCOLORSTATIC, reinterpret_cast<platform::WPARAM>(dc.get()),
                                  reinterpret_cast<platform::LPARAM>(text)))
            explanation = dc->GetTextColor();
        explanationFont = reinterpret_cast<platform::HFONT>(platform::SendMessage(text, platform::WM_GETFONT, 0, 0));
        const HWND list = platform::GetDlgItem(dialog, 3);
        // 50 lies in column 1 and 250 in column 2 of the same row.
        for (const int x : {50, 250})
        {
            // WM_SETCURSOR carries no coordinates, so the real cursor position has to be moved.
            // The arrow is set again on each pass; otherwise the hand from column 1 could still be
            // there when column 2 is checked.
            platform::Point at{x, 10};
            (void)platform::ClientToScreen(list, &at);
            (void)platform::SetCursorPos(at.x, at.y);
            (void)platform::SetCursor(platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(platform::IDC_ARROW)));
            (void)platform::SendMessage(list, platform::WM_SETCURSOR, reinterpret_cast<platform::WPARAM>(list),
                                        platform::MAKELPARAM(platform::HTCLIENT, platform::WM_MOUSEMOVE));
            cursors.push_back(platform::GetCursorId(platform::GetCursor()));
        }
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    ShowManagementPanel();
    LookColors().staticText = before;
    EXPECT_EQ(closeType, platform::BS_OWNERDRAW);
    EXPECT_TRUE(lit) << "lit under the mouse, plain again once it left";
    EXPECT_EQ(explanation, 0x00123456u);
    // Without this check, two null fonts would compare equal and the next line would prove
    // nothing.
    ASSERT_NE(LookFont(8), nullptr);
    EXPECT_EQ(explanationFont, LookFont(8));
    ASSERT_EQ(cursors.size(), 2u);
    EXPECT_EQ(cursors[0], 130u) << "the hand over column 1";
    EXPECT_NE(cursors[1], 130u);
    DeleteLookFonts();
}

TEST_F(ManagementPanelDialogTest, OnlyColumnOneOfAFunctionsRowChooses)
{
    // The list also accepts '=' between the fields and plain line feeds. Number 0 makes the row a
    // heading.
    List("0=Rubrique=Les fonctions\n1002=Rassembler=Plusieurs fichiers\n");
    int rows = -1;
    bool stillOpen = false;
    OnDialog([&](HWND dialog) {
        rows = Rows(dialog);
        ClickAt(dialog, 1, 250); // column 2
        ClickAt(dialog, 0, 50);  // a heading
        // Read after the two clicks that must not choose and before the one that must; no cancel
        // is posted, because the last click closes the dialog itself.
        stillOpen = platform::IsWindow(dialog);
        ClickAt(dialog, 1, 50);
    });
    ShowManagementPanel();
    EXPECT_EQ(rows, 2) << "a heading row and a choosable row";
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(ran, (std::vector<int>{45})) << "1002 runs the entry stage's command 45 once the dialog is closed";
}

TEST_F(ManagementPanelDialogTest, EntriesRunTheirCommandOrTool)
{
    std::vector<int> actions;
    // Tools are looked up by name. Entry 1012 leads to this one and passes action 0, whereas 1002
    // goes to entry command 45.
    ManagementTools()["DivideSurvey"] = [&](int action) {
        actions.push_back(action);
        return 1;
    };
    EXPECT_EQ(RunManagementEntry(1002), 1);
    EXPECT_EQ(RunManagementEntry(1012), 1);
    EXPECT_EQ(actions, (std::vector<int>{0}));
    EXPECT_EQ(RunManagementEntry(1007), 0) << "a tool nobody installed does nothing";
    EXPECT_EQ(RunManagementEntry(100), 0);
    // Unlike 1007, this number stands for an entry command, but only 45 has a handler here.
    EXPECT_EQ(RunManagementEntry(1001), 0) << "an entry command without a handler answers 0";
    EXPECT_EQ(ran, (std::vector<int>{45}));
}

TEST_F(ManagementPanelDialogTest, EditerMakesTheMissingListAndShowsIt)
{
    // This preference is what makes the "Editer" button visible. No list is written in this test,
    // so the file has to be created by the button.
    Prefs().isvelturne = 1;
    bool editShown = false;
    HWND panel = nullptr;
    std::string editorCaption;
    OnDialog([&](HWND dialog) {
        // The handle is kept because the second step runs with the editor active and still has to
        // close the panel.
        panel = dialog;
        editShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 5));
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 5, 0);
    });
    OnDialog([&](HWND editor) {
        char caption[128] = {};
        platform::GetWindowText(editor, caption, sizeof caption);
        editorCaption = caption;
        (void)platform::PostMessage(editor, platform::WM_COMMAND, platform::IDCANCEL, 0);
        // The panel once the editor is gone (no window may be active then).
        (void)platform::PostMessage(panel, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    ShowManagementPanel();
    EXPECT_TRUE(editShown);
    EXPECT_NE(editorCaption, "");
    // Comparing with the panel's own caption rules out that the second step merely found the panel
    // again.
    EXPECT_NE(editorCaption, FrenchText("Gérer les observations")) << "the text-file editor opened over the panel";
    EXPECT_TRUE(std::filesystem::exists(programFolder + "/Fichiers/FR/m_gestion.txt"));
}
