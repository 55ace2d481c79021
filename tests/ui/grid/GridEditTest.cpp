// In-place editing of grid cells, driven by injected keys and mouse clicks.
#include "ui/grid/GridEdit.h"

#include "tests/ui/grid/GridTestSupport.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <string>

using namespace platform;
using gridtest::Press;
using gridtest::PumpAsApplication;

namespace
{

// What the owner answers to GRIDN_ENDEDIT.
LRESULT& EndEditAnswer()
{
    // The function-local static outlives a single test, so SetUp puts it back to 0 before each
    // one.
    static LRESULT answer = 0;
    return answer;
}

// Stands in for the fixture's parent procedure. Every message still passes through ParentProc
// first, so its bookkeeping goes on; only the result of GRIDN_ENDEDIT is replaced.
LRESULT AnsweringParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = gridtest::ParentProc(hwnd, message, wParam, lParam);
    // The message is tested first because lParam points to an NMHDR only for WM_NOTIFY.
    if (message == WM_NOTIFY && static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->code) == GRIDN_ENDEDIT)
        return EndEditAnswer();
    return result;
}


// Presses keys rather than sending characters. Letter keys have the code of the upper-case letter,
// so 'x' is pressed as 'X' and, with no shift held, arrives as "x". The cast to unsigned char is
// needed because toupper is undefined for negative values.
void Type(const std::string& letters)
{
    for (char c : letters)
        Press(static_cast<unsigned>(std::toupper(static_cast<unsigned char>(c))));
}

// The zeroed buffer makes a failed call return an empty string, which matches no class.
std::string ClassOf(HWND hwnd)
{
    char name[64] = {};
    GetClassName(hwnd, name, sizeof name);
    return name;
}

class GridEditTest : public gridtest::GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_TRUE(RegisterStandardControls());
        // Replaced before MakeGrid so that the grid has the answering procedure as its owner from
        // its first notification.
        SetWindowLongPtr(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AnsweringParentProc));
        EndEditAnswer() = 0;
        // Row 0 and column 0 are fixed, which leaves rows 1 to 3 and columns 1 to 2 for editing;
        // (3, 2) is the last cell. Each text names its place, as "t21" for row 2, column 1.
        MakeGrid(4, 3, 1, 1);
        for (int r = 1; r < 4; ++r)
            for (int c = 1; c < 3; ++c)
                ASSERT_TRUE(grid->SetCellText(r, c, "t" + std::to_string(r) + std::to_string(c)));
        SetFocus(grid->GetHandle());
        grid->SetFocusCell(1, 1);
        // Cleared last, so that notifications caused by the setup are not counted by a test.
        gridtest::Heard().clear();
    }
    // The open editor (the focus window when it is an edit field), or null.
    HWND Editor() const
    {
        // An editor is recognised through the focus, so one that has lost the focus counts as
        // closed here.
        const HWND focus = GetFocus();
        return focus && ClassOf(focus) == "Edit" && GetParent(focus) == grid->GetHandle() ? focus : nullptr;
    }
    std::string EditorText() const
    {
        char text[256] = {};
        GetWindowText(Editor(), text, sizeof text);
        return text;
    }
    // The selection of the open editor as (start, end).
    std::pair<int, int> Selection() const
    {
        unsigned start = 0, end = 0;
        // EM_GETSEL writes both ends through the pointers. Equal values mean a bare caret with
        // nothing selected.
        SendMessage(Editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }
    // Counts since Heard was last cleared.
    int CountHeard(int code) const
    {
        const auto codes = Codes();
        return static_cast<int>(std::count(codes.begin(), codes.end(), code));
    }
};

