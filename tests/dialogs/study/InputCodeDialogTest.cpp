/*
 * Opens the code-picking dialog on small dictionaries and checks which entries it lists and which
 * code it gives back. A column chosen in one combo box fills a second with that column's values,
 * and the value chosen there filters the rows. OK writes the selected row's code into the caller's
 * string, and Cancel leaves that string alone. Each step runs inside DoModal, so the resulting
 * code is checked after it returns.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "dialogs/study/InputCodeDialog.h"
#include "platform/controls/lists/ListView.h"
#include "platform/controls/StandardControls.h"
#include "survey/files/Dictionary.h"
#include "SuiteResources.h"
#include "ui/window/ControlFunctions.h"

namespace {

using dialogtest::Driven;
using dialogtest::IsShown;

class InputCodeDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
    }
};

// The first line names the columns and is not an entry, so entry 0 is "01". "Sud" occurs at
// entries 1 and 3, which makes a filtered row differ from its entry number.
const char* const RegionCodes = "Code=Libellé=Région\r\n01=Ain=Est\r\n13=Bouches=Sud\r\n75=Paris=Nord\r\n83=Var=Sud\r\n";

// Selecting from code sends no notification, so the change is announced by hand to make the dialog
// refill its lists.
void ChooseValue(Window& w, int id, int index)
{
    w.SetComboSelection(id, index);
    Driven<InputCodeDialog>::Click(w, id, platform::CBN_SELCHANGE);
}

// The row counts within the list as filtered at that moment. Mask and state are equal, so both
// bits are switched on.
void SelectRow(Window& w, int row)
{
    platform::LVITEM item;
    item.stateMask = platform::LVIS_SELECTED | platform::LVIS_FOCUSED;
    item.state = item.stateMask;
    (void)platform::SendMessage(w.GetItem(3).GetHandle(), platform::LVM_SETITEMSTATE,
                                static_cast<platform::WPARAM>(row), reinterpret_cast<platform::LPARAM>(&item));
}

TEST_F(InputCodeDialogTest, CategoryFiltersTheRows)
{
    Dictionary codes(Literal(RegionCodes), true);
    String code = "01";
    Driven<InputCodeDialog> dialog(codes, code);
    dialog.step = [&](Window& w) {
        EXPECT_TRUE(IsShown(w, 5));
        EXPECT_EQ(dialog.GetShownEntries().size(), 4u);
        // Index 0 is "Région", the first column after code and label.
        ChooseValue(w, 5, 0);
        EXPECT_TRUE(IsShown(w, 6));
        // Sorted, each value once; the first is chosen.
        EXPECT_STREQ(GetComboBoxText(w.GetItem(6).GetHandle(), 0).GetText(), "Est");
        EXPECT_STREQ(GetComboBoxText(w.GetItem(6).GetHandle(), 2).GetText(), "Sud");
        // Four rows hold three different regions, so index 3 lies past the end.
        EXPECT_EQ(GetComboBoxText(w.GetItem(6).GetHandle(), 3), String());
        EXPECT_EQ(dialog.GetShownEntries(), (std::vector<int>{0}));
        ChooseValue(w, 6, 2);
        EXPECT_EQ(dialog.GetShownEntries(), (std::vector<int>{1, 3}));
        EXPECT_STREQ(GetListCtrlText(w.GetItem(3).GetHandle(), 1, 1).GetText(), "Var");
        // Row 1 of the filtered list is entry 3, so OK must give "83" and not the "13" of entry 1.
        SelectRow(w, 1);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_STREQ(code.GetText(), "83");
}

// With no column beyond code and label there is nothing to filter by, so the filter controls stay
// hidden.
TEST_F(InputCodeDialogTest, CodeAndLabelOnlyListsEveryCode)
{
    Dictionary codes(String("Code=Libelle\r\nA=Alpha\r\nB=Beta\r\n"), true);
    String code = "A";
    Driven<InputCodeDialog> dialog(codes, code);
    dialog.step = [&](Window& w) {
        EXPECT_FALSE(IsShown(w, 4));
        EXPECT_FALSE(IsShown(w, 5));
        EXPECT_FALSE(IsShown(w, 6));
        EXPECT_EQ(dialog.GetShownEntries().size(), 2u);
        SelectRow(w, 1);
    };
    // The row for "B" is selected before Cancel, which must still leave "A" in place.
    dialog.press = platform::IDCANCEL;
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_STREQ(code.GetText(), "A");
}

TEST_F(InputCodeDialogTest, OkWithoutRowGivesTheEmptyCode)
{
    // Holds the heading line alone, so there is no row to select and OK replaces "A" with an empty
    // code.
    Dictionary empty(String("Code=Libelle\r\n"), true);
    String code = "A";
    Driven<InputCodeDialog> dialog(empty, code);
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_TRUE(dialog.shown);
    EXPECT_EQ(code, String());
}

} // namespace
