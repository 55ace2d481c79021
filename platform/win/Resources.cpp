/*
 * Turns flat resource tables into live menus and accelerator tables. A menu table lists its items
 * in order with a depth each, and BuildMenu recurses once per popup to rebuild the tree.
 */
#include "platform/win/Resources.h"

#include <string>

#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"

namespace platform {

namespace {

// Appends the items of one depth from position i; returns the position after them.
int BuildMenu(HMENU menu, const MenuResource& r, int i, int depth)
{
    while (i < r.itemCount && r.items[i].depth == depth)
    {
        const MenuItemResource& item = r.items[i];
        std::string text = ResourceText(item.text);
        if (item.flags & MF_POPUP)
        {
            HMENU sub = CreatePopupMenu();
            // With depths 0, 1, 1, 0 the popup at 0 hands over from 1, the call takes two items
            // and returns 3, where this loop goes on.
            i = BuildMenu(sub, r, i + 1, depth + 1);
            AppendMenu(menu, item.flags, reinterpret_cast<UINT_PTR>(sub), text.c_str());
            continue;
        }
        AppendMenu(menu, item.flags, item.id, text.c_str());
        ++i;
    }
    // Items deeper than expected (a damaged table) are skipped.
    while (i < r.itemCount && r.items[i].depth > depth)
        ++i;
    return i;
}

} // namespace

HMENU CreateMenuFromResource(const MenuResource& resource)
{
    HMENU menu = CreateMenu();
    int i = 0;
    // Taking the depth from the item itself lets a table start at any depth; i grows on each pass,
    // so the loop ends.
    while (i < resource.itemCount)
    {
        int next = BuildMenu(menu, resource, i, resource.items[i].depth);
        i = next > i ? next : i + 1;
    }
    return menu;
}

HMENU LoadMenu(HINSTANCE, const char* nameOrId)
{
    const MenuResource* resource = FindMenuResource(nameOrId);
    return resource ? CreateMenuFromResource(*resource) : nullptr;
}

HACCEL LoadAccelerators(HINSTANCE, const char* nameOrId)
{
    const AcceleratorResource* resource = FindAcceleratorResource(nameOrId);
    return resource ? CreateAcceleratorTable(resource->entries, resource->entryCount) : nullptr;
}

} // namespace platform
