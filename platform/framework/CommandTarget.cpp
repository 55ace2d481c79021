#include "platform/framework/CommandTarget.h"

#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

namespace platform {

void CommandState::Enable(bool enable)
{
    m_enabled = enable;
    if (m_menu)
        EnableMenuItem(m_menu, static_cast<UINT>(m_position), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    else if (m_control)
        EnableWindow(m_control, enable);
}

void CommandState::SetCheck(int check)
{
    m_check = check;
    if (m_menu)
        CheckMenuItem(m_menu, static_cast<UINT>(m_position), MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    else if (m_control)
        SendMessage(m_control, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

void CommandState::SetRadio(bool on) { SetCheck(on ? 1 : 0); }

void CommandState::SetText(const char* text)
{
    if (m_menu)
    {
        UINT id = GetMenuItemID(m_menu, m_position);
        UINT state = GetMenuState(m_menu, static_cast<UINT>(m_position), MF_BYPOSITION);
        // The item keeps its id and its state, only its text changes.
        ModifyMenu(m_menu, static_cast<UINT>(m_position), MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_CHECKED)),
                   id, text);
    }
    else if (m_control)
        SetWindowText(m_control, text);
}

void CommandTarget::MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    m_ranges[first] = Range{last, std::move(handler)};
}

bool CommandTarget::OnCmdMsg(UINT id, CommandState* update)
{
    if (update)
    {
        if (auto it = m_updates.find(id); it != m_updates.end())
        {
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
    if (auto it = m_commands.find(id); it != m_commands.end())
    {
        auto handler = it->second; // the handler may change the map
        handler();
        return true;
    }
    auto range = m_ranges.upper_bound(id);
    if (range != m_ranges.begin())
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

bool CommandTarget::HasHandler(UINT id) const
{
    if (m_commands.count(id))
        return true;
    auto range = m_ranges.upper_bound(id);
    if (range == m_ranges.begin())
        return false;
    --range;
    return id >= range->first && id <= range->second.last;
}

} // namespace platform
