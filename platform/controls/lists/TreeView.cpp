/*
 * Shows and edits a tree of labelled items in a scrolling window. Items are nodes in a map keyed
 * by id, linked by parent and child ids under a hidden root, and the handles callers hold are
 * those ids. Nearly all geometry comes from one list, the visible rows in display order, which is
 * rebuilt from the expanded states whenever it is needed; painting, hit testing and scrolling turn
 * row numbers into rectangles relative to the top row. TreeViewHandle receives the messages with
 * the window's TreeState and passes them to the functions above it. Notifications let the parent
 * change the tree in the middle of an operation, so ids are looked up again after them.
 */
#include "platform/controls/lists/TreeView.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/controls/ControlScroll.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/controls/edit/LabelEditor.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

using Id = std::intptr_t;
static_assert(sizeof(Rect) >= sizeof(HTREEITEM), "TVM_GETITEMRECT passes the handle inside the rectangle");
// Id 0 is the hidden node above the top-level items. The same value means "no item" wherever an id
// is returned or stored.
constexpr Id RootId = 0;
constexpr int ButtonSize = 9;
constexpr int TreeViewScrollStep = 16;  // pixels of a horizontal line

// The link is held on both sides: an item's id stands in its parent's children, and its own parent
// field names that node. Insertion and deletion must change both.
struct Node
{
    Id parent = RootId;
    std::vector<Id> children;
    std::string text;
    LPARAM data = 0;
    UINT state = 0;
    int image = -1;
    int selectedImage = -1;
    int declaredChildren = 0;  // TVIF_CHILDREN: shows a button before any child exists
    mutable int textWidth = -1;  // measured once with the control's font, -1 until then
};

// Everything one tree window remembers between messages. The root node is present from the start
// and is never erased, so NodeOf(s, RootId) works in an empty tree too.
struct TreeState
{
    std::map<Id, Node> nodes{{RootId, Node{}}};
    // Only ever counts up, so the handle of a deleted item is not given to a later one.
    Id next = 1;
    Id selected = RootId;
    Id top = RootId;  // first visible row, RootId = the first one
    int indent = 19;
    bool focused = false;
    HWND edit = nullptr;
    // Meaningful only while edit is set.
    Id editItem = RootId;
    // The image lists are the caller's (TVSIL_NORMAL, TVSIL_STATE).
    HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
    int scrollX = 0;  // pixels scrolled to the left
    int wheel = 0;    // wheel delta not yet a whole notch
    bool updatingBars = false;
    bool barsStale = false;     // insertions leave the bars to the next other message
    mutable int rowHeight = 0;  // 0 until measured; the font and the image lists change it
    mutable FontHandle boldFont; // TVIS_BOLD labels: the control's font made bold, made when first needed
    // The control font that boldFont was made from; a different one means boldFont is out of date.
    mutable HFONT boldOf = nullptr;
};

// The font of a row's label: TVIS_BOLD rows get the control's font in bold.
FontHandle LabelFont(HWND hwnd, const TreeState& s, const Node& node)
{
    FontHandle font = ControlFont(hwnd);
    if (!(node.state & TVIS_BOLD))
        return font;
    if (!s.boldFont || s.boldOf != font.get())
    {
        s.boldFont = CreateBoldFont(font);
        s.boldOf = font.get();
    }
    return s.boldFont;
}

// After a new font or image list, rows and labels are measured again.
void Remeasure(TreeState& s)
{
    // Nothing is measured here: 0 and -1 only mark the values as unknown, and the next layout
    // fills them in.
    s.rowHeight = 0;
    for (auto& [id, node] : s.nodes)
        node.textWidth = -1;
}

HTREEITEM HandleOf(Id id) { return id == RootId ? nullptr : TreeItemOf(id); }
// A plain cast without a lookup. Check the result with Known before giving it to NodeOf, which
// throws for an id not in the map.
Id IdOf(HTREEITEM h) { return reinterpret_cast<Id>(h); }
// False for the root although its node exists, so code that must accept the root tests for it
// separately.
bool Known(const TreeState& s, Id id) { return id != RootId && s.nodes.count(id) != 0; }
Node& NodeOf(TreeState& s, Id id) { return s.nodes.at(id); }
const Node& NodeOf(const TreeState& s, Id id) { return s.nodes.at(id); }
// The root counts as expanded, so the top-level items are always among the visible rows.
bool Expanded(const TreeState& s, Id id) { return id == RootId || (NodeOf(s, id).state & TVIS_EXPANDED); }
bool HasChildren(const TreeState& s, Id id) { return !NodeOf(s, id).children.empty() || NodeOf(s, id).declaredChildren > 0; }

// A missing list or a failed query gives 0 by 0, which makes the layout below reserve no room for
// it.
Size TreeViewImageSize(HIMAGELIST list)
{
    Size size;
    if (!list || !ImageList_GetIconSize(list, &size.cx, &size.cy))
        return Size{};
    return size;
}

int TreeViewRowHeight(HWND hwnd, const TreeState& s)
{
    if (s.rowHeight > 0)
        return s.rowHeight;
    ClientDC dc(hwnd);
    if (dc)
        dc->SelectFont(ControlFont(hwnd));
    int images = std::max(TreeViewImageSize(s.images[TVSIL_NORMAL]).cy, TreeViewImageSize(s.images[TVSIL_STATE]).cy);
    // The taller of text plus 4 and image plus 2 wins: a 13-pixel font with 16-pixel images gives
    // max(17, 18) = 18. Without a device context the text is taken as 13 high.
    s.rowHeight = std::max((dc ? dc->GetTextMetrics().height : 13) + 4, images > 0 ? images + 2 : 0);
    return s.rowHeight;
}

// Counts the ancestors below the root: 0 for a top-level item, 1 for its child. The id must exist.
int Depth(const TreeState& s, Id id)
{
    int d = 0;
    for (Id p = NodeOf(s, id).parent; p != RootId; p = NodeOf(s, p).parent)
        ++d;
    return d;
}

