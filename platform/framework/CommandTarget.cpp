/*
 * Maps command ids to handlers, singly or by range, and answers two questions through one entry
 * point: with a CommandState it updates the look of a menu item or control, without one it runs
 * the command. A false result means the id is not known here, so the caller can try another
 * target.
 */
#include "platform/framework/CommandTarget.h"

#include <algorithm>

#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

namespace platform {

void CommandState::Enable(bool enable)
{
    enabled = enable;
    if (menu)
        EnableMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    else if (control)
        EnableWindow(control, enable);
}

void CommandState::SetCheck(int check)
{
    this->check = check;
    if (menu)
        CheckMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    else if (control)
        SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

void CommandState::SetRadio(bool on) { SetCheck(on ? 1 : 0); }

void CommandState::SetText(const char* text)
{
    if (menu)
    {
        // ModifyMenu replaces the whole item, so id and state are read first and passed back in.
        UINT id = GetMenuItemID(menu, position);
        UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        // The item keeps its id and its state, only its text changes.
        ModifyMenu(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_CHECKED)),
                   id, text);
    }
    else if (control)
        SetWindowText(control, text);
}

void CommandTarget::MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    // Keyed by the first id, so a second range with the same start replaces the earlier one.
    ranges[first] = Range{last, std::move(handler)};
}

bool CommandTarget::OnCmdMsg(UINT id, CommandState* update)
{
    if (update)
    {
        if (auto it = updates.find(id); it != updates.end())
        {
            // Marked before the call, so the command counts as handled even if the handler changes
            // nothing.
            update->SetHandled();
            it->second(*update);
            return true;
        }
        // A command with a handler and no update handler is enabled.
        if (!HasHandler(id))
            return false;
        update->SetHandled();
        update->Enable(true);
        return true;
    }
    if (auto it = commands.find(id); it != commands.end())
    {
        auto handler = it->second; // the handler may change the map
        handler();
        return true;
    }
    // Finds the last range that starts at or before id. With 100 to 109 and 200 to 205, id 105
    // finds 200, steps back to 100 and fits; 150 also lands on 100 but is beyond 109.
    auto range = ranges.upper_bound(id);
    if (range != ranges.begin())
    {
        --range;
        if (id >= range->first && id <= range->second.last)
        {
            auto handler = range->second.handler;
            handler(id);
            return true;
        }
    }
    return false;
}

std::vector<UINT> CommandTarget::GetCommandIds() const
{
    std::vector<UINT> ids;
    for (const auto& entry : commands)
        ids.push_back(entry.first);
    for (const auto& [first, range] : ranges)
        for (UINT id = first; id <= range.last; ++id)
            ids.push_back(id);
    // An id may be mapped both singly and in a range; std::unique drops only neighbours, hence the
    // sort.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool CommandTarget::HasHandler(UINT id) const
{
    if (commands.count(id))
        return true;
    auto range = ranges.upper_bound(id);
    if (range == ranges.begin())
        return false;
    --range;
    return id >= range->first && id <= range->second.last;
}

} // namespace platform
