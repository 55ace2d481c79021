/*
 * Runs the combo-box, list-box and menu text helpers and checks what they leave behind. The boxes
 * are windows of a test class whose procedure answers the Windows messages from a plain record,
 * kept in a map by window handle. A test fills a box through a helper, then reads the record to
 * see which entries, widths, selection and edits resulted. The window class is registered once for
 * the process, while the records are emptied after each test. The menu test at the end needs no
 * fixture and works on a real popup menu.
 */
#include "ui/window/ControlFunctions.h"

#include "TestClasses.h"

#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace platform;

// A box model answering the combo-box or the list-box messages (Windows values).
struct Box
{
    // Each entry pairs its text with its item data. Added and inserted entries start with data 0,
    // so code that replaces a text by deleting and inserting has to carry the data over itself.
    std::vector<std::pair<std::string, LPARAM>> entries;
    int selection = -1;
    int caret = 0;
    std::vector<int> selected;
    int droppedWidth = 0;
    int extent = 0;
    // Adding and resetting do not count here, so the value is still 0 right after a box has been
    // filled.
    int edits = 0; // inserts and deletes
};

std::map<HWND, Box>& Boxes()
{
    static std::map<HWND, Box> boxes;
    return boxes;
}

LRESULT BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The first message of a window creates its record with the default values. The reference
    // stays valid when other windows add theirs, since a std::map does not move its elements.
    Box& b = Boxes()[hwnd];
    // Most of the messages below carry an index in wParam. A WPARAM made from -1 becomes -1 again
    // here and so counts as not valid.
    const auto index = static_cast<int>(wParam);
    const bool valid = index >= 0 && index < static_cast<int>(b.entries.size());
    switch (message)
    {
    case 0x0143: case 0x0180: // ADDSTRING
        b.entries.push_back({reinterpret_cast<const char*>(lParam), 0});
        return static_cast<LRESULT>(b.entries.size() - 1);
    case 0x014A: case 0x0181: // INSERTSTRING
        b.edits++;
        // An index equal to the size appends. With two entries, deleting entry 1 leaves one, and
        // inserting at 1 puts the new text back in the old place.
        b.entries.insert(b.entries.begin() + index, {reinterpret_cast<const char*>(lParam), 0});
        return index;
    case 0x0144: case 0x0182: // DELETESTRING
        b.edits++;
        if (valid)
            b.entries.erase(b.entries.begin() + index);
        // Deleting the selected entry leaves nothing selected, so a helper that replaces the text
        // has to select the entry again.
        if (b.selection == index)
            b.selection = -1;
        if (b.caret == index)
            b.caret = 0; // a real box moves its caret away from a deleted entry
        return static_cast<LRESULT>(b.entries.size());
    case 0x014B: case 0x0184: b.entries.clear(); b.selection = -1; return 0; // RESETCONTENT
    case 0x0149: case 0x018A: return valid ? static_cast<LRESULT>(b.entries[index].first.size()) : -1;
    case 0x0148: case 0x0189:
        if (!valid)
            return -1;
        // The buffer must hold the length answered by the case above plus the terminator; nothing
        // is cut here.
        std::strcpy(reinterpret_cast<char*>(lParam), b.entries[index].first.c_str());
        return static_cast<LRESULT>(b.entries[index].first.size());
    case 0x0150: case 0x0199: return valid ? b.entries[index].second : -1;
    case 0x0151: case 0x019A: if (valid) b.entries[index].second = lParam; return 0;
    case 0x0158: case 0x01A2:
        // The whole text must match, case included, and the search starts at the first entry
        // whatever wParam says. Of two equal texts the first one is found.
        for (std::size_t i = 0; i < b.entries.size(); i++)
            if (b.entries[i].first == reinterpret_cast<const char*>(lParam))
                return static_cast<LRESULT>(i);
        return -1;
    // The index is stored unchecked, so -1 clears the selection.
    case 0x014E: case 0x0186: b.selection = index; return index;
    case 0x0147: case 0x0188: return b.selection;
    case 0x0160: b.droppedWidth = index; return 0;
    case 0x0194: b.extent = index; return 0;
    case 0x019F: return b.caret;
    case 0x019E: b.caret = index; return 0;
    // This message has its entry in lParam, not in wParam. A multiple selection is therefore
    // logged in its own list and leaves the single selection at -1.
    case 0x0185: b.selected.push_back(static_cast<int>(lParam)); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

class ControlFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Static, because each test gets a new fixture object but the class stays registered for
        // the whole process. A failed registration is tried again by the next test.
        static bool registered = false;
        if (!registered)
        {
            WNDCLASS wc;
            wc.lpfnWndProc = BoxProc;
            wc.lpszClassName = "UiTestBox";
            registered = RegisterClass(wc) != 0;
        }
        parent = CreateWindowEx(0, "UiTestBox", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // Destroying the parent also destroys the boxes, and their last messages still reach
        // BoxProc, which would create records again. The map is therefore cleared afterwards.
        DestroyWindow(parent);
        Boxes().clear();
    }
    HWND MakeBox(DWORD style = 0)
    {
        return CreateWindowEx(0, "UiTestBox", "", WS_CHILD | style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
    }
    static Strings Texts(std::initializer_list<const char*> texts)
    {
        Strings list;
        for (const char* t : texts)
            list.Add(t);
        return list;
    }
    HWND parent = nullptr;
};

TEST_F(ControlFunctionsTest, FillMeasuresTheWidestText)
{
    const HWND combo = MakeBox();
    FillComboBox(combo, Texts({"a", "a much longer entry", "b"}));
    EXPECT_EQ(Boxes()[combo].entries.size(), 3u);
    // The exact width depends on the font, so the test only asks for a lower bound and compares it
    // with the second fill. The width must shrink there, which shows that it is measured anew and
    // not kept as a maximum.
    const int withLong = Boxes()[combo].droppedWidth;
    EXPECT_GT(withLong, 30);
    FillComboBox(combo, Texts({"a"}));
    EXPECT_EQ(Boxes()[combo].entries.size(), 1u) << "filling replaces the entries";
    EXPECT_LT(Boxes()[combo].droppedWidth, withLong);
    const HWND list = MakeBox();
    FillListBox(list, Texts({"x ", "x"}));
    EXPECT_GT(Boxes()[list].extent, 4);
}

TEST_F(ControlFunctionsTest, SelectAndReadEntries)
{
    const HWND combo = MakeBox();
    FillComboBox(combo, Texts({"Un", "Deux", "Trois"}));
    EXPECT_EQ(SelectComboString(combo, "Deux"), 1);
    EXPECT_EQ(Boxes()[combo].selection, 1);
    // An unknown text must clear the earlier selection of entry 1, not leave it standing.
    EXPECT_EQ(SelectComboString(combo, "Quatre"), -1);
    EXPECT_EQ(Boxes()[combo].selection, -1);
    EXPECT_EQ(GetComboBoxText(combo, 2), "Trois");
    EXPECT_TRUE(GetComboBoxText(combo, 7).IsEmpty());
    EXPECT_TRUE(GetListBoxText(nullptr, 0).IsEmpty());

    // The same through a Window, by control id.
    const HWND byId = CreateWindowEx(0, "UiTestBox", "", WS_CHILD, 0, 0, 10, 10, parent,
                                     reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(42)), nullptr, nullptr);
    FillComboBox(byId, Texts({"a", "b"}));
    const Window w(parent);
    w.SetComboSelection(42, 1);
    EXPECT_EQ(w.GetComboSelection(42), 1);
    w.SetListSelection(42, 0);
    EXPECT_EQ(w.GetListSelection(42), 0);
    // No control has the id 43; it reads like a box without a selection.
    EXPECT_EQ(w.GetComboSelection(43), -1);
}

