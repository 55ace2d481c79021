// The combo-box editor of combo cells and the title tip, driven by injected input.
#include "ui/grid/GridList.h"

#include "tests/ui/grid/GridTestSupport.h"

#include "platform/controls/StandardControls.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <string>

using namespace platform;
using gridtest::Press;
using gridtest::PumpAsApplication;

namespace
{


// The buffer starts zeroed, so a call that writes nothing gives an empty string, which matches no
// class.
std::string ListClassOf(HWND hwnd)
{
    char name[64] = {};
    GetClassName(hwnd, name, sizeof name);
    return name;
}

// Each test starts with the focus on a combo cell at (1,1), the first cell outside the fixed row
// and column, and with an empty notification log.
class GridListTest : public gridtest::GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_TRUE(RegisterStandardControls());
        MakeGrid(4, 3, 1, 1);
        ASSERT_TRUE(grid->ReplaceCellClass(1, 1, &MakeGridCell<GridCellCombo>));
        // The cell is fetched after its class is replaced, since the cast gives null for any cell
        // that is not a GridCellCombo.
        combo = dynamic_cast<GridCellCombo*>(grid->GetCell(1, 1));
        ASSERT_NE(combo, nullptr);
        combo->SetOptions({"Alpha", "Beta", "Bravo"});
        // "Be" is the start of "Beta" and of no other option, so the expected choice is
        // unambiguous.
        ASSERT_TRUE(grid->SetCellText(1, 1, "Be"));
        SetFocus(grid->GetHandle());
        grid->SetFocusCell(1, 1);
        // Cleared last, so that nothing sent during the set-up is counted by CountHeard.
        gridtest::Heard().clear();
    }
    // The open combo box, a child of the grid, or null.
    HWND ComboBox() const
    {
        HWND child = GetWindow(grid->GetHandle(), GW_CHILD);
        // A hidden combo box does not count as open, so a null result means that the user sees no
        // editor.
        for (; child; child = GetWindow(child, GW_HWNDNEXT))
            if (ListClassOf(child) == "ComboBox" && IsWindowVisible(child))
                return child;
        return nullptr;
    }
    // Needs an open combo box: the tests assert that ComboBox() is not null before they read the
    // text.
    std::string ComboText() const
    {
        char text[128] = {};
        GetWindowText(ComboBox(), text, sizeof text);
        return text;
    }
    int CountHeard(int code) const
    {
        const auto codes = Codes();
        return static_cast<int>(std::count(codes.begin(), codes.end(), code));
    }
    GridCellCombo* combo = nullptr;
};

