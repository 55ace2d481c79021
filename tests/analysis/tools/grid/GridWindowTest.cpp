/*
 * Drives the spreadsheet window with queued input and checks what it stores, draws and places.
 * RunSpreadsheetEntry returns only once the window is closed, so the tests first queue steps, keys
 * and texts in the order they are to happen, ending with a click on button 2. Steps leave what
 * they see in fixture vectors or captured locals, which are compared after the run. Where a step
 * posts messages, a later step reads their effect. The window starts from TheGrid(), which a test
 * may set beforehand.
 */
#include "analysis/document/entry/EntryStageCommands.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/tools/entry/EntryTools.h"
#include "analysis/tools/grid/GridModel.h"
#include "analysis/tools/grid/GridWindow.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/ScrollBars.h"
#include "tests/analysis/EntryDefaults.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"

#include <array>

using namespace quorin;
using namespace quorin::tools;
using platform::HWND;

namespace
{

// M multiple of 5 (3 answers), S single of 3; three observations.
class GridWindowTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        platform::SetMessageBoxEcho(false);
        Display().SetStallLimit(5000);
        // Grid, navigation and entry settings outlive a test; a column width or position left by
        // another one would shift the pixels and rows expected here.
        TheGrid() = GridState();
        TheNavigation() = NavigationState();
        ResetEntrySettings();
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 3, .categories = "a;b;c;d;e", .categoryCount = 5});
        AddQuestion({.type = 1, .name = "S", .categories = "oui;non;nsp", .categoryCount = 3});
        Open();
        // All three start with category 1 in M, so an untouched row is recognised by that value; S
        // differs from row to row.
        for (unsigned char s : {1, 2, 3})
            AppendObservation({1, 0, 0, s});
    }
    void TearDown() override
    {
        // The echo and the window hooks are shared beyond this fixture, so they are put back
        // before the base class cleans up.
        platform::SetMessageBoxEcho(true);
        EntryWindows() = EntryWindowHooks();
        TheNavigation() = NavigationState();
        ToolsDialogFixture::TearDown();
    }
    // Byte k of the field is the answer in slot k, since a closed question keeps one byte per
    // answer.
    unsigned char Byte(int i, int q, int k = 0) { return Record(i)[static_cast<std::size_t>(doc.Question(q).fieldOffset + k)]; }
    // Only queues the reading: status line and selected row are taken when the window reaches this
    // step, after the keys queued before it.
    void Look()
    {
        Step([this](HWND w) {
            std::string status;
            (void)GetDlgItemString(w, 9, &status, 200);
            statuses.push_back(status);
            rows.push_back(GetListSelection(w, 26));
        });
    }
    std::vector<std::string> statuses;
    std::vector<int> rows;
    std::vector<std::string> captions;
};

TEST_F(GridWindowTest, ValuesTypedInTheGridAreStoredAtEnter)
{
    // Typed characters go to the control with the focus, so the grid must have it before the first
    // text.
    Step([](HWND w) { (void)FocusDlgItem(w, 26); });
    Display().QueueText("3;1");
    Display().QueueKey(platform::VK_RETURN);
    Look();
    // Meant for the second row, to which the selection has moved. The text is refused because 0
    // stands beside another answer, so that row keeps its 1.
    Display().QueueText("0;3");
    Display().QueueKey(platform::VK_RETURN);
    Look();
    // Three steps wider and one narrower, with Shift: 4 + 3 - 1 = 6.
    Display().QueueKey(platform::VK_F5);
    Display().QueueKey(platform::VK_F5);
    Display().QueueKey(platform::VK_F5);
    Display().QueueKey(platform::VK_F5, platform::KeyShift);
    Step([](HWND w) { Click(w, 2); });
    ASSERT_EQ(1, RunSpreadsheetEntry(doc));
    EXPECT_EQ((std::vector<int>{3, 1, 0}), (std::vector<int>{Byte(0, 0), Byte(0, 0, 1), Byte(0, 0, 2)}));
    EXPECT_EQ(1, Byte(1, 0)) << "0;3 is refused";
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(1, rows[0]) << "the selection moves down after a stored value";
    EXPECT_EQ(1, rows[1]) << "a refused value keeps the row";
    EXPECT_NE(std::string::npos, statuses[0].find("2/3"));
    EXPECT_EQ(6, TheGrid().columnWidth);
}

