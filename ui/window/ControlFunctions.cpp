/*
 * Reads and changes the contents of dialog controls and menus through window messages and menu
 * calls, and works off the waiting messages of the thread. Combo boxes and list boxes share one
 * set of helpers, steered by a table of message numbers for either kind. List-view cells and tree
 * items are read into a buffer that grows until the text fits, tab texts into a fixed one, and
 * menu texts into one sized by a first call. No state is kept here between calls; it lives in the
 * controls.
 */
#include "ui/window/ControlFunctions.h"

#include "platform/controls/lists/ListView.h"
#include "platform/controls/TabControl.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// CBN_SELCHANGE and LBN_SELCHANGE have the same value.
static_assert(platform::CBN_SELCHANGE == platform::LBN_SELCHANGE);
constexpr unsigned SelectionChange = platform::CBN_SELCHANGE;

// The combo-box and list-box messages (their Windows values).
struct BoxMessages
{
    // The two tables below are filled by position, so a change of order here must be made in both
    // of them as well.
    unsigned addString, insertString, deleteString, resetContent, getText, getTextLength, getItemData, setItemData,
        findStringExact, setCurrentSelection;
};
using namespace platform;
constexpr BoxMessages ComboMessages{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETLBTEXT,
                                    CB_GETLBTEXTLEN, CB_GETITEMDATA, CB_SETITEMDATA, CB_FINDSTRINGEXACT, CB_SETCURSEL};
constexpr BoxMessages ListMessages{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETTEXT,
                                   LB_GETTEXTLEN, LB_GETITEMDATA, LB_SETITEMDATA, LB_FINDSTRINGEXACT, LB_SETCURSEL};
constexpr unsigned ComboSetDroppedWidth = CB_SETDROPPEDWIDTH;
constexpr unsigned ListSetHorizontalExtent = LB_SETHORIZONTALEXTENT;
constexpr unsigned ListSetSelection = LB_SETSEL;
constexpr unsigned ListGetCaretIndex = LB_GETCARETINDEX;
constexpr unsigned ListSetCaretIndex = LB_SETCARETINDEX;
constexpr long ListMultipleSelection = LBS_MULTIPLESEL;
constexpr long ListExtendedSelection = LBS_EXTENDEDSEL;

platform::LPARAM TextParameter(const String& text) { return reinterpret_cast<platform::LPARAM>(text.GetText()); }

// The width of a text in the box's own font, trailing blanks included.
int MeasureInBoxFont(platform::HWND box, const String& text)
{
    const std::unique_ptr<platform::DeviceContext> dc = platform::DeviceContext::CreateScreen();
    // Without a screen context the width counts as 0, and the box is still filled.
    if (!dc)
        return 0;
    // WM_GETFONT gives null for a control that uses the system font; the context then stays with
    // its own default font.
    if (auto font = reinterpret_cast<platform::HFONT>(platform::SendMessage(box, platform::WM_GETFONT, 0, 0)))
        dc->SelectFont(platform::FontHandle(font, [](const platform::Font*) {})); // the box keeps its font
    return dc->GetTextExtent(text.GetText()).cx;
}

// Fills a box and gives the width of its widest text.
int Fill(platform::HWND box, const BoxMessages& m, const Strings& texts)
{
    // Old entries go first, so the box ends up with these texts alone. An empty list leaves it
    // empty with a width of 0, which FillComboBox turns into 30 and FillListBox into 4.
    platform::SendMessage(box, m.resetContent, 0, 0);
    int widest = 0;
    for (int i = 0; i < texts.GetCount(); i++)
    {
        const String& text = *texts[i];
        platform::SendMessage(box, m.addString, 0, TextParameter(text));
        widest = std::max(widest, MeasureInBoxFont(box, text));
    }
    return widest;
}

String GetBoxText(platform::HWND box, const BoxMessages& m, int index)
{
    const auto length = platform::SendMessage(box, m.getTextLength, static_cast<platform::WPARAM>(index), 0);
    // The box answers a bad index with -1, so this test covers both an invalid entry and an empty
    // one.
    if (!box || length <= 0)
        return String();
    String text;
    // One more than the length, for the terminating zero the box writes.
    char* buffer = text.GetBuffer(static_cast<int>(length) + 1);
    const auto copied = platform::SendMessage(box, m.getText, static_cast<platform::WPARAM>(index),
                                              reinterpret_cast<platform::LPARAM>(buffer));
    // An error (-1) counts as 0 and a larger answer is cut to the measured length, so the string
    // never claims more than the buffer was sized for.
    text.ReleaseBuffer(copied < 0 ? 0 : static_cast<int>(std::min<platform::LRESULT>(copied, length)));
    return text;
}

