/*
 * Drives a list view by messages and simulated input and checks its texts, selection, notices,
 * label editing, sorting, layout and fonts. MakeList puts the list on a new parent subclassed with
 * RecordingParent, which copies notification data into static stores and then lets the original
 * procedure answer. Tests act, call Pump so that queued input is handled, and read the stores. The
 * stores outlive a test, so MakeList empties them as its last step, after the notices of its own
 * setup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/controls/ControlTestSupport.h"
#include "platform/controls/lists/ListView.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// What the parent heard of the list beyond the codes: the item changes and activations.
std::vector<NMLISTVIEW>& Changes()
{
    static std::vector<NMLISTVIEW> changes;
    return changes;
}
// Holds copies, since the structure behind a notification's lParam is only good while the message
// is handled.
std::vector<NMITEMACTIVATE>& Activations()
{
    static std::vector<NMITEMACTIVATE> activations;
    return activations;
}
// The text offered by the latest label edit to end, or a marker when the edit was cancelled and
// the pointer was null.
std::string& EndedText()
{
    static std::string text;
    return text;
}
// MakeList sets this before it installs RecordingParent, which forwards each message through it.
WNDPROC& BaseParentProc()
{
    static WNDPROC proc = nullptr;
    return proc;
}

// Records first and then returns the original procedure's result, so listening does not change the
// answer the list gets.
LRESULT RecordingParent(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_NOTIFY)
    {
        auto* header = reinterpret_cast<const NMHDR*>(l);
        // The field is unsigned while the notification codes are compared as signed values.
        int code = static_cast<int>(header->code);
        // Both codes come with an NMLISTVIEW, which is what makes the cast below valid; other
        // codes may carry another structure.
        if (code == LVN_ITEMCHANGED || code == LVN_COLUMNCLICK)
            Changes().push_back(*reinterpret_cast<const NMLISTVIEW*>(l));
        if (code == NM_CLICK || code == NM_DBLCLK)
            Activations().push_back(*reinterpret_cast<const NMITEMACTIVATE*>(l));
        if (code == LVN_ENDLABELEDIT)
        {
            const char* text = reinterpret_cast<const NMLVDISPINFO*>(l)->item.pszText;
            EndedText() = text ? text : "(annul\xE9)";
        }
    }
    return CallWindowProc(BaseParentProc(), h, m, w, l);
}

// Builds a focused list with three columns of 120 and one item per row of texts. The first text of
// a row is the label and must exist; the others become sub-items. CenterOf and the layout test
// rely on the 120, and on the list being 500 by 300.
HWND MakeList(DWORD style, const std::vector<std::vector<std::string>>& rows)
{
    HWND parent = MakeParent();
    // Read before the procedure is replaced; read afterwards, it would be RecordingParent itself,
    // which would then call itself without end.
    BaseParentProc() = reinterpret_cast<WNDPROC>(GetWindowLongPtr(parent, GWL_WNDPROC));
    SetWindowLongPtr(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingParent));
    HWND list = MakeControl(ListViewClassName, "", WS_TABSTOP | style, 70, {10, 10, 510, 310}, parent);
    const char* names[] = {"Variable", "Libell\xE9", "Modalit\xE9s"};
    for (int c = 0; c < 3; ++c)
    {
        LVCOLUMN column;
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        std::string text = names[c];
        column.pszText = text.data();
        column.cx = 120;
        EXPECT_EQ(SendMessage(list, LVM_INSERTCOLUMN, c, reinterpret_cast<LPARAM>(&column)), c);
    }
    for (size_t i = 0; i < rows.size(); ++i)
    {
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        std::string label = rows[i][0];
        item.pszText = label.data();
        // Items get 10, 20, 30 and so on, so a test can tell from lParam which item a notice or a
        // sort means.
        item.lParam = static_cast<LPARAM>(10 * (i + 1));
        EXPECT_EQ(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), static_cast<LRESULT>(i));
        // Starts at 1 because text 0 went in as the label. A short row leaves its last sub-items
        // unset.
        for (size_t c = 1; c < rows[i].size(); ++c)
        {
            std::string text = rows[i][c];
            LVITEM sub;
            sub.iSubItem = static_cast<int>(c);
            sub.pszText = text.data();
            EXPECT_TRUE(SendMessage(list, LVM_SETITEMTEXT, i, reinterpret_cast<LPARAM>(&sub)));
        }
    }
    SetFocus(list);
    // Pending messages are handled before the stores are cleared; otherwise notices from the setup
    // could show up in a test.
    Pump();
    NotifyCodes().clear();
    Changes().clear();
    Activations().clear();
    EndedText().clear();
    return list;
}

// The zeroed buffer makes a failed read come back as an empty string. Texts longer than 63
// characters would be cut.
std::string TextAt(HWND list, int item, int sub)
{
    char buffer[64] = {};
    LVITEM lv;
    lv.iSubItem = sub;
    lv.pszText = buffer;
    lv.cchTextMax = sizeof buffer;
    SendMessage(list, LVM_GETITEMTEXT, item, reinterpret_cast<LPARAM>(&lv));
    return buffer;
}

std::vector<int> Selected(HWND list)
{
    std::vector<int> out;
    // The search starts after the given index, so -1 lets item 0 be found, and a result of -1 ends
    // the loop. The indices come out in ascending order.
    for (int i = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); i >= 0;
         i = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, i, LVNI_SELECTED)))
        out.push_back(i);
    return out;
}

// A point at half the row's height, 10 pixels into the given column: for sub 1 it is the row's
// left edge + 130.
Point CenterOf(HWND list, int item, int sub = 0)
{
    Rect r;
    // The rectangle's left field carries the requested part on input and is overwritten by the
    // answer.
    r.left = LVIR_BOUNDS;
    EXPECT_TRUE(SendMessage(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r)));
    return Point{r.left + 120 * sub + 10, (r.top + r.bottom) / 2};
}

// The third row has two texts, so its sub-item 2 stays unset. Tests refer to these rows by index
// and to their lParam values 10 to 40.
const std::vector<std::vector<std::string>> Questions = {
    {"Q1", "\xC2ge", "1 \xE0 99"}, {"Q2", "Sexe", "Homme / Femme"}, {"Q3", "R\xE9gion"}, {"Q4", "Revenu", "Num"}};

TEST(ListView, ItemsColumnsAndSubItemsKeepTheirTexts)
{
    HWND list = MakeList(LVS_REPORT, Questions);
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 4);
    EXPECT_EQ(TextAt(list, 1, 0), "Q2");
    EXPECT_EQ(TextAt(list, 1, 2), "Homme / Femme");
    EXPECT_EQ(TextAt(list, 2, 2), "");  // never set
    EXPECT_EQ(TextAt(list, 9, 0), "");  // no such item
    // Room for two characters and the terminator, so "Revenu" is read as "Re".
    char small[3];
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = 3;
    item.iSubItem = 1;
    item.pszText = small;
    item.cchTextMax = sizeof small;
    ASSERT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(small, "Re");  // cut to the buffer
    // The data belongs to the item, so it is returned although a sub-item was asked for: 10 * (3 +
    // 1).
    EXPECT_EQ(item.lParam, 40);
    item.iItem = 7;
    EXPECT_FALSE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    // A null structure pointer is refused as well.
    EXPECT_FALSE(SendMessage(list, LVM_GETITEM, 0, 0));
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0), 120);
    EXPECT_TRUE(SendMessage(list, LVM_DELETECOLUMN, 1, 0));
    // Once column 1 is gone, the text that was in column 2 answers to index 1.
    EXPECT_EQ(TextAt(list, 1, 1), "Homme / Femme");  // texts follow their column
    EXPECT_TRUE(SendMessage(list, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(TextAt(list, 0, 0), "Q2");
    EXPECT_FALSE(SendMessage(list, LVM_DELETEITEM, 5, 0));
    // One notice for the one deletion that worked; the refused deletion of item 5 sends none.
    EXPECT_EQ(NotifyCodes(), (std::vector<int>{LVN_DELETEITEM}));
}

TEST(ListView, StatesChangeWithNoticesAndSingleSelectionHolds)
{
    struct Case
    {
        const char* name;
        DWORD style;
        std::vector<int> expected;
    };
    // The same two selections in both cases: with single selection, choosing item 2 drops item 0.
    const Case cases[] = {{"multiple", LVS_REPORT, {0, 2}}, {"single", LVS_REPORT | LVS_SINGLESEL, {2}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HWND list = MakeList(c.style, Questions);
        LVITEM state;
        state.state = LVIS_SELECTED;
        state.stateMask = LVIS_SELECTED;
        ASSERT_TRUE(SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state)));
        ASSERT_TRUE(SendMessage(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state)));
        EXPECT_EQ(Selected(list), c.expected);
        EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), static_cast<LRESULT>(c.expected.size()));
        ASSERT_FALSE(Changes().empty());
        // The newly selected item is reported last, after any notice about item 0 losing its
        // selection.
        EXPECT_EQ(Changes().back().iItem, 2);
        EXPECT_EQ(Changes().back().uNewState & LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ(Changes().back().lParam, 30);
        size_t heard = Changes().size();
        SendMessage(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
        EXPECT_EQ(Changes().size(), heard);  // no change, no notice
        state.state = 0;
        // Index -1 addresses all items. The mask still names the selected bit while the state is
        // 0, so the bit is cleared.
        SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        EXPECT_TRUE(Selected(list).empty());
        EXPECT_FALSE(SendMessage(list, LVM_SETITEMSTATE, 8, reinterpret_cast<LPARAM>(&state)));
    }
}

TEST(ListView, ClicksKeysAndDoubleClicksSelectAndNotify)
{
    HWND list = MakeList(LVS_REPORT, Questions);
    HeadlessDisplay::ClickWindow(list, CenterOf(list, 1, 1));
    Pump();
    // A click in any column selects the whole row; the notice tells which sub-item was hit.
    EXPECT_EQ(Selected(list), (std::vector<int>{1}));
    ASSERT_EQ(Activations().size(), 1u);
    EXPECT_EQ(Activations()[0].iItem, 1);
    EXPECT_EQ(Activations()[0].iSubItem, 1);
    // The click also moved the focus, which is where the Shift and arrow steps below start from.
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 1);
    HeadlessDisplay::PressKey(VK_DOWN, KeyShift);
    HeadlessDisplay::PressKey(VK_DOWN, KeyShift);
    Pump();
    // The clicked item 1 is the anchor, and two steps down extend the range to item 3.
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3}));
    HeadlessDisplay::PressKey(VK_HOME);
    Pump();
    // Home without Shift drops the range and selects the first item alone.
    EXPECT_EQ(Selected(list), (std::vector<int>{0}));
    HeadlessDisplay::DoubleClickWindow(list, CenterOf(list, 3));
    Pump();
    ASSERT_FALSE(Activations().empty());
    EXPECT_EQ(Activations().back().hdr.code, static_cast<UINT>(NM_DBLCLK));
    EXPECT_EQ(Activations().back().iItem, 3);
    // A click on the header reports the column; a click below the items clears the selection.
    Changes().clear();
    // x = 130 falls in the second column, which spans 120 to 239, and y = 4 in the header.
    HeadlessDisplay::ClickWindow(list, Point{130, 4});
    Pump();
    ASSERT_FALSE(Changes().empty());
    EXPECT_EQ(Changes().back().hdr.code, static_cast<UINT>(LVN_COLUMNCLICK));
    EXPECT_EQ(Changes().back().iSubItem, 1);
    HeadlessDisplay::ClickWindow(list, Point{20, 280});
    Pump();
    EXPECT_TRUE(Selected(list).empty());
    // A click on empty space is still reported, with -1 for the item.
    EXPECT_EQ(Activations().back().iItem, -1);
}

TEST(ListView, LabelEditingKeepsTheTextOnlyWhenTheParentAccepts)
{
    struct Case
    {
        const char* name;
        int acceptCode;
        unsigned key;
        std::string expected;
        std::string heard;
    };
    // A nonzero answer to LVN_ENDLABELEDIT accepts the new text, so naming that code accepts and 0
    // refuses. When refused, the parent still hears the typed text but the label stays; when
    // cancelled, it hears a null text.
    const Case cases[] = {{"accepted", LVN_ENDLABELEDIT, VK_RETURN, "Nouveau", "Nouveau"},
                          {"refused", 0, VK_RETURN, "Q2", "Nouveau"},
                          {"cancelled", LVN_ENDLABELEDIT, VK_ESCAPE, "Q2", "(annul\xE9)"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HWND list = MakeList(LVS_REPORT | LVS_EDITLABELS, Questions);
        RefuseNotifyCode() = c.acceptCode;
        auto edit = reinterpret_cast<HWND>(SendMessage(list, LVM_EDITLABEL, 1, 0));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_EQ(TextOf(edit), "Q2");
        // The typed text replaces "Q2" as a whole, as the expected "Nouveau" shows, so the editor
        // opens with its text selected.
        HeadlessDisplay::TypeText("Nouveau");
        HeadlessDisplay::PressKey(c.key);
        Pump();
        EXPECT_EQ(EndedText(), c.heard);
        EXPECT_EQ(TextAt(list, 1, 0), c.expected);
        // However the edit ends, its window is gone, the focus is back on the list and no edit
        // control is reported.
        EXPECT_FALSE(IsWindow(edit));
        EXPECT_EQ(GetFocus(), list);
        EXPECT_EQ(SendMessage(list, LVM_GETEDITCONTROL, 0, 0), 0);
    }
}

TEST(ListView, BeginLabelEditRefusedAndSecondClickStartsEditing)
{
    HWND list = MakeList(LVS_REPORT | LVS_EDITLABELS, Questions);
    // For LVN_BEGINLABELEDIT a nonzero answer prevents the edit, the reverse of its meaning for
    // LVN_ENDLABELEDIT.
    RefuseNotifyCode() = LVN_BEGINLABELEDIT;
    EXPECT_EQ(SendMessage(list, LVM_EDITLABEL, 0, 0), 0);
    // There is no item 42, so no editor opens.
    EXPECT_EQ(SendMessage(list, LVM_EDITLABEL, 42, 0), 0);
    RefuseNotifyCode() = 0;
    HeadlessDisplay::ClickWindow(list, CenterOf(list, 2));
    Pump();
    // The first click on an unselected item selects it without opening an editor.
    EXPECT_EQ(SendMessage(list, LVM_GETEDITCONTROL, 0, 0), 0);
    // A later click (not a double click) on the selected item's label.
    HeadlessDisplay::ClickWindow(list, CenterOf(list, 1));
    HeadlessDisplay::PressKey(VK_DOWN);
    Pump();
    HeadlessDisplay::ClickWindow(list, CenterOf(list, 2));
    Pump();
    EXPECT_NE(SendMessage(list, LVM_GETEDITCONTROL, 0, 0), 0);
    SendMessage(list, LVM_CANCELEDITLABEL, 0, 0);
    EXPECT_EQ(SendMessage(list, LVM_GETEDITCONTROL, 0, 0), 0);
}

// The sign comes from the sort message. With -1, comparing 10 to 40 gives -1 * -1 = 1, which puts
// 40 first.
int CompareDescending(LPARAM a, LPARAM b, LPARAM sign) { return static_cast<int>((a < b ? -1 : a > b ? 1 : 0) * sign); }

TEST(ListView, SortingOrdersItemsByTheirData)
{
    HWND list = MakeList(LVS_REPORT, Questions);
    // wParam reaches the comparison as its third argument, and lParam is the function itself.
    EXPECT_TRUE(SendMessage(list, LVM_SORTITEMS, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&CompareDescending)));
    EXPECT_EQ(TextAt(list, 0, 0), "Q4");
    EXPECT_EQ(TextAt(list, 0, 2), "Num");  // sub-items travel with the item
    EXPECT_EQ(TextAt(list, 3, 0), "Q1");
    // Without a comparison function the sort is refused.
    EXPECT_FALSE(SendMessage(list, LVM_SORTITEMS, 0, 0));
}

TEST(ListView, ListViewLaysItemsOutInColumnsAndOwnerDrawnRowsAreMeasured)
{
    std::vector<std::vector<std::string>> many;
    for (int i = 0; i < 40; ++i)
        many.push_back({"V" + std::to_string(i)});
    HWND list = MakeList(LVS_LIST, many);
    Rect first;
    Rect later;
    first.left = later.left = LVIR_BOUNDS;
    SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    Rect second;
    second.left = LVIR_BOUNDS;
    SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    // Whole rows between the first row's top and the list's height of 300: with a top of 0 and
    // rows of 20 this gives 15, so item 15 opens the second column.
    int perColumn = (300 - first.top) / (second.top - first.top);
    EXPECT_EQ(second.left, first.left);  // labels read downwards
    SendMessage(list, LVM_GETITEMRECT, perColumn, reinterpret_cast<LPARAM>(&later));
    EXPECT_EQ(later.top, first.top);  // then the next column
    EXPECT_GT(later.left, first.left);
    // The integer division keeps whole columns, 500 / 120 = 4; with 15 rows in each, a page counts
    // 60 items.
    EXPECT_EQ(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0), perColumn * (500 / 120));

    HWND drawn = MakeList(LVS_REPORT | LVS_OWNERDRAWFIXED, Questions);
    // Cleared just before a forced repaint, so that the count below covers this repaint and not
    // the setup.
    DrawnItems().clear();
    InvalidateRect(drawn, nullptr, true);
    UpdateWindow(drawn);
    Pump();
    Rect row;
    row.left = LVIR_BOUNDS;
    SendMessage(drawn, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    // The row height comes from the parent's answer to the measure request and not from the font.
    EXPECT_EQ(row.bottom - row.top, MeasuredHeight);
    ASSERT_EQ(DrawnItems().size(), 4u);
    EXPECT_EQ(DrawnItems()[2].type, ODT_LISTVIEW);
    EXPECT_EQ(DrawnItems()[2].itemId, 2u);
}

} // namespace

namespace {

TEST(ListView, RowsFollowANewFont)
{
    HWND list = MakeList(LVS_REPORT, Questions);
    auto rowHeight = [&] {
        Rect r;
        r.left = LVIR_BOUNDS;
        SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r.Height();
    };
    const int before = rowHeight();
    LogFont big;
    // A negative height asks for a character height of 28, leaving out the internal leading.
    big.height = -28;
    big.faceName = "DejaVu Sans";
    FontHandle font = CreateFontIndirect(big);
    SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), 1);
    EXPECT_GT(rowHeight(), before + 10);
    // A null font brings back the default one, so the row height must return to exactly its first
    // value.
    SendMessage(list, WM_SETFONT, 0, 0);
    EXPECT_EQ(rowHeight(), before);
}

} // namespace