// A click in the grid chooses the question of the column under the pointer
// (M is 5 characters wide, S 4: x = 60 lies in S for any width of the fixed
// font from 6 to 9 pixels); in one-variable mode it keeps the question.
// The status line, the header's captions and the row numbers have their
// colours; the window lies over the main window's client area, its caption
// risen above it.
TEST_F(GridWindowTest, TheCaptionsNumbersAndStatusAreColouredAndTheWindowCoversTheMainArea)
{
    // Must exist before the grid window opens and stay until the end, because the expected place
    // is worked out from it.
    const VisibleMainWindow main;
    ASSERT_NE(main.window, nullptr);
    platform::ColorRef status = 0;
    std::vector<int> captionPixels; // of the caption colour in the header, in a row number
    platform::Rect placed{};
    Step([&](HWND w) {
        (void)platform::GetWindowRect(w, &placed);
        status = StaticTextColour(w, platform::GetDlgItem(w, 9));
        // The header and the row numbers are drawn by their owner, so a WM_DRAWITEM with a bitmap
        // of our own makes the window paint one item where its pixels can be counted. SendMessage
        // returns after the drawing is done, so the pixels can be read at once.
        for (int list : {28, 29})
        {
            auto bitmap = platform::Bitmap::Create(400, 24);
            auto canvas = platform::DeviceContext::CreateForBitmap(bitmap);
            platform::DRAWITEMSTRUCT item{};
            item.CtlType = platform::ODT_LISTBOX;
            item.CtlID = static_cast<platform::UINT>(list);
            item.itemID = 0;
            item.hDC = canvas.get();
            item.rcItem = {0, 0, 400, 24};
            item.hwndItem = platform::GetDlgItem(w, list);
            (void)platform::SendMessage(w, platform::WM_DRAWITEM, static_cast<platform::WPARAM>(list),
                                        reinterpret_cast<platform::LPARAM>(&item));
            // The caption colour (magenta), smoothed or not: red and blue strong, green weak.
            int found = 0;
            for (int y = 0; y < 24; y++)
                for (int x = 0; x < 400; x++)
                {
                    const platform::ColorRef p = canvas->GetPixel(x, y);
                    // A ColorRef keeps red in the low byte and blue in the third. Smoothing mixes
                    // the letter edges with the background, hence a range: red 255 with green up
                    // to 195 still counts, grey or white does not.
                    const unsigned r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
                    found += r >= 200 && b >= 200 && g + 60 <= r ? 1 : 0;
                }
            captionPixels.push_back(found);
        }
        Click(w, 2);
    });
    ASSERT_EQ(1, RunSpreadsheetEntry(doc));
    // The pixel test above is written for magenta; with another palette colour its counts would
    // mean nothing.
    ASSERT_EQ(GetPaletteColor(-5), 0xFF00FFu) << "the caption colour the pixels are looked for";
    EXPECT_EQ(status, GetPaletteColor(-1));
    ASSERT_EQ(captionPixels.size(), 2u);
    EXPECT_GT(captionPixels[0], 0) << "the header's captions";
    EXPECT_GT(captionPixels[1], 0) << "the row number";
    const platform::Rect expected = main.EntryWindowPlace();
    EXPECT_EQ((std::array<int, 4>{placed.left, placed.top, placed.right, placed.bottom}),
              (std::array<int, 4>{expected.left, expected.top, expected.right, expected.bottom}));
}

TEST_F(GridWindowTest, AClickInTheGridChoosesTheQuestionOfItsColumn)
{
    std::vector<int> chosen;
    // Two steps per click: the posted messages are handled only after the first one has returned,
    // so the combo is read in the second.
    auto clickAt = [this, &chosen](int x) {
        Step([x](HWND w) {
            (void)platform::PostMessage(platform::GetDlgItem(w, 26), platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
                                        platform::MAKELPARAM(x, 5));
            (void)platform::PostMessage(platform::GetDlgItem(w, 26), platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(x, 5));
        });
        Step([&chosen](HWND w) { chosen.push_back(GetComboSelection(w, 22)); });
    };
    clickAt(60);
    clickAt(2);
    // F11 changes to one variable. M was chosen just before, so a click at 60 that still picked
    // the column would give 1 instead of 0.
    Display().QueueKey(platform::VK_F11);
    clickAt(60);
    Step([](HWND w) { Click(w, 2); });
    ASSERT_EQ(1, RunSpreadsheetEntry(doc));
    EXPECT_EQ(chosen, (std::vector<int>{1, 0, 0}));
}