TEST_F(ControlFunctionsTest, SameTextChangesNothing)
{
    const HWND combo = MakeBox();
    FillComboBox(combo, Texts({"Un", "Deux"}));
    // Written straight into the record as a marker: an entry that is deleted and inserted again
    // would lose the 77 unless the helper restores it.
    Boxes()[combo].entries[1].second = 77;
    SelectComboString(combo, "Deux");
    SetComboBoxText(combo, 1, "Deux");
    // Setting the text that is already there must send no delete or insert at all.
    EXPECT_EQ(Boxes()[combo].edits, 0);
    EXPECT_EQ(Boxes()[combo].selection, 1);
    SetComboBoxText(combo, 1, "Zwei");
    EXPECT_EQ(GetComboBoxText(combo, 1), "Zwei");
    EXPECT_EQ(Boxes()[combo].entries[1].second, 77) << "item data kept";
}

TEST_F(ControlFunctionsTest, ListTextKeepsCaretAndSelects)
{
    // One row for each kind of list box. A single-selection list reports through its selection,
    // the other two through the logged calls, so just one of the two expectations changes from its
    // resting value.
    struct Case
    {
        DWORD style;
        bool select;
        int expectedSelection;
        std::size_t setSelCalls;
    } cases[] = {
        {0, true, 1, 0},
        {0, false, -1, 0},
        {0x0008, true, -1, 1}, // multiple selection: LB_SETSEL
        {0x0800, true, -1, 1}, // extended selection
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        const HWND list = MakeBox(c.style);
        FillListBox(list, Texts({"a", "b", "c"}));
        Boxes()[list].entries[1].second = 5;
        // The caret is put on the entry about to be replaced. BoxProc moves it to 0 when that
        // entry is deleted, so finding 1 afterwards shows that the helper put it back.
        Boxes()[list].caret = 1;
        SetListBoxText(list, 1, "B", c.select);
        EXPECT_EQ(GetListBoxText(list, 1), "B");
        EXPECT_EQ(Boxes()[list].entries[1].second, 5);
        EXPECT_EQ(Boxes()[list].caret, 1);
        EXPECT_EQ(Boxes()[list].selection, c.expectedSelection);
        EXPECT_EQ(Boxes()[list].selected.size(), c.setSelCalls);
        DestroyWindow(list);
    }
}

} // namespace

namespace
{

TEST(MenuFunctionsTest, TextsByPositionAndByCommand)
{
    using namespace platform;
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(menu, MF_STRING, 101, "&Ouvrir"));
    ASSERT_TRUE(AppendMenu(menu, MF_STRING, 102, "Fermer"));
    EXPECT_EQ(GetMenuText(menu, 0), "&Ouvrir");
    EXPECT_TRUE(GetMenuText(menu, 5).IsEmpty());
    // The command id picks the item here, while GetMenuText counts positions from 0: command 102
    // is read back at position 1, with its id unchanged.
    SetMenuCommandText(menu, 102, "Close");
    EXPECT_EQ(GetMenuText(menu, 1), "Close");
    EXPECT_EQ(GetMenuItemID(menu, 1), 102u);
    DestroyMenu(menu);
}

} // namespace
