/*
 * Checks the dialog control helpers on a real dialog supplied by ControlsDialogFixture. Most tests
 * write through one helper and read back through another, so a failure can lie on either side of
 * the pair. Field tests share the convention that 32767 stands for "no value": it blanks a field
 * on writing and comes back from an empty one on reading decimals. The list and combo tests build
 * on their own earlier steps, so their calls can't be reordered. The last test repeats many of the
 * calls on an id that no control has, to pin down the fallback results.
 */
#include "ShellTestSupport.h"

#include "TestShellResources.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace quorin;
using platform::HWND;

namespace
{

// Absent must stay an id without a control, since the missing-control test depends on it; that
// test ends by checking that GetDlgItem gives a null handle for it.
constexpr int Edit = 101, MultiList = 102, List = 103, Combo = 104, Check = 105, Field = 107, Absent = 999;

class ControlWrappersTest : public ControlsDialogFixture
{
protected:
    // Reads a control back with a limit of 40000, above the 32000-character cut tested below, so
    // that the reading itself doesn't shorten the text.
    std::string Text(int id)
    {
        std::string text;
        GetDlgItemString(dialog, id, &text, 40000);
        return text;
    }
};

TEST_F(ControlWrappersTest, LongTextsAreCutWithDots)
{
    // 31999 characters pass unchanged. With 32004, the first 32000 are kept and a line break with
    // five dots replaces the tail, so the stored text is longer than 32000.
    SetDlgItemString(dialog, Field, std::string(31999, 'a'));
    EXPECT_EQ(Text(Field), std::string(31999, 'a'));
    const std::string full(32000, 'b');
    SetDlgItemString(dialog, Field, full + "tail");
    EXPECT_EQ(Text(Field), full + "\r\n.....");
    std::string cut;
    // The limit counts the terminating null: 11 leaves room for 10 characters, and 10 is the
    // length returned.
    EXPECT_EQ(GetDlgItemString(dialog, Field, &cut, 11), 10);
    EXPECT_EQ(cut, std::string(10, 'b'));
}

TEST_F(ControlWrappersTest, NumbersInFields)
{
    struct Case
    {
        const char* name;
        std::string field;
        // A plain function pointer, so the lambdas in the table must stay without captures; they
        // supply the bounds or the output variable that the two-argument form can't pass.
        int (*read)(HWND, int);
        int expected;
    };
    // An upper bound of 32767 means no limit, which is why 500000 comes through whole. Otherwise
    // the value is brought within the bounds: -3 becomes 1 and 11 becomes 10. Integer reading
    // stops at the first character that isn't a digit, so 12ab gives 12, and a number too large
    // for an int saturates at 2147483647 instead of wrapping.
    const Case cases[] = {
        {"no upper bound", "500000", [](HWND d, int id) { return ReadDlgItemClamped(d, id, 1, 32767); }, 500000},
        {"raised to the lower bound", "-3", [](HWND d, int id) { return ReadDlgItemClamped(d, id, 1, 10); }, 1},
        {"empty reads the lower bound", "", [](HWND d, int id) { return ReadDlgItemClamped(d, id, 5, 10); }, 5},
        {"lowered to the upper bound", "11", [](HWND d, int id) { return ReadDlgItemClamped(d, id, 32767, 10); }, 10},
        {"negative count", "-7", ReadDlgItemCount, 0},
        {"digits then letters", "12ab", [](HWND d, int id) { int v = 0; return ReadDlgItemInt(d, id, &v); }, 12},
        {"blanks and sign", "  +42", [](HWND d, int id) { int v = 0; return ReadDlgItemInt(d, id, &v); }, 42},
        {"beyond int", "99999999999", [](HWND d, int id) { int v = 0; return ReadDlgItemInt(d, id, &v); }, 2147483647},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetDlgItemString(dialog, Field, c.field);
        EXPECT_EQ(c.read(dialog, Field), c.expected);
    }
    // The blank between thousands is skipped and the comma is taken as the decimal mark.
    SetDlgItemString(dialog, Field, "1 234,5");
    EXPECT_DOUBLE_EQ(GetDlgItemDouble(dialog, Field), 1234.5);
    // An empty field gives 32767.0, not 0, so a caller can tell "nothing typed" from a typed zero.
    SetDlgItemString(dialog, Field, "");
    EXPECT_DOUBLE_EQ(GetDlgItemDouble(dialog, Field), 32767.0);
}

TEST_F(ControlWrappersTest, NumberSetters)
{
    struct Case
    {
        void (*set)(HWND, int, int);
        int value;
        const char* text;
    };
    // The two setters differ on zero: SetDlgItemIntOrBlank leaves the field empty for 0 as well as
    // for 32767, while SetDlgItemNumber writes "0".
    const Case cases[] = {
        {SetDlgItemIntOrBlank, 32767, ""}, {SetDlgItemIntOrBlank, 0, ""}, {SetDlgItemIntOrBlank, -4, "-4"},
        {SetDlgItemNumber, 0, "0"},         {SetDlgItemNumber, -12, "-12"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        // The field starts with some text, so that an expected empty result proves the setter
        // cleared it.
        SetDlgItemString(dialog, Field, "avant");
        c.set(dialog, Field, c.value);
        EXPECT_EQ(Text(Field), c.text);
    }
    // The counterpart of reading an empty field: 32767.0 is written as blank, so a missing value
    // survives a round trip.
    SetDlgItemDouble(dialog, Field, 32767.0);
    EXPECT_EQ(Text(Field), "");
    SetDlgItemDouble(dialog, Field, 2.5);
    EXPECT_EQ(Text(Field), "2.5");
}

TEST_F(ControlWrappersTest, ListsFindSelectAndDelete)
{
    AddListString(dialog, MultiList, "Alpha");
    AddListString(dialog, MultiList, "Beta");
    AddListString(dialog, MultiList, "Gamma");
    // The search ignores case and returns the index of the existing entry, here 1 for Beta,
    // leaving the count at 3. A result of -1 means the text wasn't there and has been added.
    EXPECT_EQ(AddListStringOnce(dialog, MultiList, "BETA"), 1);
    EXPECT_EQ(GetListCount(dialog, MultiList), 3);
    EXPECT_EQ(AddListStringOnce(dialog, MultiList, "Delta"), -1);
    EXPECT_EQ(GetListCount(dialog, MultiList), 4);
    // The beginning of an entry is enough for a match, so "ga" finds Gamma at index 2; the start
    // position -1 searches from the top.
    EXPECT_EQ(FindListString(dialog, MultiList, "ga", -1), 2);

    // Index -1 addresses the whole list, both to select and to deselect.
    SelectListItems(dialog, MultiList, -1, true);
    EXPECT_EQ(GetListSelectedCount(dialog, MultiList), 4);
    SelectListItems(dialog, MultiList, -1, false);
    EXPECT_EQ(GetListSelectedCount(dialog, MultiList), 0);
    // Beta and Delta are selected at 1 and 3. Removing Beta moves Delta down to 2, so the deletion
    // must allow for shifting indexes; Gamma at index 1 shows that the right two entries went.
    SelectListItems(dialog, MultiList, 1, true);
    SelectListItems(dialog, MultiList, 3, true);
    DeleteSelectedListItems(dialog, MultiList);
    std::string text;
    GetListItemText(dialog, MultiList, 1, &text);
    EXPECT_EQ(GetListCount(dialog, MultiList), 2);
    EXPECT_EQ(text, "Gamma");

    AddListString(dialog, List, "un");
    AddListString(dialog, List, "deux");
    SetListSelection(dialog, List, 1);
    // Replacing entry 0 must not disturb the selection on entry 1, even though the entries around
    // it are rewritten.
    ReplaceListItem(dialog, List, 0, "premier");
    GetListItemText(dialog, List, 0, &text);
    EXPECT_EQ(text, "premier");
    EXPECT_EQ(GetListSelection(dialog, List), 1);
}

TEST_F(ControlWrappersTest, CombosFindWithoutRegardToCase)
{
    AddComboString(dialog, Combo, "Oui");
    AddComboString(dialog, Combo, "Non");
    // As with lists, the index of the existing entry comes back, and nothing is added for a
    // different case.
    EXPECT_EQ(AddComboStringOnce(dialog, Combo, "non"), 1);
    EXPECT_EQ(FindComboString(dialog, Combo, "OUI"), 0);
    SetComboSelection(dialog, Combo, 1);
    EXPECT_EQ(GetComboSelection(dialog, Combo), 1);
    std::string text;
    GetComboItemText(dialog, Combo, 1, &text);
    EXPECT_EQ(text, "Non");
}

TEST_F(ControlWrappersTest, ButtonsAndEditFlags)
{
    CheckDlgItem(dialog, Check, 1);
    EXPECT_EQ(IsDlgItemChecked(dialog, Check), 1);
    SetEditModified(dialog, Edit, true);
    EXPECT_EQ(IsEditModified(dialog, Edit), 1);
    SetEditReadOnly(dialog, Edit, true);
    EXPECT_TRUE(GetDlgItemStyle(dialog, Edit) & platform::ES_READONLY);
    EnableDlgItemIf(dialog, Check, false);
    EXPECT_EQ(IsDlgItemEnabled(dialog, Check), 0);
    HideDlgItem(dialog, Check);
    EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, Check)));
}

