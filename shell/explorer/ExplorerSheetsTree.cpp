/*
 * Builds and drives the explorer's tree of sheets. Refresh turns the open studies into
 * ExplorerTreeNode trees and hands them to SyncExplorerTree, which alters the control in place. In
 * the other direction SelectionOf maps an item back to its study and sheet, and the click, delete
 * and label actions start from that mapping. A sheet item carries a raw address, so it is checked
 * against the study's list before use. toSelect carries a selection from an action to the next
 * Refresh, which uses it once.
 */
#include "shell/explorer/ExplorerSheetsTree.h"

#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "shell/explorer/ExplorerTreeSync.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "study/document/Document.h"
#include "study/Study.h"
#include "ui/texts/StringID.h"
#include "ui/sys/MessageBoxes.h"

#include <cstdint>
#include <vector>

namespace
{

// Pairs a value of Sheet::kind with the StringID number of the item grouping such sheets; the
// array order below is the order of the groups in the tree.
struct SheetsTreeKind
{
    int kind;
    int caption;
};

constexpr SheetsTreeKind SheetsTreeViewKinds[] = {{0, 34029}, {1, 34620}, {2, 34009}, {3, 33601}};
constexpr SheetsTreeKind SheetsTreeFormKinds[] = {{4, 34377}, {5, 33854}};

std::vector<Sheet*> SheetsTreeListed(const Study& study, int kind)
{
    std::vector<Sheet*> listed;
    if (!study.sheets)
        return listed;
    for (int i = 0; i < study.sheets->GetCount(); ++i)
    {
        Sheet* sheet = study.sheets->GetAt(i);
        if (sheet && sheet->kind == kind && !sheet->fromOnlineForms)
            listed.push_back(sheet);
    }
    return listed;
}

// Compares with the same false flag as the grouping in SheetsTreeStudyNodes, so both agree on
// which folder names are equal.
bool SheetsTreeHasFolder(const Strings& folders, const String& folder)
{
    for (int i = 0; i < folders.GetCount(); ++i)
        if (folders.GetAt(i).Compare(folder, false) == 0)
            return true;
    return false;
}

// The folders of the kind in the study's order, the empty one first.
Strings SheetsTreeFolders(const Study& study, int kind, const std::vector<Sheet*>& sheets)
{
    Strings folders;
    folders.AddString(String());
    // A SheetList supplies its own folder order. For another list type the folders follow the
    // sheets: sheets in B, A, B give the empty one, B, A.
    if (const auto* list = dynamic_cast<const SheetList*>(study.sheets.get()))
    {
        const Strings named = list->GetFolders(kind);
        for (int i = 0; i < named.GetCount(); ++i)
            folders.AddString(named.GetAt(i));
        return folders;
    }
    for (const Sheet* sheet : sheets)
        if (!sheet->folder.IsEmpty() && !SheetsTreeHasFolder(folders, sheet->folder))
            folders.AddString(sheet->folder);
    return folders;
}

ExplorerTreeNode SheetsTreeSheetNode(Sheet* sheet, const Sheet* active, const Sheet* toSelect)
{
    ExplorerTreeNode node;
    node.text = sheet->GetName();
    node.data = reinterpret_cast<platform::LPARAM>(sheet);
    if (sheet == active)
    {
        // The blank is part of the text by which SyncExplorerTree matches items, so a sheet that
        // becomes or stops being active no longer matches its old item.
        node.text += " ";
        node.bold = true;
    }
    node.select = sheet == toSelect;
    return node;
}

std::vector<ExplorerTreeNode> SheetsTreeStudyNodes(const Study& study, const Sheet* active, bool formMode,
                                                   const Sheet* toSelect)
{
    std::vector<ExplorerTreeNode> nodes;
    ExplorerTreeNode first;
    first.text = StringID(formMode ? 34294 : 34298);
    first.data = ExplorerSheetsTree::NewSheetItem;
    nodes.push_back(first);
    // The two arrays differ in length, so both are copied into vectors to give the conditional one
    // type.
    for (const SheetsTreeKind& kind : formMode ? std::vector<SheetsTreeKind>(std::begin(SheetsTreeFormKinds), std::end(SheetsTreeFormKinds))
                                               : std::vector<SheetsTreeKind>(std::begin(SheetsTreeViewKinds), std::end(SheetsTreeViewKinds)))
    {
        const std::vector<Sheet*> sheets = SheetsTreeListed(study, kind.kind);
        if (sheets.empty())
            continue;
        ExplorerTreeNode kindNode;
        kindNode.text = StringID(kind.caption);
        kindNode.expandWhenChildless = true;
        const Strings folders = SheetsTreeFolders(study, kind.kind, sheets);
        for (int f = 0; f < folders.GetCount(); ++f)
        {
            const String& folder = folders.GetAt(f);
            ExplorerTreeNode folderNode;
            folderNode.text = folder;
            for (Sheet* sheet : sheets)
            {
                // The empty folder's pass puts its sheets straight under the kind; coming first,
                // they stand above the folders. X without folder and Y, Z in A give X, then A
                // holding Y and Z.
                if (folder.IsEmpty() ? !sheet->folder.IsEmpty() : sheet->folder.Compare(folder, false) != 0)
                    continue;
                (folder.IsEmpty() ? kindNode.children : folderNode.children)
                    .push_back(SheetsTreeSheetNode(sheet, active, toSelect));
                // Opens the folder that holds the active sheet, so that its bold item can be seen.
                folderNode.expand = folderNode.expand || sheet == active;
            }
            // A folder the list names but that holds none of the listed sheets gets no item.
            if (!folder.IsEmpty() && !folderNode.children.empty())
                kindNode.children.push_back(std::move(folderNode));
        }
        nodes.push_back(std::move(kindNode));
    }
    return nodes;
}

// Counts only sheets of the same category that have a view: when a view is to be deleted, a shown
// form does not help.
bool SheetsTreeOtherShown(const Study& study, const Sheet& sheet)
{
    for (int i = 0; study.sheets && i < study.sheets->GetCount(); ++i)
    {
        const Sheet* other = study.sheets->GetAt(i);
        if (other && other != &sheet && other->IsForm() == sheet.IsForm() && other->view != nullptr)
            return true;
    }
    return false;
}

} // namespace

