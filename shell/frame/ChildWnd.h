#pragma once

#include "platform/framework/FrameWindow.h"

// The frame of one study window (a sheet's view or the questionnaire list).
// It lives in the main frame's multiple-document client; without a main
// frame (a test, a reader run) it is a window of its own. Becoming the active
// child chooses the main window's menu bar for what it shows.
class ChildWnd : public platform::FrameWindow
{
public:
    // Creates the frame, hidden, at the rectangle (in the client's
    // coordinates for a document child).
    [[nodiscard]] bool CreateInMainFrame(const platform::Rect& rect);
    bool IsDocumentChild() const;
    // Brings the frame to the front as the active study window.
    void Activate();
    // Maximised in the client, or over the screen for a window of its own.
    void Maximise();
    bool IsMaximised() const;

protected:
    bool OnCreate(const platform::CREATESTRUCT& create) override;
    void OnSetFocus(platform::HWND previous) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    // The frame has become (true) or stopped being (false) the active child.
    virtual void OnChildActivate(bool active);
};
