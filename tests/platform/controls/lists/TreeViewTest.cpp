/*
 * Drives a tree view control through window messages and simulated mouse and keys, then checks its
 * state and what it tells its parent. MakeTree puts a recording procedure in front of the parent's
 * own, and Fill inserts seven known items and empties the records. The tests then act, call Pump
 * after simulated input, and compare item handles, returned values and recorded notifications. The
 * records and the refusal code are shared between tests, so a test must clear them before exact
 * comparisons and set the refusal code back to 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/controls/ControlTestSupport.h"
#include "platform/controls/lists/TreeView.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// The selection changes the parent heard: the cause and the data of the old and new items.
struct SelChange
{
    UINT action;
    LPARAM oldData;
    LPARAM newData;
};
// The list lives as long as the program, so entries from one tree stay until ClearHeard empties
// it.
std::vector<SelChange>& SelChanges()
{
    static std::vector<SelChange> changes;
    return changes;
}
std::vector<LPARAM>& Deleted()
{
    static std::vector<LPARAM> deleted;
    return deleted;
}
// One slot, overwritten by each MakeTree: it serves the parent made last.
WNDPROC& BaseParentProc()
{
    static WNDPROC proc = nullptr;
    return proc;
}

// Notes the item data, then hands every message on and returns that procedure's answer, so
// recording never changes what the tree is told.
LRESULT RecordingParent(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_NOTIFY)
    {
        // Only the header may be read until the code is known: other notifications need not carry
        // the two items.
        auto* info = reinterpret_cast<const NMTREEVIEW*>(l);
        if (static_cast<int>(info->hdr.code) == TVN_SELCHANGED)
            SelChanges().push_back({info->action, info->itemOld.lParam, info->itemNew.lParam});
        if (static_cast<int>(info->hdr.code) == TVN_DELETEITEM)
            Deleted().push_back(info->itemOld.lParam);
    }
    return CallWindowProc(BaseParentProc(), h, m, w, l);
}

// The parent is hooked before the tree exists, so nothing the tree sends is missed. The focus is
// needed because the tests press keys without naming a window.
HWND MakeTree(DWORD style)
{
    HWND parent = MakeParent();
    // Must be read before the next line replaces it; read afterwards, it would be RecordingParent
    // itself, which would then call itself without end.
    BaseParentProc() = reinterpret_cast<WNDPROC>(GetWindowLongPtr(parent, GWL_WNDPROC));
    SetWindowLongPtr(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingParent));
    HWND tree = MakeControl(TreeViewClassName, "", WS_TABSTOP | style, 80, {10, 10, 310, 310}, parent);
    SetFocus(tree);
    return tree;
}

// Pending messages are delivered first; otherwise their notifications would arrive after the
// clearing and be counted in the next step.
void ClearHeard()
{
    Pump();
    NotifyCodes().clear();
    SelChanges().clear();
    Deleted().clear();
}

// Returns the new item's handle, or null when the tree refuses the parent or the place.
HTREEITEM Add(HWND tree, HTREEITEM parent, const std::string& text, LPARAM data, HTREEITEM after = TVI_LAST)
{
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    // The structure wants a writable pointer, and the copy has to live until SendMessage returns.
    std::string copy = text;
    insert.item.pszText = copy.data();
    insert.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
}

HTREEITEM Next(HWND tree, HTREEITEM item, UINT code)
{
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

// The marker text tells a handle the tree does not know from an item whose label is empty.
std::string TextOfItem(HWND tree, HTREEITEM item)
{
    char buffer[64] = {};
    TVITEM tv;
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = sizeof buffer;
    if (!SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv)))
        return "(aucun)";
    return buffer;
}

HTREEITEM Selection(HWND tree) { return Next(tree, nullptr, TVGN_CARET); }

bool Expanded(HWND tree, HTREEITEM item)
{
    TVITEM tv;
    tv.mask = TVIF_STATE;
    tv.hItem = item;
    tv.stateMask = TVIS_EXPANDED;
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv));
    return (tv.state & TVIS_EXPANDED) != 0;
}

bool ItemRect(HWND tree, HTREEITEM item, bool textOnly, Rect* r)
{
    // TVM_GETITEMRECT takes the item's handle in the first bytes of the rectangle it will fill, so
    // the handle is copied there before sending.
    std::memcpy(static_cast<void*>(r), &item, sizeof item);
    return SendMessage(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(r)) != 0;
}

// Questionnaire > (Partie A > (Q1, Q2), Partie B > (Q3)), Annexe.
struct Sample
{
    // Handles belong to the tree that Fill was given and stop being valid once their item is
    // deleted.
    HTREEITEM survey, partA, q1, q2, partB, q3, annex;
};

// The data values 1 to 7 follow the order from top to bottom, but the insertions do not: Annexe
// goes in second and Q2 before Q1, so the places come from hInsertAfter, not from the order of
// calls.
Sample Fill(HWND tree)
{
    Sample s;
    s.survey = Add(tree, TVI_ROOT, "Questionnaire", 1);
    s.annex = Add(tree, TVI_ROOT, "Annexe", 7);
    s.partA = Add(tree, s.survey, "Partie A", 2);
    s.q2 = Add(tree, s.partA, "Q2", 4);
    s.q1 = Add(tree, s.partA, "Q1", 3, TVI_FIRST);
    s.partB = Add(tree, s.survey, "Partie B", 5, s.partA);
    s.q3 = Add(tree, s.partB, "Q3", 6);
    ClearHeard();
    return s;
}

TEST(TreeView, RelationsFollowTheInsertionPlaces)
{
    HWND tree = MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT);
    Sample s = Fill(tree);
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 7);
    struct Case
    {
        const char* name;
        HTREEITEM from;
        UINT code;
        HTREEITEM expected;
    };
    const Case cases[] = {
        {"root", nullptr, TVGN_ROOT, s.survey},        {"next root", s.survey, TVGN_NEXT, s.annex},
        {"last root", s.annex, TVGN_NEXT, nullptr},    {"child", s.survey, TVGN_CHILD, s.partA},
        {"first", s.partA, TVGN_CHILD, s.q1},          {"after first", s.q1, TVGN_NEXT, s.q2},
        {"previous", s.partB, TVGN_PREVIOUS, s.partA}, {"parent", s.q3, TVGN_PARENT, s.partB},
        {"top parent", s.survey, TVGN_PARENT, nullptr}, {"no child", s.q3, TVGN_CHILD, nullptr},
        {"unknown handle", TreeItemOf(999), TVGN_NEXT, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Next(tree, c.from, c.code), c.expected);
    }
    // The sort must ignore case: "q15" falls between "Q1" and "Q2" only then, since by byte values
    // a small q would come after both.
    HTREEITEM sorted = Add(tree, s.partA, "q15", 8, TVI_SORT);
    EXPECT_EQ(Next(tree, s.q1, TVGN_NEXT), sorted);
    EXPECT_EQ(Add(tree, TreeItemOf(12345), "X", 0), nullptr);
    EXPECT_EQ(Add(tree, s.partA, "X", 0, s.q3), nullptr);  // not a sibling
    EXPECT_EQ(SendMessage(tree, TVM_INSERTITEM, 0, 0), 0);
    EXPECT_EQ(TextOfItem(tree, TreeItemOf(4321)), "(aucun)");
}

TEST(TreeView, ExpandingShowsChildrenAndCollapsingMovesAHiddenSelectionUp)
{
    HWND tree = MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT);
    Sample s = Fill(tree);
    Rect r;
    EXPECT_FALSE(ItemRect(tree, s.q1, false, &r));  // hidden under a collapsed part
    EXPECT_TRUE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.q2)));
    EXPECT_TRUE(Expanded(tree, s.survey));
    EXPECT_TRUE(Expanded(tree, s.partA));  // selecting shows the item
    EXPECT_TRUE(ItemRect(tree, s.q2, false, &r));
    // Opening two levels of parents on the way still makes a single selection change.
    ASSERT_EQ(SelChanges().size(), 1u);
    EXPECT_EQ(SelChanges()[0].action, TVC_UNKNOWN);
    EXPECT_EQ(SelChanges()[0].newData, 4);
    EXPECT_TRUE(SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(s.survey)));
    EXPECT_EQ(Selection(tree), s.survey);
    EXPECT_EQ(Next(tree, s.survey, TVGN_NEXTVISIBLE), s.annex);
    EXPECT_FALSE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(s.annex)));  // no children
    // The parent now refuses the expansion, so the toggle must fail and leave the item closed.
    RefuseNotifyCode() = TVN_ITEMEXPANDING;
    EXPECT_FALSE(SendMessage(tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(s.survey)));
    EXPECT_FALSE(Expanded(tree, s.survey));
    RefuseNotifyCode() = 0;
    // The list still holds the codes of the earlier steps, the refused one included, and the
    // comparison below is exact.
    NotifyCodes().clear();
    EXPECT_TRUE(SendMessage(tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(s.survey)));
    EXPECT_EQ(NotifyCodes(), (std::vector<int>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
}

TEST(TreeView, MouseAndKeysSelectAndExpand)
{
    HWND tree = MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT);
    Sample s = Fill(tree);
    Rect label;
    ASSERT_TRUE(ItemRect(tree, s.survey, true, &label));
    // The button stands left of the label.
    HeadlessDisplay::ClickWindow(tree, Point{label.left - 10, (label.top + label.bottom) / 2});
    Pump();
    EXPECT_TRUE(Expanded(tree, s.survey));
    // A click on the button opens the item without selecting it.
    EXPECT_EQ(Selection(tree), nullptr);
    // Partie B has a rectangle only now that its parent is open.
    ASSERT_TRUE(ItemRect(tree, s.partB, true, &label));
    HeadlessDisplay::ClickWindow(tree, Point{label.left + 3, label.top + 3});
    Pump();
    EXPECT_EQ(Selection(tree), s.partB);
    ASSERT_FALSE(SelChanges().empty());
    EXPECT_EQ(SelChanges().back().action, TVC_BYMOUSE);
    struct Step
    {
        const char* name;
        unsigned key;
        HTREEITEM selected;
        bool partBOpen;
    };
    // Each step starts from the state the one before left: Right first opens Partie B and only
    // then enters Q3, while Left first climbs back and only then closes it.
    const Step steps[] = {{"right opens", VK_RIGHT, s.partB, true}, {"right enters", VK_RIGHT, s.q3, true},
                          {"left goes up", VK_LEFT, s.partB, true},  {"left closes", VK_LEFT, s.partB, false},
                          {"up", VK_UP, s.partA, false},             {"end", VK_END, s.annex, false},
                          {"home", VK_HOME, s.survey, false}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        HeadlessDisplay::PressKey(step.key);
        Pump();
        EXPECT_EQ(Selection(tree), step.selected);
        EXPECT_EQ(Expanded(tree, s.partB), step.partBOpen);
    }
    EXPECT_EQ(SelChanges().back().action, TVC_BYKEYBOARD);
    // Down would move from Questionnaire to Partie A, but the refusal keeps the selection in
    // place.
    RefuseNotifyCode() = TVN_SELCHANGING;
    HeadlessDisplay::PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(Selection(tree), s.survey);
    RefuseNotifyCode() = 0;
    ASSERT_TRUE(ItemRect(tree, s.partA, true, &label));
    HeadlessDisplay::DoubleClickWindow(tree, Point{label.left + 3, label.top + 3});
    Pump();
    EXPECT_TRUE(Expanded(tree, s.partA));
    EXPECT_NE(std::find(NotifyCodes().begin(), NotifyCodes().end(), NM_DBLCLK), NotifyCodes().end());
}

TEST(TreeView, DeletingTakesChildrenAndMovesTheSelection)
{
    HWND tree = MakeTree(TVS_HASBUTTONS);
    Sample s = Fill(tree);
    // Selecting Q3 first puts the selection inside the branch about to be deleted, so the tree has
    // to find it a new place.
    ASSERT_TRUE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.q3)));
    ClearHeard();
    EXPECT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(s.partB)));
    EXPECT_EQ(Deleted(), (std::vector<LPARAM>{6, 5}));  // children first
    EXPECT_EQ(Selection(tree), s.partA);                 // the previous sibling
    // Seven items less Partie B and its child Q3.
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(TextOfItem(tree, s.q3), "(aucun)");
    EXPECT_FALSE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(s.q3)));  // gone already
    EXPECT_FALSE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.q3)));
    EXPECT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Selection(tree), nullptr);
    EXPECT_EQ(Next(tree, nullptr, TVGN_ROOT), nullptr);
}

// Each case gets a new tree, because an accepted edit changes the label.
TEST(TreeView, LabelEditingAskedByF2KeepsTheAcceptedText)
{
    struct Case
    {
        const char* name;
        int answerCode;
        unsigned key;
        std::string expected;
    };
    const Case cases[] = {{"accepted", TVN_ENDLABELEDIT, VK_RETURN, "Identification"},
                          {"refused", 0, VK_RETURN, "Partie A"},
                          {"cancelled", TVN_ENDLABELEDIT, VK_ESCAPE, "Partie A"},
                          {"not begun", TVN_BEGINLABELEDIT, VK_RETURN, "Partie A"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HWND tree = MakeTree(TVS_HASBUTTONS | TVS_EDITLABELS);
        Sample s = Fill(tree);
        ASSERT_TRUE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.partA)));
        // The same nonzero answer has opposite effects: to TVN_BEGINLABELEDIT it prevents the
        // edit, to TVN_ENDLABELEDIT it accepts the text. With 0 the edit opens, but its text is
        // dropped.
        RefuseNotifyCode() = c.answerCode;
        HeadlessDisplay::PressKey(VK_F2);
        Pump();
        auto edit = reinterpret_cast<HWND>(SendMessage(tree, TVM_GETEDITCONTROL, 0, 0));
        EXPECT_EQ(edit != nullptr, c.answerCode != TVN_BEGINLABELEDIT);
        if (edit)
        {
            EXPECT_EQ(TextOf(edit), "Partie A");
            // The typed text must replace the old label, not extend it: the accepted case expects
            // exactly "Identification".
            HeadlessDisplay::TypeText("Identification");
            HeadlessDisplay::PressKey(c.key);
            Pump();
            EXPECT_FALSE(IsWindow(edit));
        }
        EXPECT_EQ(TextOfItem(tree, s.partA), c.expected);
        EXPECT_EQ(GetFocus(), tree);
        // Reset before the next tree is made, and so that the last case leaves no refusal to later
        // tests.
        RefuseNotifyCode() = 0;
    }
}

} // namespace
