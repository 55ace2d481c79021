#pragma once

#include "core/text/Strings.h"
#include "ui/window/DialogBases.h"

// "Diagnostics de lecture": one entry per line of a page's diagnostics, the
// question's numbered name in bold, then its message.
class ScannerMessagesDialog : public Dialog
{
public:
    explicit ScannerMessagesDialog(const String& diagnostics);

    // The lines of a diagnostics text (CR LF or LF), without empty ones.
    static Strings SplitLines(const String& diagnostics);

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    Strings lines;
};