// Adds each child followed at once by its own open subtree, which is the order on screen. A closed
// item is listed but nothing below it is.
void CollectVisible(const TreeState& s, Id id, std::vector<Id>& rows)
{
    if (!Expanded(s, id))
        return;
    for (Id child : NodeOf(s, id).children)
    {
        rows.push_back(child);
        CollectVisible(s, child, rows);
    }
}

// Row numbers are indexes into this list and hold only until an item is added, removed, expanded
// or collapsed.
std::vector<Id> VisibleRows(const TreeState& s)
{
    std::vector<Id> rows;
    CollectVisible(s, RootId, rows);
    return rows;
}

// Gives -1 for an item that is not in the list, for instance one below a collapsed parent.
int RowOf(const std::vector<Id>& rows, Id id)
{
    auto it = std::find(rows.begin(), rows.end(), id);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

// A top item that is RootId or no longer visible falls back to row 0.
int TopRow(const TreeState& s, const std::vector<Id>& rows) { return std::max(0, RowOf(rows, s.top)); }

// Where the item's state image, image and label begin (the button sits in the indent before).
int TreeViewLeftOf(HWND hwnd, const TreeState& s, Id id)
{
    bool rootButtons = (StyleOf(hwnd) & TVS_LINESATROOT) != 0;
    // With an indent of 19, buttons at the root and no scrolling, an item at depth 1 begins at 2 +
    // 2 * 19 = 40.
    return 2 + (Depth(s, id) + (rootButtons ? 1 : 0)) * s.indent - s.scrollX;
}

// The width comes from the list, not from the item, so once a state list is set every row reserves
// the space and labels of one depth line up.
Rect StateRect(const TreeState& s, int left, const Rect& row)
{
    Size state = TreeViewImageSize(s.images[TVSIL_STATE]);
    int top = (row.top + row.bottom - state.cy) / 2;
    return Rect{left, top, left + state.cx, top + state.cy};
}

Rect IconRect(const TreeState& s, int left, const Rect& row)
{
    left = StateRect(s, left, row).right;
    Size icon = TreeViewImageSize(s.images[TVSIL_NORMAL]);
    int top = (row.top + row.bottom - icon.cy) / 2;
    return Rect{left, top, left + icon.cx, top + icon.cy};
}

int TextLeft(const TreeState& s, int left, const Rect& row)
{
    Rect icon = IconRect(s, left, row);
    // The gap of 3 exists only beside an icon: an icon from 40 to 56 puts the text at 59, while no
    // icon list leaves it at 40.
    return icon.right + (icon.Width() > 0 ? 3 : 0);
}

Rect RowRect(HWND hwnd, const TreeState& s, const std::vector<Id>& rows, int row)
{
    Rect client;
    GetClientRect(hwnd, &client);
    int h = TreeViewRowHeight(hwnd, s);
    // Rows above the top one get a negative y. With row 5 on top and rows 18 high, row 7 starts at
    // 36.
    int y = (row - TopRow(s, rows)) * h;
    return Rect{0, y, client.right, y + h};
}

Rect TreeViewLabelRect(HWND hwnd, const TreeState& s, Id id, const Rect& row)
{
    int left = TextLeft(s, TreeViewLeftOf(hwnd, s, id), row);
    const Node& node = NodeOf(s, id);
    // The measured width is kept in the node, since ContentWidth asks for the label of each
    // visible row. Whoever changes the text has to set it back to -1.
    if (node.textWidth < 0)
    {
        ClientDC dc(hwnd);
        if (dc)
            dc->SelectFont(LabelFont(hwnd, s, node));
        node.textWidth = dc ? dc->GetTextExtent(node.text).cx : 8 * static_cast<int>(node.text.size());
    }
    // The 4 extra pixels leave room around the text, and the minimum of 8 keeps an empty label
    // clickable.
    return Rect{left, row.top, left + std::max(node.textWidth + 4, 8), row.bottom};
}

Rect ButtonRect(HWND hwnd, const TreeState& s, Id id, const Rect& row)
{
    int cx = TreeViewLeftOf(hwnd, s, id) - s.indent / 2;
    // The button is centred half an indent before the item's content: content at 40 with indent 19
    // gives 40 - 9 = 31, and a box from 27 to 36, 9 pixels wide.
    int cy = (row.top + row.bottom) / 2;
    return Rect{cx - ButtonSize / 2, cy - ButtonSize / 2, cx + ButtonSize / 2 + 1, cy + ButtonSize / 2 + 1};
}

bool ShowsButton(HWND hwnd, const TreeState& s, Id id)
{
    if (!(StyleOf(hwnd) & TVS_HASBUTTONS) || !HasChildren(s, id))
        return false;
    // Top-level items have an indent in front of them only with TVS_LINESATROOT, so without it
    // there is no place for their button.
    return NodeOf(s, id).parent != RootId || (StyleOf(hwnd) & TVS_LINESATROOT);
}

// For the root the handle is null. For an item that is already gone the handle is still filled in,
// but lParam and state keep what the structure held before.
void Describe(const TreeState& s, Id id, TVITEM& item)
{
    item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    item.hItem = HandleOf(id);
    if (Known(s, id))
    {
        item.lParam = NodeOf(s, id).data;
        item.state = NodeOf(s, id).state;
    }
}

void TreeViewCopyText(const std::string& text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    // Cuts to the buffer and always terminates: "branch" into a size of 5 becomes "bran".
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

void TreeViewEnsureVisible(HWND hwnd, TreeState& s, Id id);
void TreeViewUpdateScrollBars(HWND hwnd, TreeState& s);
void TreeViewEndEdit(HWND hwnd, TreeState& s, bool keep);

// Selection -------------------------------------------------------------------

bool Select(HWND hwnd, TreeState& s, Id id, UINT action)
{
    // RootId is accepted and means selecting nothing.
    if (id != RootId && !Known(s, id))
        return false;
    // Choosing the selected item again only scrolls to it; the parent gets no notification.
    if (id == s.selected)
    {
        TreeViewEnsureVisible(hwnd, s, id);
        return true;
    }
    // An open label editor is closed with its text kept before the selection moves.
    TreeViewEndEdit(hwnd, s, true);
    NMTREEVIEW info;
    info.action = action;
    Describe(s, s.selected, info.itemOld);
    Describe(s, id, info.itemNew);
    // A non-zero answer refuses the change, and nothing has been altered up to here.
    if (SendNotify(hwnd, info.hdr, TVN_SELCHANGING))
        return false;
    if (!Known(s, id) && id != RootId)
        return false;  // the parent deleted it meanwhile
    // The TVIS_SELECTED bit and s.selected move together. The old item is checked because the
    // handler may have deleted it.
    if (Known(s, s.selected))
        NodeOf(s, s.selected).state &= ~TVIS_SELECTED;
    Id old = s.selected;
    s.selected = id;
    if (Known(s, id))
        NodeOf(s, id).state |= TVIS_SELECTED;
    TreeViewEnsureVisible(hwnd, s, id);
    Redraw(hwnd);
    // Both items are described again so that TVN_SELCHANGED carries the state bits as they are
    // after the change.
    Describe(s, old, info.itemOld);
    Describe(s, id, info.itemNew);
    SendNotify(hwnd, info.hdr, TVN_SELCHANGED);
    return true;
}

// Expanding -------------------------------------------------------------------

bool IsAncestor(const TreeState& s, Id ancestor, Id id)
{
    // An item is not its own ancestor, and the walk stops before the root, so asking about RootId
    // always gives false. Callers that mean the whole tree test for that themselves.
    for (Id p = Known(s, id) ? NodeOf(s, id).parent : RootId; p != RootId; p = NodeOf(s, p).parent)
        if (p == ancestor)
            return true;
    return false;
}

// Returns true when the item ends up, or already was, in the wanted state, and false when it is
// unknown, has no children or the parent refuses.
bool Expand(HWND hwnd, TreeState& s, Id id, UINT how, UINT action)
{
    if (!Known(s, id))
        return false;
    bool open = (NodeOf(s, id).state & TVIS_EXPANDED) != 0;
    // Toggle is tested first and with its full mask, because its value combines the bits of expand
    // and collapse.
    bool want = (how & TVE_TOGGLE) == TVE_TOGGLE ? !open : (how & TVE_EXPAND) != 0;
    if (want == open)
        return true;
    // Declared children are enough here, so a parent can add the real ones while handling
    // TVN_ITEMEXPANDING.
    if (!HasChildren(s, id))
        return false;
    NMTREEVIEW info;
    info.action = want ? TVE_EXPAND : TVE_COLLAPSE;
    Describe(s, id, info.itemNew);
    if (SendNotify(hwnd, info.hdr, TVN_ITEMEXPANDING))
        return false;
    if (!Known(s, id))
        return false;
    if (want)
        NodeOf(s, id).state |= TVIS_EXPANDED;
    else
        NodeOf(s, id).state &= ~TVIS_EXPANDED;
    // If the top row is about to vanish inside the collapsed item, that item takes its place.
    // Otherwise the top would no longer be found among the rows and the view would jump to the
    // first one.
    if (!want && IsAncestor(s, id, s.top))
        s.top = id;
    Describe(s, id, info.itemNew);
    SendNotify(hwnd, info.hdr, TVN_ITEMEXPANDED);
    // A selection hidden under the collapsed item moves up to it.
    if (!want && IsAncestor(s, id, s.selected))
        Select(hwnd, s, id, action);
    TreeViewUpdateScrollBars(hwnd, s);
    Redraw(hwnd);
    return true;
}

// Scrolling -------------------------------------------------------------------

int TreeViewVisibleCount(HWND hwnd, const TreeState& s)
{
    Rect client;
    GetClientRect(hwnd, &client);
    // Counts whole rows only: 100 pixels with rows of 18 give 5. The minimum of 1 keeps page steps
    // and clamping meaningful in a tiny window.
    return std::max(1, client.bottom / TreeViewRowHeight(hwnd, s));
}

// The widest visible row's right end, scrolling aside.
int ContentWidth(HWND hwnd, const TreeState& s, const std::vector<Id>& rows)
{
    int width = 0;
    // Label rectangles are already shifted by scrollX, so it is added back: a right end at 120
    // while scrolled by 30 gives 120 + 30 + 2 = 152.
    for (size_t row = 0; row < rows.size(); ++row)
        width = std::max(width, TreeViewLabelRect(hwnd, s, rows[row], Rect{0, 0, 0, TreeViewRowHeight(hwnd, s)}).right + s.scrollX + 2);
    return width;
}

// Keeps the first row and the horizontal offset in range and the scroll bars
// telling them; a bar that comes or goes changes the client, so this runs again.
void TreeViewUpdateScrollBars(HWND hwnd, TreeState& s)
{
    FitScrollBars(hwnd, s.updatingBars, [&] {
        s.barsStale = false;
        auto rows = VisibleRows(s);
        int visible = TreeViewVisibleCount(hwnd, s);
        // The last page stays full: 20 rows with 5 visible allow a top row of at most 15. The item
        // is then stored instead of the number, so the view holds its place when rows above it
        // come or go.
        int top = std::clamp(TopRow(s, rows), 0, std::max(0, static_cast<int>(rows.size()) - visible));
        s.top = rows.empty() ? RootId : rows[static_cast<size_t>(top)];
        Rect client;
        GetClientRect(hwnd, &client);
        int width = ContentWidth(hwnd, s, rows);
        // Content 300 wide in a client of 200 can scroll by at most 100. Both positions are
        // corrected even with TVS_NOSCROLL; only the bars are left alone then.
        s.scrollX = std::clamp(s.scrollX, 0, std::max(0, width - client.right));
        if (StyleOf(hwnd) & TVS_NOSCROLL)
            return false;
        SetScrollBar(hwnd, SB_VERT, static_cast<int>(rows.size()), visible, top);
        SetScrollBar(hwnd, SB_HORZ, width, client.right, s.scrollX);
        return true;
    });
}

void SetTopRow(HWND hwnd, TreeState& s, int row)
{
    auto rows = VisibleRows(s);
    if (rows.empty())
        return;
    row = std::clamp(row, 0, std::max(0, static_cast<int>(rows.size()) - TreeViewVisibleCount(hwnd, s)));
    if (rows[static_cast<size_t>(row)] != s.top)
    {
        s.top = rows[static_cast<size_t>(row)];
        Redraw(hwnd);
    }
    // Runs even when the top row did not change, so the bar always shows the position that was
    // really reached.
    TreeViewUpdateScrollBars(hwnd, s);
}

void TreeViewSetScrollX(HWND hwnd, TreeState& s, int x)
{
    if (std::max(0, x) != s.scrollX)
    {
        // Only the lower end is limited here; TreeViewUpdateScrollBars knows the content width and
        // pulls back an offset that is too large.
        s.scrollX = std::max(0, x);
        Redraw(hwnd);
    }
    TreeViewUpdateScrollBars(hwnd, s);
}

void TreeViewEnsureVisible(HWND hwnd, TreeState& s, Id id)
{
    if (!Known(s, id))
        return;
    // Opens the ancestors by setting their state directly, so the parent gets no TVN_ITEMEXPANDING
    // or TVN_ITEMEXPANDED for them. After this the item is certain to be among the rows.
    for (Id p = NodeOf(s, id).parent; p != RootId; p = NodeOf(s, p).parent)
        NodeOf(s, p).state |= TVIS_EXPANDED;
    auto rows = VisibleRows(s);
    int row = RowOf(rows, id);
    int top = TopRow(s, rows);
    int perPage = TreeViewVisibleCount(hwnd, s);
    // Scrolls as little as needed: an item above the view becomes the top row, one below it the
    // last whole row. With 5 rows a page, row 12 gives a top of 8, showing 8 to 12.
    if (row < top)
        s.top = id;
    else if (row >= top + perPage)
        s.top = rows[static_cast<size_t>(row - perPage + 1)];
    TreeViewUpdateScrollBars(hwnd, s);
    Redraw(hwnd);
}

void TreeViewScroll(HWND hwnd, TreeState& s, int bar, WPARAM wParam)
{
    auto rows = VisibleRows(s);
    bool vertical = bar == SB_VERT;
    Rect client;
    GetClientRect(hwnd, &client);
    ScrollMove move;
    // Vertical positions count rows, horizontal ones count pixels, so step, page and end are
    // chosen in the same unit as the position.
    move.pos = vertical ? TopRow(s, rows) : s.scrollX;
    move.step = vertical ? 1 : TreeViewScrollStep;
    move.page = vertical ? TreeViewVisibleCount(hwnd, s) : client.right;
    move.end = vertical ? static_cast<int>(rows.size()) : ContentWidth(hwnd, s, rows);
    int pos = 0;
    if (!ScrollTarget(hwnd, bar, wParam, move, pos))
        return;
    if (vertical)
        SetTopRow(hwnd, s, pos);
    else
        TreeViewSetScrollX(hwnd, s, pos);
}

void TreeViewWheel(HWND hwnd, TreeState& s, WPARAM wParam)
{
    int notches = WheelNotches(s.wheel, wParam);
    // Three rows a notch, with positive notches moving towards the first row. SetTopRow brings a
    // target beyond either end back into range.
    if (notches != 0)
        SetTopRow(hwnd, s, TopRow(s, VisibleRows(s)) - notches * 3);
}

// Items -----------------------------------------------------------------------

void TreeViewApply(Node& node, const TVITEM& item)
{
    // Only the fields named in the mask are taken over. A null text with TVIF_TEXT leaves the
    // label as it is.
    if ((item.mask & TVIF_TEXT) && item.pszText)
    {
        node.text = item.pszText;
        node.textWidth = -1;
    }
    if (item.mask & TVIF_PARAM)
        node.data = item.lParam;
    if (item.mask & TVIF_IMAGE)
        node.image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE)
        node.selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_CHILDREN)
        node.declaredChildren = item.cChildren;
    if (item.mask & TVIF_STATE)
    {
        // Selection goes through TVM_SELECTITEM, so it stays in one place.
        UINT mask = item.stateMask & ~TVIS_SELECTED;
        // Bits outside the mask survive: state 0110 with mask 0011 and new bits 0001 gives 0101.
        node.state = (node.state & ~mask) | (item.state & mask);
    }
}