TEST_F(ControlWrappersTest, AMissingControlGivesItsMissingValue)
{
    // Both outputs start with a value, so the checks show that a missing control overwrites them
    // with an empty text and 0 and doesn't leave old contents behind.
    std::string text = "avant";
    EXPECT_EQ(GetDlgItemString(dialog, Absent, &text, 10), 0);
    EXPECT_EQ(text, "");
    int value = 5;
    EXPECT_EQ(ReadDlgItemInt(dialog, Absent, &value), 0);
    EXPECT_EQ(value, 0);
    struct Case
    {
        const char* name;
        int (*call)(HWND, int);
        int missing;
    };
    // Counts, selections and searches give -1, since 0 would be a valid count or index. Actions
    // and yes-or-no questions give 0. ReadDlgItemClamped also gives 0 here, not its lower bound 5
    // as it would for an empty field.
    const Case cases[] = {
        {"HideDlgItem", HideDlgItem, 0},
        {"ShowDlgItem", ShowDlgItem, 0},
        {"IsDlgItemEnabled", IsDlgItemEnabled, 0},
        {"FocusDlgItem", FocusDlgItem, 0},
        {"IsDlgItemChecked", IsDlgItemChecked, 0},
        {"GetDlgItemTextLength", GetDlgItemTextLength, 0},
        {"IsEditModified", IsEditModified, 0},
        {"ReadDlgItemCount", ReadDlgItemCount, 0},
        {"ReadDlgItemClamped", [](HWND d, int id) { return ReadDlgItemClamped(d, id, 5, 10); }, 0},
        {"GetListCount", GetListCount, -1},
        {"GetListSelection", GetListSelection, -1},
        {"GetListSelectedCount", GetListSelectedCount, -1},
        {"GetListCaret", GetListCaret, -1},
        {"AddListStringOnce", [](HWND d, int id) { return AddListStringOnce(d, id, "x"); }, -1},
        {"FindListString", [](HWND d, int id) { return FindListString(d, id, "x", -1); }, -1},
        {"AddListString", [](HWND d, int id) { return AddListString(d, id, "x"); }, 0},
        {"ClearList", ClearList, 0},
        {"SelectListItems", [](HWND d, int id) { return SelectListItems(d, id, -1, false); }, 0},
        {"GetComboCount", GetComboCount, -1},
        {"GetComboSelection", GetComboSelection, -1},
        {"FindComboString", [](HWND d, int id) { return FindComboString(d, id, "x"); }, -1},
        {"AddComboStringOnce", [](HWND d, int id) { return AddComboStringOnce(d, id, "x"); }, -1},
        {"CheckDlgItem", [](HWND d, int id) { return CheckDlgItem(d, id, 1); }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(dialog, Absent), c.missing);
    }
    EXPECT_DOUBLE_EQ(GetDlgItemDouble(dialog, Absent), 32767.0);
    SetDlgItemString(dialog, Absent, "x"); // nothing to change, nothing breaks
    // The rectangle starts non-zero so that the check can see it being reset.
    platform::Rect rect{1, 2, 3, 4};
    GetDlgItemRect(dialog, Absent, &rect);
    EXPECT_EQ(rect.right, 0);
    EXPECT_EQ(platform::GetDlgItem(dialog, Absent), nullptr);
}

} // namespace
