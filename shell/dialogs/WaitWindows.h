#pragma once

#include "shell/util/WaitDialog.h"
#include "ui/window/DialogBases.h"

#include <memory>
#include <thread>
#include <vector>

// The windows of the wait dialogs.

// The progress window of a WaitDialog (dialog 32920): a progress bar, the
// percentage, the elapsed and the remaining time, and Cancel when the task
// allows it. While any shown progress window exists the main window is
// disabled. Nested tasks share the display: their windows stack, the inner
// one on top. In server mode, and on any thread but the one that made the
// display, nothing shows: the task is only counted.
class WaitWindowDisplay : public WaitDisplay
{
public:
    // mainWindow: the window disabled while the dialog shows (may be null).
    explicit WaitWindowDisplay(platform::HWND mainWindow = nullptr);
    ~WaitWindowDisplay() override;
    void SetMainWindow(platform::HWND window) { mainWindow = window; }

    void Show(const String& title, bool cancellable) override;
    void Update(int percent, const String& percentText, const String& elapsed, const String& remaining) override;
    bool WarnLowMemory(bool cancellable) override;
    void PumpMessages() override;
    void Close() override;
    bool IsCancelRequested() const override;

    // The window while it shows (null otherwise).
    platform::HWND GetWindow() const;
    // How many progress windows show now, program-wide.
    static int GetShownCount();

private:
    class Window32920;
    bool MayShow() const;

    platform::HWND mainWindow;
    std::thread::id uiThread;
    struct Shown
    {
        std::unique_ptr<Window32920> window;
        std::unique_ptr<bool> cancelRequested;
    };
    std::vector<Shown> shown; // the innermost task last
};

// The window of a file copy (dialog 32921): the animation and the file's name,
// shown from construction to destruction. Its item 3, as items 4, 5 and 6 of
// the progress window, is blue.
class WaitCopyDialog : public Dialog
{
public:
    explicit WaitCopyDialog(const String& title);
    ~WaitCopyDialog() override;
    WaitCopyDialog(const WaitCopyDialog&) = delete;
    WaitCopyDialog& operator=(const WaitCopyDialog&) = delete;

    // "name..." in item 3; an empty name shows nothing.
    void SetFileName(const String& name);
    bool IsShown() const;
    // The animation control playing in item 4's place (null when it could not be made).
    platform::HWND GetAnimation() const { return animation; }

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    String title;
    platform::HWND animation = nullptr; // a child: it goes with the window
};