TEST_F(GridEditTest, TypingReplacesTheTextAndAnArrowMovesOn)
{
    // The key that opens the editor is also its first input: "t11" gives way to "x" and the caret
    // stands after it, at 1.
    Type("x");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(GetDlgCtrlID(Editor()), GRID_EDIT_ID);
    EXPECT_EQ(EditorText(), "x");
    EXPECT_EQ(Selection(), std::make_pair(1, 1));
    EXPECT_TRUE(grid->GetCell(1, 1)->IsEditing());
    Type("y");
    EXPECT_EQ(EditorText(), "xy");

    // In an editor opened by typing, an arrow ends the edit and moves the focus cell, unlike one
    // opened with F2.
    Press(VK_RIGHT);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(GetFocus(), grid->GetHandle());
    EXPECT_EQ(grid->GetCellText(1, 1), "xy");
    EXPECT_FALSE(grid->GetCell(1, 1)->IsEditing());
    EXPECT_TRUE(grid->IsModified(1, 1));
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(1, 2));
    // The second letter went to the editor already open, so there is one begin and one end for
    // both.
    EXPECT_EQ(CountHeard(GRIDN_BEGINEDIT), 1);
    EXPECT_EQ(CountHeard(GRIDN_ENDEDIT), 1);
}

TEST_F(GridEditTest, F2KeepsTheTextAndArrowsMoveInsideIt)
{
    // The caret starts behind "t11", at 3. One step left puts it at 2, so the letter lands between
    // the two ones: "t1q1".
    Press(VK_F2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(EditorText(), "t11");
    EXPECT_EQ(Selection(), std::make_pair(3, 3));
    Press(VK_LEFT);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Selection(), std::make_pair(2, 2));
    Type("q");
    EXPECT_EQ(EditorText(), "t1q1");
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(1, 1));
}

TEST_F(GridEditTest, BackspaceOpensTheEditorAndDeletesTheLastCharacter)
{
    // The key opens the editor with the old text and then acts on it, so "t11" becomes "t1" with
    // the caret at 2.
    Press(VK_BACK);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(EditorText(), "t1");
    EXPECT_EQ(Selection(), std::make_pair(2, 2));
    Press(VK_TAB);
    EXPECT_EQ(grid->GetCellText(1, 1), "t1");
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(1, 2));
}

TEST_F(GridEditTest, DestroyingTheGridWhileEditingLosesNothingElse)
{
    Type("z");
    ASSERT_NE(Editor(), nullptr);
    // The grid goes away with its editor still open; pumping afterwards delivers whatever messages
    // remain queued.
    grid.reset();
    PumpAsApplication();
    EXPECT_TRUE(GetFocus() == nullptr || ClassOf(GetFocus()) != "Edit");
}

TEST_F(GridEditTest, AClickOpensTheEditorWithTheCaretAtTheEnd)
{
    Rect rect;
    ASSERT_TRUE(grid->GetCellRect(2, 2, &rect));
    Point point{rect.left + 5, rect.top + 3};
    // The cell rectangle is in client coordinates, while injected mouse input takes screen
    // coordinates.
    ClientToScreen(grid->GetHandle(), &point);
    InjectMouse(WM_LBUTTONDOWN, point);
    PumpAsApplication();
    EXPECT_EQ(Editor(), nullptr); // the editor opens at the release
    InjectMouse(WM_LBUTTONUP, point);
    PumpAsApplication();
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(EditorText(), "t22");
    EXPECT_EQ(Selection(), std::make_pair(3, 3));
}

TEST_F(GridEditTest, EscapeKeepsTheCellTextAndTellsTheOwnerNothing)
{
    // The second text holds characters of two and three bytes in UTF-8, so a restore that cut or
    // converted bytes would show.
    const std::string texts[] = {"t11", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"}; // "été €"
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text);
        ASSERT_TRUE(grid->SetCellText(1, 1, text));
        // Cleared in each round, so the zero count below speaks for this text alone.
        gridtest::Heard().clear();
        Type("ab");
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(EditorText(), "ab");
        Press(VK_ESCAPE);
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_EQ(grid->GetCellText(1, 1), text);
        EXPECT_EQ(CountHeard(GRIDN_ENDEDIT), 0);
        EXPECT_FALSE(grid->GetCell(1, 1)->IsEditing());
        EXPECT_EQ(grid->GetFocusCell(), GridCellID(1, 1));
    }
}

TEST_F(GridEditTest, AnOwnerRefusingTheEndKeepsTheOldText)
{
    // With -1 the typed text is dropped, yet the owner is asked once and the focus cell still
    // moves down.
    EndEditAnswer() = -1;
    Type("new");
    Press(VK_DOWN);
    EXPECT_EQ(grid->GetCellText(1, 1), "t11");
    EXPECT_EQ(CountHeard(GRIDN_ENDEDIT), 1);
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(2, 1));
}

