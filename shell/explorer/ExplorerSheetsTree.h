#pragma once

#include "core/text/String.h"
#include "platform/controls/lists/TreeView.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

class Sheet;
class Study;

// The explorer's tree of the open studies' sheets: one item per study when
// several are open, under it (or at the root) the "new" item and, per sheet
// kind that has sheets, the kind's item with its sheets grouped by folder.
// Forms and views are listed apart: form mode lists the printed and screen
// forms, otherwise the four kinds of views. Sheets that came from the online
// forms are not listed. It is refilled in place (SyncExplorerTree).
class ExplorerSheetsTree
{
public:
    // The item data: the "new" item; a sheet item holds its sheet's address.
    static constexpr platform::LPARAM NewSheetItem = 1;

    struct Selection
    {
        Study* study = nullptr;
        Sheet* sheet = nullptr;
        // The study's first child ("Nouvelle vue..." or "Nouveau formulaire...").
        bool firstChild = false;
    };

    [[nodiscard]] bool Create(platform::HWND parent, int id, const platform::Rect& rect);
    platform::HWND GetHandle() const { return tree; }

    // Refills the tree for every open study; the active sheet's item is bold
    // and shown, the remembered sheet is selected and then forgotten.
    void Refresh(Sheet* active, bool formMode);
    Selection GetSelection() const;
    // The sheet the next refresh selects.
    void RememberSheet(Sheet* sheet) { toSelect = sheet; }

    // Link and mouse actions; each does nothing when the selection maps to no sheet.
    void NewSheet(Sheet* active);
    // Shows the selected sheet (and remembers it); the sheet, or null.
    Sheet* ShowSelected();
    // Shows the selected sheet and opens its properties on the first page.
    void ModifySelected();
    // Deletes the selected sheet when another sheet of its category is
    // shown in a window, after asking; otherwise says "Afficher au moins une vue.".
    void DeleteSelected();
    void OnDoubleClick(Sheet* active);

    // Label editing: only a sheet's; the edit starts from its name. A
    // changed text names the sheet uniquely within its kind.
    bool BeginLabelEdit(platform::HTREEITEM item);
    void EndLabelEdit(platform::HTREEITEM item, const char* text);

private:
    Selection SelectionOf(platform::HTREEITEM item) const;

    platform::HWND tree = nullptr;
    Sheet* toSelect = nullptr;
    bool formMode = false;
};
