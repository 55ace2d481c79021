#pragma once

#include <functional>
#include <map>

#include "platform/win/WinTypes.h"

// Objects that take commands: a message map with one handler per command id
// and one update handler per command whose state (enabled, checked, text)
// follows the program. Frames route a command through the active view, its
// document, the frame and the application.

namespace platform {

// The state an update handler gives a command; applied to the menu item or
// the control that shows it.
class CommandState
{
public:
    CommandState(UINT id, HMENU menu, int position) : m_id(id), m_menu(menu), m_position(position) {}
    CommandState(UINT id, HWND control) : m_id(id), m_control(control) {}

    UINT GetId() const { return m_id; }
    void Enable(bool enable = true);
    // 0 unchecked, 1 checked, 2 indeterminate.
    void SetCheck(int check = 1);
    void SetRadio(bool on = true);
    void SetText(const char* text);
    bool IsEnabled() const { return m_enabled; }
    int GetCheck() const { return m_check; }
    // Whether an update handler was found for the command.
    bool WasHandled() const { return m_handled; }
    void SetHandled() { m_handled = true; }

private:
    UINT m_id;
    HMENU m_menu = nullptr;
    int m_position = -1;
    HWND m_control = nullptr;
    bool m_enabled = true;
    int m_check = 0;
    bool m_handled = false;
};

class CommandTarget
{
public:
    virtual ~CommandTarget() = default;

    // Runs the handler of the command (update is null) or its update handler;
    // true when this target has one. Derived targets pass on along the route.
    virtual bool OnCmdMsg(UINT id, CommandState* update);

protected:
    bool HasHandler(UINT id) const;
    void MapCommand(UINT id, std::function<void()> handler) { m_commands[id] = std::move(handler); }
    void MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler);
    void MapUpdate(UINT id, std::function<void(CommandState&)> handler) { m_updates[id] = std::move(handler); }
    template <typename T>
    void MapCommand(UINT id, void (T::*member)())
    {
        T* self = static_cast<T*>(this);
        MapCommand(id, [self, member] { (self->*member)(); });
    }
    template <typename T>
    void MapUpdate(UINT id, void (T::*member)(CommandState&))
    {
        T* self = static_cast<T*>(this);
        MapUpdate(id, [self, member](CommandState& s) { (self->*member)(s); });
    }

private:
    struct Range
    {
        UINT last;
        std::function<void(UINT)> handler;
    };
    std::map<UINT, std::function<void()>> m_commands;
    std::map<UINT, Range> m_ranges; // by first id
    std::map<UINT, std::function<void(CommandState&)>> m_updates;
};

} // namespace platform
