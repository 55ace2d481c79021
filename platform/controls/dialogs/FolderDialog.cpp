/*
 * Shows a modal tree of folders and returns the path picked in it. SHBrowseForFolder keeps a
 * BrowseState on its stack and hands it to BrowseProc, which stores it in the window's user data
 * for the later messages. Tree items carry an index into the state's nodes, and sub-folders are
 * read when an item first expands. OK checks the chosen path and puts it in the state, from which
 * the caller gets it once the dialog has ended.
 */
#include "platform/controls/dialogs/FolderDialog.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/text/String.h"
#include "platform/controls/Button.h"
#include "platform/controls/edit/Edit.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/TreeView.h"
#include "platform/controls/dialogs/DialogTemplateBuilder.h"
#include "platform/controls/dialogs/FileDialogModel.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Resources.h"
#include "platform/win/Windows.h"

namespace platform {

using namespace filedialog;

namespace {

// One folder shown in the tree. Nodes are only appended while the dialog lives, so an index given
// to a tree item stays valid.
struct FolderNode
{
    std::string path;
    // Set once the sub-folders have been asked for, even when there were none; the folder is not
    // read again afterwards.
    bool loaded = false;
};

struct BrowseState
{
    const BROWSEINFO* info = nullptr;
    std::string root;
    std::string initial;
    std::vector<FolderNode> nodes; // the tree items' lParam indexes this
    // Stays empty until OK has accepted a folder.
    std::string chosen;
};

// A tree item's lParam that names one of the nodes.
bool IsNode(const BrowseState& s, LPARAM index) { return index >= 0 && index < static_cast<LPARAM>(s.nodes.size()); }

BrowseState* FolderDialogStateOf(HWND dialog) { return reinterpret_cast<BrowseState*>(GetWindowLongPtr(dialog, GWL_USERDATA)); }

HWND Tree(HWND dialog) { return GetDlgItem(dialog, FolderDialogTreeId); }

// Adds a node and its tree item together. The top item shows its full path, the others their last
// component.
HTREEITEM InsertFolder(HWND dialog, BrowseState& s, HTREEITEM parent, const std::string& path)
{
    std::string label = parent == TVI_ROOT ? path : NameOf(path);
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = label.data();
    // The index the new node will have: it must be read before the push_back below.
    insert.item.lParam = static_cast<LPARAM>(s.nodes.size());
    insert.item.cChildren = 1; // known once the folder is opened
    s.nodes.push_back({path, false});
    return reinterpret_cast<HTREEITEM>(SendMessage(Tree(dialog), TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Returns -1 for a null item or a failed query, a value IsNode turns down, so callers need no
// check of their own.
LPARAM ParamOf(HWND dialog, HTREEITEM item)
{
    TVITEM get;
    get.mask = TVIF_HANDLE | TVIF_PARAM;
    get.hItem = item;
    if (!item || !SendMessage(Tree(dialog), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&get)))
        return -1;
    return get.lParam;
}

// Lists the sub-folders under the item the first time it opens; false when it has none.
bool LoadChildren(HWND dialog, BrowseState& s, HTREEITEM item, LPARAM index)
{
    if (!IsNode(s, index))
        return false;
    if (!s.nodes[static_cast<size_t>(index)].loaded)
    {
        s.nodes[static_cast<size_t>(index)].loaded = true;
        // Copied rather than referenced: InsertFolder appends to s.nodes, which may move the nodes
        // while the loop still needs this path.
        std::string path = s.nodes[static_cast<size_t>(index)].path;
        const std::vector<FolderEntry> folders = ListSubFolders(path);
        for (const FolderEntry& entry : folders)
            (void)InsertFolder(dialog, s, item, ResolvePath(path, entry.name));
        // Takes away the expand mark that InsertFolder gave the item before its contents were
        // known.
        if (folders.empty())
        {
            TVITEM none;
            none.mask = TVIF_HANDLE | TVIF_CHILDREN;
            none.hItem = item;
            none.cChildren = 0;
            SendMessage(Tree(dialog), TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&none));
        }
    }
    // Asks the tree rather than the listing, so the answer also holds on later openings, when
    // nothing is read.
    return SendMessage(Tree(dialog), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)) != 0;
}

// Looks among the direct children by full path; they exist only after the parent has been loaded.
HTREEITEM ChildNamed(HWND dialog, const BrowseState& s, HTREEITEM parent, const std::string& path)
{
    HWND tree = Tree(dialog);
    for (auto child = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
         child; child = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child))))
    {
        LPARAM index = ParamOf(dialog, child);
        if (IsNode(s, index) && s.nodes[static_cast<size_t>(index)].path == path)
            return child;
    }
    return nullptr;
}

