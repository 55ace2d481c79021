#pragma once

#include "platform/controls/lists/ImageList.h"
#include "platform/controls/lists/TreeView.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

class Profile;
class Sheet;
class Study;

// The explorer's tree of the open studies' profiles (strata): one item per
// study when several are open, under it (or at the root) "Nouvelle
// strate...", the whole sample and each profile, described as the study
// describes its samples. The current one is bold, with image 5 and the
// count of observations of the current sample. It is refilled in place.
class ExplorerProfilesTree
{
public:
    // The item data: the "new" item, the whole sample, profile k at ProfileItem + k.
    static constexpr platform::LPARAM NewProfileItem = 1;
    static constexpr platform::LPARAM WholeSampleItem = 2;
    static constexpr platform::LPARAM ProfileItem = 16;

    struct Selection
    {
        Study* study = nullptr;
        Profile* profile = nullptr;
        bool wholeSample = false;
        bool firstChild = false;
    };

    ExplorerProfilesTree() = default;
    ExplorerProfilesTree(const ExplorerProfilesTree&) = delete;
    ExplorerProfilesTree& operator=(const ExplorerProfilesTree&) = delete;
    ~ExplorerProfilesTree();

    [[nodiscard]] bool Create(platform::HWND parent, int id, const platform::Rect& rect);
    platform::HWND GetHandle() const { return tree; }

    void Refresh();
    // The selected item's profile; when it maps to none (a study item or the
    // first child), the current profile of the active sheet's study, or the
    // whole sample when it has none.
    Selection GetSelection(Sheet* active) const;

    // Link and mouse actions.
    void Add(Sheet* active);
    void Apply(Sheet* active);
    void Modify(Sheet* active);
    void Delete(Sheet* active);
    void OnDoubleClick(Sheet* active);

    // Label editing: only a profile's, starting from its name; a changed
    // text renames it and lays the active sheet's objects out again.
    bool BeginLabelEdit(platform::HTREEITEM item);
    void EndLabelEdit(platform::HTREEITEM item, const char* text, Sheet* active);

private:
    Selection SelectionOf(platform::HTREEITEM item) const;

    platform::HWND tree = nullptr;
    platform::HIMAGELIST images = nullptr;
    Profile* toSelect = nullptr;
    bool selectWhole = false;
};