// Columns of 200 characters: a drag past the right edge scrolls one column
// (201 characters with its line) to the right, past the left edge back.
TEST_F(GridWindowTest, DraggingPastAnEdgeScrollsOneColumn)
{
    // Set before the window opens. Columns this wide make the grid far wider than its window, so
    // there is something to scroll.
    TheGrid().columnWidth = 200;
    std::vector<int> origins;
    auto dragTo = [this, &origins](bool right) {
        Step([right](HWND w) {
            const HWND grid = platform::GetDlgItem(w, 26);
            platform::Rect client;
            platform::GetClientRect(grid, &client);
            // Two pixels inside the edge already count as past it. The move carries the left
            // button as held, which makes it a drag.
            const int x = right ? client.right - 2 : client.left + 2;
            (void)platform::PostMessage(grid, platform::WM_MOUSEMOVE, platform::MK_LBUTTON, platform::MAKELPARAM(x, 5));
        });
        Step([&origins](HWND w) {
            const HWND grid = platform::GetDlgItem(w, 26);
            // The position is read before the button is released, which ends the drag.
            origins.push_back(platform::GetScrollPos(grid, platform::SB_HORZ));
            (void)platform::PostMessage(grid, platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(100, 5));
        });
    };
    dragTo(true);
    // The way back needs the first drag: from position 0 there is nothing to the left.
    dragTo(false);
    Step([](HWND w) { Click(w, 2); });
    ASSERT_EQ(1, RunSpreadsheetEntry(doc));
    ASSERT_EQ(origins.size(), 2u);
    // The position is in pixels: one column is 201 times the character width, 1608 at 8 pixels.
    // The width depends on the font, so a range is accepted.
    EXPECT_EQ(origins[0] % 201, 0) << origins[0];
    EXPECT_GE(origins[0] / 201, 5) << "one column of the fixed font";
    EXPECT_LE(origins[0] / 201, 12);
    EXPECT_EQ(origins[1], 0);
}

// A window made 80 pixels wider and 40 taller: each control follows its rule.
TEST_F(GridWindowTest, ResizingMovesTheControlsByTheWindowsGrowth)
{
    // Grid, header, row numbers, question combo, "&Fermer", edit 30, "Atteindre".
    const std::vector<int> ids = {26, 28, 29, 22, 2, 30, 15};
    // Growth in left, top, width and height, in the order of ids. The grid stretches both ways,
    // the header in width and the row numbers in height; the others keep their size and follow the
    // right edge, the bottom edge or both.
    const std::vector<std::array<int, 4>> expected = {{0, 0, 80, 40}, {0, 0, 80, 0}, {0, 0, 0, 40}, {80, 0, 0, 0},
                                                      {80, 40, 0, 0}, {0, 40, 0, 0}, {0, 40, 0, 0}};
    std::vector<platform::Rect> before, after;
    auto places = [&ids](HWND w, std::vector<platform::Rect>& out) {
        for (int id : ids)
        {
            platform::Rect r;
            GetDlgItemRect(w, id, &r);
            out.push_back(r);
        }
    };
    // The places are noted before the window is resized, and again in the next step once the
    // controls have moved.
    Step([&](HWND w) {
        places(w, before);
        platform::Rect r;
        platform::GetWindowRect(w, &r);
        (void)platform::MoveWindow(w, r.left, r.top, r.Width() + 80, r.Height() + 40, true);
    });
    Step([&](HWND w) {
        places(w, after);
        Click(w, 2);
    });
    ASSERT_EQ(1, RunSpreadsheetEntry(doc));
    ASSERT_EQ(after.size(), ids.size());
    for (std::size_t k = 0; k < ids.size(); k++)
    {
        const platform::Rect& a = before[k];
        const platform::Rect& b = after[k];
        EXPECT_EQ((std::array<int, 4>{b.left - a.left, b.top - a.top, b.Width() - a.Width(), b.Height() - a.Height()}),
                  expected[k])
            << "control " << ids[k];
    }
}

TEST_F(GridWindowTest, ConsultationButtonFiveOpensTheGrid)
{
    InstallEntryTools();
    // This step meets the consultation dialog and the next one the grid window that button 5
    // opens. The dialog returns the number of that button.
    Step([](HWND w) {
        EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(w, 5)));
        Click(w, 5);
    });
    Step([this](HWND w) {
        char caption[100] = "";
        platform::GetWindowText(w, caption, 100);
        captions.push_back(caption);
        Click(w, 2);
    });
    EXPECT_EQ(5, RunConsultModeDialog(doc));
    ASSERT_EQ(1u, captions.size());
    EXPECT_EQ("REPONSES (mode tableur)", captions[0]);
}

} // namespace
