/*
 * Wraps a Windows menu handle so that item texts can be read and replaced by position, and
 * translates a whole menu tree in place. TranslateMenu walks the items, passes each text through
 * TranslateText, writes a changed one back, then goes down into the sub-menu. The sub-menu handles
 * it gets on the way are not owned, so only the wrapper that owns a menu destroys it.
 */
#include "ui/window/MenuHandle.h"

#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"
#include "ui/texts/Translation.h"

#include <vector>

using namespace platform;

MenuHandle::~MenuHandle()
{
    if (owned && menu)
        DestroyMenu(menu);
}

int MenuHandle::GetItemCount() const
{
    return menu ? GetMenuItemCount(menu) : 0;
}

String MenuHandle::GetItemText(int position) const
{
    if (!menu || position < 0)
        return String();
    // The buffer doubles while the text fills it.
    std::vector<char> buffer(32);
    for (;;)
    {
        const int length = GetMenuString(menu, static_cast<UINT>(position), buffer.data(),
                                         static_cast<int>(buffer.size()), MF_BYPOSITION);
        // A text that fills the buffer may have been cut, so it is read again: 30 characters fit
        // in 32 bytes, 31 lead to a second try with 64.
        if (length < static_cast<int>(buffer.size()) - 1)
            return String(buffer.data());
        buffer.resize(buffer.size() * 2);
    }
}

MenuHandle MenuHandle::GetSubMenu(int position) const
{
    return MenuHandle(menu && position >= 0 ? platform::GetSubMenu(menu, position) : nullptr);
}

bool MenuHandle::SetItemText(int position, const String& text)
{
    if (!menu || position < 0)
        return false;
    const UINT place = static_cast<UINT>(position);
    const UINT state = GetMenuState(menu, place, MF_BYPOSITION);
    if (state == 0xFFFFFFFFu || (state & MF_SEPARATOR))
        return false;
    // ModifyMenu sets the item's flags anew, so those to keep are passed again.
    const UINT keep = state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_MENUBREAK | MF_MENUBARBREAK);
    if (HMENU sub = platform::GetSubMenu(menu, position))
        return ModifyMenu(menu, place, MF_BYPOSITION | MF_POPUP | keep, reinterpret_cast<UINT_PTR>(sub),
                          text.GetText());
    return ModifyMenu(menu, place, MF_BYPOSITION | MF_STRING | keep, GetMenuItemID(menu, position), text.GetText());
}

void TranslateMenu(MenuHandle& menu)
{
    const int count = menu.GetItemCount();
    for (int i = 0; i < count; i++)
    {
        String text = menu.GetItemText(i);
        if (TranslateText(text))
            (void)menu.SetItemText(i, text);
        MenuHandle sub = menu.GetSubMenu(i);
        if (sub.GetHandle())
            TranslateMenu(sub);
    }
}