HTREEITEM TreeViewInsert(HWND hwnd, TreeState& s, const TVINSERTSTRUCT* insert)
{
    if (!insert)
        return nullptr;
    Id parent = insert->hParent == TVI_ROOT || !insert->hParent ? RootId : IdOf(insert->hParent);
    if (parent != RootId && !Known(s, parent))
        return nullptr;
    Node node;
    node.parent = parent;
    TreeViewApply(node, insert->item);
    node.state &= ~TVIS_SELECTED;
    std::vector<Id>& siblings = NodeOf(s, parent).children;
    auto where = siblings.end();
    HTREEITEM after = insert->hInsertAfter;
    // TVI_SORT places the item before the first sibling whose text is greater, ignoring case, so
    // equal texts keep their order of arrival. It relies on the siblings being in order already:
    // "b" goes between "a" and "C".
    if (after == TVI_FIRST)
        where = siblings.begin();
    else if (after == TVI_SORT)
        where = std::find_if(siblings.begin(), siblings.end(),
                             [&](Id other) { return CompareNoCase(NodeOf(s, other).text, node.text) > 0; });
    else if (after && after != TVI_LAST)
    {
        // An hInsertAfter that is not a child of this parent fails here, before any id is used or
        // the tree is touched.
        auto it = std::find(siblings.begin(), siblings.end(), IdOf(after));
        if (it == siblings.end())
            return nullptr;
        where = it + 1;
    }
    Id id = s.next++;
    // The position is used before anything else changes the vector. Adding the node afterwards
    // leaves the siblings reference valid, since map elements do not move.
    siblings.insert(where, id);
    s.nodes.emplace(id, std::move(node));
    s.barsStale = true;  // a long run of insertions measures once, after
    Redraw(hwnd);
    return HandleOf(id);
}

