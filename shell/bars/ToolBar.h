#pragma once

#include "core/text/String.h"
#include "platform/win/WinTypes.h"

#include <vector>

namespace platform {
class CommandBars;
}

// The own base of the frame's bars: it keeps what the user wants (shown or
// hidden, remembered in the settings) apart from what the active context
// allows (a bar that means nothing there is hidden and comes back by itself).
// Command lists hold command ids, 0 standing for a separator.
class ToolBar
{
public:
    virtual ~ToolBar() = default;

    // A control in place of the command's button; false: a plain button.
    virtual bool CreateControl(int command, platform::HWND& control);
    // While allowed, whether the bar shows now; else the remembered choice.
    virtual bool IsWanted() const;
    virtual bool IsVisible() const;
    // A bar at the top of the frame, in the row of the bar beside (just right
    // of it) or, with none, at the start of a new row.
    virtual bool Create(platform::CommandBars& bars, const String& title, const std::vector<int>& ids,
                        const ToolBar* beside);
    virtual void SetVisible(bool visible);

    void SetAllowed(bool allow);
    void SetWanted(bool want);
    void SetButtons(const std::vector<int>& ids);
    bool IsAllowed() const { return allowed; }
    platform::HWND GetCommandBar() const { return commandBar; }

protected:
    bool allowed = true;
    bool wanted = true;
    platform::CommandBars* bars = nullptr;
    platform::HWND commandBar = nullptr; // not owned
};

// The insertion bar: its buttons follow the active sheet (forms have their own set).
class InsertBar : public ToolBar
{
public:
    void SetFormMode(bool form, const std::vector<int>& normalIds, const std::vector<int>& formIds);
    bool IsFormMode() const { return formMode; }

private:
    bool formMode = false;
};