bool ExplorerSheetsTree::Create(platform::HWND parent, int id, const platform::Rect& rect)
{
    tree = CreateExplorerTree(parent, id, rect);
    return tree != nullptr;
}

void ExplorerSheetsTree::Refresh(Sheet* active, bool forms)
{
    formMode = forms;
    Studies& studies = GetStudies();
    std::vector<ExplorerTreeNode> roots;
    // A single study puts its items at the root, several get one root item each in list order.
    // GetExplorerTreeStudy relies on exactly this shape to find an item's study.
    if (studies.GetCount() == 1)
        roots = SheetsTreeStudyNodes(*studies.GetAt(0), active, formMode, toSelect);
    else
        for (int i = 0; i < studies.GetCount(); ++i)
        {
            ExplorerTreeNode study;
            study.text = studies.GetAt(i)->GetName();
            study.expandWhenNew = true;
            study.children = SheetsTreeStudyNodes(*studies.GetAt(i), active, formMode, toSelect);
            roots.push_back(std::move(study));
        }
    SyncExplorerTree(tree, nullptr, roots);
    // Forgotten after one use, or later refreshes would keep pulling the selection back to this
    // sheet.
    toSelect = nullptr;
}

// Study, kind and folder items have data 0 and yield just the study. A sheet is set only together
// with its study, so callers that find a sheet may use the study unchecked.
ExplorerSheetsTree::Selection ExplorerSheetsTree::SelectionOf(platform::HTREEITEM item) const
{
    Selection selection;
    if (!item)
        return selection;
    selection.study = GetExplorerTreeStudy(tree, item);
    const platform::LPARAM data = GetExplorerTreeData(tree, item);
    if (data == NewSheetItem)
        selection.firstChild = true;
    else if (data != 0 && selection.study && selection.study->sheets)
    {
        // Only a sheet the study still holds: the tree may be older than the list.
        auto* sheet = reinterpret_cast<Sheet*>(data);
        if (selection.study->sheets->Contains(sheet))
            selection.sheet = sheet;
    }
    return selection;
}

ExplorerSheetsTree::Selection ExplorerSheetsTree::GetSelection() const
{
    return SelectionOf(GetExplorerTreeSelection(tree));
}

void ExplorerSheetsTree::NewSheet(Sheet* active)
{
    Study* study = GetSelection().study;
    if (!study && active)
        study = active->GetStudy();
    auto* document = dynamic_cast<Document*>(study);
    if (!document)
        return;
    // The active sheet decides between form and view, not formMode; without an active sheet a view
    // is made.
    const bool forms = active && active->IsForm();
    Sheet* made = forms ? document->NewFormSheet() : document->NewViewSheet(false, false);
    if (made)
        toSelect = made;
}

Sheet* ExplorerSheetsTree::ShowSelected()
{
    Sheet* sheet = GetSelection().sheet;
    if (!sheet)
        return nullptr;
    (void)ShowSheet(sheet);
    // Set after ShowSheet, since a Refresh run in between would clear it.
    toSelect = sheet;
    return sheet;
}

void ExplorerSheetsTree::ModifySelected()
{
    if (Sheet* sheet = ShowSelected())
        if (View* view = FindSheetView(sheet))
            view->ShowSheetProperties(-1);
}

void ExplorerSheetsTree::DeleteSelected()
{
    const Selection selection = GetSelection();
    if (!selection.sheet || !selection.study)
        return;
    if (!SheetsTreeOtherShown(*selection.study, *selection.sheet))
    {
        (void)ShowError(StringID(33560));
        return;
    }
    String question = StringID(34601);
    question.Replace("%s", selection.sheet->GetName().GetText(), true);
    if (AskOkCancel(question) != platform::IDOK)
        return;
    // Reached only after the user's OK. The tree is not refilled here: the item keeps the address
    // until the next Refresh, and SelectionOf drops it once the list no longer holds the sheet.
    selection.study->SetModified(true, nullptr);
    selection.study->DeleteSheet(selection.sheet);
}

void ExplorerSheetsTree::OnDoubleClick(Sheet* active)
{
    const Selection selection = GetSelection();
    if (selection.firstChild)
        NewSheet(active);
    else if (selection.sheet)
        (void)ShowSelected();
}

// True lets the edit go ahead, the opposite sense of the result TVN_BEGINLABELEDIT expects. It
// works on the given item, which need not be the selected one.
bool ExplorerSheetsTree::BeginLabelEdit(platform::HTREEITEM item)
{
    const Selection selection = SelectionOf(item);
    if (!selection.sheet)
        return false;
    // The edit starts from the name, without the active sheet's blank.
    SetExplorerTreeText(tree, item, selection.sheet->GetName());
    return true;
}

void ExplorerSheetsTree::EndLabelEdit(platform::HTREEITEM item, const char* text)
{
    const Selection selection = SelectionOf(item);
    // The tree view passes a null text when the edit was cancelled.
    if (!selection.sheet || !text)
        return;
    const String typed(text);
    if (typed == selection.sheet->GetName())
        return;
    if (auto* list = dynamic_cast<SheetList*>(selection.study->sheets.get()))
        list->SetUniqueName(selection.sheet, typed);
    selection.sheet->MarkObjectsForLayout();
}