void DeleteSubtree(HWND hwnd, TreeState& s, Id id)
{
    // Works on a copy, because each call below removes its item from this node's own children.
    std::vector<Id> children = NodeOf(s, id).children;
    for (Id child : children)
        DeleteSubtree(hwnd, s, child);
    // Deleting the root empties the tree but keeps the root node itself.
    if (id == RootId)
        return;
    NMTREEVIEW info;
    Describe(s, id, info.itemOld);
    // Sent while the node still exists, children before their parent, so the owner can still read
    // the item's data through its handle.
    SendNotify(hwnd, info.hdr, TVN_DELETEITEM);
    auto& siblings = NodeOf(s, NodeOf(s, id).parent).children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    s.nodes.erase(id);
}

// The item that takes the selection when the selected one goes: the next sibling, the previous one or the parent.
Id Heir(const TreeState& s, Id gone)
{
    // The item must still be in its parent's list. Among A, B, C, losing B selects C and losing C
    // selects B; an only child passes the selection to its parent, which for a top-level item is
    // RootId, meaning none.
    const auto& siblings = NodeOf(s, NodeOf(s, gone).parent).children;
    auto it = std::find(siblings.begin(), siblings.end(), gone);
    if (it + 1 != siblings.end())
        return *(it + 1);
    if (it != siblings.begin())
        return *(it - 1);
    return NodeOf(s, gone).parent;
}

