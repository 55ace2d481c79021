#pragma once

#include "platform/framework/FrameWindow.h"

// The frame of one study window (a sheet's view or the questionnaire list).
// Activating it chooses the main window's menu bar for what it shows.
class ChildWnd : public platform::FrameWindow
{
protected:
    bool OnCreate(const platform::CREATESTRUCT& create) override;
    void OnSetFocus(platform::HWND previous) override;
};