TEST_F(GridEditTest, LeavingKeysStoreTheTextAndMoveTheFocus)
{
    struct Case
    {
        const char* name;
        GridCellID start;
        unsigned key;
        GridCellID end;
    };
    // Tab runs through the editable cells row by row and skips the fixed column: from (1, 2) it
    // goes to (2, 1). In the last cell it has nowhere to go, but the text is still stored and the
    // editor closed.
    const Case cases[] = {
        {"enter moves down", {1, 1}, VK_RETURN, {2, 1}},
        {"tab moves right", {1, 1}, VK_TAB, {1, 2}},
        {"tab wraps to the next row", {1, 2}, VK_TAB, {2, 1}},
        {"tab on the last cell stays", {3, 2}, VK_TAB, {3, 2}},
        {"up arrow", {2, 2}, VK_UP, {1, 2}},
        {"left arrow", {2, 2}, VK_LEFT, {2, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        grid->SetFocusCell(c.start);
        // Typing, not F2, opens the editor, otherwise the arrow cases would move the caret instead
        // of leaving.
        Type("v");
        ASSERT_NE(Editor(), nullptr);
        Press(c.key);
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_EQ(GetFocus(), grid->GetHandle());
        EXPECT_EQ(grid->GetCellText(c.start.row, c.start.col), "v");
        EXPECT_FALSE(grid->GetCell(c.start.row, c.start.col)->IsEditing());
        EXPECT_EQ(grid->GetFocusCell(), c.end);
    }
}

TEST_F(GridEditTest, ReadOnlyInvalidAndNonEditableCellsOpenNoEditor)
{
    // The flag is added to the present state so that other state bits survive.
    grid->SetCellState(2, 2, grid->GetCellState(2, 2) | GRIDSTATE_READONLY);
    grid->SetFocusCell(2, 2);
    Type("x");
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(grid->GetCellText(2, 2), "t22");

    // A cell outside the 4 by 3 table is answered with false.
    EXPECT_FALSE(grid->BeginCellEdit(9, 9, Point{-1, -1}, VK_LBUTTON));
    grid->SetEditable(false);
    // Cell (1, 1) is not read-only, so only the grid-wide switch can keep the editor shut here.
    grid->SetFocusCell(1, 1);
    Type("x");
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(GridEditTest, EndFocusEditStoresTheTypedText)
{
    Type("ok");
    grid->EndFocusEdit();
    PumpAsApplication();
    EXPECT_EQ(grid->GetCellText(1, 1), "ok");
    EXPECT_FALSE(grid->GetCell(1, 1)->IsEditing());
    EXPECT_EQ(grid->GetCell(1, 1)->GetEditWnd(), nullptr);
}

TEST_F(GridEditTest, TheEditorFollowsTheCellAlignment)
{
    struct Case
    {
        unsigned format;
        DWORD style;
    };
    const Case cases[] = {{DT_LEFT, ES_LEFT}, {DT_CENTER, ES_CENTER}, {DT_RIGHT, ES_RIGHT}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        // Set before the editor opens, because the style is read from the window F2 creates.
        grid->GetCell(1, 1)->SetFormat(static_cast<int>(c.format | DT_SINGLELINE | DT_VCENTER));
        Press(VK_F2);
        ASSERT_NE(Editor(), nullptr);
        // ES_LEFT is 0 and cannot be tested as a bit; left alignment shows as both other bits
        // being absent.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(Editor(), GWL_STYLE)) & (ES_CENTER | ES_RIGHT), c.style);
        // Closes the editor so that the next round opens a new one with its own format.
        Press(VK_ESCAPE);
    }
}

TEST_F(GridEditTest, LongTextWidensTheEditorUpToTheGrid)
{
    Rect cell;
    ASSERT_TRUE(grid->GetCellRect(1, 1, &cell));
    Type("w");
    ASSERT_NE(Editor(), nullptr);
    Rect before;
    GetWindowRect(Editor(), &before);
    Type(std::string(80, 'w'));
    Rect after;
    GetWindowRect(Editor(), &after);
    EXPECT_GT(after.Width(), before.Width());
    // The limit is the room from the left edge of the cell to the right edge of the client area.
    EXPECT_LE(after.Width(), grid->GetClientArea().right - cell.left);
}

} // namespace
