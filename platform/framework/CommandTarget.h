#pragma once

#include <functional>
#include <map>
#include <vector>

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
    CommandState(UINT id, HMENU menu, int position) : id(id), menu(menu), position(position) {}
    CommandState(UINT id, HWND control) : id(id), control(control) {}

    UINT GetId() const { return id; }
    void Enable(bool enable = true);
    // 0 unchecked, 1 checked, 2 indeterminate.
    void SetCheck(int check = 1);
    void SetRadio(bool on = true);
    void SetText(const char* text);
    bool IsEnabled() const { return enabled; }
    int GetCheck() const { return check; }
    // Whether an update handler was found for the command.
    bool WasHandled() const { return handled; }
    void SetHandled() { handled = true; }

private:
    UINT id;
    HMENU menu = nullptr;
    int position = -1;
    HWND control = nullptr;
    bool enabled = true;
    int check = 0;
    bool handled = false;
};

class CommandTarget
{
public:
    virtual ~CommandTarget() = default;

    // Runs the handler of the command (update is null) or its update handler;
    // true when this target has one. Derived targets pass on along the route.
    virtual bool OnCmdMsg(UINT id, CommandState* update);
    // The ids of this target's own handlers, ranges spelled out, in order.
    std::vector<UINT> GetCommandIds() const;

protected:
    bool HasHandler(UINT id) const;
    void MapCommand(UINT id, std::function<void()> handler) { commands[id] = std::move(handler); }
    void MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler);
    void MapUpdate(UINT id, std::function<void(CommandState&)> handler) { updates[id] = std::move(handler); }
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
    std::map<UINT, std::function<void()>> commands;
    std::map<UINT, Range> ranges; // by first id
    std::map<UINT, std::function<void(CommandState&)>> updates;
};

} // namespace platform
