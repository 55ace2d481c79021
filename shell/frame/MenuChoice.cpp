/*
 * Fits the menu bar to the active sheet and finds commands by their menu text.
 * ArrangeContextPopups takes both context popups out before it looks for the help popup, whose
 * position then fixes where the wanted ones go back in. FindMenuCommandByText only reads the menus
 * and compares the texts GetMenuItemText returns.
 */
#include "shell/frame/MenuChoice.h"

#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"

#include <cstddef>
#include <vector>

using platform::HMENU;
using platform::UINT;

constexpr UINT MenuChoiceHelpIndex = 57666;

// The first call, without a buffer, gives the length; the second fills a buffer one byte longer,
// for the closing zero.
String GetMenuItemText(HMENU menu, int position)
{
    const int length = platform::GetMenuString(menu, static_cast<UINT>(position), nullptr, 0, platform::MF_BYPOSITION);
    if (length <= 0)
        return String();
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    platform::GetMenuString(menu, static_cast<UINT>(position), buffer.data(), length + 1, platform::MF_BYPOSITION);
    return String(buffer.data());
}

int FindHelpPopup(HMENU menu)
{
    const int count = platform::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
    {
        HMENU popup = platform::GetSubMenu(menu, i);
        if (popup != nullptr && platform::GetMenuItemCount(popup) > 0 && platform::GetMenuItemID(popup, 0) == MenuChoiceHelpIndex)
            return i;
    }
    return -1;
}

namespace
{

// Positions are walked from the last to the first, since a removal moves the later items down by
// one. RemoveMenu detaches the popup without destroying it, so the same handle can be inserted
// again.
void RemoveMenuChoicePopup(HMENU menu, HMENU popup)
{
    if (popup == nullptr)
        return;
    for (int i = platform::GetMenuItemCount(menu) - 1; i >= 0; --i)
        if (platform::GetSubMenu(menu, i) == popup)
            platform::RemoveMenu(menu, static_cast<UINT>(i), platform::MF_BYPOSITION);
}

void InsertMenuChoicePopup(HMENU menu, int position, HMENU popup, const String& text)
{
    if (popup == nullptr || position < 0)
        return;
    platform::InsertMenu(menu, static_cast<UINT>(position), platform::MF_BYPOSITION | platform::MF_POPUP,
                         reinterpret_cast<platform::UINT_PTR>(popup), text.GetText());
}

} // namespace

void ArrangeContextPopups(HMENU menu, HMENU analysesPopup, const String& analysesText, HMENU relationsPopup,
                          const String& relationsText, const MenuContext& context)
{
    RemoveMenuChoicePopup(menu, analysesPopup);
    RemoveMenuChoicePopup(menu, relationsPopup);
    const int help = FindHelpPopup(menu);
    if (help < 0 || platform::GetMenuItemCount(menu) <= 6 || !context.sheetActive)
        return;
    // With help at 8 the popup goes in at 5, or at 4 in interview mode; a negative result is
    // refused by InsertMenuChoicePopup.
    const int insertion = (context.interviewMode ? help - 1 : help) - 3;
    const int kind = context.sheetKind;
    const bool form = kind == 4 || kind == 5;
    if (kind == 0 || kind == 2 || (!form && context.holdsRelationObjects))
        InsertMenuChoicePopup(menu, insertion, relationsPopup, relationsText);
    // Kinds 1 and 3 with relation objects get both popups: this second insertion at the same
    // position pushes relations one to the right, so analyses stands first.
    if (kind == 1 || kind == 3)
        InsertMenuChoicePopup(menu, insertion, analysesPopup, analysesText);
}

UINT FindMenuCommandByText(const std::vector<HMENU>& menus, const String& text)
{
    for (HMENU menu : menus)
    {
        if (menu == nullptr)
            continue;
        for (int p = 0; p < platform::GetMenuItemCount(menu); ++p)
        {
            HMENU popup = platform::GetSubMenu(menu, p);
            if (popup == nullptr)
                continue;
            for (int i = 0; i < platform::GetMenuItemCount(popup); ++i)
            {
                const UINT id = platform::GetMenuItemID(popup, i);
                // Separators have the id 0 and items opening a deeper popup have -1; neither is a
                // command.
                if (id == 0 || id == static_cast<UINT>(-1))
                    continue;
                if (GetMenuItemText(popup, i) == text)
                    return id;
            }
        }
    }
    return 0;
}
