#pragma once

#include "core/text/String.h"
#include "platform/win/WinTypes.h"

// A menu reached by handle, destroyed with the object only when owned.
class MenuHandle
{
public:
    // Not owned.
    explicit MenuHandle(platform::HMENU menu, bool owned = false) : menu(menu), owned(owned) {}
    ~MenuHandle();
    MenuHandle(const MenuHandle&) = delete;
    MenuHandle& operator=(const MenuHandle&) = delete;
    MenuHandle(MenuHandle&& other) noexcept : menu(other.menu), owned(other.owned) { other.owned = false; }

    platform::HMENU GetHandle() const { return menu; }
    int GetItemCount() const;
    // The item's text however long it is; empty for a position without item.
    String GetItemText(int position) const;
    // The item's sub-menu (not owned); a null handle when it opens none.
    MenuHandle GetSubMenu(int position) const;
    // Replaces the text only: a command keeps its id, a popup its sub-menu,
    // and the item its checked and enabled state.
    bool SetItemText(int position, const String& text);

private:
    platform::HMENU menu;
    bool owned;
};

// Every item text of the menu and of its sub-menus through TranslateText, in place.
void TranslateMenu(MenuHandle& menu);