bool TreeViewDelete(HWND hwnd, TreeState& s, HTREEITEM handle)
{
    // A null handle or TVI_ROOT deletes every item.
    Id id = handle == TVI_ROOT || !handle ? RootId : IdOf(handle);
    if (id != RootId && !Known(s, id))
        return false;
    // The editor is closed with its text dropped, as the edited item may be among those going.
    TreeViewEndEdit(hwnd, s, false);
    if (Known(s, s.top) && (s.top == id || IsAncestor(s, id, s.top)))
        s.top = RootId;
    // The root is tested on its own because IsAncestor never reports it.
    bool losesSelection = Known(s, s.selected) && (id == RootId || s.selected == id || IsAncestor(s, id, s.selected));
    // The selection moves while the old item still exists, so the notifications can describe it in
    // full.
    if (losesSelection)
        Select(hwnd, s, id == RootId ? RootId : Heir(s, id), TVC_UNKNOWN);
    if (Known(s, s.selected) && (s.selected == id || IsAncestor(s, id, s.selected)))
        s.selected = RootId;  // the parent refused the move; the selection goes anyway
    DeleteSubtree(hwnd, s, id);
    TreeViewUpdateScrollBars(hwnd, s);
    Redraw(hwnd);
    return true;
}

// Answers RootId when there is no such item. The root, caret and first-visible codes ignore the
// given id.
Id NextOf(const TreeState& s, Id id, UINT code)
{
    if (code == TVGN_ROOT)
        return NodeOf(s, RootId).children.empty() ? RootId : NodeOf(s, RootId).children.front();
    if (code == TVGN_CARET)
        return s.selected;
    auto rows = VisibleRows(s);
    if (code == TVGN_FIRSTVISIBLE)
        return rows.empty() ? RootId : rows[static_cast<size_t>(TopRow(s, rows))];
    // The root is allowed here, so asking for the child of a null handle gives the first top-level
    // item.
    if (code == TVGN_CHILD && (id == RootId || Known(s, id)))
        return NodeOf(s, id).children.empty() ? RootId : NodeOf(s, id).children.front();
    if (!Known(s, id))
        return RootId;
    if (code == TVGN_PARENT)
        return NodeOf(s, id).parent;
    if (code == TVGN_NEXT || code == TVGN_PREVIOUS)
    {
        const auto& siblings = NodeOf(s, NodeOf(s, id).parent).children;
        auto it = std::find(siblings.begin(), siblings.end(), id);
        if (code == TVGN_NEXT)
            return it + 1 == siblings.end() ? RootId : *(it + 1);
        return it == siblings.begin() ? RootId : *(it - 1);
    }
    // An item hidden under a collapsed parent has no row, and so no visible neighbour either.
    int row = RowOf(rows, id);
    if (row < 0)
        return RootId;
    if (code == TVGN_NEXTVISIBLE)
        return row + 1 < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row + 1)] : RootId;
    if (code == TVGN_PREVIOUSVISIBLE)
        return row > 0 ? rows[static_cast<size_t>(row - 1)] : RootId;
    return RootId;
}

bool GetItem(const TreeState& s, TVITEM* item)
{
    if (!item || !Known(s, IdOf(item->hItem)))
        return false;
    const Node& node = NodeOf(s, IdOf(item->hItem));
    if (item->mask & TVIF_TEXT)
        TreeViewCopyText(node.text, item->pszText, item->cchTextMax);
    if (item->mask & TVIF_PARAM)
        item->lParam = node.data;
    if (item->mask & TVIF_STATE)
        item->state = node.state & item->stateMask;
    if (item->mask & TVIF_IMAGE)
        item->iImage = node.image;
    if (item->mask & TVIF_SELECTEDIMAGE)
        item->iSelectedImage = node.selectedImage;
    // Existing children are reported as 1, however many there are; only without any does the
    // declared value count.
    if (item->mask & TVIF_CHILDREN)
        item->cChildren = node.children.empty() ? node.declaredChildren : 1;
    return true;
}

// The rectangle of a visible item; the item's handle arrives in the rectangle's first bytes.
bool TreeViewItemRect(HWND hwnd, const TreeState& s, bool textOnly, Rect* r)
{
    if (!r)
        return false;
    // The handle has to be copied out before the result is written, since both use the same
    // memory.
    HTREEITEM handle = nullptr;
    std::memcpy(&handle, r, sizeof handle);
    Id id = IdOf(handle);
    if (!Known(s, id))
        return false;
    auto rows = VisibleRows(s);
    int row = RowOf(rows, id);
    // An item below a collapsed parent has no rectangle.
    if (row < 0)
        return false;
    Rect full = RowRect(hwnd, s, rows, row);
    *r = textOnly ? TreeViewLabelRect(hwnd, s, id, full) : full;
    return true;
}