// Opens the tree down to the folder and selects it (or the deepest part of it that exists).
void SelectFolder(HWND dialog, BrowseState& s, HTREEITEM top, const std::string& folder)
{
    HTREEITEM item = top;
    std::vector<std::string> chain = FolderChain(folder);
    // The walk starts below the tree's own root. With root "/a" and folder "/a/b/c" the chain is
    // "/", "/a", "/a/b", "/a/b/c" and the steps are the last two. A folder outside the root leaves
    // the top item selected.
    auto start = std::find(chain.begin(), chain.end(), s.root);
    if (start != chain.end())
    {
        for (auto it = start + 1; it != chain.end(); ++it)
        {
            // Expanding makes the tree send TVN_ITEMEXPANDING, and OnNotify then loads the
            // children. ChildNamed would find nothing if it ran first.
            SendMessage(Tree(dialog), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
            HTREEITEM child = ChildNamed(dialog, s, item, *it);
            if (!child)
                break;
            item = child;
        }
    }
    SendMessage(Tree(dialog), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    SendMessage(Tree(dialog), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
}

std::string SelectedPath(HWND dialog, const BrowseState& s)
{
    auto item = reinterpret_cast<HTREEITEM>(SendMessage(Tree(dialog), TVM_GETNEXTITEM, TVGN_CARET, 0));
    LPARAM index = ParamOf(dialog, item);
    if (!IsNode(s, index))
        return {};
    return s.nodes[static_cast<size_t>(index)].path;
}

INT_PTR OnNotify(HWND dialog, BrowseState& s, const NMHDR& hdr)
{
    if (hdr.idFrom != static_cast<UINT_PTR>(FolderDialogTreeId))
        return 0;
    const auto& tv = reinterpret_cast<const NMTREEVIEW&>(hdr);
    if (static_cast<int>(hdr.code) == TVN_ITEMEXPANDING && tv.action == TVE_EXPAND)
    {
        bool any = LoadChildren(dialog, s, tv.itemNew.hItem, tv.itemNew.lParam);
        // A dialog procedure gives the answer to a notification through DWL_MSGRESULT, and
        // returning 1 makes it count.
        SetWindowLongPtr(dialog, DWL_MSGRESULT, any ? 0 : 1); // nothing to open: refused
        return 1;
    }
    // Keeps the path field in step with the tree; a path typed before is replaced.
    if (static_cast<int>(hdr.code) == TVN_SELCHANGED)
        SetDlgItemText(dialog, FolderDialogPathId, SelectedPath(dialog, s).c_str());
    return 0;
}

void FolderDialogOnOk(HWND dialog, BrowseState& s)
{
    std::string selected = SelectedPath(dialog, s);
    std::string chosen = selected;
    if (s.info->ulFlags & BIF_EDITBOX)
    {
        char typed[4096];
        int n = GetDlgItemText(dialog, FolderDialogPathId, typed, sizeof typed);
        std::string text(typed, static_cast<size_t>(std::max(0, n)));
        // Typed text counts only when it differs from the selection. A relative one is taken from
        // the selected folder: "b" with "/a" selected gives "/a/b".
        if (!text.empty() && text != selected)
            chosen = ResolvePath(selected.empty() ? s.root : selected, text);
    }
    if (chosen.empty())
        return;
    if (!IsFolder(chosen))
    {
        String message = String(ResourceText("Le dossier « %s » n'existe pas.").c_str()).Format1(String(chosen.c_str()));
        char caption[256];
        GetWindowText(dialog, caption, sizeof caption);
        MessageBox(dialog, message.GetText(), caption, MB_OK | MB_ICONWARNING);
        // The dialog stays open with the focus on the path, and s.chosen is left as it was.
        GotoDlgCtrl(dialog, GetDlgItem(dialog, FolderDialogPathId));
        return;
    }
    s.chosen = chosen;
    EndDialog(dialog, IDOK);
}

void FolderDialogOnInit(HWND dialog, BrowseState& s)
{
    // Must come before the tree is filled: expanding and selecting items sends notifications that
    // need the state.
    SetWindowLongPtr(dialog, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&s));
    const char* caption = s.info->lpszCaption;
    SetWindowText(dialog, caption && *caption ? caption : ResourceText("Rechercher un dossier").c_str());
    SetDlgItemText(dialog, FolderDialogTitleId, s.info->lpszTitle ? s.info->lpszTitle : "");
    if (!(s.info->ulFlags & BIF_EDITBOX))
        SendDlgItemMessage(dialog, FolderDialogPathId, EM_SETREADONLY, 1, 0);
    HTREEITEM top = InsertFolder(dialog, s, TVI_ROOT, s.root);
    SelectFolder(dialog, s, top, s.initial);
    // Written once more after the selection, so the field is right whatever notifications came
    // during the filling.
    SetDlgItemText(dialog, FolderDialogPathId, SelectedPath(dialog, s).c_str());
    GotoDlgCtrl(dialog, Tree(dialog));
}

INT_PTR BrowseProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        FolderDialogOnInit(dialog, *reinterpret_cast<BrowseState*>(lParam));
        // Returning 0 keeps the focus that FolderDialogOnInit has just set; 1 would let the dialog
        // manager choose the control.
        return 0;
    case WM_NOTIFY:
        // The state is null until WM_INITDIALOG has stored it, and notifications may come earlier.
        if (BrowseState* s = FolderDialogStateOf(dialog))
            return OnNotify(dialog, *s, *reinterpret_cast<const NMHDR*>(lParam));
        return 0;
    case WM_COMMAND:
        if (BrowseState* s = FolderDialogStateOf(dialog))
        {
            if (LOWORD(wParam) == IDOK)
                FolderDialogOnOk(dialog, *s);
            else if (LOWORD(wParam) == IDCANCEL)
                EndDialog(dialog, IDCANCEL);
        }
        return 1;
    default: return 0;
    }
}