// Replaces an entry's text with its item data kept; false when nothing changed.
bool ReplaceBoxText(platform::HWND box, const BoxMessages& m, int index, const String& text)
{
    if (!box || GetBoxText(box, m, index) == text)
        return false;
    const auto item = static_cast<platform::WPARAM>(index);
    // The item data disappears with the entry, so it is read before the deletion and set again on
    // the new one.
    const platform::LRESULT data = platform::SendMessage(box, m.getItemData, item, 0);
    platform::SendMessage(box, m.deleteString, item, 0);
    // Inserting at an index puts the text exactly there, even in a sorted box, where adding it
    // could move it elsewhere.
    platform::SendMessage(box, m.insertString, item, TextParameter(text));
    platform::SendMessage(box, m.setItemData, item, data);
    return true;
}

// The longest tab text, as the tab messages are used with a fixed buffer.
constexpr int TabTextCapacity = 256;
// Cell and tree texts are read into a buffer that doubles while they fill it.
constexpr int FirstTextCapacity = 256;
// 16777216 bytes, reached from 256 after 16 doublings.
constexpr int LastTextCapacity = 1 << 24;

// Reads a text through a call that fills a buffer of the given size with a
// zero-terminated text (truncating it) and returns false on failure.
template <typename Fill> String ReadGrowingText(Fill fill)
{
    // A 300-character text fills the 256-byte buffer with 255 characters and is read again with
    // 512, where 300 is below 511 and is accepted. A text of exactly 255 is also read twice, since
    // a full buffer looks the same as a cut text.
    for (int size = FirstTextCapacity;; size *= 2)
    {
        // A fresh zeroed buffer each round, so a call that writes nothing reads as an empty text
        // and nothing remains from the round before.
        std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
        if (!fill(buffer.data(), size))
            return String();
        const int length = static_cast<int>(strnlen(buffer.data(), buffer.size()));
        // At the largest size the text is taken even if it was cut, which guarantees that the loop
        // ends.
        if (length < size - 1 || size >= LastTextCapacity)
            return String::FromBytes(buffer.data(), length);
    }
}

// A writable copy of a text for the item structures, which take char*.
std::vector<char> TextCopy(const String& text)
{
    const char* bytes = text.GetText();
    // The extra byte copies the terminating zero, by which the control finds the end of the text.
    return std::vector<char>(bytes, bytes + std::strlen(bytes) + 1);
}

String GetTreeItemText(platform::HWND tree, platform::HTREEITEM item)
{
    // A failed TVM_GETITEM ends the reading at once and gives an empty text, the same result as
    // for an item without text.
    return ReadGrowingText([&](char* buffer, int size) {
        platform::TVITEM info;
        info.mask = platform::TVIF_TEXT | platform::TVIF_HANDLE;
        info.hItem = item;
        info.pszText = buffer;
        info.cchTextMax = size;
        return platform::SendMessage(tree, platform::TVM_GETITEM, 0, reinterpret_cast<platform::LPARAM>(&info)) != 0;
    });
}

platform::HTREEITEM NextSibling(platform::HWND tree, platform::HTREEITEM item)
{
    // Null after the last sibling, which is what ends the deletion loops below.
    return reinterpret_cast<platform::HTREEITEM>(platform::SendMessage(
        tree, platform::TVM_GETNEXTITEM, platform::TVGN_NEXT, reinterpret_cast<platform::LPARAM>(item)));
}

// Never with a null item: the tree takes that for the root and empties itself.
void DeleteTreeItem(platform::HWND tree, platform::HTREEITEM item)
{
    if (item)
        platform::SendMessage(tree, platform::TVM_DELETEITEM, 0, reinterpret_cast<platform::LPARAM>(item));
}

bool ClassIs(platform::HWND control, const char* name)
{
    char className[64] = {};
    platform::GetClassName(control, className, sizeof className);
    // Compared without regard to case, as Windows treats window class names.
    return String(className).Compare(name, false) == 0;
}

} // namespace

void FillComboBox(platform::HWND comboBox, const Strings& texts)
{
    const int widest = Fill(comboBox, ComboMessages, texts);
    platform::SendMessage(comboBox, ComboSetDroppedWidth, static_cast<platform::WPARAM>(widest + 30), 0);
}

void FillListBox(platform::HWND listBox, const Strings& texts)
{
    const int widest = Fill(listBox, ListMessages, texts);
    platform::SendMessage(listBox, ListSetHorizontalExtent, static_cast<platform::WPARAM>(widest + 4), 0);
}