Id Hit(HWND hwnd, const TreeState& s, Point pt, UINT* flags)
{
    *flags = TVHT_NOWHERE;
    auto rows = VisibleRows(s);
    // Starts at the top row, as the rows before it lie above the client area.
    for (int row = TopRow(s, rows); row < static_cast<int>(rows.size()); ++row)
    {
        Rect r = RowRect(hwnd, s, rows, row);
        if (pt.y < r.top || pt.y >= r.bottom)
            continue;
        Id id = rows[static_cast<size_t>(row)];
        Rect icon = IconRect(s, TreeViewLeftOf(hwnd, s, id), r);
        icon.left = TreeViewLeftOf(hwnd, s, id);  // the state image counts as the icon
        // A point in the row that touches neither button, label nor images counts as nowhere, so a
        // click to the right of a label selects nothing.
        if (ShowsButton(hwnd, s, id) && ButtonRect(hwnd, s, id, r).Contains(pt))
            *flags = TVHT_ONITEMBUTTON;
        else if (TreeViewLabelRect(hwnd, s, id, r).Contains(pt))
            *flags = TVHT_ONITEMLABEL;
        else if (icon.Contains(pt))
            *flags = TVHT_ONITEMICON;
        else
            return RootId;
        return id;
    }
    return RootId;
}

// Label editing ---------------------------------------------------------------

void TreeViewEndEdit(HWND hwnd, TreeState& s, bool keep)
{
    if (!s.edit)
        return;
    HWND edit = s.edit;
    s.edit = nullptr;  // the edit's loss of focus below must not end it twice
    Id id = s.editItem;
    std::string text = LabelEditorText(edit);
    NMTVDISPINFO info;
    Describe(s, id, info.item);
    info.item.mask |= TVIF_TEXT;
    // A cancelled edit is reported with a null text. With text to keep, the label changes only if
    // the parent answers non-zero and the item still exists.
    info.item.pszText = keep ? text.data() : nullptr;
    info.item.cchTextMax = static_cast<int>(text.size()) + 1;
    bool accepted = SendNotify(hwnd, info.hdr, TVN_ENDLABELEDIT) != 0;
    if (keep && accepted && Known(s, id))
    {
        NodeOf(s, id).text = text;
        NodeOf(s, id).textWidth = -1;
    }
    // Asked before the editor is destroyed, since destroying it takes the focus away. The focus
    // returns to the tree only if the editor had it, so a click into another window is not undone.
    bool hadFocus = GetFocus() == edit;
    DestroyWindow(edit);
    if (hadFocus && IsWindow(hwnd))
        SetFocus(hwnd);
    Redraw(hwnd);
}

HWND TreeViewBeginEdit(HWND hwnd, TreeState& s, Id id)
{
    TreeViewEndEdit(hwnd, s, true);
    if (!Known(s, id))
        return nullptr;
    Select(hwnd, s, id, TVC_UNKNOWN);
    // Ending the earlier edit and selecting both notify the parent, which may delete the item. A
    // refused selection does not stop the edit.
    if (!Known(s, id))
        return nullptr;
    TreeViewEnsureVisible(hwnd, s, id);
    NMTVDISPINFO info;
    Describe(s, id, info.item);
    // A copy, so the pointer handed to the parent stays valid even if its handler changes or
    // deletes the item.
    std::string text = NodeOf(s, id).text;
    info.item.mask |= TVIF_TEXT;
    info.item.pszText = text.data();
    info.item.cchTextMax = static_cast<int>(text.size()) + 1;
    if (SendNotify(hwnd, info.hdr, TVN_BEGINLABELEDIT) || !Known(s, id))
        return nullptr;
    // The rows are collected only now because the notification may have changed the tree.
    auto rows = VisibleRows(s);
    Rect label = TreeViewLabelRect(hwnd, s, id, RowRect(hwnd, s, rows, RowOf(rows, id)));
    // Leaves room to type: a label from 59 to 90 becomes max(130, 139) = 139 on the right.
    label.right = std::max(label.right + 40, label.left + 80);
    s.editItem = id;
    s.edit = OpenLabelEditor(hwnd, label, NodeOf(s, id).text);
    return s.edit;
}

// Painting --------------------------------------------------------------------

void TreeViewPaintButton(DeviceContext& dc, const Rect& b, bool expanded)
{
    dc.FillRect(b, GetSysColor(COLOR_WINDOW));
    Rect frame = b;
    dc.FillRect(Rect{frame.left, frame.top, frame.right, frame.top + 1}, GetSysColor(COLOR_BTNSHADOW));
    dc.FillRect(Rect{frame.left, frame.bottom - 1, frame.right, frame.bottom}, GetSysColor(COLOR_BTNSHADOW));
    dc.FillRect(Rect{frame.left, frame.top, frame.left + 1, frame.bottom}, GetSysColor(COLOR_BTNSHADOW));
    dc.FillRect(Rect{frame.right - 1, frame.top, frame.right, frame.bottom}, GetSysColor(COLOR_BTNSHADOW));
    int cy = (b.top + b.bottom) / 2;
    int cx = (b.left + b.right) / 2;
    Rect minus{b.left + 2, cy, b.right - 2, cy + 1};
    dc.FillRect(minus, GetSysColor(COLOR_WINDOWTEXT));
    // The horizontal stroke is always drawn; a closed item gets the vertical one as well, turning
    // the minus into a plus.
    if (!expanded)
        dc.FillRect(Rect{cx, b.top + 2, cx + 1, b.bottom - 2}, GetSysColor(COLOR_WINDOWTEXT));
}