// Makes a caller's path absolute and plain, taking a relative one from the current folder. Without
// a path it gives the fallback, or the current folder when that is empty too.
std::string HereOr(const char* path, const std::string& fallback)
{
    if (!path || !*path)
        return fallback.empty() ? CurrentFolder() : fallback;
    return ResolvePath(CurrentFolder(), path);
}

} // namespace

std::string SHBrowseForFolder(BROWSEINFO* info)
{
    if (!info || !RegisterStandardControls())
        return {};
    BrowseState s;
    s.info = info;
    s.root = HereOr(info->pszRoot, "/");
    // A root that is no folder falls back to the whole file system instead of failing.
    if (!IsFolder(s.root))
        s.root = std::string(1, '/');
    s.initial = HereOr(info->pszInitialFolder, std::string());
    static const DWORD treeStyle = WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                                   TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    const std::array<DialogItemTemplate, 6> items = {{
        {StaticClassName, "", FolderDialogTitleId, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 7, 7, 206, 18},
        {TreeViewClassName, "", FolderDialogTreeId, treeStyle | WS_GROUP, 0, 7, 28, 206, 150},
        {StaticClassName, "&Dossier :", IDC_STATIC, WS_VISIBLE | SS_LEFT, 0, 7, 188, 40, 8},
        {EditClassName, "", FolderDialogPathId, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | WS_GROUP, 0, 50,
         186, 163, 12},
        {ButtonClassName, "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP, 0, 107, 206, 50, 14},
        {ButtonClassName, "Annuler", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 163, 206, 50, 14},
    }};
    const DialogTemplate dialog = CenteredDialogTemplate(220, 228, items);
    // The call returns after EndDialog, so the state and the template may live on this stack.
    INT_PTR result = DialogBoxIndirectParam(nullptr, &dialog, info->hwndOwner, BrowseProc, reinterpret_cast<LPARAM>(&s));
    if (result != IDOK || s.chosen.empty())
        return {};
    if (info->pszDisplayName && info->cchDisplayName > 0)
    {
        std::string name = NameOf(s.chosen);
        // One byte is kept for the zero: a buffer of 260 takes at most 259 bytes of the name. The
        // cut is by bytes, and the returned path stays whole.
        size_t n = std::min(name.size(), static_cast<size_t>(info->cchDisplayName - 1));
        std::memcpy(info->pszDisplayName, name.data(), n);
        info->pszDisplayName[n] = '\0';
    }
    return s.chosen;
}

} // namespace platform