int SelectComboString(platform::HWND comboBox, const String& text)
{
    if (!comboBox)
        return -1;
    // A start index of -1 makes the search begin at the first entry. The exact form matches whole
    // texts, not beginnings, though it ignores case.
    const auto index = static_cast<int>(platform::SendMessage(
        comboBox, ComboMessages.findStringExact, static_cast<platform::WPARAM>(-1), TextParameter(text)));
    // When nothing was found the index is -1, and setting that as the selection clears the current
    // one.
    platform::SendMessage(comboBox, ComboMessages.setCurrentSelection, static_cast<platform::WPARAM>(index), 0);
    return index;
}

String GetComboBoxText(platform::HWND comboBox, int index) { return GetBoxText(comboBox, ComboMessages, index); }

String GetListBoxText(platform::HWND listBox, int index) { return GetBoxText(listBox, ListMessages, index); }

void SetComboBoxText(platform::HWND comboBox, int index, const String& text)
{
    (void)ReplaceBoxText(comboBox, ComboMessages, index, text);
}

void SetListBoxText(platform::HWND listBox, int index, const String& text, bool select)
{
    // Read before the replacement, because deleting the entry can move the caret.
    const auto caret = static_cast<int>(platform::SendMessage(listBox, ListGetCaretIndex, 0, 0));
    if (!ReplaceBoxText(listBox, ListMessages, index, text))
        return;
    const auto item = static_cast<platform::WPARAM>(index);
    if (caret == index)
        platform::SendMessage(listBox, ListSetCaretIndex, item, 0);
    if (!select)
        return;
    // LB_SETCURSEL works only on single-selection lists. The others need LB_SETSEL, which takes
    // the select flag first and the index second, the reverse of what one might expect.
    const long style = platform::GetWindowLong(listBox, platform::GWL_STYLE);
    if (style & (ListMultipleSelection | ListExtendedSelection))
        platform::SendMessage(listBox, ListSetSelection, 1, static_cast<platform::LPARAM>(index));
    else
        platform::SendMessage(listBox, ListMessages.setCurrentSelection, item, 0);
}

String GetListCtrlText(platform::HWND listView, int item, int subItem)
{
    if (!listView || item < 0 || subItem < 0)
        return String();
    return ReadGrowingText([&](char* buffer, int size) {
        platform::LVITEM info;
        // The message takes the item number as its first parameter and only the sub-item from the
        // structure.
        info.iSubItem = subItem;
        info.pszText = buffer;
        info.cchTextMax = size;
        platform::SendMessage(listView, platform::LVM_GETITEMTEXT, static_cast<platform::WPARAM>(item),
                              reinterpret_cast<platform::LPARAM>(&info));
        return true; // a missing cell leaves the buffer empty
    });
}

void InsertListViewColumn(platform::HWND listView, int index, int width)
{
    platform::LVCOLUMN column;
    // With no text flag in the mask the column gets no title.
    column.mask = platform::LVCF_WIDTH | platform::LVCF_SUBITEM;
    column.cx = width;
    // Ties the column to the sub-item of the same number: column 2 shows the texts set with
    // subItem 2.
    column.iSubItem = index;
    (void)platform::SendMessage(listView, platform::LVM_INSERTCOLUMN, static_cast<platform::WPARAM>(index),
                                reinterpret_cast<platform::LPARAM>(&column));
}

bool SetListViewItem(platform::HWND listView, int item, int subItem, const String& text, int image)
{
    if (!listView)
        return false;
    // The copy must live until the message returns, since the structure only points to it.
    std::vector<char> copy = TextCopy(text);
    platform::LVITEM info;
    // The list view reads just the fields named in the mask, so an iImage of -1 is stored below
    // but not applied.
    info.mask = platform::LVIF_TEXT | (image != -1 ? platform::LVIF_IMAGE : 0);
    info.iItem = item;
    info.iSubItem = subItem;
    info.pszText = copy.data();
    info.iImage = image;
    return platform::SendMessage(listView, platform::LVM_SETITEM, 0, reinterpret_cast<platform::LPARAM>(&info)) != 0;
}

int GetListViewItemImage(platform::HWND listView, int item)
{
    if (!listView)
        return -1;
    platform::LVITEM info;
    info.mask = platform::LVIF_IMAGE;
    info.iItem = item;
    info.iImage = -1;
    if (!platform::SendMessage(listView, platform::LVM_GETITEM, 0, reinterpret_cast<platform::LPARAM>(&info)))
        return -1;
    return info.iImage;
}

int GetListViewSelection(platform::HWND listView)
{
    if (!listView)
        return -1;
    // The search starts after the given index, so -1 includes item 0; the message itself gives -1
    // when nothing is selected.
    return static_cast<int>(platform::SendMessage(listView, platform::LVM_GETNEXTITEM, static_cast<platform::WPARAM>(-1),
                                                  platform::LVNI_SELECTED));
}