void PaintRow(HWND hwnd, const TreeState& s, DeviceContext& dc, Id id, const Rect& row)
{
    const Node& node = NodeOf(s, id);
    if (ShowsButton(hwnd, s, id))
        TreeViewPaintButton(dc, ButtonRect(hwnd, s, id, row), (node.state & TVIS_EXPANDED) != 0);
    int left = TreeViewLeftOf(hwnd, s, id);
    // The state image number sits in bits 12 to 15 and counts from 1, with 0 for none: 0x2000
    // gives 2, which draws image 1 of the list.
    unsigned stateImage = (node.state & TVIS_STATEIMAGEMASK) >> 12;
    if (s.images[TVSIL_STATE] && stateImage > 0)
    {
        Rect r = StateRect(s, left, row);
        ImageList_Draw(s.images[TVSIL_STATE], static_cast<int>(stateImage) - 1, &dc, r.left, r.top, ILD_TRANSPARENT);
    }
    // The selected item shows its selected image, when it has one.
    int image = id == s.selected && node.selectedImage >= 0 ? node.selectedImage : node.image;
    if (s.images[TVSIL_NORMAL] && image >= 0)
    {
        Rect r = IconRect(s, left, row);
        ImageList_Draw(s.images[TVSIL_NORMAL], image, &dc, r.left, r.top, ILD_TRANSPARENT);
    }
    Rect label = TreeViewLabelRect(hwnd, s, id, row);
    // Without the focus the selection is shown only with TVS_SHOWSELALWAYS, and then in the button
    // face colour with normal text.
    bool selected = id == s.selected && (s.focused || (StyleOf(hwnd) & TVS_SHOWSELALWAYS));
    if (selected)
        dc.FillRect(label, GetSysColor(s.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    dc.SetTextColor(GetSysColor(selected && s.focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    Rect text{label.left + 2, label.top, label.right, label.bottom};
    const bool bold = (node.state & TVIS_BOLD) != 0;
    if (bold)
        dc.SelectFont(LabelFont(hwnd, s, node));
    dc.DrawText(node.text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // Puts the control's font back, because the following rows rely on TreeViewPaint having
    // selected it once.
    if (bold)
        dc.SelectFont(ControlFont(hwnd));
    if (id == s.selected && s.focused)
        dc.DrawFocusRect(label);
}

void TreeViewPaint(HWND hwnd, const TreeState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect client = paint.Client();
    // Fills the whole client, since WM_ERASEBKGND is answered without erasing anything.
    dc->FillRect(client, GetSysColor(COLOR_WINDOW));
    dc->SelectFont(ControlFont(hwnd));
    dc->SetBkMode(TRANSPARENT);
    auto rows = VisibleRows(s);
    for (int row = TopRow(s, rows); row < static_cast<int>(rows.size()); ++row)
    {
        Rect r = RowRect(hwnd, s, rows, row);
        if (r.top >= client.bottom)
            break;
        PaintRow(hwnd, s, *dc, rows[static_cast<size_t>(row)], r);
    }
}

// Input -----------------------------------------------------------------------

void NotifyClick(HWND hwnd, int code)
{
    NMHDR header;
    SendNotify(hwnd, header, code);
}

void TreeViewClick(HWND hwnd, TreeState& s, LPARAM lParam)
{
    TreeViewEndEdit(hwnd, s, true);
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    UINT flags = 0;
    // The hit test comes after the edit has ended, as the new label or the parent's handler may
    // have changed the layout.
    Id id = Hit(hwnd, s, Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &flags);
    if (flags == TVHT_ONITEMBUTTON)
        Expand(hwnd, s, id, TVE_TOGGLE, TVC_BYMOUSE);
    else if (flags == TVHT_ONITEMLABEL)
    {
        // A click on the label of the selected item starts editing it.
        bool edit = id == s.selected && (StyleOf(hwnd) & TVS_EDITLABELS) && s.focused;
        // Whether to edit was decided before this call; afterwards the clicked item is normally
        // the selected one, and a first click would open the editor too.
        Select(hwnd, s, id, TVC_BYMOUSE);
        NotifyClick(hwnd, NM_CLICK);
        // The parent's click handler may have destroyed the window or the item. The window is
        // tested first, before the state is used again.
        if (edit && IsWindow(hwnd) && Known(s, id))
            TreeViewBeginEdit(hwnd, s, id);
        return;
    }
    NotifyClick(hwnd, NM_CLICK);
}

void TreeViewDoubleClick(HWND hwnd, TreeState& s, LPARAM lParam)
{
    UINT flags = 0;
    Id id = Hit(hwnd, s, Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &flags);
    NMHDR header;
    // The parent may act on the double click itself (a non-zero answer keeps the item as it is).
    if (SendNotify(hwnd, header, NM_DBLCLK) == 0 && flags == TVHT_ONITEMLABEL)
        Expand(hwnd, s, id, TVE_TOGGLE, TVC_BYMOUSE);
}

void TreeViewKey(HWND hwnd, TreeState& s, WPARAM key)
{
    NMTVKEYDOWN info{};
    info.wVKey = static_cast<unsigned short>(key);
    SendNotify(hwnd, info.hdr, TVN_KEYDOWN);
    // Collected after TVN_KEYDOWN, whose handler may have changed the tree.
    auto rows = VisibleRows(s);
    if (rows.empty())
        return;
    Id current = Known(s, s.selected) ? s.selected : RootId;
    // Stays RootId when there is nowhere to go, such as Up on the first row, and then the
    // selection is left alone.
    Id target = RootId;
    switch (key)
    {
    case VK_UP: target = current == RootId ? rows.front() : NextOf(s, current, TVGN_PREVIOUSVISIBLE); break;
    case VK_DOWN: target = current == RootId ? rows.front() : NextOf(s, current, TVGN_NEXTVISIBLE); break;
    case VK_HOME: target = rows.front(); break;
    case VK_END: target = rows.back(); break;
    // Left closes an open item, and on a closed one moves to its parent. A top-level item's parent
    // is RootId, so nothing happens there.
    case VK_LEFT:
        if (current != RootId && (NodeOf(s, current).state & TVIS_EXPANDED))
            Expand(hwnd, s, current, TVE_COLLAPSE, TVC_BYKEYBOARD);
        else if (current != RootId)
            target = NodeOf(s, current).parent;
        break;
    // Right opens a closed item that has children; on an open one it moves to the first child.
    case VK_RIGHT:
        if (current != RootId && HasChildren(s, current) && !(NodeOf(s, current).state & TVIS_EXPANDED))
            Expand(hwnd, s, current, TVE_EXPAND, TVC_BYKEYBOARD);
        else if (current != RootId)
            target = NextOf(s, current, TVGN_CHILD);
        break;
    case VK_F2:
        if ((StyleOf(hwnd) & TVS_EDITLABELS) && current != RootId)
            TreeViewBeginEdit(hwnd, s, current);
        return;
    default: return;
    }
    if (target != RootId)
        Select(hwnd, s, target, TVC_BYKEYBOARD);
}

// Messages --------------------------------------------------------------------

LRESULT TreeViewHandle(HWND hwnd, TreeState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Brings the bars and the top row up to date before a message that might depend on them.
    // Further insertions skip this, so a long run pays for one update, and a window being
    // destroyed needs none.
    if (s.barsStale && message != TVM_INSERTITEM && message != WM_DESTROY)
        TreeViewUpdateScrollBars(hwnd, s);
    // Only a cast, so it does no harm for messages whose lParam is not a handle; the functions
    // that use it check it with Known.
    Id id = IdOf(reinterpret_cast<HTREEITEM>(lParam));
    switch (message)
    {
    case TVM_INSERTITEM: return reinterpret_cast<LRESULT>(TreeViewInsert(hwnd, s, reinterpret_cast<const TVINSERTSTRUCT*>(lParam)));
    case TVM_DELETEITEM: return TreeViewDelete(hwnd, s, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND: return Expand(hwnd, s, id, static_cast<UINT>(wParam), TVC_UNKNOWN);
    // The hidden root is not counted.
    case TVM_GETCOUNT: return static_cast<LRESULT>(s.nodes.size() - 1);
    case TVM_GETINDENT: return s.indent;
    case TVM_SETINDENT: s.indent = std::max(4, static_cast<int>(wParam)); TreeViewUpdateScrollBars(hwnd, s); Redraw(hwnd); return 1;
    case TVM_GETVISIBLECOUNT: return TreeViewVisibleCount(hwnd, s);
    case TVM_SETIMAGELIST:
    case TVM_GETIMAGELIST:
    {
        // The check also keeps wParam inside the images array.
        if (wParam != static_cast<WPARAM>(TVSIL_NORMAL) && wParam != static_cast<WPARAM>(TVSIL_STATE))
            return 0;
        HIMAGELIST old = s.images[wParam];
        if (message == TVM_SETIMAGELIST)
        {
            s.images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
            Remeasure(s);
            TreeViewUpdateScrollBars(hwnd, s);
            Redraw(hwnd);
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_VSCROLL:
    case WM_HSCROLL: TreeViewEndEdit(hwnd, s, true); TreeViewScroll(hwnd, s, message == WM_VSCROLL ? SB_VERT : SB_HORZ, wParam); return 0;
    case WM_MOUSEWHEEL: TreeViewEndEdit(hwnd, s, true); TreeViewWheel(hwnd, s, wParam); return 0;
    case WM_SIZE: TreeViewUpdateScrollBars(hwnd, s); Redraw(hwnd); return 0;
    case WM_SETFONT:
    {
        // The default handling goes first so that the measuring after it uses the new font.
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        Remeasure(s);
        TreeViewUpdateScrollBars(hwnd, s);
        return result;
    }
    case TVM_GETNEXTITEM: return reinterpret_cast<LRESULT>(HandleOf(NextOf(s, id, static_cast<UINT>(wParam))));
    case TVM_SELECTITEM:
        if (wParam != TVGN_CARET && wParam != TVGN_FIRSTVISIBLE)
            return 0;
        if (wParam == TVGN_FIRSTVISIBLE)
        {
            if (!Known(s, id))
                return 0;
            // Opens the ancestors first, so the item has a row when it becomes the top one. The
            // update may still move the top back to fill the page: with 20 rows and 5 visible,
            // asking for row 18 gives 15.
            TreeViewEnsureVisible(hwnd, s, id);
            s.top = id;
            TreeViewUpdateScrollBars(hwnd, s);
            return 1;
        }
        return Select(hwnd, s, lParam ? id : RootId, TVC_UNKNOWN);
    case TVM_GETITEM: return GetItem(s, reinterpret_cast<TVITEM*>(lParam));
    case TVM_SETITEM:
    {
        auto* item = reinterpret_cast<const TVITEM*>(lParam);
        if (!item || !Known(s, IdOf(item->hItem)))
            return 0;
        TreeViewApply(NodeOf(s, IdOf(item->hItem)), *item);
        TreeViewUpdateScrollBars(hwnd, s);
        Redraw(hwnd);
        return 1;
    }
    case TVM_GETITEMRECT: return TreeViewItemRect(hwnd, s, wParam != 0, reinterpret_cast<Rect*>(lParam));
    case TVM_HITTEST:
    {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info)
            return 0;
        info->hItem = HandleOf(Hit(hwnd, s, info->pt, &info->flags));
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_ENSUREVISIBLE: TreeViewEnsureVisible(hwnd, s, id); return Known(s, id);
    case TVM_EDITLABEL: return reinterpret_cast<LRESULT>(TreeViewBeginEdit(hwnd, s, id));
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(s.edit);
    // The two messages have opposite senses: here a non-zero wParam drops the text, while for
    // LabelEditorDone it keeps it.
    case TVM_ENDEDITLABELNOW: TreeViewEndEdit(hwnd, s, wParam == 0); return 1;
    case LabelEditorDone: TreeViewEndEdit(hwnd, s, wParam != 0); return 0;
    case WM_COMMAND:
        // Losing the focus keeps the text. While TreeViewEndEdit is closing the editor itself,
        // s.edit is already null and this does nothing.
        if (s.edit && reinterpret_cast<HWND>(lParam) == s.edit && HIWORD(wParam) == EN_KILLFOCUS)
            TreeViewEndEdit(hwnd, s, true);
        return 0;
    // Inside a dialog this asks for the arrow keys and characters, which would otherwise serve the
    // dialog's own navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: TreeViewClick(hwnd, s, lParam); return 0;
    case WM_LBUTTONDBLCLK: TreeViewDoubleClick(hwnd, s, lParam); return 0;
    case WM_KEYDOWN: TreeViewKey(hwnd, s, wParam); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: s.focused = message == WM_SETFOCUS; Redraw(hwnd); return 0;
    case WM_PAINT: TreeViewPaint(hwnd, s); return 0;
    // Claims the background as erased, because TreeViewPaint fills it; erasing as well would make
    // it flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT TreeViewWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<TreeState>(hwnd, message, wParam, lParam, TreeViewHandle);
}

bool RegisterTreeViewClass() { return RegisterControlClass(TreeViewClassName, TreeViewWindowProc, CS_DBLCLKS); }

} // namespace platform
