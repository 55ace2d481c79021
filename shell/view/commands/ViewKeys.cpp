/*
 * Maps key combinations to the view's arrangement commands through one constant table, which is
 * both searched for a key press and handed out whole for display.
 */
#include "shell/view/commands/ViewKeys.h"

#include "platform/win/WinConstants.h"

namespace
{

using namespace platform;

constexpr ViewKey ViewKeyTable[] = {
    // Widths: increase, decrease, minimal, the same, the column's, the page's.
    {VK_F5, false, false, false, 35207},
    {VK_F5, true, false, false, 35211},
    {VK_F7, false, false, false, 35209},
    {VK_F7, true, false, false, 35208},
    {VK_F7, false, true, false, 35206},
    {VK_F7, true, true, false, 35210},
    // Alignment: left, centred, right; top, centred, bottom.
    {VK_LEFT, false, true, false, 35002},
    {VK_F9, true, false, false, 35001},
    {VK_RIGHT, false, true, false, 35003},
    {VK_UP, false, true, false, 35004},
    {VK_F9, false, false, false, 35005},
    {VK_DOWN, false, true, false, 35000},
    // Distribution: horizontal, vertical.
    {VK_RIGHT, false, false, true, 35233},
    {VK_LEFT, false, false, true, 35233},
    {VK_DOWN, false, false, true, 35234},
    {VK_UP, false, false, true, 35234},
};

} // namespace

std::span<const ViewKey> GetViewKeys() { return ViewKeyTable; }

unsigned FindViewKeyCommand(unsigned key, bool shift, bool control, bool alt)
{
    // All three modifiers must match exactly: F7 gives 35209, Shift+F7 gives 35208, and
    // Ctrl+Alt+F7 matches nothing and gives 0. No entry may therefore use 0 as its command, nor
    // repeat a combination, since the first match wins.
    for (const ViewKey& entry : ViewKeyTable)
        if (entry.key == key && entry.shift == shift && entry.control == control && entry.alt == alt)
            return entry.command;
    return 0;
}