String GetTabText(platform::HWND tabControl, int index)
{
    if (!tabControl)
        return String();
    char buffer[TabTextCapacity] = {};
    platform::TCITEM info;
    info.mask = platform::TCIF_TEXT;
    info.pszText = buffer;
    info.cchTextMax = TabTextCapacity;
    if (!platform::SendMessage(tabControl, platform::TCM_GETITEM, static_cast<platform::WPARAM>(index),
                               reinterpret_cast<platform::LPARAM>(&info)))
        return String();
    // The limit of one below the buffer size holds the result to 255 characters even if no
    // terminating zero was written.
    return String::FromBytes(buffer, static_cast<int>(strnlen(buffer, sizeof buffer - 1)));
}

bool SetTabText(platform::HWND tabControl, int index, const String& text)
{
    if (!tabControl)
        return false;
    std::vector<char> copy = TextCopy(text);
    platform::TCITEM info;
    // Only the text is named in the mask, so the tab's image and data stay as they are.
    info.mask = platform::TCIF_TEXT;
    info.pszText = copy.data();
    return platform::SendMessage(tabControl, platform::TCM_SETITEM, static_cast<platform::WPARAM>(index),
                                 reinterpret_cast<platform::LPARAM>(&info)) != 0;
}

void DeleteTreeItems(platform::HWND tree, platform::HTREEITEM item)
{
    while (tree && item)
    {
        // The next sibling is fetched first, because the item's handle is no longer valid once it
        // is deleted.
        const platform::HTREEITEM next = NextSibling(tree, item);
        DeleteTreeItem(tree, item);
        item = next;
    }
}

bool DeleteTreeItemsUntil(platform::HWND tree, platform::HTREEITEM& item, const String& text)
{
    // With siblings A, B, C and the text B, A is deleted, item becomes B and the result is false.
    // With the text D all three go, item becomes null and the result is true.
    while (tree && item)
    {
        if (GetTreeItemText(tree, item) == text)
            return false;
        const platform::HTREEITEM next = NextSibling(tree, item);
        DeleteTreeItem(tree, item);
        item = next;
    }
    // A null tree also arrives here, so item is null whenever the result is true.
    item = nullptr;
    return true;
}

String GetMenuText(platform::HMENU menu, int position)
{
    const auto item = static_cast<platform::UINT>(position);
    // Without a buffer the call only gives the length; a missing item yields no positive one and
    // reads as empty.
    const int length = platform::GetMenuString(menu, item, nullptr, 0, platform::MF_BYPOSITION);
    if (length <= 0)
        return String();
    String text;
    char* buffer = text.GetBuffer(length + 1);
    const int copied = platform::GetMenuString(menu, item, buffer, length + 1, platform::MF_BYPOSITION);
    // The second call may fail or give another count, so its answer is kept within 0 and the
    // measured length.
    text.ReleaseBuffer(std::clamp(copied, 0, length));
    return text;
}

void SetMenuCommandText(platform::HMENU menu, unsigned commandId, const String& text)
{
    // The first id finds the item and the second becomes its new id; passing the same one twice
    // keeps the command unchanged.
    platform::ModifyMenu(menu, commandId, platform::MF_BYCOMMAND | platform::MF_STRING, commandId, text.GetText());
}

bool IsChangeNotification(const Window& page, unsigned code, platform::HWND control)
{
    // Setting the text of an edit by program also sends EN_CHANGE, so a page filled while hidden
    // does not count as changed by the user.
    if (!platform::IsWindowVisible(page.GetHandle()) || !control)
        return false;
    // The class decides first, because the codes overlap between classes: 1 is a selection change
    // for a list box, while a button's click is 0.
    if (ClassIs(control, "Edit"))
        return code == platform::EN_CHANGE;
    if (ClassIs(control, "Button"))
        return code == platform::BN_CLICKED;
    if (ClassIs(control, "ComboBox") || ClassIs(control, "ListBox"))
        return code == SelectionChange;
    return false;
}

void PumpMessages()
{
    platform::MSG msg;
    // The null window takes in messages for all windows of this thread. Their handlers run before
    // this function returns, so a caller must be ready to be entered again and to find its windows
    // changed.
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
    {
        // Messages posted to the thread have no window and skip the dialog manager. One it has
        // handled must not be dispatched a second time.
        if (msg.hwnd && platform::IsDialogMessage(msg.hwnd, &msg))
            continue;
        platform::TranslateMessage(&msg);
        platform::DispatchMessage(&msg);
    }
}