TEST_F(GridListTest, OpensWithTheFirstOptionStartingWithTheText)
{
    Press(VK_F2);
    ASSERT_NE(ComboBox(), nullptr);
    EXPECT_EQ(GetDlgCtrlID(ComboBox()), GRID_EDIT_ID);
    EXPECT_EQ(SendMessage(ComboBox(), CB_GETCOUNT, 0, 0), 3);
    // Indexes start at 0: "Be" passes over "Alpha" and stops at "Beta", index 1.
    EXPECT_EQ(SendMessage(ComboBox(), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(ComboText(), "Beta");
    EXPECT_NE(SendMessage(ComboBox(), CB_GETDROPPEDSTATE, 0, 0), 0);
    EXPECT_TRUE(combo->IsEditing());
    // In this style the focus belongs to the edit control inside the combo box, not to the box
    // itself.
    EXPECT_EQ(combo->GetEditWnd(), GetFocus());

    Press(VK_RETURN);
    EXPECT_EQ(ComboBox(), nullptr);
    EXPECT_EQ(grid->GetCellText(1, 1), "Beta");
    EXPECT_FALSE(combo->IsEditing());
    // Closing the editor must report the end of the edit once, even though the key and the loss of
    // focus could both end it.
    EXPECT_EQ(CountHeard(GRIDN_ENDEDIT), 1);
}

TEST_F(GridListTest, ATextMatchingNoOptionIsKept)
{
    ASSERT_TRUE(grid->SetCellText(1, 1, "Zulu"));
    Press(VK_F2);
    ASSERT_NE(ComboBox(), nullptr);
    // CB_ERR means that no option is selected; the cell's text still stands in the edit part, so
    // opening the editor loses nothing.
    EXPECT_EQ(SendMessage(ComboBox(), CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(ComboText(), "Zulu");
}

TEST_F(GridListTest, EscapePutsTheCellTextBack)
{
    // A typed character opens the editor too and replaces the old text. The key code is the
    // capital letter, but without Shift it types "x".
    Press('X');
    ASSERT_NE(ComboBox(), nullptr);
    EXPECT_EQ(ComboText(), "x");
    Press(VK_ESCAPE);
    EXPECT_EQ(ComboBox(), nullptr);
    EXPECT_EQ(grid->GetCellText(1, 1), "Be");
    // A cancelled edit stores nothing, so the parent hears of no ended edit.
    EXPECT_EQ(CountHeard(GRIDN_ENDEDIT), 0);
    EXPECT_FALSE(combo->IsEditing());
}

TEST_F(GridListTest, TabEndsADropDownListAndMovesOn)
{
    // The style is set while no editor is open, because the kind of a combo box is fixed when its
    // window is created.
    combo->SetStyle(static_cast<int>(CBS_DROPDOWNLIST));
    ASSERT_TRUE(grid->SetCellText(1, 1, "Br"));
    Press(VK_F2);
    ASSERT_NE(ComboBox(), nullptr);
    EXPECT_EQ(GetFocus(), ComboBox());
    // A drop-down list has no edit control, so the box itself holds the focus and must handle Tab.
    EXPECT_EQ(combo->GetEditWnd(), nullptr);
    EXPECT_EQ(SendMessage(ComboBox(), CB_GETCURSEL, 0, 0), 2);
    Press(VK_TAB);
    EXPECT_EQ(ComboBox(), nullptr);
    EXPECT_EQ(grid->GetCellText(1, 1), "Bravo");
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(1, 2));
}

TEST_F(GridListTest, EndFocusEditStoresTheChoice)
{
    Press(VK_F2);
    ASSERT_NE(ComboBox(), nullptr);
    grid->EndFocusEdit();
    // Pumping lets a close that goes through posted messages finish before the checks.
    PumpAsApplication();
    EXPECT_EQ(ComboBox(), nullptr);
    EXPECT_EQ(grid->GetCellText(1, 1), "Beta");
    EXPECT_FALSE(combo->IsEditing());
}

TEST_F(GridListTest, EachDropDownMeasuresTheListAgain)
{
    // "Be" now matches no option; this test looks at the width of the list, not at the choice.
    combo->SetOptions({"Alpha", "Une option bien plus longue que sa cellule", "Bravo"});
    Press(VK_F2);
    const HWND box = ComboBox();
    ASSERT_NE(box, nullptr);
    Rect frame;
    ASSERT_TRUE(GetWindowRect(box, &frame));
    const auto measured = SendMessage(box, CB_GETDROPPEDWIDTH, 0, 0);
    // The long option makes the list wider than the cell, up to 200 pixels.
    EXPECT_GT(measured, frame.Width());
    EXPECT_EQ(measured, 200);
    struct Case
    {
        const char* what;
        WPARAM width;
    };
    // One width lies above the measured 200 and one below, so code that merely grew or merely
    // shrank the list would fail one case.
    const Case cases[] = {{"made wider", 400}, {"made narrower", 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SendMessage(box, CB_SETDROPPEDWIDTH, c.width, 0);
        // The list is closed and dropped again, because the width is measured when it drops down.
        SendMessage(box, CB_SHOWDROPDOWN, 0, 0);
        SendMessage(box, CB_SHOWDROPDOWN, 1, 0);
        PumpAsApplication();
        ASSERT_EQ(ComboBox(), box); // still editing
        EXPECT_EQ(SendMessage(box, CB_GETDROPPEDWIDTH, 0, 0), measured);
    }
}

// ---- Title tips ----

class TitleTipTest : public gridtest::GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        MakeGrid(4, 3, 1, 1);
        // The fixed width makes both long texts overflow their cells while "Oui" fits.
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(grid->SetColumnWidth(c, 60));
        ASSERT_TRUE(grid->SetCellText(0, 1, "Un en-tete bien trop long pour sa colonne"));
        ASSERT_TRUE(grid->SetCellText(1, 1, "Une reponse bien trop longue pour sa cellule"));
        ASSERT_TRUE(grid->SetCellText(1, 2, "Oui"));
        SetFocus(grid->GetHandle());
        gridtest::Pump();
    }
    void MoveTo(int row, int col)
    {
        Rect rect;
        ASSERT_TRUE(grid->GetCellRect(row, col, &rect));
        // The point lies just inside the cell's top left corner. It is turned into screen
        // coordinates because the mouse is injected for the whole screen, not sent to the grid.
        Point point{rect.left + 10, rect.top + 4};
        ClientToScreen(grid->GetHandle(), &point);
        InjectMouse(WM_MOUSEMOVE, point);
        gridtest::Pump();
        gridtest::Pump(); // the tip hands a move out on to the window under the mouse
    }
};

TEST_F(TitleTipTest, ShowsOnlyForTextsWiderThanTheirCell)
{
    struct Case
    {
        const char* name;
        int row;
        int col;
        bool shown;
    };
    // The heading at (0,1) is too long for its column as well, but a fixed cell shows no tip.
    const Case cases[] = {
        {"long text", 1, 1, true},
        {"short text", 1, 2, false},
        {"fixed row", 0, 1, false},
        {"empty cell", 2, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MoveTo(3, 2); // away from the last case
        MoveTo(c.row, c.col);
        EXPECT_EQ(grid->GetTitleTip().IsShown(), c.shown);
    }
}

TEST_F(TitleTipTest, ShowsTheWholeTextAndHidesWhenTheMouseLeaves)
{
    MoveTo(1, 1);
    ASSERT_TRUE(grid->GetTitleTip().IsShown());
    // The tip puts a space on each side of the cell's text.
    EXPECT_EQ(grid->GetTitleTip().GetShownText(), " Une reponse bien trop longue pour sa cellule ");
    Rect tip;
    ASSERT_TRUE(GetWindowRect(grid->GetTitleTip().GetHandle(), &tip));
    EXPECT_GT(tip.Width(), 60);
    // The tip holds the mouse capture while it is shown, which is how it learns that the mouse has
    // left the cell.
    EXPECT_EQ(GetCapture(), grid->GetTitleTip().GetHandle());

    MoveTo(2, 2);
    EXPECT_FALSE(grid->GetTitleTip().IsShown());
    // If the capture stayed with the hidden tip, other windows would get no mouse input.
    EXPECT_NE(GetCapture(), grid->GetTitleTip().GetHandle());
}

TEST_F(TitleTipTest, AKeyOrTurningTipsOffKeepsItHidden)
{
    MoveTo(1, 1);
    ASSERT_TRUE(grid->GetTitleTip().IsShown());
    InjectKey(VK_DOWN, true);
    gridtest::Pump();
    InjectKey(VK_DOWN, false);
    gridtest::Pump();
    EXPECT_FALSE(grid->GetTitleTip().IsShown());

    // The mouse leaves the cell before tips are turned off, so that the next move enters it afresh
    // and would show a tip if they were still on.
    MoveTo(2, 2);
    grid->EnableTitleTips(false);
    MoveTo(1, 1);
    EXPECT_FALSE(grid->GetTitleTip().IsShown());
}

} // namespace
