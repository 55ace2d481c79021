#pragma once

#include <gtest/gtest.h>

#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/window/Window.h"

#include <functional>

namespace dialogtest {

// Runs the step once the dialog is up; when the dialog is still open after
// it, presses the button.
template <class Base> class Driven : public Base
{
public:
    using Base::Base;
    std::function<void(Window&)> step;
    int press = platform::IDOK;
    bool shown = false;

protected:
    bool OnInitDialog() override
    {
        const bool result = Base::OnInitDialog();
        if (platform::IsDialogEnded(this->Window::GetHandle()))
            return result;
        shown = true;
        Window self(this->Window::GetHandle());
        if (step)
            step(self);
        if (!platform::IsDialogEnded(self.GetHandle()))
            Click(self, press);
        return result;
    }

public:
    static void Click(Window& dialog, int id, unsigned code = platform::BN_CLICKED)
    {
        (void)platform::SendMessage(dialog.GetHandle(), platform::WM_COMMAND,
                                    platform::MAKEWPARAM(static_cast<unsigned>(id), code),
                                    reinterpret_cast<platform::LPARAM>(dialog.GetItem(id).GetHandle()));
    }
};

// Shown by the control's own style: the dialog is not on screen during its start-up.
inline bool IsShown(Window& dialog, int id)
{
    return (platform::GetWindowLong(dialog.GetItem(id).GetHandle(), platform::GWL_STYLE) & platform::WS_VISIBLE) != 0;
}

} // namespace dialogtest
