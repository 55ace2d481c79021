#pragma once

#include "core/text/String.h"

#include <memory>

// The wait window of a copy or an import: its title, an animation and one
// line of text. The desktop program installs its windows as
// Service<CopyWaitWindows>; without it (the server, the study alone) a copy
// runs without a window.
class CopyWaitWindow
{
public:
    virtual ~CopyWaitWindow() = default;
    // The line under the animation ("text..."); an empty text shows nothing.
    virtual void SetText(const String& text) = 0;
};

class CopyWaitWindows
{
public:
    virtual ~CopyWaitWindows() = default;
    // Shown until the window returned is destroyed.
    virtual std::unique_ptr<CopyWaitWindow> Open(const String& title) = 0;
};

// The window of the installed service, or none; its text set when there is one.
class ScopedCopyWait
{
public:
    explicit ScopedCopyWait(const String& title);
    void SetText(const String& text);

private:
    std::unique_ptr<CopyWaitWindow> window;
};
